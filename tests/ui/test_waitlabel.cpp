// The "please wait" labels shown while "Cerca" (every search window) or
// "Visualizza riepilogo" (the fee summary) is held down: hidden again however
// the press ends, also when it ends without a click and nothing runs.
#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include "TestSupport.h"
#include "app/Avvio.h"
#include "app/Shell.h"
#include "clients/TrovaClienti.h"
#include "fees/MenuRiepCosti.h"
#include "ui/WindowSet.h"
#include "ui/Widgets.h"

namespace {

// How the press on the button ends.
enum Ending { ReleasedAway, DraggedAwayAndReleased, KeyHeldAndFocusLost, ReleasedOnIt };

void endPress(QPushButton* button, Ending ending)
{
    // In the button's own coordinates, 40 pixels beyond its lower right corner, so a release there
    // cannot count as a click.
    const QPoint away(button->width() + 40, button->height() + 40);
    switch (ending) {
    case ReleasedAway:
        // No move is sent between press and release: the release point alone tells the button that
        // it was left.
        QTest::mousePress(button, Qt::LeftButton);
        QTest::mouseRelease(button, Qt::LeftButton, Qt::NoModifier, away);
        break;
    case DraggedAwayAndReleased:
        QTest::mousePress(button, Qt::LeftButton);
        // Here the pointer has already left the button when the mouse button goes up.
        QTest::mouseMove(button, away);
        QTest::mouseRelease(button, Qt::LeftButton, Qt::NoModifier, away);
        break;
    case KeyHeldAndFocusLost:
        // The button must own the focus first, or there would be none to lose below.
        button->setFocus(Qt::TabFocusReason);
        // Space holds the button down and would click only on key release, which is never sent.
        QTest::keyPress(button, Qt::Key_Space);
        QVERIFY(button->isDown());
        {
            // Another control of the window takes the focus (a click on it, say).
            QWidget* other = button->nextInFocusChain();
            // The focus chain is a ring, so coming back to the button means that no visible,
            // enabled edit exists.
            while (other != button && !(other->isVisible() && other->isEnabled() && qobject_cast<QLineEdit*>(other)))
                other = other->nextInFocusChain();
            QVERIFY(other != button);
            other->setFocus(Qt::MouseFocusReason);
            QVERIFY(!button->hasFocus());
        }
        break;
    case ReleasedOnIt:
        QTest::mousePress(button, Qt::LeftButton);
        QTest::mouseRelease(button, Qt::LeftButton);
        break;
    }
}

void addEndings()
{
    QTest::addColumn<int>("ending");
    QTest::newRow("released away") << int(ReleasedAway);
    QTest::newRow("dragged away and released") << int(DraggedAwayAndReleased);
    QTest::newRow("key held, focus lost") << int(KeyHeldAndFocusLost);
    QTest::newRow("released on it") << int(ReleasedOnIt);
}

}  // namespace

class TestWaitLabel : public QObject {
    Q_OBJECT
private slots:
    void searchWindow_data() { addEndings(); }
    void searchWindow()
    {
        QFETCH(int, ending);
        TestEnv env;
        Shell shell;
        bool shownWhilePressed = false;
        bool searched = false;
        bool hiddenAfter = false;
        // Registered beforehand because OpenClientSearch runs the window modally and returns only
        // once it is over. The lambda works on the live window and leaves its findings in the
        // locals for the checks after the call.
        env.modal.expect([&](QDialog* w) {
            QVERIFY(ShowActive(w));
            auto* button = w->findChild<QPushButton*>("btnCerca");
            auto* wait = w->findChild<QLabel*>("lblAttendere");
            // Read during the signal, since after endPress the label should be hidden again. Qt
            // calls slots in connection order, so this one sees what those connected earlier have
            // done.
            connect(button, &QPushButton::pressed, w, [&] { shownWhilePressed = wait->isVisible(); });
            endPress(button, Ending(ending));
            // Lets queued work finish before the label and the results panel are read.
            QCoreApplication::processEvents();
            hiddenAfter = !wait->isVisible();
            searched = w->findChild<QWidget*>("panContainer")->isVisible();
        });
        OpenClientSearch(nullptr, QStringLiteral("clienti"));
        QCOMPARE(env.modal.ran, QStringList{"TfrmTrovaClienti"});
        QVERIFY(shownWhilePressed);
        QVERIFY(hiddenAfter);
        // The results panel may appear only after a real click; the other three endings must not
        // start a search.
        QCOMPARE(searched, ending == ReleasedOnIt);
    }

    void feeSummaryFilter_data() { addEndings(); }
    void feeSummaryFilter()
    {
        QFETCH(int, ending);
        TestEnv env;
        Shell shell;
        ShowWindow(frmAvvio);
        // Takes the user's route through the start window. No modal handler is needed for the
        // filter window, so the checks stay in the test body.
        QTest::mouseClick(frmAvvio->findChild<ClickLabel*>("imgRiepilogo"), Qt::LeftButton);
        QVERIFY(ShowActive(frmMenuRiepCosti));
        auto* button = frmMenuRiepCosti->findChild<QPushButton*>("btnVisualizza");
        auto* wait = frmMenuRiepCosti->findChild<QLabel*>("lblAttendere");
        bool shownWhilePressed = false;
        connect(button, &QPushButton::pressed, frmMenuRiepCosti, [&] { shownWhilePressed = wait->isVisible(); });
        endPress(button, Ending(ending));
        QCoreApplication::processEvents();
        QVERIFY(shownWhilePressed);
        QVERIFY(!wait->isVisible());
        // A click checks the range (none chosen here: a warning); no click, no check.
        QCOMPARE(env.messages.shown.size(), ending == ReleasedOnIt ? 1 : 0);
    }
};

QTEST_MAIN(TestWaitLabel)
#include "test_waitlabel.moc"
