#include "core/Env.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QProcess>

namespace {

class SystemClock : public Clock {
public:
    QDate today() const override { return QDate::currentDate(); }
    QTime now() const override { return QTime::currentTime(); }
};

class ExecutableFolder : public ProgramFolder {
public:
    QString path() const override
    {
        QString dir = QCoreApplication::applicationDirPath();
        if (!dir.endsWith(QLatin1Char('/')))
            dir += QLatin1Char('/');
        return dir;
    }
};

SystemClock g_systemClock;
ExecutableFolder g_executableFolder;
XdgOpener g_xdgOpener;
Clock* g_clock = nullptr;
ProgramFolder* g_folder = nullptr;
Opener* g_opener = nullptr;

}  // namespace

namespace Env {

Clock& clock() { return g_clock ? *g_clock : g_systemClock; }
ProgramFolder& programFolder() { return g_folder ? *g_folder : g_executableFolder; }
Opener& opener() { return g_opener ? *g_opener : g_xdgOpener; }
void setClock(Clock* c) { g_clock = c; }
void setProgramFolder(ProgramFolder* f) { g_folder = f; }
void setOpener(Opener* o) { g_opener = o; }

QString programFile(const QString& name)
{
    return programFolder().path() + name;
}

}  // namespace Env

void XdgOpener::open(const QString& argument)
{
    QProcess::startDetached(QStringLiteral("xdg-open"), QStringList{argument});
}

void TMisc::Open(const QString& target)
{
    QString t = target;
    if (t.size() >= 2 && t.startsWith(QLatin1Char('"')) && t.endsWith(QLatin1Char('"')))
        t = t.mid(1, t.size() - 2);
    // A relative path beginning with "-" would reach the opener as one of its
    // options; "./" names the same file and cannot be taken for one. Web
    // addresses, mailto: links and absolute paths never begin with "-".
    if (t.startsWith(QLatin1Char('-')))
        t.prepend(QStringLiteral("./"));
    Env::opener().open(t);
}
