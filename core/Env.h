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
    // The folder that holds the executable, with a trailing '/'; empty when
    // it cannot be found (the program then says so and stops).
    virtual QString path() const = 0;
    // The same folder as the file system names it, in bytes, with a trailing
    // '/'. It differs from path() encoded only for a folder whose name is no
    // valid UTF-8, which path() names through an open descriptor instead.
    virtual QByteArray nativePath() const;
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
    // opener, a relative path that begins with "-" as "./" + path. A path in
    // a program folder that path() names through a descriptor reaches the
    // opener as a file URL of the folder's own bytes, which other programs
    // can follow.
    static void Open(const QString& target);

    // An attached or copied document, which names a file of this computer (a
    // folder of the local network included): an absolute path reaches the
    // opener as a file URL. Anything else (a web or file URL, a network
    // address, a relative path, an empty text) is not launched: false.
    static bool OpenLocalFile(const QString& path);
};
