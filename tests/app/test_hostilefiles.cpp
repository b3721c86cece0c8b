// Files and limits that cost too much or mislead: an oversized password
// file or something that is no file in its place, a stored hash that names a
// huge cost, a write past the file-size limit, an attachment path that looks
// like an option of the opener.
#include <QApplication>
#include <QDir>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QProcess>
#include <QPushButton>
#include <QTest>
#include <QUrl>
#include <sodium.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include "AccessTestSupport.h"
#include "TestSupport.h"
#include "app/Avvio.h"
#include "app/CambiaPassword.h"
#include "app/Password.h"
#include "app/PasswordStore.h"
#include "app/Shell.h"
#include "clients/AllegaCartella.h"
#include "clients/Anagrafica.h"
#include "clients/ClientRecord.h"
#include "clients/ExpClienti.h"
#include "core/CardProtocol.h"
#include "core/RecordArchive.h"
#include "core/SafeFile.h"
#include "ui/Widgets.h"

namespace {

// The tests compare messages character by character, so a change to the program's wording has to
// be repeated in these constants.
const QString kReadFailure = QStringLiteral(
    "Attenzione: si \u00E8 verificato un errore durante la procedura di lettura della password. "
    "Si consiglia di reinstallare il software.");
const QString kChangeFailure = QStringLiteral(
    "Attenzione: si \u00E8 verificato un errore durante la procedura di modifica della password. "
    "Si consiglia di reinstallare il software.");
const QString kExportConfirm = QStringLiteral(
    "L'esportazione dei dati in Excel pu\u00F2 richiedere diversi minuti a seconda del numero di schede presenti "
    "in archivio.\r\n\r\nSi vuole esportare i dati adesso?");
// The line breaks here are \n\r, unlike the \r\n in the question above, and they have to match the
// program's message exactly.
const QString kExportFailed = QStringLiteral(
    "Attenzione: il sistema non permette di esportare i dati.\n\r\n\rAccertarsi che il file di Excel non sia "
    "gi\u00E0 aperto.");

// Sends a press and a release for every character straight to the edit. The key code is 0 because
// QLineEdit inserts the text carried by the event. Text already there is kept, so typing into a
// filled edit adds to it.
void type(QLineEdit* edit, const QString& text)
{
    for (QChar c : text) {
        QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, QString(c));
        QApplication::sendEvent(edit, &press);
        QKeyEvent release(QEvent::KeyRelease, 0, Qt::NoModifier, QString(c));
        QApplication::sendEvent(edit, &release);
    }
}

// A genuine hash of `password` whose cost parameters are then rewritten.
QString forged(const QString& password, const QString& params)
{
    QString h = PasswordStore::Hash(password);
    // The part replaced runs from "m=" up to the next $, for example m=65536,t=2,p=1. Salt and
    // digest stay genuine, so the stated cost is the only thing that differs from a real hash.
    const qsizetype from = h.indexOf(QLatin1String("m="));
    const qsizetype to = h.indexOf(QLatin1Char('$'), from);
    return h.replace(from, to - from, params);
}

// Calls libsodium directly, so the cost can differ from the one the program uses. The call fails
// when the memory cannot be had, and the empty string returned then must be checked by the caller.
QString hashWithCost(const QString& password, unsigned long long passes, size_t memoryBytes)
{
    const QByteArray pw = password.toUtf8();
    char out[crypto_pwhash_STRBYTES];
    if (crypto_pwhash_str(out, pw.constData(), static_cast<unsigned long long>(pw.size()), passes, memoryBytes) != 0)
        return QString();
    return QString::fromLatin1(out);
}

// Only the soft limit is changed and the hard one is written back as read, so a later call can
// raise the limit again. It holds for the whole process, which is why this is used only in the
// child.
void setFileSizeLimit(rlim_t bytes)
{
    struct rlimit lim {};
    getrlimit(RLIMIT_FSIZE, &lim);
    lim.rlim_cur = bytes;
    setrlimit(RLIMIT_FSIZE, &lim);
}

// Child mode: in `folder` (three clients and an older export), with the
// file-size limit lowered, saves a new card, updates a card in place and
// exports, printing each message the program shows, one per line.
int limitedChild(const QString& folder, bool ignoreSignal)
{
    struct rlimit noCore {};
    // In one of the two cases the child is meant to be killed by a signal. A core limit of zero
    // keeps that from leaving a core dump.
    setrlimit(RLIMIT_CORE, &noCore);
    // By default the system ends a process that writes past its file-size limit. With the signal
    // ignored the write fails with an error instead, which the program can report.
    if (ignoreSignal)
        IgnoreFileSizeSignal();
    TestEnv env;
    env.programFolder.dir.remove();  // the parent's folder is used; a killed child leaves nothing behind
    struct Fixed : ProgramFolder {
        QString p;
        QString path() const override { return p; }
    } fixed;
    fixed.p = folder;
    Env::setProgramFolder(&fixed);
    QStringList shown;
    // Messages are collected in the order they appear, and the parent relies on that order.
    env.messages.onShow = [&](const RecordingMessages::Shown& m) { shown << m.text; };
    {
        Shell shell;
        ShowWindow(frmAnagrafica);
        ShowActive(frmAnagrafica);
        // The folder must end in a separator, since file names are appended directly. The size is
        // taken before anything is saved, so the limit can be set a little past the present end of
        // the archive.
        const qint64 archive = QFileInfo(folder + "Clienti.dak").size();

        // A new card: the append crosses the limit part-way.
        setFileSizeLimit(rlim_t(archive + 1000));
        ClickControl(frmAnagrafica, "cmdNuovo");
        frmAnagrafica->findChild<QLineEdit*>("txtCognome")->setFocus();
        type(frmAnagrafica->findChild<QLineEdit*>("txtCognome"), "Nuovo");
        type(frmAnagrafica->findChild<QLineEdit*>("txtNome"), "Cliente");
        ClickControl(frmAnagrafica, "cmdSalva");

        // An update in place of the last record: the limit lies inside its journal.
        setFileSizeLimit(1000);
        ClickControl(frmAnagrafica, "cmdUltimo");
        // The edit already holds the client's name, so the typed text is added to it, which is
        // enough to make the record differ.
        type(frmAnagrafica->findChild<QLineEdit*>("txtNome"), "Cambiato");
        ClickControl(frmAnagrafica, "cmdSalva");

        // The export: the limit lies inside the new file.
        setFileSizeLimit(2000);
        // Queued before the export window opens, because OpenClientExport runs it.
        env.modal.expect([](QDialog* d) { ClickControl(d, "cmdEsporta"); });
        OpenClientExport(nullptr);
    }
    // The environment holds a pointer to a local object, so it is cleared before that object goes
    // out of scope.
    Env::setProgramFolder(nullptr);
    QFile out;
    if (!out.open(stdout, QIODevice::WriteOnly))
        return 2;
    // Percent-encoding keeps each message on one line even when it contains line breaks, as the
    // export question does. The lowered limit is still in force, but it applies to files and not
    // to the pipe leading to the parent.
    for (const QString& text : shown)
        out.write(QUrl::toPercentEncoding(text) + '\n');
    return 0;
}

}  // namespace

// The login tests put a prepared file in place of the password file and then work through the real
// windows. The save and export test instead starts this same program again as a child, which
// main() recognises by its first argument.
class TestHostileFiles : public QObject {
    Q_OBJECT
private slots:
    // --- the password file ---------------------------------------------------
    void passwordFileOfAnySize_data()
    {
        QTest::addColumn<qint64>("size");
        QTest::addColumn<bool>("readable");
        QTest::newRow("just the entry") << qint64(0) << true;
        // This row and the next mark the exact boundary: the largest permitted size is still read,
        // one byte more is refused.
        QTest::newRow("padded to the largest size read") << PasswordStore::kMaxFileBytes << true;
        QTest::newRow("one byte larger") << PasswordStore::kMaxFileBytes + 1 << false;
        QTest::newRow("20 MB") << qint64(20) * 1024 * 1024 << false;
    }
    void passwordFileOfAnySize()
    {
        QFETCH(qint64, size);
        QFETCH(bool, readable);
        TestEnv env;
        Shell shell;
        shell.start();
        QVERIFY(PasswordStore::WriteInitialFile(env.file("unins000.dll"), QStringLiteral("segreto")));
        QByteArray bytes = env.readFile("unins000.dll");
        // Comment lines, which the reader skips, make up the size.
        while (bytes.size() < size) {
            const qint64 left = size - bytes.size();
            // A filler line is a semicolon, up to 1000 letters and a newline, so it never
            // overshoots. With 500 bytes left it is 1 + 498 + 1. With 1003 left, a line of 1002
            // leaves one byte, which a lone newline fills.
            bytes += left == 1 ? QByteArray("\n") : ';' + QByteArray(qMin<qint64>(1000, left - 2), 'x') + '\n';
        }
        // A size of 0 means that nothing is added, so the file then keeps its own length.
        QVERIFY(bytes.size() == size || size == 0);
        env.writeFile("unins000.dll", bytes);

        QCOMPARE(LogIn(QStringLiteral("segreto")), readable);
        if (!readable) {
            QCOMPARE(env.messages.shown.size(), 1);
            QCOMPARE(env.messages.lastKind(), Messages::Plain);
            QCOMPARE(env.messages.lastText(), kReadFailure);
            env.messages.clear();
            ChangePassword(QStringLiteral("segreto"), QStringLiteral("nuova"));
            QCOMPARE(env.messages.shown.size(), 1);
            QCOMPARE(env.messages.lastText(), kChangeFailure);
            // After a failed change the window stays open.
            QVERIFY(frmCambiaPassword->isVisible());
            // The refused file must come through byte for byte, so a failed change may not shorten
            // or rewrite it.
            QCOMPARE(env.readFile("unins000.dll"), bytes);
        }
    }

    // Something else planted under the name: refused at once, never waited on.
    void passwordFileThatIsNoFile_data()
    {
        QTest::addColumn<QByteArray>("kind");
        // Opening a pipe for reading normally waits until someone writes to it, and /dev/zero
        // never comes to an end. Code that simply opened and read the file would hang on either.
        QTest::newRow("pipe with no writer") << QByteArray("pipe");
        QTest::newRow("symbolic link to /dev/zero") << QByteArray("zero");
        QTest::newRow("folder") << QByteArray("folder");
    }
    void passwordFileThatIsNoFile()
    {
        QFETCH(QByteArray, kind);
        TestEnv env;
        Shell shell;
        shell.start();
        // The system calls below need the path as bytes in the file system's encoding.
        const QByteArray path = QFile::encodeName(env.file("unins000.dll"));
        if (kind == "pipe")
            QCOMPARE(::mkfifo(path.constData(), 0666), 0);
        else if (kind == "zero")
            QCOMPARE(::symlink("/dev/zero", path.constData()), 0);
        else
            QCOMPARE(::mkdir(path.constData(), 0777), 0);
        // The store is tried directly first, to show that it reports an error instead of "wrong
        // password". The same condition is then followed through both windows.
        QVERIFY_THROWS_EXCEPTION(PasswordError, PasswordStore::Check(env.file("unins000.dll"), "segreto"));
        QVERIFY(!LogIn(QStringLiteral("segreto")));
        QCOMPARE(env.messages.shown.size(), 1);
        QCOMPARE(env.messages.lastKind(), Messages::Plain);
        QCOMPARE(env.messages.lastText(), kReadFailure);
        env.messages.clear();
        ChangePassword(QStringLiteral("segreto"), QStringLiteral("nuova"));
        QCOMPARE(env.messages.shown.size(), 1);
        QCOMPARE(env.messages.lastText(), kChangeFailure);
        struct stat st {};
        // lstat looks at the link itself, where stat would follow it to /dev/zero. Whatever was
        // planted must still be there with its kind unchanged, so the refused change has not
        // replaced it.
        QCOMPARE(::lstat(path.constData(), &st), 0);
        QVERIFY(kind == "pipe" ? S_ISFIFO(st.st_mode) : kind == "zero" ? S_ISLNK(st.st_mode) : S_ISDIR(st.st_mode));
    }

    void storedHashCost_data()
    {
        QTest::addColumn<QString>("params");
        QTest::addColumn<bool>("accepted");
        // The memory figure is in KiB: 65536 is 64 MiB, and the 1048576 of the next row is 1 GiB.
        QTest::newRow("our own") << "m=65536,t=2,p=1" << true;
        QTest::newRow("1 GiB") << "m=1048576,t=2,p=1" << false;
        QTest::newRow("a thousand passes") << "m=65536,t=1000,p=1" << false;
        QTest::newRow("four times memory and four times passes") << "m=262144,t=8,p=1" << false;
        // The number does not fit the usual integer types. It must be refused, not wrapped round
        // to some small value that would pass.
        QTest::newRow("a number beyond 32 bits") << "m=99999999999999999999,t=2,p=1" << false;
        QTest::newRow("no memory") << "m=,t=2,p=1" << false;
        // This row and the next ask for no more than the accepted cost. They are refused for their
        // form alone, because the parameters must be written exactly as expected.
        QTest::newRow("order changed") << "t=2,m=65536,p=1" << false;
        QTest::newRow("sign") << "m=+65536,t=2,p=1" << false;
    }
    void storedHashCost()
    {
        QFETCH(QString, params);
        QFETCH(bool, accepted);
        const QString stored = forged(QStringLiteral("SEGRETO"), params);
        QCOMPARE(PasswordStore::WithinCostLimits(stored), accepted);
        if (accepted) {
            // The hash was made from capitals and the password is given in small letters, so this
            // also shows that case makes no difference.
            QVERIFY(PasswordStore::Matches(stored, QStringLiteral("segreto")));
            return;
        }
        // Refused as damaged before any work is done.
        QVERIFY_THROWS_EXCEPTION(PasswordError, PasswordStore::Matches(stored, QStringLiteral("segreto")));
        TestEnv env;
        Shell shell;
        shell.start();
        // The entry is written by hand so that the altered hash reaches the login through the
        // file, as it would in use.
        env.writeFile("unins000.dll", "[Accesso]\nValore=" + stored.toLatin1() + "\n");
        QVERIFY(!LogIn(QStringLiteral("segreto")));
        QCOMPARE(env.messages.lastText(), kReadFailure);
    }

    // Hashes written with somewhat different settings still open.
    void hashOfOtherModestSettingsOpens()
    {
        // The shift by 20 turns MiB into bytes, giving 3 passes with 32 MiB and 2 passes with 128
        // MiB. The second needs twice the memory of the program's own setting and must still be
        // accepted.
        for (const auto& [passes, memory] : {std::pair{3ULL, size_t(32) << 20}, std::pair{2ULL, size_t(128) << 20}}) {
            // Capitals are needed because libsodium hashes exactly what it is given, and the small
            // letters tried below have to match this form.
            const QString stored = hashWithCost(QStringLiteral("SEGRETO"), passes, memory);
            QVERIFY(!stored.isEmpty());
            QVERIFY(stored.startsWith(QLatin1String("$argon2id$v=19$m=")));
            QVERIFY(PasswordStore::Matches(stored, QStringLiteral("segreto")));
            // A wrong password against a valid hash gives false and does not throw.
            QVERIFY(!PasswordStore::Matches(stored, QStringLiteral("altro")));
        }
    }

    // --- the file-size limit -------------------------------------------------
    void fileSizeLimitDuringSaveAndExport_data()
    {
        QTest::addColumn<bool>("ignored");
        // This row checks the error handling. The other one shows that the limits are low enough
        // to be reached, without which the first would prove nothing.
        QTest::newRow("as the program runs") << true;
        QTest::newRow("without ignoring the signal") << false;
    }
    void fileSizeLimitDuringSaveAndExport()
    {
        QFETCH(bool, ignored);
        TestEnv env;
        ArchiveBuilder(ClientLayout())
            .add({{"Cognome", "Rossi"}, {"Nome", "Mario"}, {"Decorrenza", "01/01/2025"}, {"Scadenza", "01/02/2025"},
                  {"Preavviso", "0"}, {"Totale", "0,00"}, {"Rata", "0,00"}})
            .add({{"Cognome", "Bianchi"}, {"Nome", "Anna"}, {"Decorrenza", "01/01/2025"}, {"Scadenza", "01/02/2025"},
                  {"Preavviso", "0"}, {"Totale", "0,00"}, {"Rata", "0,00"}})
            .add({{"Cognome", "Verdi"}, {"Nome", "Luca"}, {"Decorrenza", "01/01/2025"}, {"Scadenza", "01/02/2025"},
                  {"Preavviso", "0"}, {"Totale", "0,00"}, {"Rata", "0,00"}})
            .writeTo(env.file("Clienti.dak"));
        // The old export is plain recognisable text, so any overwriting or shortening by the
        // failed export is noticed.
        env.writeFile("Clienti.xls", "esportazione precedente");
        const QByteArray archive = env.readFile("Clienti.dak");
        QProcess child;
        // The limit affects the whole process and one case ends in a crash, so the work is done in
        // a second run of this same executable.
        child.start(QCoreApplication::applicationFilePath(),
                    {"--limited-child", env.folder(), ignored ? "ignore" : "default"});
        QVERIFY(child.waitForFinished(120000));
        // A child killed by the signal prints no usable list, so this case stops at the way it
        // ended.
        if (!ignored) {
            // The limit is really met: left to itself the program dies at once.
            QCOMPARE(child.exitStatus(), QProcess::CrashExit);
            return;
        }
        QCOMPARE(child.exitStatus(), QProcess::NormalExit);
        QCOMPARE(child.exitCode(), 0);
        QStringList shown;
        for (const QByteArray& line : child.readAllStandardOutput().split('\n'))
            if (!line.isEmpty())
                shown << QUrl::fromPercentEncoding(line);
        // The two archive errors come from the new card and from the update. Then follow the
        // question before the export and its failure, so each of the three writes was attempted
        // and reported.
        QCOMPARE(shown, (QStringList{kArchiveErrorText, kArchiveErrorText, kExportConfirm, kExportFailed}));
        QCOMPARE(env.readFile("Clienti.dak"), archive);
        QCOMPARE(env.readFile("Clienti.xls"), QByteArray("esportazione precedente"));
        // Only the two original files may remain. A journal or half-written export left behind
        // would appear in this list.
        QCOMPARE(QDir(env.folder()).entryList(QDir::Files), (QStringList{"Clienti.dak", "Clienti.xls"}));
    }

    // --- the opener ----------------------------------------------------------
    void openerNeverGetsAnOption_data()
    {
        QTest::addColumn<QString>("target");
        QTest::addColumn<QString>("handed");
        // The quotes are part of the target and are removed before it is handed over. The ./ in
        // front names the same file but keeps the argument from starting with a dash, which a
        // command would read as an option.
        QTest::newRow("relative path with a dash") << "\"-x.pdf\"" << "./-x.pdf";
        QTest::newRow("two dashes") << "\"--help\"" << "./--help";
        QTest::newRow("unquoted") << "-x" << "./-x";
        QTest::newRow("relative path already safe") << "\"./-x.pdf\"" << "./-x.pdf";
        // This path and the links below already begin with something other than a dash, so they
        // are passed on unchanged.
        QTest::newRow("absolute path") << "\"/studio/-x.pdf\"" << "/studio/-x.pdf";
        QTest::newRow("relative path without a dash") << "\"atti/x.pdf\"" << "atti/x.pdf";
        QTest::newRow("web address") << "https://example.org/-x" << "https://example.org/-x";
        QTest::newRow("mail link") << "\"mailto:-a@example.org\"" << "mailto:-a@example.org";
        QTest::newRow("empty") << "\"\"" << "";
    }
    void openerNeverGetsAnOption()
    {
        QFETCH(QString, target);
        QFETCH(QString, handed);
        TestEnv env;
        TMisc::Open(target);
        QCOMPARE(env.opener.opened, QStringList{handed});
    }

    void attachedFileReachesTheOpenerAsOneFileUrl()
    {
        TestEnv env;
        Shell shell;
        QWidget card;
        // The card needs labels with these names because the attachments window takes its paths
        // and descriptions from them. They are children of the card and go with it.
        for (const char* name : {"lblFile01", "lblFile02", "lblFile03", "lblDesc01", "lblDesc02", "lblDesc03"})
            (new QLabel(&card))->setObjectName(QString::fromLatin1(name));
        shell.setStandIn(QStringLiteral("TfrmAnagrafica"), &card);
        // The path has both a dash at the start of the file name and a blank, which could split it
        // into two arguments.
        SetControlText(&card, QStringLiteral("lblFile01"), QStringLiteral("/studio/-Fattura 12.pdf"));

        // The real opener, with a stand-in xdg-open first on the path.
        Env::setOpener(nullptr);
        const QString bin = env.folder() + "bin";
        QDir().mkpath(bin);
        const QString out = env.folder() + "args.txt";
        QFile stub(bin + "/xdg-open");
        QVERIFY(stub.open(QIODevice::WriteOnly));
        // The script writes the number of arguments and then each one in brackets, so a split path
        // would be visible. It writes to a temporary name and renames it at the end, so once the
        // file exists it is complete.
        stub.write("#!/bin/sh\nprintf '%s\\n' \"$#\" > \"$STUB_OUT.tmp\"\nfor a in \"$@\"; do printf '[%s]\\n' \"$a\" "
                   ">> \"$STUB_OUT.tmp\"; done\nmv \"$STUB_OUT.tmp\" \"$STUB_OUT\"\n");
        // The script must be closed before it is run: this writes out its contents, and Linux
        // refuses to execute a file still open for writing.
        stub.close();
        stub.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        const QByteArray oldPath = qgetenv("PATH");
        // The folder with the script goes first, so it is found before any installed xdg-open. The
        // old path stays behind it because the script itself needs mv.
        qputenv("PATH", bin.toLocal8Bit() + ":" + oldPath);
        qputenv("STUB_OUT", out.toLocal8Bit());
        env.modal.expect([](QDialog* d) { ClickControl(d, "btnApri01"); });
        OpenAttachments(&card, QStringLiteral("anagrafica"));
        // The opener runs as a separate process, so its result arrives some time after the window
        // has closed and has to be waited for.
        QTRY_VERIFY_WITH_TIMEOUT(QFile::exists(out), kEventWaitMs);
        // The path belongs to the whole process, so it is put back for the tests that follow.
        qputenv("PATH", oldPath);
        Env::setOpener(&env.opener);
        // One argument arrived, a file URL in which the blank has become %20. The dash now stands
        // inside the URL, where it cannot be taken for an option.
        QCOMPARE(env.readFile("args.txt"), QByteArray("1\n[file:///studio/-Fattura%2012.pdf]\n"));
    }
};

int main(int argc, char** argv)
{
    // The child mode has to be recognised before QTest sees the arguments, as it would not know
    // this option. The four are the program, the option, the folder and the signal mode.
    if (argc == 4 && QByteArray(argv[1]) == "--limited-child") {
        // Qt picks its display platform when QApplication is created, so this must come first. The
        // child then needs no screen.
        qputenv("QT_QPA_PLATFORM", "offscreen");
        QApplication app(argc, argv);
        return limitedChild(QString::fromLocal8Bit(argv[2]), QByteArray(argv[3]) == "ignore");
    }
    QApplication app(argc, argv);
    TestHostileFiles t;
    return QTest::qExec(&t, argc, argv);
}

#include "test_hostilefiles.moc"
