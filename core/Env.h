// Seams that need no window: the clock, the program folder and the desktop
// opener. The program uses the real ones; tests install their own.
#pragma once

#include <QDate>
#include <QString>
#include <QTime>

class Clock {
public:
    virtual ~Clock() = default;
    virtual QDate today() const = 0;
    virtual QTime now() const = 0;
};

class ProgramFolder {
public:
    virtual ~ProgramFolder() = default;
    // The folder that holds the executable, with a trailing '/'.
    virtual QString path() const = 0;
};

class Opener {
public:
    virtual ~Opener() = default;
    // Hands one argument to the desktop's opener; reports nothing back.
    virtual void open(const QString& argument) = 0;
};

namespace Env {
Clock& clock();
ProgramFolder& programFolder();
Opener& opener();
// Installing nullptr puts the real one back. The caller keeps ownership.
void setClock(Clock* c);
void setProgramFolder(ProgramFolder* f);
void setOpener(Opener* o);

// Program folder + file name.
QString programFile(const QString& name);
}  // namespace Env

// The real desktop opener: xdg-open started detached, the target as its only
// argument, no shell.
class XdgOpener : public Opener {
public:
    void open(const QString& argument) override;
};

class TMisc {
public:
    // Strips one enclosing pair of double quotes and hands the rest to the
    // opener, a relative path that begins with "-" as "./" + path.
    static void Open(const QString& target);
};
