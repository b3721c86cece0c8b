// What lies beside the files the program rewrites in its folder (the
// settings file, the password file, an export). A user's own copies there are
// never touched, whatever their name or age; what killed writes of that file
// left is removed at its next write, once it has not changed for a minute, so
// another workstation's write in progress always finishes. In a folder shared
// through a group, a rewrite keeps the file's group and bits, so the other
// users of the group can still read and write it. Each case runs on both ways
// the writer makes its temporary: unnamed until complete, and named from the
// start (a share without unnamed temporaries, a system without /proc).
#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QProcess>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QTest>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <grp.h>
#include <sys/prctl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "AccessTestSupport.h"
#include "CardTestSupport.h"
#include "TestSupport.h"
#include "WriterTestSupport.h"
#include "app/PasswordStore.h"
#include "app/Shell.h"
#include "clients/ExpClienti.h"
#include "core/IniFile.h"
#include "core/SafeFile.h"
#include "core/Spreadsheet.h"
#include "protocol/ProtocolSettings.h"
#include "protocol/Protocollo.h"
#include "ui/ExportWindow.h"

namespace {

// The three files, by the name the program gives them.
const QString kSettings = QStringLiteral("Varlendo.ini");
const QString kPassword = QString::fromLatin1(PasswordStore::kFileName);
const QString kExport = QStringLiteral("Clienti.xls");

void addWays()
{
    QTest::addColumn<QString>("way");
}

// A row for each of the three files on each of the writer's ways.
void addEveryFileOnEveryWay()
{
    QTest::addColumn<QString>("name");
    addWays();
    for (const QString& name : {kSettings, kPassword, kExport})
        for (const QString& way : kTemporaryWays)
            QTest::newRow(qPrintable(name + QStringLiteral(", ") + way)) << name << way;
}

// The content each kind of file starts with in these tests.
QByteArray startingContent(const QString& name)
{
    if (name == kSettings)
        return "[Protocollo Documenti]\nUfficio=Prima\n";
    if (name == kPassword) {
        static const QByteArray hashed =
            "[Accesso]\nValore=" + PasswordStore::Hash(QStringLiteral("segreto")).toLatin1() + "\n";
        return hashed;
    }
    return "<table><tr><td>vecchio foglio</td></tr></table>";
}

// Writes the file as a user makes the program write it, and checks the
// write succeeded: the office typed on the protocol card, kept when the card
// is left; a password change; the client export.
void writeAsAUser(TestEnv& env, const QString& name)
{
    Shell shell;
    env.messages.clear();
    if (name == kSettings) {
        SetControlText(frmProtocollo, QStringLiteral("lblFile"), env.file(QStringLiteral("2025.prt")));
        ShowWindow(frmProtocollo);
        QVERIFY(ShowActive(frmProtocollo));
        auto* office = frmProtocollo->findChild<QLineEdit*>(QStringLiteral("txtUfficio"));
        QCOMPARE(office->text(), QString("Prima"));
        TypeInto(office, QStringLiteral("Segreteria"));
        frmProtocollo->close();
        QCOMPARE(env.messages.shown.size(), 0);
        QCOMPARE(ReadOfficeOperator(env.file(name)).office, QString("Segreteria"));
    } else if (name == kPassword) {
        shell.start();
        ChangePassword(QStringLiteral("segreto"), QStringLiteral("nuova"));
        QCOMPARE(env.messages.lastText(), kPasswordChanged);
        QVERIFY(LogIn(QStringLiteral("nuova")));
    } else {
        const CardUnderTest& clients = CardOf(QStringLiteral("TfrmAnagrafica"));
        ArchiveBuilder(clients.layout).add(CardRecord(clients, {{"Cognome", "Rossi"}})).writeTo(env.file(clients.file));
        env.messages.answers << true << false;  // export, then do not open the file
        env.modal.expect([](QDialog* d) { ClickControl(d, "cmdEsporta"); });
        OpenClientExport(nullptr);
        QCOMPARE(env.messages.shown.size(), 2);
        QCOMPARE(env.messages.lastText(), kExportDoneText);
        QVERIFY(BytesOf(env.file(name)).contains("Rossi"));
        QVERIFY(BytesOf(env.file(name)).endsWith("</html>"));
    }
}

// Exit codes of the children.
constexpr int kChildWrote = 0;
constexpr int kChildRefused = 3;
constexpr int kChildCannotReach = 77;

// A child that has given up root, where the test runs as root: another user
// of the folder. The child's exit code, or -1 when it did not end normally.
int runAs(const QStringList& arguments)
{
    QProcess child;
    child.start(QCoreApplication::applicationFilePath(), arguments);
    if (!child.waitForFinished(kEventWaitMs) || child.exitStatus() != QProcess::NormalExit)
        return -1;
    if (child.exitCode() != kChildWrote && child.exitCode() != kChildRefused)
        qInfo("%s", child.readAllStandardError().constData());
    return child.exitCode();
}

// A folder another user can reach: the temporary folder's own parent must
// let others through.
struct SharedFolder {
    QTemporaryDir base;
    QString path;
    explicit SharedFolder(gid_t group, mode_t mode)
    {
        ::chmod(QFile::encodeName(base.path()).constData(), 0711);
        path = base.path() + QStringLiteral("/Varlendo");
        QDir().mkdir(path);
        const QByteArray native = QFile::encodeName(path);
        if (::chown(native.constData(), 0, group) != 0 || ::chmod(native.constData(), mode) != 0)
            qWarning("cannot share the folder");
    }
    QString file(const QString& name) const { return path + QLatin1Char('/') + name; }
    // The file as these tests start it.
    bool put(const QString& name) const
    {
        QFile f(file(name));
        return f.open(QIODevice::WriteOnly) && f.write(startingContent(name)) == startingContent(name).size();
    }
};

}  // namespace

class TestBesideFiles : public QObject {
    Q_OBJECT
private slots:
    void cleanup() { FileFaults::reset(); }

    // Beside the file: a user's copies of every kind (some named nearly as
    // the temporaries are), leftovers of killed writes of that file aged an
    // hour, 90 s, 30 s and ten minutes ahead (another workstation's clock),
    // and a link and a folder named like a leftover. The write removes only
    // the leftovers over a minute old.
    void onlyOldLeftoversOfTheSameFileGo_data() { addEveryFileOnEveryWay(); }
    void onlyOldLeftoversOfTheSameFileGo()
    {
        QFETCH(QString, name);
        QFETCH(QString, way);
        TestEnv env;
        env.writeFile(name, startingContent(name));
        QVERIFY(SetAge(env.file(name), 7200));

        // Leftovers of killed writes of this file and of another one.
        const QString old = LeftoverOfAKilledWrite(env.file(name));
        const QString fresh = LeftoverOfAKilledWrite(env.file(name));
        const QString past = LeftoverOfAKilledWrite(env.file(name));
        const QString recent = LeftoverOfAKilledWrite(env.file(name));
        const QString other = name == kSettings ? kExport : kSettings;
        env.writeFile(other, startingContent(other));
        const QString othersOld = LeftoverOfAKilledWrite(env.file(other));
        QVERIFY(!old.isEmpty() && !fresh.isEmpty() && !past.isEmpty() && !recent.isEmpty() && !othersOld.isEmpty());
        QVERIFY(SetAge(env.file(old), 3600));
        QVERIFY(SetAge(env.file(othersOld), 3600));
        QVERIFY(SetAge(env.file(fresh), -600));  // under a minute old however slow the machine

        // A user's copies: any name, any age, read-only or not.
        QMap<QString, QByteArray> copies;
        for (const char* suffix : {".backup", ".old123", ".copia1", ".giugno", ".261217", ".AbC123", " - Copia", "~"}) {
            const QString copy = name + QString::fromLatin1(suffix);
            copies[copy] = "copia " + copy.toUtf8();
            env.writeFile(copy, copies[copy]);
            QVERIFY(SetAge(env.file(copy), 86400));
        }
        // The marker with one letter too few or too many, or a character
        // that is no letter or digit.
        for (const char* suffix : {"AbC12", "AbC1234", "AbC-23"}) {
            const QString copy = name + QStringLiteral(".~varlendo-tmp.") + QString::fromLatin1(suffix);
            copies[copy] = "quasi un temporaneo";
            env.writeFile(copy, copies[copy]);
            QVERIFY(SetAge(env.file(copy), 3600));
        }
        const QString readOnly = name + QStringLiteral(".sola1");
        copies[readOnly] = "copia in sola lettura";
        env.writeFile(readOnly, copies[readOnly]);
        QCOMPARE(::chmod(QFile::encodeName(env.file(readOnly)).constData(), 0444), 0);
        QVERIFY(SetAge(env.file(readOnly), 86400));
        // "cp -p": the copy carries the original's old time.
        const QString kept = name + QStringLiteral(".cp-p01");
        QVERIFY(QFile::copy(env.file(name), env.file(kept)));
        QVERIFY(SetAge(env.file(kept), 7200));
        copies[kept] = startingContent(name);

        // Named like a leftover, but no regular file.
        const QString linkName = old.left(old.size() - 6) + QStringLiteral("LnK123");
        const QString folderName = old.left(old.size() - 6) + QStringLiteral("DiR123");
        env.writeFile("altro.txt", "non toccare");
        QCOMPARE(::symlink("altro.txt", QFile::encodeName(env.file(linkName)).constData()), 0);
        QVERIFY(QDir(env.folder()).mkdir(folderName));
        QVERIFY(SetAge(env.file(linkName), 3600));
        QVERIFY(SetAge(env.file(folderName), 3600));

        const QStringList before = NamesIn(env.folder());
        // The minute from both sides. The time from here to the write's
        // rename bounds how much older the leftovers were when it looked.
        QElapsedTimer sinceAged;
        sinceAged.start();
        QVERIFY(SetAge(env.file(past), 90));
        QVERIFY(SetAge(env.file(recent), 30));
        qint64 agedBeforeRename = -1;
        ChooseTemporaries(way);
        FileFaults::holdBeforeRename([&](const QByteArray&) { agedBeforeRename = sinceAged.elapsed(); });
        writeAsAUser(env, name);
        FileFaults::reset();
        QVERIFY(agedBeforeRename >= 0);
        QVERIFY2(agedBeforeRename < 30000, "the write began too late to tell 30 s from a minute");

        QStringList expected = before;
        expected.removeAll(old);
        expected.removeAll(past);
        for (const QString& n : {QStringLiteral("Clienti.dak"), QStringLiteral("2025.prt")})
            if (QFileInfo::exists(env.file(n)) && !expected.contains(n))
                expected << n;
        expected.sort();
        QCOMPARE(NamesIn(env.folder()), expected);
        for (auto it = copies.cbegin(); it != copies.cend(); ++it)
            QCOMPARE(BytesOf(env.file(it.key())), it.value());
        QCOMPARE(int(LstatOf(env.file(readOnly)).st_mode & 0777), 0444);
        QVERIFY(S_ISLNK(LstatOf(env.file(linkName)).st_mode));
        QCOMPARE(BytesOf(env.file("altro.txt")), QByteArray("non toccare"));
        QVERIFY(S_ISREG(LstatOf(env.file(name)).st_mode));
    }

    // Two workstations export to one name at once. The first has written
    // everything, but its flush stalls (a slow share): its temporary looks
    // two minutes old when the second starts and finishes. Both finish, and
    // the file is whole: the one renamed last.
    void twoExportsToOneNameBothFinish_data() { AddWayRows(); }
    void twoExportsToOneNameBothFinish()
    {
        QFETCH(QString, way);
        TestEnv env;
        QProcess slow;
        slow.start(QCoreApplication::applicationFilePath(), {"--slow-export", env.file(kExport), way});
        QVERIFY(slow.waitForReadyRead(kEventWaitMs));
        QCOMPARE(slow.readLine(), QByteArray("flushing\n"));
        const QStringList flushing = NamesIn(env.folder());
        QCOMPARE(flushing.size(), 1);
        QVERIFY(flushing.first().startsWith(kExport + QStringLiteral(".~varlendo-tmp.")));
        QVERIFY(SetAge(env.file(flushing.first()), 120));

        ChooseTemporaries(way);
        writeAsAUser(env, kExport);
        QVERIFY(BytesOf(env.file(kExport)).contains("Rossi"));

        slow.write("rename\nfinish\n");
        slow.closeWriteChannel();
        QVERIFY(slow.waitForFinished(kEventWaitMs));
        QCOMPARE(slow.exitStatus(), QProcess::NormalExit);
        QCOMPARE(slow.readAllStandardOutput(), QByteArray("renamed\nfinished\n"));
        QCOMPARE(slow.exitCode(), kChildWrote);
        const QByteArray sheet = BytesOf(env.file(kExport));
        QVERIFY(sheet.contains("Lenta Ultima"));
        QVERIFY(sheet.endsWith("</html>"));
        QCOMPARE(NamesIn(env.folder()), (QStringList{"Clienti.dak", "Clienti.xls"}));
    }

    // A folder shared through group 2000 without the setgid bit, its files
    // those of user 1001, 0660. User 1002 of the group rewrites one: it stays
    // the group's, with its bits, and user 1001 can still read and rewrite
    // it. Written as root, the file keeps its owner too.
    void aRewriteKeepsTheGroup_data()
    {
        QTest::addColumn<QString>("name");
        addWays();
        QTest::addColumn<int>("writer");
        for (const QString& name : {kSettings, kPassword, kExport})
            for (const QString& way : {kTemporaryWays.first(), kTemporaryWays.last()}) {
                QTest::newRow(qPrintable(name + QStringLiteral(", ") + way + QStringLiteral(", by user 1002")))
                    << name << way << 1002;
                if (way == kTemporaryWays.first())
                    QTest::newRow(qPrintable(name + QStringLiteral(", ") + way + QStringLiteral(", by root")))
                        << name << way << 0;
            }
    }
    void aRewriteKeepsTheGroup()
    {
        QFETCH(QString, name);
        QFETCH(QString, way);
        QFETCH(int, writer);
        if (::geteuid() != 0)
            QSKIP("needs root, to stand for the users of a group");
        const SharedFolder shared(2000, 0770);
        const QString path = shared.file(name);
        QVERIFY(shared.put(name));
        const QByteArray native = QFile::encodeName(path);
        QCOMPARE(::chown(native.constData(), 1001, 2000), 0);
        QCOMPARE(::chmod(native.constData(), 0660), 0);

        const int wrote = runAs({"--as-user", QString::number(writer), name, path, way});
        if (wrote == kChildCannotReach)
            QSKIP("the temporary folder cannot be reached by another user");
        QCOMPARE(wrote, kChildWrote);
        const struct stat after = LstatOf(path);
        QVERIFY(S_ISREG(after.st_mode));
        QCOMPARE(int(after.st_gid), 2000);
        QCOMPARE(int(after.st_mode & 07777), 0660);
        QCOMPARE(int(after.st_uid), writer == 0 ? 1001 : writer);
        // The other user of the group reads it and writes it again.
        QCOMPARE(runAs({"--as-user", "1001", name, path, way}), kChildWrote);
        QCOMPARE(int(LstatOf(path).st_gid), 2000);
        QCOMPARE(NamesIn(shared.path), QStringList{name});
    }

    // A leftover this user cannot open, to see whether its writer still
    // holds it (another user's, 0600), is not taken for one at a minute:
    // only once no write could still be going on.
    void aLeftoverThatCannotBeOpenedWaitsHours_data()
    {
        addWays();
        QTest::addColumn<int>("age");
        QTest::addColumn<bool>("goes");
        for (const QString& way : kTemporaryWays) {
            QTest::newRow(qPrintable(way + QStringLiteral(", two minutes old"))) << way << 120 << false;
            QTest::newRow(qPrintable(way + QStringLiteral(", a day old"))) << way << 86400 << true;
        }
    }
    void aLeftoverThatCannotBeOpenedWaitsHours()
    {
        QFETCH(QString, way);
        QFETCH(int, age);
        QFETCH(bool, goes);
        if (::geteuid() != 0)
            QSKIP("needs root, to stand for two users");
        const SharedFolder folder(::getegid(), 0777);
        const QString path = folder.file(kExport);
        QVERIFY(folder.put(kExport));
        QCOMPARE(::chmod(QFile::encodeName(path).constData(), 0666), 0);
        const QString leftover = folder.file(kExport + QStringLiteral(".~varlendo-tmp.Root01"));
        QFile mine(leftover);
        QVERIFY(mine.open(QIODevice::WriteOnly));
        mine.close();
        QCOMPARE(::chmod(QFile::encodeName(leftover).constData(), 0600), 0);
        QVERIFY(SetAge(leftover, age));
        const int wrote = runAs({"--as-user", "65534", kExport, path, way});
        if (wrote == kChildCannotReach)
            QSKIP("the temporary folder cannot be reached by another user");
        QCOMPARE(wrote, kChildWrote);
        QVERIFY(BytesOf(path).contains("Utente 65534"));
        QCOMPARE(QFileInfo::exists(leftover), !goes);
    }

    // A file made read-only is refused by a user who is not root, and stays
    // as it was, alone in its folder.
    void aReadOnlyFileIsRefused_data() { addEveryFileOnEveryWay(); }
    void aReadOnlyFileIsRefused()
    {
        QFETCH(QString, name);
        QFETCH(QString, way);
        const SharedFolder folder(::getegid(), 0777);
        const QString path = folder.file(name);
        QVERIFY(folder.put(name));
        QCOMPARE(::chmod(QFile::encodeName(path).constData(), 0444), 0);
        const int wrote = runAs({"--as-user", "65534", name, path, way});
        if (wrote == kChildCannotReach)
            QSKIP("the temporary folder cannot be reached by another user");
        QCOMPARE(wrote, kChildRefused);
        QCOMPARE(BytesOf(path), startingContent(name));
        QCOMPARE(int(LstatOf(path).st_mode & 07777), 0444);
        QCOMPARE(NamesIn(folder.path), QStringList{name});
    }
};

namespace {

// Child modes. Each goes with the test process, should that end first.

// An export whose flush, once its temporary has a name, ends only when told
// to (see HoldTheNextCommit).
int slowExport(const QString& path, const QString& way)
{
    ChooseTemporaries(way);
    HoldTheNextCommit();
    try {
        SpreadsheetWriter sheet(path, QStringLiteral("Clienti"), {{QStringLiteral("Nominativo"), 200}});
        for (int i = 0; i < 20000; ++i)
            sheet.addRow(QStringList{QStringLiteral("Lenta %1").arg(i)});
        sheet.addRow(QStringList{QStringLiteral("Lenta Ultima")});
        sheet.finish();
    } catch (const std::exception& e) {
        std::fprintf(stderr, "%s\n", e.what());
        return kChildRefused;
    }
    std::printf("finished\n");
    return kChildWrote;
}

// Another user of the folder (uid and gid alike, in group 2000) writes
// the file as the program does: a settings update, a password change from
// "segreto" (or back to it), an export.
int writeAs(uid_t uid, const QString& name, const QString& path, const QString& way)
{
    if (uid != 0 && ::geteuid() == 0) {
        const gid_t groups[] = {2000};
        if (::setgroups(1, groups) != 0 || ::setgid(uid) != 0 || ::setuid(uid) != 0)
            return 2;
    }
    if (::access(QFile::encodeName(QFileInfo(path).path()).constData(), X_OK) != 0)
        return kChildCannotReach;
    ChooseTemporaries(way);
    try {
        if (name == kSettings) {
            WriteOfficeOperator(path, {QStringLiteral("Ufficio di %1").arg(uid), QStringLiteral("Operatore")});
            if (ReadOfficeOperator(path).office != QStringLiteral("Ufficio di %1").arg(uid))
                return 4;
        } else if (name == kPassword) {
            const bool first = PasswordStore::Check(path, QStringLiteral("segreto"));
            const QString from = first ? QStringLiteral("segreto") : QStringLiteral("nuova");
            const QString to = first ? QStringLiteral("nuova") : QStringLiteral("segreto");
            if (PasswordStore::ChangePassword(path, from, to, to) != PasswordStore::Change::Done
                || !PasswordStore::Check(path, to))
                return 4;
        } else {
            SpreadsheetWriter sheet(path, QStringLiteral("Clienti"), {{QStringLiteral("Nominativo"), 200}});
            sheet.addRow(QStringList{QStringLiteral("Utente %1").arg(uid)});
            sheet.finish();
        }
    } catch (const std::exception& e) {
        std::fprintf(stderr, "%s\n", e.what());
        return kChildRefused;
    }
    return kChildWrote;
}

}  // namespace

int main(int argc, char** argv)
{
    const QByteArray mode = argc > 1 ? QByteArray(argv[1]) : QByteArray();
    const auto arg = [&](int i) { return QString::fromLocal8Bit(argv[i]); };
    if (mode == "--stopped-write" || mode == "--slow-export" || mode == "--as-user")
        ::prctl(PR_SET_PDEATHSIG, SIGKILL);
    if (mode == "--stopped-write" && argc == 4) {
        QCoreApplication app(argc, argv);
        StoppedWrite(arg(2), arg(3));
    }
    if (mode == "--slow-export" && argc == 4) {
        QCoreApplication app(argc, argv);
        return slowExport(arg(2), arg(3));
    }
    if (mode == "--as-user" && argc == 6)  // root is given up before anything else runs
        return writeAs(uid_t(std::atoi(argv[2])), arg(3), arg(4), arg(5));
    QApplication app(argc, argv);
    TestBesideFiles t;
    return QTest::qExec(&t, argc, argv);
}

#include "test_besidefiles.moc"
