// A change of the settings file "Varlendo.ini" as a read-modify-write under
// the file's exclusive lock: what another workstation wrote while this one
// waited for the lock is kept, and a file the change had to create is not
// left behind empty when the change fails.
#include <QDir>
#include <QElapsedTimer>
#include <QProcess>
#include <QScopeGuard>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <sys/prctl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "ProtocolTestSupport.h"
#include "WriterTestSupport.h"
#include "core/FileLock.h"
#include "core/IniFile.h"
#include "core/SafeFile.h"
#include "protocol/ProtocolSettings.h"

namespace {

const QByteArray kSettings = "\xEF\xBB\xBF[Numerazione Protocollo]\nInizio=3\n\n[Protocollo Documenti]\nUfficio=Prima\n\n";

// Child mode: another workstation. It takes the settings file's exclusive
// lock, says "locked", and waits for a line on its input. On "change" it
// changes the office in the file, in place ("in-place") or through a new
// file renamed over it ("replace"), says "changed" and only then lets go.
// With no such line it lets go without changing anything.
int changeUnderLock(const QString& path, const QByteArray& how)
{
    const int fd = LockAndSayLocked(path);
    if (fd < 0)
        return 2;
    char line[32] = {};
    if (!std::fgets(line, sizeof line, stdin) || std::strcmp(line, "change\n") != 0)
        return 0;
    QByteArray old(int(IniFile::kMaxFileBytes), '\0');
    const ssize_t got = ::pread(fd, old.data(), size_t(old.size()), 0);
    if (got < 0)
        return 3;
    old.truncate(got);
    IniFile ini = IniFile::fromBytes(old);
    ini.write(QStringLiteral("Protocollo Documenti"), QStringLiteral("Ufficio"), QStringLiteral("Dopo"));
    const QByteArray bytes = ini.writtenForm();
    if (how == "in-place") {
        if (::pwrite(fd, bytes.constData(), size_t(bytes.size()), 0) != bytes.size()
            || ::ftruncate(fd, off_t(bytes.size())) != 0 || ::fsync(fd) != 0)
            return 3;
    } else {
        try {
            WriteFileSafely(path, bytes);
        } catch (const std::exception&) {
            return 3;
        }
    }
    std::printf("changed\n");
    std::fflush(stdout);
    ::close(fd);  // lets go of the lock
    return 0;
}

// Child mode: another workstation's change of the office, held before its
// rename and after it (see HoldTheNextCommit).
int heldUpdate(const QString& path, const QString& way)
{
    ChooseTemporaries(way);
    HoldTheNextCommit();
    try {
        WriteOfficeOperator(path, {QStringLiteral("Dal figlio"), QStringLiteral("Operatore")});
    } catch (const std::exception& e) {
        std::fprintf(stderr, "%s\n", e.what());
        return 3;
    }
    return 0;
}

}  // namespace

class TestSettingsUpdate : public QObject {
    Q_OBJECT
private slots:
    void cleanup()
    {
        FileLock::setBusyObserver({});
        FileFaults::reset();
    }

    // Another workstation holds the lock when this one starts to write the
    // numbering, and changes the office before it lets go. The change must
    // survive: the file is read only once this workstation holds the lock.
    //
    // The other workstation is told to change the file only from the busy
    // observer, which runs after this update's first attempt at the lock
    // failed. So anything the update read before asking for the lock was
    // read before the change, and anything it reads under the lock is read
    // after it, since the lock comes free only after the change: a read
    // outside the lock brings back the old office every time, however fast
    // or slow either process runs. Should the other workstation take longer
    // to let go than the update waits (a machine busy beyond reason), the
    // update fails, writing nothing, and the meeting is simply held again.
    //
    // A change in place keeps the file's identity; a new file renamed over
    // it makes the update find a file other than the one it locked, which it
    // must then open and read afresh.
    void anotherWorkstationsChangeWhileWaitingIsKept_data()
    {
        QTest::addColumn<QByteArray>("how");
        QTest::newRow("changed in place") << QByteArray("in-place");
        QTest::newRow("replaced by a new file") << QByteArray("replace");
    }
    void anotherWorkstationsChangeWhileWaitingIsKept()
    {
        QFETCH(QByteArray, how);
        TestEnv env;
        const QString path = env.file("Varlendo.ini");
        QElapsedTimer patience;
        patience.start();
        for (;;) {
            env.writeFile("Varlendo.ini", kSettings);
            QProcess other;
            other.start(QCoreApplication::applicationFilePath(), {"--change-under-lock", path, QString::fromLatin1(how)});
            QVERIFY(other.waitForReadyRead(kEventWaitMs));
            QCOMPARE(other.readLine(), QByteArray("locked\n"));

            int busy = 0;
            FileLock::setBusyObserver([&] {
                if (busy++ == 0) {
                    other.write("change\n");
                    other.waitForBytesWritten(kEventWaitMs);
                }
            });
            bool written = true;
            try {
                WriteNumbering(path, QStringLiteral("9"), false);
            } catch (const FileWriteError&) {
                written = false;
            }
            FileLock::setBusyObserver({});
            other.closeWriteChannel();
            QVERIFY(other.waitForFinished(kEventWaitMs));
            QCOMPARE(other.exitStatus(), QProcess::NormalExit);
            QCOMPARE(other.exitCode(), 0);
            // Every phase met: the update waited for the lock, and the other
            // workstation changed the file before it let go.
            QVERIFY(busy > 0);
            QCOMPARE(other.readAllStandardOutput(), QByteArray("changed\n"));
            if (written) {
                QCOMPARE(ReadOfficeOperator(path).office, QString("Dopo"));
                QCOMPARE(ReadNumbering(path).start, QString("9"));
                return;
            }
            QCOMPARE(ReadNumbering(path).start, QString("3"));  // a failed update wrote nothing
            QVERIFY2(patience.elapsed() < kEventWaitMs, "the other workstation never let go in time");
        }
    }

    // Another workstation's settings update has put its new file in place and
    // is flushing the folder, which takes long on a slow share. An update here
    // meanwhile goes through at once and keeps what the other wrote, whether
    // it started after the other's rename (on the new file) or was already
    // waiting for the old file's lock: neither of the other's locks outlasts
    // the rename. The other stays held after its rename until this update has
    // ended, so a lock kept through the folder's flush would make it fail.
    // Should the other take longer than the whole wait to rename (a machine
    // busy beyond reason), the waiting update fails, writing nothing, and
    // the meeting is held again.
    void anUpdateDuringTheOthersFolderFlush_data()
    {
        QTest::addColumn<QString>("way");
        QTest::addColumn<bool>("waiting");  // since before the other's rename
        for (const QString& way : kTemporaryWays) {
            QTest::newRow(qPrintable(way + QStringLiteral(", started after the rename"))) << way << false;
            QTest::newRow(qPrintable(way + QStringLiteral(", waiting since before the rename"))) << way << true;
        }
    }
    void anUpdateDuringTheOthersFolderFlush()
    {
        QFETCH(QString, way);
        QFETCH(bool, waiting);
        TestEnv env;
        const QString path = env.file("Varlendo.ini");
        QElapsedTimer patience;
        patience.start();
        for (;;) {
            env.writeFile("Varlendo.ini", kSettings);
            QProcess other;
            other.start(QCoreApplication::applicationFilePath(), {"--held-update", path, way});
            QCOMPARE(NextLine(other), QByteArray("flushing\n"));
            bool renamed = false;
            const auto letItRename = [&] {
                other.write("rename\n");
                renamed = NextLine(other) == "renamed\n";
            };
            int busy = 0;
            FileLock::setBusyObserver([&] {
                if (busy++ == 0 && waiting)
                    letItRename();
            });
            if (!waiting)
                letItRename();
            bool written = true;
            try {
                WriteNumbering(path, QStringLiteral("9"), false);
            } catch (const IniBusyError&) {
                written = false;
            }
            FileLock::setBusyObserver({});
            other.write("finish\n");
            other.closeWriteChannel();
            QVERIFY(other.waitForFinished(kEventWaitMs));
            QCOMPARE(other.exitStatus(), QProcess::NormalExit);
            QCOMPARE(other.exitCode(), 0);
            // Every phase met: the other had renamed, and this update waited
            // for its lock only when it started before the rename.
            QVERIFY(renamed);
            if (waiting)
                QVERIFY(busy > 0);
            if (written) {
                QCOMPARE(ReadOfficeOperator(path).office, QString("Dal figlio"));
                QCOMPARE(ReadNumbering(path).start, QString("9"));
                QCOMPARE(NamesIn(env.folder()), QStringList{"Varlendo.ini"});
                return;
            }
            QVERIFY2(waiting, "an update after the other's rename waited for its folder flush");
            QCOMPARE(ReadNumbering(path).start, QString("3"));
            QVERIFY2(patience.elapsed() < kEventWaitMs, "no update went through while the other was past its rename");
        }
    }

    // In a folder without the settings file, a change creates it, whole,
    // however the writer makes its temporary (also where /proc is missing);
    // a change that fails leaves no empty file behind. It removes only the
    // empty file it made itself: not an empty one that was there before,
    // nor another workstation's file renamed over the name meanwhile.
    void aChangeWithoutTheFile_data()
    {
        QTest::addColumn<QString>("way");
        QTest::addColumn<QString>("what");
        for (const QString& way : kTemporaryWays) {
            QTest::newRow(qPrintable(way)) << way << QStringLiteral("creates");
            QTest::newRow(qPrintable(way + QStringLiteral(", the write fails"))) << way << QStringLiteral("fails");
        }
        QTest::newRow("an empty file was there, the write fails") << kTemporaryWays.first() << QStringLiteral("empty");
        QTest::newRow("another file renamed over it, the change fails")
            << kTemporaryWays.first() << QStringLiteral("replaced");
    }
    void aChangeWithoutTheFile()
    {
        QFETCH(QString, way);
        QFETCH(QString, what);
        TestEnv env;
        const QString path = env.file("Varlendo.ini");
        const QByteArray native = QFile::encodeName(path);
        struct stat before {};
        if (what == QLatin1String("empty")) {
            env.writeFile("Varlendo.ini", QByteArray());
            if (::geteuid() == 0)
                QCOMPARE(::chown(native.constData(), uid_t(-1), 2000), 0);
            QCOMPARE(::chmod(native.constData(), 0640), 0);
            before = LstatOf(path);
        }
        ChooseTemporaries(way);
        if (what == QLatin1String("fails") || what == QLatin1String("empty"))
            FileFaults::failOnCommit();
        bool written = true;
        try {
            if (what == QLatin1String("replaced")) {
                IniFile::update(path, [&](IniFile&) {
                    env.writeFile("altro.ini", kSettings);
                    QCOMPARE(::rename(QFile::encodeName(env.file("altro.ini")).constData(), native.constData()), 0);
                    throw FileWriteError("planted failure of the change");
                });
            } else {
                WriteNumbering(path, QStringLiteral("9"), false);
            }
        } catch (const FileWriteError&) {
            written = false;
        }
        FileFaults::reset();
        QCOMPARE(written, what == QLatin1String("creates"));
        const QStringList names = NamesIn(env.folder());
        if (what == QLatin1String("fails")) {
            QCOMPARE(names, QStringList());
            return;
        }
        QCOMPARE(names, QStringList{"Varlendo.ini"});
        if (what == QLatin1String("empty")) {
            const struct stat after = LstatOf(path);
            QCOMPARE(after.st_ino, before.st_ino);
            QCOMPARE(after.st_gid, before.st_gid);
            QCOMPARE(int(after.st_mode & 07777), 0640);
            QCOMPARE(BytesOf(path), QByteArray());
        } else if (what == QLatin1String("replaced")) {
            QCOMPARE(BytesOf(path), kSettings);
        } else {
            QCOMPARE(ReadNumbering(path).start, QString("9"));
            QVERIFY(BytesOf(path).endsWith("\n\n"));
        }
    }
};

int main(int argc, char** argv)
{
    if (argc == 4 && QByteArray(argv[1]) == "--change-under-lock") {
        QCoreApplication app(argc, argv);
        return changeUnderLock(QString::fromLocal8Bit(argv[2]), QByteArray(argv[3]));
    }
    if (argc == 4 && QByteArray(argv[1]) == "--held-update") {
        ::prctl(PR_SET_PDEATHSIG, SIGKILL);
        QCoreApplication app(argc, argv);
        return heldUpdate(QString::fromLocal8Bit(argv[2]), QString::fromLocal8Bit(argv[3]));
    }
    QApplication app(argc, argv);
    TestSettingsUpdate t;
    return QTest::qExec(&t, argc, argv);
}

#include "test_settingsupdate.moc"
