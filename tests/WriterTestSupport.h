// What the tests of the files the program rewrites share: the writer's ways
// of making its temporary, chosen by the test, and looks at a folder that
// see every name, dangling links included.
#pragma once

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QStringList>
#include <QTest>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <fcntl.h>
#include <sys/prctl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "TestSupport.h"
#include "core/SafeFile.h"

// The writer's three ways: an unnamed temporary named only when complete,
// and one named from the start, where the file system refuses unnamed
// temporaries (many shares) or /proc is missing.
inline const QStringList kTemporaryWays = {QStringLiteral("unnamed"), QStringLiteral("named: share"),
                                           QStringLiteral("named: no /proc")};

// A "way" column and one row for each of the writer's ways.
inline void AddWayRows()
{
    QTest::addColumn<QString>("way");
    for (const QString& way : kTemporaryWays)
        QTest::newRow(qPrintable(way)) << way;
}

inline void ChooseTemporaries(const QString& way)
{
    FileFaults::reset();
    if (way == QLatin1String("named: share"))
        FileFaults::refuseUnnamedTemporaries();
    else if (way == QLatin1String("named: no /proc"))
        FileFaults::hideProcessFiles("/nonexistent-proc/self/fd/");
}

inline QByteArray BytesOf(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

inline QStringList NamesIn(const QString& folder)
{
    return QDir(folder).entryList(QDir::AllEntries | QDir::System | QDir::Hidden | QDir::NoDotAndDotDot, QDir::Name);
}

// The name's own status, a link's and not its target's; mode 0 when missing.
inline struct stat LstatOf(const QString& path)
{
    struct stat st {};
    if (::lstat(QFile::encodeName(path).constData(), &st) != 0)
        st.st_mode = 0;
    return st;
}

// Dates a name's last change `seconds` back (ahead when negative), the
// name's own time for a link.
inline bool SetAge(const QString& path, qint64 seconds)
{
    struct timespec times[2] {};
    ::clock_gettime(CLOCK_REALTIME, &times[0]);
    times[0].tv_sec -= time_t(seconds);
    times[1] = times[0];
    return ::utimensat(AT_FDCWD, QFile::encodeName(path).constData(), times, AT_SYMLINK_NOFOLLOW) == 0;
}

// Child mode "--stopped-write PATH WAY" of a test program: a write of the
// file, complete but for its commit, when the program is stopped dead. It
// goes with the test process, should that end first.
[[noreturn]] inline void StoppedWrite(const QString& path, const QString& way)
{
    ::prctl(PR_SET_PDEATHSIG, SIGKILL);
    ChooseTemporaries(way);
    SafeFileWriter w(path);
    w.write(QByteArray(100000, 'x'));
    std::printf("written\n");
    std::fflush(stdout);
    for (;;)
        ::pause();
}

// The temporary a write of `path` on the named way leaves when killed before
// its commit (through the test program's own "--stopped-write" mode), or
// empty when it left none or more than one.
inline QString LeftoverOfAKilledWrite(const QString& path)
{
    const QString folder = QFileInfo(path).path();
    const QStringList before = NamesIn(folder);
    QProcess writer;
    writer.start(QCoreApplication::applicationFilePath(), {"--stopped-write", path, kTemporaryWays.at(1)});
    if (!writer.waitForReadyRead(kEventWaitMs) || writer.readLine() != "written\n")
        return QString();
    writer.kill();
    writer.waitForFinished(kEventWaitMs);
    QStringList left;
    for (const QString& n : NamesIn(folder))
        if (!before.contains(n))
            left << n;
    return left.size() == 1 ? left.first() : QString();
}

// In a child process standing for another workstation: the next commit of
// the file writer says "flushing" just before its rename (a slow flush of the
// file) and waits for the line "rename", then says "renamed" once the new
// file holds the name, just before the folder's flush (a slow flush of the
// folder), and waits for "finish". Any other line, or the end of the input,
// stops the child dead.
inline void HoldTheNextCommit()
{
    const auto sayAndAwait = [](const char* said, const char* awaited) {
        std::printf("%s\n", said);
        std::fflush(stdout);
        char line[32] = {};
        const size_t size = std::strlen(awaited);
        if (!std::fgets(line, sizeof line, stdin) || std::strncmp(line, awaited, size) != 0 || line[size] != '\n')
            std::_Exit(2);
    };
    FileFaults::holdBeforeRename([=](const QByteArray&) { sayAndAwait("flushing", "rename"); });
    FileFaults::holdAfterRename([=](const QByteArray&) { sayAndAwait("renamed", "finish"); });
}

// The next line a child says, waited for as long as a test waits; empty when
// it says nothing more.
inline QByteArray NextLine(QProcess& child)
{
    while (!child.canReadLine())
        if (!child.waitForReadyRead(kEventWaitMs))
            return QByteArray();
    return child.readLine();
}
