#include "core/Env.h"

#include <QDateTime>
#include <QFile>
#include <QProcess>
#include <QUrl>
#include <cerrno>
#include <fcntl.h>
#include <mutex>
#include <unistd.h>

namespace {

class SystemClock : public Clock {
public:
    QDate today() const override { return QDate::currentDate(); }
    QTime now() const override { return QTime::currentTime(); }
};

// The executable's own path, as the kernel keeps it: bytes, whatever code
// page the folder was named in. Empty when it cannot be had.
QByteArray executableBytes()
{
    QByteArray buf(4096, Qt::Uninitialized);
    for (;;) {
        const ssize_t n = ::readlink("/proc/self/exe", buf.data(), size_t(buf.size()));
        if (n < 0)
            return QByteArray();
        if (n < buf.size()) {
            buf.truncate(n);
            return buf;
        }
        buf.resize(buf.size() * 2);
    }
}

class ExecutableFolder : public ProgramFolder {
public:
    QString path() const override
    {
        find();
        return m_path;
    }
    QByteArray nativePath() const override
    {
        find();
        return m_native;
    }

private:
    void find() const
    {
        std::call_once(m_once, [this] {
            const QByteArray exe = executableBytes();
            const qsizetype slash = exe.lastIndexOf('/');
            if (slash < 0)
                return;
            const QByteArray folder = exe.left(slash + 1);
            const int fd = ::open(folder.constData(), O_PATH | O_DIRECTORY | O_CLOEXEC);
            if (fd < 0)
                return;  // gone, or no folder: not found
            m_native = folder;
            const QString decoded = QFile::decodeName(folder);
            if (QFile::encodeName(decoded) == folder) {
                ::close(fd);
                m_path = decoded;
                return;
            }
            // A name in another code page (a drive written elsewhere) has no
            // text that Qt turns back into the same bytes. The folder stays
            // open for the whole run and is named through its descriptor,
            // which every file operation of this process follows.
            m_path = QStringLiteral("/proc/self/fd/") + QString::number(fd) + QLatin1Char('/');
        });
    }

    mutable std::once_flag m_once;
    mutable QString m_path;
    mutable QByteArray m_native;
};

SystemClock g_systemClock;
ExecutableFolder g_executableFolder;
XdgOpener g_xdgOpener;
Clock* g_clock = nullptr;
ProgramFolder* g_folder = nullptr;
Opener* g_opener = nullptr;

// A file URL of these bytes: what is not plainly safe in a URL path is
// percent-encoded byte by byte, so any file name survives.
QString fileUrlOfBytes(const QByteArray& path)
{
    return QStringLiteral("file://") + QString::fromLatin1(path.toPercentEncoding("/"));
}

// A path under a program folder that is named through a descriptor: the
// folder's own bytes, or empty when the path is not such a one.
QByteArray nativeUnderProgramFolder(const QString& path)
{
    const ProgramFolder& folder = Env::programFolder();
    const QString text = folder.path();
    if (text.isEmpty() || !path.startsWith(text))
        return QByteArray();
    const QByteArray native = folder.nativePath();
    if (native.isEmpty() || native == QFile::encodeName(text))
        return QByteArray();
    return native + QFile::encodeName(path.mid(text.size()));
}

}  // namespace

QByteArray ProgramFolder::nativePath() const
{
    return QFile::encodeName(path());
}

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
    const QByteArray native = nativeUnderProgramFolder(t);
    if (!native.isEmpty())
        t = fileUrlOfBytes(native);
    Env::opener().open(t);
}

bool TMisc::OpenLocalFile(const QString& path)
{
    // Only an absolute path names a file here for sure: a relative one would
    // be taken from wherever the program was started, and a URL or a network
    // address would go to whatever handles its scheme.
    if (!path.startsWith(QLatin1Char('/')))
        return false;
    // "//host/..." is one folder here, but a file URL would read it as a host.
    QString local = path;
    while (local.startsWith(QLatin1String("//")))
        local.remove(0, 1);
    const QByteArray native = nativeUnderProgramFolder(local);
    Env::opener().open(native.isEmpty() ? QUrl::fromLocalFile(local).toString(QUrl::FullyEncoded)
                                        : fileUrlOfBytes(native));
    return true;
}
