// The password window and the change-password window, driven as a user
// does: typing, clicking, pressing Enter.
#include <QApplication>
#include <QDir>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <fcntl.h>
#include <unistd.h>

#include "TestSupport.h"
#include "VarlendoConfig.h"
#include "app/Avvio.h"
#include "app/CambiaPassword.h"
#include "app/Crypt.h"
#include "app/Password.h"
#include "app/PasswordStore.h"
#include "app/Shell.h"
#include "core/SafeFile.h"
#include "ui/Widgets.h"

namespace {

// Types text key by key, accented letters included.
void type(QLineEdit* edit, const QString& text)
{
    // One key event pair per QChar, so the edit reacts after each letter as it would to a
    // keyboard. A character outside the 16-bit range would arrive as two halves; the texts typed
    // in these tests have none.
    for (QChar c : text) {
        // The key code is 0 because the edit inserts the event's text, not its key. Letters such
        // as U+00F2 or U+20AC therefore need no key code or keyboard layout.
        QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, QString(c));
        // sendEvent delivers before it returns, so the event can live on the stack and the caller
        // can check the edit straight after typing.
        QApplication::sendEvent(edit, &press);
        QKeyEvent release(QEvent::KeyRelease, 0, Qt::NoModifier, QString(c));
        QApplication::sendEvent(edit, &release);
    }
}

QLineEdit* edit(QWidget* w, const char* name) { return Control<QLineEdit>(w, name); }
QPushButton* button(QWidget* w, const char* name) { return Control<QPushButton>(w, name); }

// A running program: the window set, a password file, the password window shown.
struct Program {
    // Declared before the shell, so it is built first and destroyed last: the windows exist only
    // while the environment does.
    TestEnv env;
    Shell shell;
    Program() { shell.start(); }
    QString path() const { return env.file("unins000.dll"); }
    // Called after the constructor has started the shell, so tests using it also depend on the
    // password file being read at login, not at start. WriteInitialFile sits inside QVERIFY, so a
    // failed write is reported as a test failure.
    void setPassword(const QString& p) const { QVERIFY(PasswordStore::WriteInitialFile(path(), p)); }
    QByteArray file() const { return env.readFile("unins000.dll"); }

    // Logs in by typing and clicking OK (or pressing Enter).
    void login(const QString& typed, bool enter = false)
    {
        // setFocus and the focus checks in the tests count on an active window, hence ShowActive
        // before any typing.
        QVERIFY(ShowActive(frmPassword));
        QLineEdit* e = edit(frmPassword, "txtPassword");
        // Typing appends. A login that fails to read the file leaves the text in the edit, so
        // without this a second login would submit both texts run together.
        e->clear();
        e->setFocus();
        type(e, typed);
        if (enter)
            QTest::keyClick(e, Qt::Key_Return);
        else
            QTest::mouseClick(button(frmPassword, "cmdOK"), Qt::LeftButton);
    }
    // Opens the change window from the password window and fills it.
    void change(const QString& oldPw, const QString& newPw, const QString& confirm)
    {
        // The three edits are not cleared here, so this helper needs the change window to open
        // with them empty. To press OK again on a window already filled, click cmdOK directly.
        QVERIFY(ShowActive(frmPassword));
        QTest::mouseClick(button(frmPassword, "btnCambiaPassword"), Qt::LeftButton);
        // The two windows take turns: opening the change window must hide the password window.
        QVERIFY(frmCambiaPassword->isVisible());
        QVERIFY(!frmPassword->isVisible());
        QVERIFY(ShowActive(frmCambiaPassword));
        type(edit(frmCambiaPassword, "txtPasswordOld"), oldPw);
        type(edit(frmCambiaPassword, "txtPasswordNew"), newPw);
        type(edit(frmCambiaPassword, "txtConferma"), confirm);
        QTest::mouseClick(button(frmCambiaPassword, "cmdOK"), Qt::LeftButton);
    }
    // Tries one password and returns whether the launcher appeared. Afterwards the recorded
    // messages belong to this attempt alone, because earlier ones are dropped first. A caller that
    // still needs those must check them before calling.
    bool opens(const QString& typed)
    {
        env.messages.clear();
        login(typed);
        const bool opened = frmAvvio->isVisible();
        if (opened) {
            // Puts things back for the next attempt. A launcher left visible would make the
            // following opens() return true even for a wrong password.
            frmAvvio->hide();
            ShowWindow(frmPassword);
        }
        return opened;
    }
};

}  // namespace

// Each test builds its own Program, or one per case, instead of sharing one. A slot ending in
// _data fills the table for the slot of the same name without the suffix, which Qt Test then runs
// once per row.
class TestPasswordWindows : public QObject {
    Q_OBJECT
private slots:
    void windowsAndTexts()
    {
        Program p;
        // Titles are compared exactly, and the leading blank is part of them.
        QCOMPARE(frmPassword->windowTitle(), QStringLiteral(" Varlendo - Autenticazione"));
        QCOMPARE(frmCambiaPassword->windowTitle(), QStringLiteral(" Modifica Password"));
        // The expected text is put together from the VARLENDO_INITIAL_PASSWORD macro, so the label
        // has to quote the same value the build is configured with.
        QCOMPARE(ControlText(frmPassword, "lblRigo04"),
                 QStringLiteral("usare la password \"") + QStringLiteral(VARLENDO_INITIAL_PASSWORD)
                     + QStringLiteral("\" (senza le virgolette)."));
        QCOMPARE(edit(frmPassword, "txtPassword")->echoMode(), QLineEdit::Password);
        QVERIFY(!button(frmPassword, "cmdOK")->isEnabled());
        QVERIFY(!(frmPassword->windowFlags() & Qt::WindowCloseButtonHint));
        QVERIFY(!(frmPassword->windowFlags() & Qt::WindowMinMaxButtonsHint));
        // Equal minimum and maximum sizes mean the user cannot resize the window.
        QCOMPARE(frmPassword->minimumSize(), frmPassword->maximumSize());
        QCOMPARE(frmCambiaPassword->minimumSize(), frmCambiaPassword->maximumSize());
        QCOMPARE(button(frmCambiaPassword, "cmdEsci")->text(), QStringLiteral("Chiudi"));
    }

    void correctPasswordOpensLauncherAndForgetsIt()
    {
        Program p;
        p.setPassword(QStringLiteral("Pomeriggio"));
        // Blanks at the ends and the case of plain letters are ignored: the typed text trims to
        // "pomeRIGGIO", which matches "Pomeriggio".
        p.login(QStringLiteral("  pomeRIGGIO "));
        QVERIFY(p.env.messages.shown.isEmpty());
        QVERIFY(frmAvvio->isVisible());
        QVERIFY(!frmPassword->isVisible());
        // The password window is only hidden after a login, so what was typed must be gone from
        // its edit and lblMemory must be empty too.
        QVERIFY(ControlText(frmPassword, "txtPassword").isEmpty());
        QVERIFY(ControlText(frmPassword, "lblMemory").isEmpty());
    }

    void wrongPasswordWarns()
    {
        Program p;
        p.setPassword(QStringLiteral("giusta"));
        const QByteArray before = p.file();
        // Passing true submits with Enter, so this test covers the keyboard route while most
        // others click OK.
        p.login(QStringLiteral("sbagliata"), true);
        QCOMPARE(p.env.messages.shown.size(), 1);
        QCOMPARE(p.env.messages.lastKind(), Messages::Warning);
        QCOMPARE(p.env.messages.lastText(), QStringLiteral("Attenzione: password errata."));
        QVERIFY(frmPassword->isVisible());
        QVERIFY(!frmAvvio->isVisible());
        // A wrong password empties the edit and keeps the focus there, ready for another try. A
        // file that cannot be read leaves the text in place instead; missingOrDamagedFile checks
        // that.
        QVERIFY(ControlText(frmPassword, "txtPassword").isEmpty());
        QCOMPARE(QApplication::focusWidget(), edit(frmPassword, "txtPassword"));
        QCOMPARE(p.file(), before);  // the login never writes the file
    }

    void caseFoldingIsAsciiOnly_data()
    {
        // The column names must match the QFETCH names in the test, and each row gives its values
        // in this order.
        QTest::addColumn<QString>("stored");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<bool>("opens");
        QTest::newRow("lower typed, upper set") << "SEGRETO" << "segreto" << true;
        QTest::newRow("upper typed, lower set") << "segreto" << "SEGRETO" << true;
        QTest::newRow("blanks both sides") << "  segreto " << "\tsegreto  " << true;
        // Only p, e and r differ in case here, and those fold; the last letter is U+00F2 on both
        // sides.
        QTest::newRow("accented letter same case") << "per\u00F2" << "PER\u00F2" << true;
        // U+00D2 is the capital of U+00F2, but folding stops at ASCII, so the two stay different
        // and the login is refused.
        QTest::newRow("accented letter other case") << "per\u00F2" << "PER\u00D2" << false;
        // Trimming touches the ends only, so a blank inside the password is a character like any
        // other.
        QTest::newRow("inner blank counts") << "seg reto" << "segreto" << false;
    }

    void caseFoldingIsAsciiOnly()
    {
        QFETCH(QString, stored);
        QFETCH(QString, typed);
        QFETCH(bool, opens);
        Program p;
        p.setPassword(stored);
        QCOMPARE(p.opens(typed), opens);
        // opens() dropped earlier messages, so this warning can only come from the attempt just
        // made.
        if (!opens)
            QCOMPARE(p.env.messages.lastText(), QStringLiteral("Attenzione: password errata."));
    }

    void blankPasswordCannotBeSubmitted()
    {
        Program p;
        p.setPassword(QStringLiteral("x"));
        QVERIFY(ShowActive(frmPassword));
        QLineEdit* e = edit(frmPassword, "txtPassword");
        e->setFocus();
        // Three blanks make the edit non-empty, yet OK stays disabled: what counts is the text
        // without its outer blanks.
        type(e, QStringLiteral("   "));
        QVERIFY(!button(frmPassword, "cmdOK")->isEnabled());
        // Enter must not get round the disabled button: there is no message, not even the
        // wrong-password one, and the window stays.
        QTest::keyClick(e, Qt::Key_Return);
        QVERIFY(p.env.messages.shown.isEmpty());
        QVERIFY(frmPassword->isVisible());
        type(e, QStringLiteral("x"));
        QVERIFY(button(frmPassword, "cmdOK")->isEnabled());
        // The edit held three blanks and "x". Backspace takes the "x" away and leaves the blanks,
        // so OK must go back to disabled, not merely stay enabled once it has been.
        QTest::keyClick(e, Qt::Key_Backspace);
        QVERIFY(!button(frmPassword, "cmdOK")->isEnabled());
    }

    void olderScrambledFileWithBlanksAroundOpens()
    {
        Program p;
        // The blanks are inside the scrambled value itself, so the stored side must be trimmed
        // after unscrambling, not just the typed side.
        p.env.writeFile("unins000.dll", QByteArray("[Accesso]\r\nValore=")
                                            + TCrypt::Encripta(QStringLiteral("  VECCHIA ")).toLatin1() + "\r\n");
        QVERIFY(p.opens(QStringLiteral("vecchia")));
        QVERIFY(p.env.messages.shown.isEmpty());
        // Trimming gives "vecchia x", which still differs from the stored word.
        QVERIFY(!p.opens(QStringLiteral("  vecchia x")));
    }

    void missingOrDamagedFile()
    {
        const QString readFailure = QStringLiteral(
            "Attenzione: si \u00E8 verificato un errore durante la procedura di lettura della password. "
            "Si consiglia di reinstallare il software.");
        {
            // No file: no password could ever match; reinstalling writes the file.
            Program p;
            QVERIFY(!p.opens(QStringLiteral("qualsiasi")));
            QCOMPARE(p.env.messages.shown.size(), 1);
            QCOMPARE(p.env.messages.lastKind(), Messages::Plain);
            QCOMPARE(p.env.messages.lastText(), readFailure);
            QVERIFY(frmPassword->isVisible());
            // A failed login must not create the file.
            QVERIFY(!QFileInfo::exists(p.path()));
            // The change window cannot read an old password either, and writes nothing.
            p.env.messages.clear();
            // With no file there is no old password to compare, so even matching new values are
            // refused.
            p.change(QStringLiteral("qualsiasi"), QStringLiteral("nuova"), QStringLiteral("nuova"));
            QCOMPARE(p.env.messages.shown.size(), 1);
            QCOMPARE(p.env.messages.lastKind(), Messages::Plain);
            QCOMPARE(p.env.messages.lastText(), TfrmCambiaPassword::FailureMessage());
            QVERIFY(frmCambiaPassword->isVisible());
            QVERIFY(!QFileInfo::exists(p.path()));
        }
        {
            // A file that holds no value stays a wrong password.
            Program p;
            // The file can be read but its value is empty. That gives the Warning about a wrong
            // password, not the Plain message about a failed read.
            p.env.writeFile("unins000.dll", "[Accesso]\nValore=\n");
            QVERIFY(!p.opens(QStringLiteral("qualsiasi")));
            QCOMPARE(p.env.messages.lastKind(), Messages::Warning);
            QCOMPARE(p.env.messages.lastText(), QStringLiteral("Attenzione: password errata."));
        }
        // Two values that cannot be used, one of them starting with the same $argon2id$ prefix as
        // the hashes the program writes. Both must count as a read failure, not as a wrong
        // password.
        const QByteArray damaged[] = {QByteArray("[Accesso]\nValore=4G\n"),
                                      QByteArray("[Accesso]\nValore=$argon2id$rovinato\n")};
        for (const QByteArray& bytes : damaged) {
            Program p;
            p.env.writeFile("unins000.dll", bytes);
            p.login(QStringLiteral("segreto"));
            QCOMPARE(p.env.messages.shown.size(), 1);
            QCOMPARE(p.env.messages.lastKind(), Messages::Plain);
            QCOMPARE(p.env.messages.lastText(), readFailure);
            QVERIFY(frmPassword->isVisible());
            // The user's password was never judged, so it stays in the edit.
            QCOMPARE(ControlText(frmPassword, "txtPassword"), QStringLiteral("segreto"));
        }
        {
            Program p;  // a folder where the file should be cannot be read
            QVERIFY(QDir(p.env.folder()).mkdir("unins000.dll"));
            p.login(QStringLiteral("segreto"));
            QCOMPARE(p.env.messages.lastKind(), Messages::Plain);
            QCOMPARE(p.env.messages.lastText(), readFailure);
        }
    }

    void changeWindowInput()
    {
        Program p;
        p.setPassword(QStringLiteral("vecchia"));
        QVERIFY(ShowActive(frmPassword));
        // Typed only so that the edit has something to lose: after "Chiudi" it must be empty.
        type(edit(frmPassword, "txtPassword"), QStringLiteral("abc"));
        QTest::mouseClick(button(frmPassword, "btnCambiaPassword"), Qt::LeftButton);
        QVERIFY(ShowActive(frmCambiaPassword));
        QLineEdit* oldE = edit(frmCambiaPassword, "txtPasswordOld");
        QLineEdit* newE = edit(frmCambiaPassword, "txtPasswordNew");
        QLineEdit* confE = edit(frmCambiaPassword, "txtConferma");
        QWidget* effOld = frmCambiaPassword->findChild<QWidget*>("effPasswordOld");
        QWidget* effNew = frmCambiaPassword->findChild<QWidget*>("effPasswordNew");
        QPushButton* ok = button(frmCambiaPassword, "cmdOK");
        QCOMPARE(QApplication::focusWidget(), oldE);
        // effPasswordOld and effPasswordNew follow the focus: each is visible while its own edit
        // has it.
        QVERIFY(effOld->isVisible());
        QVERIFY(!effNew->isVisible());
        // Enter moves round the three edits and never presses OK.
        type(oldE, QStringLiteral("vecchia"));
        QTest::keyClick(oldE, Qt::Key_Return);
        QCOMPARE(QApplication::focusWidget(), newE);
        QVERIFY(!effOld->isVisible());
        QVERIFY(effNew->isVisible());
        type(newE, QStringLiteral("nuova"));
        QTest::keyClick(newE, Qt::Key_Return);
        QCOMPARE(QApplication::focusWidget(), confE);
        QVERIFY(!ok->isEnabled());
        // A lone blank does not count as a confirmation, so OK stays disabled.
        type(confE, QStringLiteral(" "));
        QVERIFY(!ok->isEnabled());
        // The edit now holds a blank followed by "nuova", which is enough to enable OK.
        type(confE, QStringLiteral("nuova"));
        QVERIFY(ok->isEnabled());
        // From the last edit Enter wraps to the first. OK is enabled by now, so the missing
        // message shows that Enter did not press it.
        QTest::keyClick(confE, Qt::Key_Return);
        QCOMPARE(QApplication::focusWidget(), oldE);
        QVERIFY(p.env.messages.shown.isEmpty());
        QVERIFY(frmCambiaPassword->isVisible());

        // "Chiudi" goes back to the password window, emptied; nothing is kept.
        QTest::mouseClick(button(frmCambiaPassword, "cmdEsci"), Qt::LeftButton);
        QVERIFY(!frmCambiaPassword->isVisible());
        QVERIFY(frmPassword->isVisible());
        QVERIFY(ControlText(frmPassword, "txtPassword").isEmpty());
        QVERIFY(oldE->text().isEmpty() && newE->text().isEmpty() && confE->text().isEmpty());
        QVERIFY(p.env.messages.shown.isEmpty());
        QVERIFY(p.opens(QStringLiteral("vecchia")));
    }

    void refusedChangesWriteNothing_data()
    {
        QTest::addColumn<QString>("oldPw");
        QTest::addColumn<QString>("newPw");
        QTest::addColumn<QString>("confirm");
        QTest::addColumn<QString>("message");
        QTest::addColumn<QString>("emptied");  // edits emptied, focus on the first
        const QString notConfirmed = QStringLiteral(
            "Attenzione: la nuova password non \u00E8 stata confermata correttamente. "
            "E' necessario reinserire entrambi i valori.");
        // The new values agree with each other, so only the old password can be the reason for the
        // refusal.
        QTest::newRow("old wrong") << "sbagliata" << "nuova" << "nuova"
                                   << "Attenzione: vecchia password errata." << "txtPasswordOld";
        // Login ignores case but the confirmation does not: "NUOVA" does not confirm "nuova".
        QTest::newRow("confirmed in another case") << "vecchia" << "nuova" << "NUOVA" << notConfirmed
                                                   << "txtPasswordNew,txtConferma";
        // The old password in capitals is accepted, so the refusal comes from the last letter of
        // the confirmation.
        QTest::newRow("confirmation differs") << "VECCHIA" << "nuova" << "nuovo" << notConfirmed
                                              << "txtPasswordNew,txtConferma";
        // 256 characters is one over the limit. Both values are equal, so the confirmation cannot
        // be what fails.
        QTest::newRow("longer than 255") << "vecchia" << QString(256, 'a') << QString(256, 'a')
                                         << TfrmCambiaPassword::UnacceptableMessage() << "txtPasswordNew,txtConferma";
        // The euro sign has code 0x20AC, that is 8364, far above 255, while an accented letter
        // such as U+00F2 is 242 and fits.
        QTest::newRow("character beyond code 255") << "vecchia" << "euro\u20AC" << "euro\u20AC"
                                                   << TfrmCambiaPassword::UnacceptableMessage()
                                                   << "txtPasswordNew,txtConferma";
    }

    void refusedChangesWriteNothing()
    {
        QFETCH(QString, oldPw);
        QFETCH(QString, newPw);
        QFETCH(QString, confirm);
        QFETCH(QString, message);
        QFETCH(QString, emptied);
        Program p;
        // A file in a form the program would not write: any rewrite shows.
        const QByteArray before = QByteArray("; commento\r\n[Accesso]\r\nValore = ")
                                  + TCrypt::Encripta(QStringLiteral("VECCHIA")).toLatin1() + "\r\n";
        p.env.writeFile("unins000.dll", before);
        p.change(oldPw, newPw, confirm);
        QCOMPARE(p.env.messages.shown.size(), 1);
        QCOMPARE(p.env.messages.lastKind(), Messages::Plain);
        QCOMPARE(p.env.messages.lastText(), message);
        QCOMPARE(p.file(), before);
        QVERIFY(frmCambiaPassword->isVisible());
        // For "txtPasswordNew,txtConferma" the list has two names. The loop then checks both ways:
        // those two edits are empty and txtPasswordOld still holds its text. This works because
        // every row types something into all three.
        const QStringList names = emptied.split(',');
        for (const char* name : {"txtPasswordOld", "txtPasswordNew", "txtConferma"})
            QCOMPARE(edit(frmCambiaPassword, name)->text().isEmpty(), names.contains(QLatin1String(name)));
        QCOMPARE(QApplication::focusWidget()->objectName(), names.first());
    }

    void changeReplacesPassword()
    {
        Program p;
        p.setPassword(QStringLiteral("vecchia"));
        // The old password is matched as at login, without outer blanks or case, and the
        // confirmation "x " is trimmed to "x" before it is compared.
        p.change(QStringLiteral(" VECCHIA"), QStringLiteral("x"), QStringLiteral("x "));  // one character is enough
        QCOMPARE(p.env.messages.shown.size(), 1);
        QCOMPARE(p.env.messages.lastKind(), Messages::Plain);
        QCOMPARE(p.env.messages.lastText(), QStringLiteral("Modifica della password completata con successo."));
        QVERIFY(!frmCambiaPassword->isVisible());
        QVERIFY(frmPassword->isVisible());
        QVERIFY(ControlText(frmPassword, "txtPassword").isEmpty());
        QVERIFY(!p.opens(QStringLiteral("vecchia")));
        QVERIFY(p.opens(QStringLiteral("X")));
    }

    void scrambledFileOpensAndChangeWritesHash()
    {
        Program p;
        p.env.writeFile("unins000.dll", QByteArray("[Accesso]\r\nValore=")
                                            + TCrypt::Encripta(QStringLiteral("PER\u00F2")).toLatin1() + "\r\n");
        // The stored capitals P, E and R fold to the typed ones and the accented letter is
        // identical; the next line changes only that letter and must fail.
        QVERIFY(p.opens(QStringLiteral("per\u00F2")));
        QVERIFY(!p.opens(QStringLiteral("PER\u00D2")));
        p.env.messages.clear();
        p.change(QStringLiteral("per\u00F2"), QStringLiteral("Nuova Parola"), QStringLiteral("Nuova Parola"));
        QCOMPARE(p.env.messages.lastText(), TfrmCambiaPassword::DoneMessage());
        const QByteArray now = p.file();
        // The change rewrites the whole file in the program's own form: a UTF-8 byte order mark,
        // plain line feeds where the old file had CRLF, and a hash in place of the scrambled
        // value.
        QVERIFY(now.startsWith("\xEF\xBB\xBF[Accesso]\nValore=$argon2id$"));
        QVERIFY(!now.contains("NUOVA"));
        QVERIFY(!p.opens(QStringLiteral("per\u00F2")));
        QVERIFY(p.opens(QStringLiteral("nuova parola")));
    }

    // Another workstation holds the password file's lock for longer than the
    // change waits: the change says so, writes nothing and keeps what was
    // typed; once the other lets go, OK again changes the password.
    void aChangeWhileTheFileIsInUse()
    {
        Program p;
        p.setPassword(QStringLiteral("vecchia"));
        const QByteArray before = p.file();
        // A lock of an open file meets the change's lock even in this process.
        const int other = ::open(QFile::encodeName(p.path()).constData(), O_RDWR | O_CLOEXEC);
        QVERIFY(other >= 0);
        // The braces zero the other fields. A start and length of 0 cover the whole file however
        // long it grows, and this kind of lock requires the process id field to be 0.
        struct flock whole {};
        whole.l_type = F_WRLCK;
        whole.l_whence = SEEK_SET;
        // The lock belongs to this open file description, not to the process, so it conflicts with
        // one taken through another open. F_OFD_SETLK does not wait: 0 means it was obtained at
        // once. Closing the descriptor after the change releases it.
        QCOMPARE(::fcntl(other, F_OFD_SETLK, &whole), 0);
        p.change(QStringLiteral("vecchia"), QStringLiteral("nuova"), QStringLiteral("nuova"));
        ::close(other);
        QCOMPARE(p.env.messages.shown.size(), 1);
        QCOMPARE(p.env.messages.lastKind(), Messages::Plain);
        QCOMPARE(p.env.messages.lastText(),
                 QStringLiteral("Attenzione: il file della password \u00E8 in uso da un'altra postazione. "
                                "Riprovare tra qualche istante."));
        QCOMPARE(p.file(), before);
        QVERIFY(frmCambiaPassword->isVisible());
        // Unlike the refusals above, a busy file empties no edit, as the values typed may well be
        // right.
        QCOMPARE(edit(frmCambiaPassword, "txtPasswordOld")->text(), QStringLiteral("vecchia"));
        QCOMPARE(edit(frmCambiaPassword, "txtConferma")->text(), QStringLiteral("nuova"));
        p.env.messages.clear();
        // OK is clicked directly because the window is still open and filled; change() would start
        // again from the password window and append to the edits.
        QTest::mouseClick(button(frmCambiaPassword, "cmdOK"), Qt::LeftButton);
        QCOMPARE(p.env.messages.lastText(), TfrmCambiaPassword::DoneMessage());
        QVERIFY(!p.opens(QStringLiteral("vecchia")));
        QVERIFY(p.opens(QStringLiteral("nuova")));
    }

    void failedWriteKeepsOldFile()
    {
        const QString failure = QStringLiteral(
            "Attenzione: si \u00E8 verificato un errore durante la procedura di modifica della password. "
            "Si consiglia di reinstallare il software.");
        {
            Program p;
            p.setPassword(QStringLiteral("vecchia"));
            const QByteArray before = p.file();
            // Armed only after setPassword has written the file, so that the fault meets the
            // change and not the preparation.
            FileFaults::failOnCommit();
            p.change(QStringLiteral("vecchia"), QStringLiteral("nuova"), QStringLiteral("nuova"));
            QCOMPARE(p.env.messages.shown.size(), 1);
            QCOMPARE(p.env.messages.lastKind(), Messages::Plain);
            QCOMPARE(p.env.messages.lastText(), failure);
            // The old file must survive a failed commit byte for byte; the logins below confirm
            // that it is still usable.
            QCOMPARE(p.file(), before);
            QVERIFY(frmCambiaPassword->isVisible());
            // Goes back to the password window as a user would, before logging in again.
            QTest::mouseClick(button(frmCambiaPassword, "cmdEsci"), Qt::LeftButton);
            QVERIFY(p.opens(QStringLiteral("vecchia")));
            QVERIFY(!p.opens(QStringLiteral("nuova")));
        }
        {
            Program p;  // the password file is a folder
            QVERIFY(QDir(p.env.folder()).mkdir("unins000.dll"));
            p.change(QStringLiteral("vecchia"), QStringLiteral("nuova"), QStringLiteral("nuova"));
            QCOMPARE(p.env.messages.shown.size(), 1);
            QCOMPARE(p.env.messages.lastText(), failure);
            // The folder must still be there: the change may not replace it with a file.
            QVERIFY(QFileInfo(p.path()).isDir());
            QVERIFY(frmCambiaPassword->isVisible());
        }
    }
};

// Supplies main() with a QApplication, which these widgets need. The .moc include after it is
// required because the Q_OBJECT class is defined in a .cpp file.
QTEST_MAIN(TestPasswordWindows)
#include "test_passwordwindows.moc"
