/*
 * Tests two widget behaviours in real windows: a PictureLabel has no pixmap until it is shown, and
 * Enter presses the focused button but neither an unfocused nor a disabled one. The key test
 * creates TestEnv before sending keys and counts the clicked signals.
 */
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include "TestSupport.h"
#include "ui/Widgets.h"

class TestWidgets : public QObject {
    Q_OBJECT
private slots:
    void picturesAreDrawnWhenFirstShown()
    {
        QWidget window;
        auto* logo = new PictureLabel(&window);
        logo->setPicture(QStringLiteral(":/art/logo.svg"));
        logo->setScaledContents(true);
        // Creating a window renders no artwork.
        QVERIFY(logo->pixmap().isNull());
        QVERIFY(ShowActive(&window));
        QVERIFY(!logo->pixmap().isNull());
        // A picture changed on a visible label shows at once.
        logo->setPicture(QStringLiteral(":/art/guida.svg"));
        QVERIFY(!logo->pixmap().isNull());
        QCOMPARE(logo->picture(), QStringLiteral(":/art/guida.svg"));
    }

    void enterPressesTheFocusedButton()
    {
        TestEnv env;  // installs the program's key rules
        QWidget window;
        auto* edit = new QLineEdit(&window);
        auto* button = new QPushButton(QStringLiteral("Apri"), &window);
        button->move(0, 40);
        int clicks = 0;
        connect(button, &QPushButton::clicked, [&] { ++clicks; });
        QVERIFY(ShowActive(&window));
        // Enter in an edit presses nothing.
        edit->setFocus();
        QTest::keyClick(edit, Qt::Key_Return);
        QCoreApplication::processEvents();
        QCOMPARE(clicks, 0);
        QVERIFY(!button->isDown());  // not even a click on its way
        button->setFocus();
        QTest::keyClick(button, Qt::Key_Return);
        // Waits for the count, because the click may arrive after keyClick has returned.
        QTRY_COMPARE(clicks, 1);
        // The keypad's Enter is a different key code from Return and needs its own check.
        QTest::keyClick(button, Qt::Key_Enter, Qt::KeypadModifier);
        QTRY_COMPARE(clicks, 2);
        button->setEnabled(false);
        // Sent to the window, since a disabled button cannot hold the focus; events are then
        // processed so that a delayed click would show.
        QTest::keyClick(&window, Qt::Key_Return);
        QCoreApplication::processEvents();
        QCOMPARE(clicks, 2);
        QVERIFY(!button->isDown());
    }
};

QTEST_MAIN(TestWidgets)
#include "test_widgets.moc"
