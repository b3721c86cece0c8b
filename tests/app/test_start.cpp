// The program starts on the password window; the installation's initial
// password opens the launcher; "Esci" ends the program.
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include "TestSupport.h"
#include "VarlendoConfig.h"
#include "app/Avvio.h"
#include "app/Password.h"
#include "app/PasswordStore.h"
#include "app/Shell.h"
#include "ui/Widgets.h"

// Each test builds its own TestEnv and Shell, so no window or password file carries over from one
// slot to the next. Qt Test runs the slots in the order they are declared, which is what keeps the
// closing test at the end.
class TestStart : public QObject {
    Q_OBJECT
private slots:
    void startsOnPasswordWindow()
    {
        // Declared before the shell, so it is destroyed after it and the windows still have their
        // environment while they close.
        TestEnv env;
        Shell shell;
        // value() gives an empty string when the list is too short, so a missing window fails the
        // comparison instead of reading out of range.
        QCOMPARE(shell.createdOrder().value(0), QStringLiteral("TfrmPassword"));
        QCOMPARE(shell.createdOrder().value(1), QStringLiteral("TfrmAvvio"));
        shell.start();
        QVERIFY(frmPassword->isVisible());
        QVERIFY(!frmAvvio->isVisible());
        // Being created is not being shown: each window of the set exists by now, but just the
        // password window may be visible.
        for (const QString& name : shell.createdOrder())
            QCOMPARE(shell.window(name)->isVisible(), name == QLatin1String("TfrmPassword"));
        QVERIFY(Control<QLineEdit>(frmPassword, "txtPassword")->text().isEmpty());
        QVERIFY(!Control<QPushButton>(frmPassword, "cmdOK")->isEnabled());
    }

    void initialPasswordOpensLauncher()
    {
        TestEnv env;
        // The file must be in place before the password is entered, since the typed text is
        // checked against it.
        QVERIFY(PasswordStore::WriteInitialFile(PasswordStore::FilePath(), QStringLiteral(VARLENDO_INITIAL_PASSWORD)));
        Shell shell;
        shell.start();
        QVERIFY(ShowActive(frmPassword));
        auto* edit = Control<QLineEdit>(frmPassword, "txtPassword");
        // The keys go through the edit as a user's would, and Return stands for the OK button.
        QTest::keyClicks(edit, QStringLiteral(VARLENDO_INITIAL_PASSWORD));
        QTest::keyClick(edit, Qt::Key_Return);
        QVERIFY(env.messages.shown.isEmpty());
        QVERIFY(frmAvvio->isVisible());
        QVERIFY(!frmPassword->isVisible());
        // Hiding the password window must not count as closing the program.
        QVERIFY(!shell.ended());
    }

    // Last: ending the program stops every event loop of this process.
    void esciEndsProgram()
    {
        TestEnv env;
        Shell shell;
        shell.start();
        // The mouse is used because no password has been typed: leaving must work while OK is
        // still disabled.
        QTest::mouseClick(Control<QPushButton>(frmPassword, "cmdEsci"), Qt::LeftButton);
        QVERIFY(shell.ended());
        QVERIFY(!frmPassword->isVisible());
        QVERIFY(env.messages.shown.isEmpty());
    }
};

QTEST_MAIN(TestStart)
#include "test_start.moc"
