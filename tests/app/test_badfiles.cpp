// Damaged files at start: the program starts and every window opens with a
// password file or a client archive that another program, a copy or a crash
// has spoilt. Each case ends in the program's own message or an empty list,
// never in a crash.
#include <QAbstractButton>
#include <QAbstractItemView>
#include <QDialog>
#include <QDir>
#include <QLineEdit>
#include <QTest>

#include "TestSupport.h"
#include "app/Avvio.h"
#include "app/Password.h"
#include "app/Shell.h"
#include "clients/Anagrafica.h"
#include "clients/ClientRecord.h"
#include "core/CardProtocol.h"
#include "ui/Widgets.h"

namespace {

// Both texts are compared whole with what the program shows, so a change of wording there must be
// made here too.
const QString kWrong = QStringLiteral("Attenzione: password errata.");
const QString kUnreadable = QStringLiteral(
    "Attenzione: si è verificato un errore durante la procedura di lettura della password. "
    "Si consiglia di reinstallare il software.");

// Writes each UTF-16 unit low byte first and with no byte order mark, so "V" becomes 56 00 and a
// reader gets no hint of the encoding.
QByteArray utf16NoBom(const QString& text)
{
    QByteArray out;
    for (QChar c : text) {
        out.append(char(c.unicode() & 0xFF));
        out.append(char(c.unicode() >> 8));
    }
    return out;
}

// Opens every window of the set the way its callers do, on whatever the
// program folder holds.
void openEveryWindow(TestEnv& env, Shell& shell)
{
    for (const QString& name : shell.createdOrder()) {
        QWidget* w = shell.window(name);
        // Dialogs go through the modal double, which would block if they were run for real. Each
        // run takes one handler, so queueing one just before it keeps handler and window paired.
        if (auto* dialog = qobject_cast<QDialog*>(w)) {
            env.modal.expect([](QDialog* d) {
                // A search window searches with no filter; lists fill on show.
                if (auto* search = d->findChild<QAbstractButton*>("btnCerca"))
                    QTest::mouseClick(search, Qt::LeftButton);
            });
            Seams::modal().run(dialog);
        } else if (name != "TfrmPassword" && name != "TfrmAvvio") {
            // The other windows are shown directly and hidden again before the next one. The
            // password window and the launcher are passed over.
            ShowWindow(w);
            w->hide();
        }
    }
    // The client card walks the archive.
    ShowWindow(frmAnagrafica);
    // Nothing is checked after these clicks. The caller looks at the messages they caused, and a
    // crash would end the test program.
    for (const char* nav : {"cmdPrimo", "cmdAvanti", "cmdUltimo", "cmdIndietro"})
        QTest::mouseClick(frmAnagrafica->findChild<ClickLabel*>(nav), Qt::LeftButton);
}

}  // namespace

// Both tests follow the same path: plant a damaged file, note its bytes, drive the windows, then
// check the messages and that the bytes are unchanged. Each data row gets its own TestEnv and
// Shell, so no row sees another's files.
class TestBadFiles : public QObject {
    Q_OBJECT
private slots:
    void damagedPasswordFile_data()
    {
        QTest::addColumn<QByteArray>("content");
        QTest::addColumn<bool>("missing");
        // The first two rows carry the same empty content, and only the flag tells no file from a
        // file of zero bytes.
        QTest::newRow("missing") << QByteArray() << true;
        QTest::newRow("empty") << QByteArray() << false;
        QByteArray binary;
        // A fixed formula makes the same bytes on every run: 7, 138, 13 and so on. As 131 is odd,
        // each stretch of 256 bytes holds every byte value once, zero included.
        for (int i = 0; i < 2048; ++i)
            binary.append(char((i * 131 + 7) & 0xFF));
        QTest::newRow("binary") << binary << false;
        QTest::newRow("utf-16 without mark") << utf16NoBom("[Accesso]\r\nValore=414243\r\n") << false;
        // Three digits leave the last byte half written, and the line end is missing as well.
        QTest::newRow("truncated value") << QByteArray("[Accesso]\nValore=4A2") << false;
        QTest::newRow("not hexadecimal") << QByteArray("[Accesso]\nValore=ZZZZ\n") << false;
    }
    void damagedPasswordFile()
    {
        QFETCH(QByteArray, content);
        QFETCH(bool, missing);
        // The environment is declared before the shell so that it is destroyed after it, and the
        // windows never outlive the doubles they use.
        TestEnv env;
        if (!missing)
            env.writeFile("unins000.dll", content);
        const QByteArray before = env.readFile("unins000.dll");
        Shell shell;
        shell.start();
        QVERIFY(frmPassword->isVisible());
        auto* edit = frmPassword->findChild<QLineEdit*>("txtPassword");
        ShowActive(frmPassword);
        edit->setFocus();
        QTest::keyClicks(edit, "qualsiasi");
        // Return in the edit submits the password through the key rules that TestEnv installs. The
        // count below then shows that one try gives exactly one message.
        QTest::keyClick(edit, Qt::Key_Return);
        QCOMPARE(env.messages.shown.size(), 1);
        // A missing file has only one right answer. A damaged one may be rejected as unreadable or
        // yield a password that does not match, so both texts are accepted.
        if (missing)
            QCOMPARE(env.messages.lastText(), kUnreadable);
        else
            QVERIFY2(env.messages.lastText() == kWrong || env.messages.lastText() == kUnreadable,
                     qPrintable(env.messages.lastText()));
        QVERIFY(frmPassword->isVisible());
        QVERIFY(!frmAvvio->isVisible());
        // readFile gives empty bytes for a missing file too, so the existence check that follows
        // is what catches a file created during the login.
        QCOMPARE(env.readFile("unins000.dll"), before);
        QCOMPARE(QFile::exists(env.file("unins000.dll")), !missing);
    }

    // The numbers select the cases of the switch in the test below, so the two lists must be
    // changed together.
    void damagedClientArchive_data()
    {
        QTest::addColumn<int>("kind");
        QTest::newRow("ragged") << 0;
        QTest::newRow("length bytes above capacity") << 1;
        QTest::newRow("a directory") << 2;
        QTest::newRow("shorter than one record") << 3;
    }
    void damagedClientArchive()
    {
        QFETCH(int, kind);
        TestEnv env;
        ArchiveBuilder b(ClientLayout());
        switch (kind) {
        case 0:
            // Two encoded records, the second with an impossible date and a letter where the first
            // has a number, followed by 100 stray bytes that are no encoded record.
            b.add({{"Cognome", "Rossi"}, {"Nome", "Mario"}, {"Scadenza", "01/01/2025"}, {"Preavviso", "3"}})
                .add({{"Cognome", "Bianchi"}, {"Scadenza", "99/99/9999"}, {"Preavviso", "x"}})
                .addRaw(QByteArray(100, 'x'))
                .writeTo(env.file("Clienti.dak"));
            break;
        case 1:
            // Two blocks filled with 255 and 200, so a length byte read anywhere in them has one
            // of these two values.
            b.addRaw(QByteArray(4043, char(0xFF))).addRaw(QByteArray(4043, char(0xC8))).writeTo(env.file("Clienti.dak"));
            break;
        case 2:
            // The name exists but cannot be opened as a file, which differs from an archive that
            // is missing.
            QVERIFY(QDir(env.folder()).mkdir("Clienti.dak"));
            break;
        case 3:
            b.addRaw(QByteArray(10, '\x05')).writeTo(env.file("Clienti.dak"));
            break;
        }
        const QByteArray before = env.readFile("Clienti.dak");
        Shell shell;
        openEveryWindow(env, shell);
        // How many messages appear is left open, but each must be one of these three texts. A
        // failure prints the text that was not expected.
        for (const auto& m : env.messages.shown)
            QVERIFY2(m.text == kArchiveErrorText || m.text == kEmptyArchiveText
                         || m.text == QString("Ricerca non applicabile: la lista non contiene nessuna voce."),
                     qPrintable(m.text));
        // A folder in place of the archive must be reported at least once and not pass for an
        // empty list.
        if (kind == 2)
            QVERIFY(!env.messages.shown.isEmpty());
        QCOMPARE(env.readFile("Clienti.dak"), before);  // reading never writes
        // The card still works: a new client can be typed and, where the file
        // allows it, saved.
        QTest::mouseClick(frmAnagrafica->findChild<ClickLabel*>("cmdNuovo"), Qt::LeftButton);
        frmAnagrafica->findChild<QLineEdit*>("txtCognome")->setText("Nuovo");
        frmAnagrafica->findChild<QLineEdit*>("txtNome")->setText("Cliente");
        QTest::mouseClick(frmAnagrafica->findChild<ClickLabel*>("cmdSalva"), Qt::LeftButton);
        // Saving comes after the byte comparison because a successful save changes the archive.
        // Only the folder case cannot be written and ends in the archive error, while the other
        // three accept the new record.
        QCOMPARE(env.messages.lastText(), kind == 2 ? kArchiveErrorText : kRecordInsertedText);
    }
};

// The generated moc source is included below because the class with Q_OBJECT is declared in this
// source file and not in a header.
QTEST_MAIN(TestBadFiles)
#include "test_badfiles.moc"
