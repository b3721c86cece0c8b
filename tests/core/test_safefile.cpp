// The safe writer every settings, password and export write goes through: a
// temporary in the file's folder, renamed over the name only when complete,
// with the permission bits the file had (or the usual ones for a new file),
// and a name that turns into a link meanwhile replaced rather than followed.
// Every case runs on the writer's three ways: an unnamed temporary named
// only when complete, and a temporary named from the start, where the file
// system refuses unnamed ones (many shares) or /proc is missing.
#include <QApplication>
#include <QDir>
#include <QProcess>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QTest>
#include <cstdio>
#include <functional>
#include <sys/stat.h>
#include <unistd.h>

#include "TestSupport.h"
#include "WriterTestSupport.h"
#include "core/SafeFile.h"

namespace {

// A row of each case for each way; `add` adds the case's own values.
void addRows(const char* name, const std::function<void(QTestData&)>& add)
{
    for (const QString& way : kTemporaryWays)
        add(QTest::newRow(qPrintable(QString::fromLatin1(name) + QStringLiteral(", ") + way)) << way);
}

}  // namespace

class TestSafeFile : public QObject {
    Q_OBJECT
private slots:
    void cleanup() { FileFaults::reset(); }

    // Several users share the folder: a replaced file keeps its bits, whatever
    // this user's umask; a new one gets 0666 less the umask.
    void permissionBits_data()
    {
        QTest::addColumn<QString>("way");
        QTest::addColumn<int>("oldMode");  // -1: no file yet
        QTest::addColumn<int>("mask");
        QTest::addColumn<int>("newMode");
        addRows("a file of 0640 replaced", [](QTestData& r) { r << 0640 << 022 << 0640; });
        addRows("a file of 0666 replaced under umask 077", [](QTestData& r) { r << 0666 << 077 << 0666; });
        addRows("a file of 0600 replaced under umask 000", [](QTestData& r) { r << 0600 << 0 << 0600; });
        addRows("a new file under umask 022", [](QTestData& r) { r << -1 << 022 << 0644; });
        addRows("a new file under umask 002", [](QTestData& r) { r << -1 << 002 << 0664; });
    }
    void permissionBits()
    {
        QFETCH(QString, way);
        QFETCH(int, oldMode);
        QFETCH(int, mask);
        QFETCH(int, newMode);
        TestEnv env;
        const QString path = env.file("Clienti.xls");
        if (oldMode >= 0) {
            env.writeFile("Clienti.xls", "vecchio");
            QCOMPARE(::chmod(QFile::encodeName(path).constData(), mode_t(oldMode)), 0);
        }
        const mode_t before = ::umask(mode_t(mask));
        const auto restore = qScopeGuard([before] { ::umask(before); });
        ChooseTemporaries(way);
        WriteFileSafely(path, "nuovo");
        QCOMPARE(BytesOf(path), QByteArray("nuovo"));
        const struct stat st = LstatOf(path);
        QVERIFY(S_ISREG(st.st_mode));
        QCOMPARE(int(st.st_mode & 07777), newMode);
        QCOMPARE(NamesIn(env.folder()), QStringList{"Clienti.xls"});
    }

    // A write that fails, at any point before its rename, leaves the old
    // file (or no file) and nothing beside it, on every way.
    void aFailedWriteLeavesNothingBehind_data()
    {
        QTest::addColumn<QString>("way");
        QTest::addColumn<QString>("failure");
        QTest::addColumn<bool>("existing");
        for (const char* failure : {"a write", "the commit", "the writer given up", "the name made a folder"})
            for (bool existing : {true, false})
                addRows(qPrintable(QString::fromLatin1(failure) + (existing ? QString() : QStringLiteral(", new file"))),
                        [&](QTestData& r) { r << QString::fromLatin1(failure) << existing; });
    }
    void aFailedWriteLeavesNothingBehind()
    {
        QFETCH(QString, way);
        QFETCH(QString, failure);
        QFETCH(bool, existing);
        TestEnv env;
        const QString path = env.file("Clienti.xls");
        if (existing)
            env.writeFile("Clienti.xls", "vecchio");
        ChooseTemporaries(way);
        bool failed = false;
        try {
            SafeFileWriter w(path);
            w.write("nuovo, ");
            if (failure == QLatin1String("a write"))
                FileFaults::failOnWrite(1);
            else if (failure == QLatin1String("the commit"))
                FileFaults::failOnCommit();
            w.write("tutto");
            if (failure == QLatin1String("the name made a folder")) {
                // Just before the commit the name turns into a folder: the rename fails.
                QFile::remove(path);
                QVERIFY(QDir(env.folder()).mkdir("Clienti.xls"));
            }
            if (failure != QLatin1String("the writer given up"))
                w.commit();
        } catch (const FileWriteError&) {
            failed = true;
        }
        QCOMPARE(failed, failure != QLatin1String("the writer given up"));
        QCOMPARE(NamesIn(env.folder()), (existing || failure == QLatin1String("the name made a folder")
                                             ? QStringList{"Clienti.xls"}
                                             : QStringList()));
        if (failure == QLatin1String("the name made a folder"))
            QVERIFY(S_ISDIR(LstatOf(path).st_mode));
        else if (existing)
            QCOMPARE(BytesOf(path), QByteArray("vecchio"));
    }

    // A write stopped dead before its commit (a kill, a power cut) leaves
    // the old file whole under its name. An unnamed temporary leaves nothing
    // else; a named one leaves one "<name>.~varlendo-tmp.XXXXXX", the form
    // the next write of the file clears away once it is old.
    void stoppedWriteLeavesTheOldFile_data() { AddWayRows(); }
    void stoppedWriteLeavesTheOldFile()
    {
        QFETCH(QString, way);
        TestEnv env;
        const QString path = env.file("Varlendo.ini");
        env.writeFile("Varlendo.ini", "vecchio");
        QProcess writer;
        writer.start(QCoreApplication::applicationFilePath(), {"--stopped-write", path, way});
        QVERIFY(writer.waitForReadyRead(kEventWaitMs));
        QCOMPARE(writer.readLine(), QByteArray("written\n"));
        writer.kill();
        QVERIFY(writer.waitForFinished(kEventWaitMs));
        QCOMPARE(writer.exitStatus(), QProcess::CrashExit);
        QCOMPARE(BytesOf(path), QByteArray("vecchio"));
        const QStringList names = NamesIn(env.folder());
        QCOMPARE(names.first(), QString("Varlendo.ini"));
        if (way == kTemporaryWays.first()) {
            QCOMPARE(names.size(), 1);
        } else {
            QCOMPARE(names.size(), 2);
            QVERIFY2(QRegularExpression("^Varlendo\\.ini\\.~varlendo-tmp\\.[A-Za-z0-9]{6}$").match(names.last()).hasMatch(),
                     qPrintable(names.last()));
        }
    }

    // A write whose flush took two minutes (a slow share: its temporary looks
    // two minutes old) while another workstation's write of the file starts
    // and commits, with a killed write's leftover of the same age beside it.
    // The other write removes the leftover only: the slow write still holds
    // its temporary, and renames it over the other's file in the end.
    void aSlowWriteIsNoLeftover_data() { AddWayRows(); }
    void aSlowWriteIsNoLeftover()
    {
        QFETCH(QString, way);
        TestEnv env;
        const QString path = env.file("Clienti.xls");
        env.writeFile("Clienti.xls", "vecchio");
        ChooseTemporaries(way);
        QString slowTemporary, leftover;
        QByteArray othersFile;
        FileFaults::holdBeforeRename([&](const QByteArray& temporary) {
            slowTemporary = QFile::decodeName(temporary);
            leftover = LeftoverOfAKilledWrite(path);
            if (leftover.isEmpty() || !SetAge(env.file(slowTemporary), 120) || !SetAge(env.file(leftover), 120))
                return;
            WriteFileSafely(path, "dell'altra postazione");
            othersFile = BytesOf(path);
        });
        SafeFileWriter slow(path);
        slow.write("lento, ");
        slow.write("ma intero");
        QVERIFY_THROWS_NO_EXCEPTION(slow.commit());
        QVERIFY(slowTemporary.startsWith("Clienti.xls.~varlendo-tmp."));
        QVERIFY(leftover.startsWith("Clienti.xls.~varlendo-tmp."));
        QCOMPARE(othersFile, QByteArray("dell'altra postazione"));
        QCOMPARE(BytesOf(path), QByteArray("lento, ma intero"));
        QCOMPARE(NamesIn(env.folder()), QStringList{"Clienti.xls"});
    }

    // A link put in place of the name after the writer opened (the name was
    // checked then) is replaced by the new file: the rename never follows it.
    void linkPlantedWhileWritingIsReplaced_data()
    {
        QTest::addColumn<QString>("way");
        QTest::addColumn<bool>("dangling");
        addRows("link to a file elsewhere", [](QTestData& r) { r << false; });
        addRows("dangling link", [](QTestData& r) { r << true; });
    }
    void linkPlantedWhileWritingIsReplaced()
    {
        QFETCH(QString, way);
        QFETCH(bool, dangling);
        TestEnv env;
        QTemporaryDir elsewhere;
        const QString target = elsewhere.path() + QStringLiteral("/altro.txt");
        if (!dangling) {
            QFile f(target);
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write("non toccare");
        }
        const QString path = env.file("Clienti.xls");
        env.writeFile("Clienti.xls", "vecchio");
        ChooseTemporaries(way);
        SafeFileWriter w(path);
        w.write("nuovo");
        QVERIFY(QFile::remove(path));
        QCOMPARE(::symlink(QFile::encodeName(target).constData(), QFile::encodeName(path).constData()), 0);
        w.commit();
        QVERIFY(S_ISREG(LstatOf(path).st_mode));
        QCOMPARE(BytesOf(path), QByteArray("nuovo"));
        QCOMPARE(NamesIn(env.folder()), QStringList{"Clienti.xls"});
        QCOMPARE(NamesIn(elsewhere.path()), dangling ? QStringList() : QStringList{"altro.txt"});
        if (!dangling)
            QCOMPARE(BytesOf(target), QByteArray("non toccare"));
    }
};

int main(int argc, char** argv)
{
    // Child mode: a write of the file, complete but for its commit, when the
    // program is stopped dead.
    if (argc == 4 && QByteArray(argv[1]) == "--stopped-write") {
        QCoreApplication app(argc, argv);
        StoppedWrite(QString::fromLocal8Bit(argv[2]), QString::fromLocal8Bit(argv[3]));
    }
    QApplication app(argc, argv);
    TestSafeFile t;
    return QTest::qExec(&t, argc, argv);
}
#include "test_safefile.moc"
