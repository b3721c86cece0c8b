// The safe writer every settings, password and export write goes through: a
// temporary in the file's folder, renamed over the name only when complete,
// with the permission bits the file had (or the usual ones for a new file),
// and a name that turns into a link meanwhile replaced rather than followed.
#include <QApplication>
#include <QDir>
#include <QProcess>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QTest>
#include <cstdio>
#include <sys/stat.h>
#include <unistd.h>

#include "TestSupport.h"
#include "core/SafeFile.h"

namespace {

QByteArray bytesOf(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

QStringList namesIn(const QString& folder)
{
    return QDir(folder).entryList(QDir::AllEntries | QDir::System | QDir::Hidden | QDir::NoDotAndDotDot, QDir::Name);
}

struct stat lstatOf(const QString& path)
{
    struct stat st {};
    if (::lstat(QFile::encodeName(path).constData(), &st) != 0)
        st.st_mode = 0;
    return st;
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
        QTest::addColumn<int>("oldMode");  // -1: no file yet
        QTest::addColumn<int>("mask");
        QTest::addColumn<int>("newMode");
        QTest::newRow("a file of 0640 replaced") << 0640 << 022 << 0640;
        QTest::newRow("a file of 0666 replaced under umask 077") << 0666 << 077 << 0666;
        QTest::newRow("a file of 0600 replaced under umask 000") << 0600 << 0 << 0600;
        QTest::newRow("a new file under umask 022") << -1 << 022 << 0644;
        QTest::newRow("a new file under umask 002") << -1 << 002 << 0664;
    }
    void permissionBits()
    {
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
        WriteFileSafely(path, "nuovo");
        QCOMPARE(bytesOf(path), QByteArray("nuovo"));
        const struct stat st = lstatOf(path);
        QVERIFY(S_ISREG(st.st_mode));
        QCOMPARE(int(st.st_mode & 07777), newMode);
    }

    // A write stopped dead before its commit (a kill, a power cut) leaves
    // the old file whole under its name. Where the file system keeps the
    // temporary unnamed it leaves nothing else; elsewhere it leaves one
    // "<name>.XXXXXX", the name the settings file's updates clear away.
    void stoppedWriteLeavesTheOldFile()
    {
        TestEnv env;
        const QString path = env.file("Varlendo.ini");
        env.writeFile("Varlendo.ini", "vecchio");
        QProcess writer;
        writer.start(QCoreApplication::applicationFilePath(), {"--stopped-write", path});
        QVERIFY(writer.waitForReadyRead(kEventWaitMs));
        QCOMPARE(writer.readLine(), QByteArray("written\n"));
        writer.kill();
        QVERIFY(writer.waitForFinished(kEventWaitMs));
        QCOMPARE(writer.exitStatus(), QProcess::CrashExit);
        QCOMPARE(bytesOf(path), QByteArray("vecchio"));
        const QStringList names = namesIn(env.folder());
        QCOMPARE(names.first(), QString("Varlendo.ini"));
        QVERIFY2(names.size() == 1
                     || (names.size() == 2
                         && QRegularExpression("^Varlendo\\.ini\\.[A-Za-z0-9]{6}$").match(names.last()).hasMatch()),
                 qPrintable(names.join(QLatin1Char(' '))));
    }

    // A link put in place of the name after the writer opened (the name was
    // checked then) is replaced by the new file: the rename never follows it.
    void linkPlantedWhileWritingIsReplaced_data()
    {
        QTest::addColumn<bool>("dangling");
        QTest::newRow("link to a file elsewhere") << false;
        QTest::newRow("dangling link") << true;
    }
    void linkPlantedWhileWritingIsReplaced()
    {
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
        SafeFileWriter w(path);
        w.write("nuovo");
        QVERIFY(QFile::remove(path));
        QCOMPARE(::symlink(QFile::encodeName(target).constData(), QFile::encodeName(path).constData()), 0);
        w.commit();
        QVERIFY(S_ISREG(lstatOf(path).st_mode));
        QCOMPARE(bytesOf(path), QByteArray("nuovo"));
        QCOMPARE(namesIn(env.folder()), QStringList{"Clienti.xls"});
        QCOMPARE(namesIn(elsewhere.path()), dangling ? QStringList() : QStringList{"altro.txt"});
        if (!dangling)
            QCOMPARE(bytesOf(target), QByteArray("non toccare"));
    }
};

int main(int argc, char** argv)
{
    // Child mode: a write of the file, complete but for its commit, when the
    // program is stopped dead.
    if (argc == 3 && QByteArray(argv[1]) == "--stopped-write") {
        QCoreApplication app(argc, argv);
        SafeFileWriter w(QString::fromLocal8Bit(argv[2]));
        w.write(QByteArray(100000, 'x'));
        std::printf("written\n");
        std::fflush(stdout);
        for (;;)
            ::pause();
    }
    QApplication app(argc, argv);
    TestSafeFile t;
    return QTest::qExec(&t, argc, argv);
}
#include "test_safefile.moc"
