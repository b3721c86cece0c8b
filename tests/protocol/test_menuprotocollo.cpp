// The protocol register's year choice: the launcher's tile opens it, and a
// year opens that year's archive in the protocol card.
#include <QAbstractButton>
#include <QDir>
#include <QLineEdit>
#include <QPushButton>

#include "ProtocolTestSupport.h"
#include "protocol/MenuProtocollo.h"

namespace {

// Opens the year window the way a user does and checks what it accepts and which window follows.
// Each test builds a YearFixture, which shows the launcher and clicks its tile, so the three
// helpers below read a global window that is already up and active. A typed year passes through
// "Apri" to the card, whose archive and title are named after it. Leaving the card or the year
// window leads back to the launcher, and a refused year keeps the year window open.
QLineEdit* year() { return Ctl<QLineEdit>(frmMenuProtocollo, "txtAnnoPreventivi"); }
QPushButton* apri() { return Ctl<QPushButton>(frmMenuProtocollo, "btnApriPreventivi"); }
QString memory() { return ControlText(frmMenuProtocollo, "lblMemory"); }

// The members are built in this order and destroyed in reverse, so env exists before shell and
// outlasts it. The constructor body runs when both are ready.
struct YearFixture {
    TestEnv env;
    Shell shell;
    YearFixture()
    {
        ShowWindow(frmAvvio);
        auto* tile = Ctl<ClickLabel>(frmAvvio, "imgProtocollo");
        // With a disabled tile the click would open no window and the tests would fail later for
        // an unclear reason. The assert only counts in builds that keep Q_ASSERT.
        Q_ASSERT(tile->isEnabled());
        QTest::mouseClick(tile, Qt::LeftButton);
        // QApplication::focusWidget() names a control only while its window is active, so the
        // focus checks in the tests depend on this step.
        ShowActive(frmMenuProtocollo);
    }
};

}  // namespace

class TestMenuProtocollo : public QObject {
    Q_OBJECT
private slots:
    void launcherTileShowsTheCurrentYear()
    {
        YearFixture f;
        QVERIFY(frmMenuProtocollo->isVisible());
        QVERIFY(!frmAvvio->isVisible());
        QCOMPARE(frmMenuProtocollo->windowTitle(), QString(" Varlendo - Protocollo Documenti"));
        // The test environment's day is 20 May 2025, the date the card shows further down, so the
        // expected year does not move with the real calendar.
        QCOMPARE(year()->text(), QString("2025"));
        QCOMPARE(QApplication::focusWidget(), year());
        QCOMPARE(memory(), QString("avvio"));
        QCOMPARE(ControlText(frmMenuProtocollo, "intAnnoPreventivi"), QString("Archivio protocollo documenti:"));
        QCOMPARE(ControlText(frmMenuProtocollo, "lblInfo"),
                 QString("In questo ambiente è possibile protocollare i documenti interni e la posta in entrata e in "
                         "uscita."));
        // Letters and blanks cannot be typed; Enter only moves to "Apri".
        year()->selectAll();
        // Of these eight keys only 2, 0, 2 and 3 get through. The old 2025 is selected beforehand,
        // so the first digit replaces it instead of being added to it.
        QTest::keyClicks(year(), "a2 0x2-3");
        QCOMPARE(year()->text(), QString("2023"));
        QTest::keyClick(year(), Qt::Key_Return);
        QCOMPARE(QApplication::focusWidget(), apri());
        QVERIFY(frmMenuProtocollo->isVisible());
    }

    void fixedTexts()
    {
        YearFixture f;
        const QList<QPair<const char*, QString>> texts = {
            {"intAnnoPreventivi", "Archivio protocollo documenti:"},
            {"titAnnoPreventivi", "Anno:"},
            {"btnApriPreventivi", "Apri"},
            {"lblInfo", "In questo ambiente \u00E8 possibile protocollare i documenti interni e la posta in entrata e in "
                        "uscita."},
        };
        for (const auto& t : texts) {
            QWidget* control = frmMenuProtocollo->findChild<QWidget*>(QString::fromLatin1(t.first));
            // QVERIFY2 leaves the test on a null pointer, before the control is used, and names
            // the missing control.
            QVERIFY2(control, t.first);
            // A button is asked for its own text; the cast gives null for labels and other
            // controls, which go through ControlText.
            const auto* button = qobject_cast<QAbstractButton*>(control);
            QCOMPARE(button ? button->text() : ControlText(frmMenuProtocollo, QString::fromLatin1(t.first)), t.second);
        }
        QCOMPARE(frmMenuProtocollo->windowTitle(), QString(" Varlendo - Protocollo Documenti"));
    }

    void threeDigitsAreRefused()
    {
        YearFixture f;
        year()->setText("202");
        QTest::mouseClick(apri(), Qt::LeftButton);
        QCOMPARE(f.env.messages.lastKind(), Messages::Warning);
        QCOMPARE(f.env.messages.lastText(), QString("Attenzione: indicare l'anno solare utilizzando quattro cifre."));
        QCOMPARE(QApplication::focusWidget(), year());
        QVERIFY(frmMenuProtocollo->isVisible());
        QVERIFY(!frmProtocollo->isVisible());
    }

    void apriOpensTheYearInTheCard()
    {
        YearFixture f;
        // Written after the year window is up but before the card is shown, because the card takes
        // the remembered office from the file when it opens.
        f.env.writeFile("Varlendo.ini", "[Protocollo Documenti]\nUfficio=Segreteria\n");
        year()->selectAll();
        QTest::keyClicks(year(), "2024");
        QTest::mouseClick(apri(), Qt::LeftButton);
        QVERIFY(f.env.messages.shown.isEmpty());
        QVERIFY(!frmMenuProtocollo->isVisible());
        QVERIFY(!frmAvvio->isVisible());
        QVERIFY(frmProtocollo->isVisible());
        QCOMPARE(frmProtocollo->windowTitle(), QString(" Varlendo - Protocollo Documenti anno 2024"));
        QCOMPARE(ControlText(frmProtocollo, "lblFile"), f.env.folder() + "2024.prt");
        QCOMPARE(memory(), QString("protocollo"));
        // The card opened on a new card with the remembered office.
        QCOMPARE(ControlText(frmProtocollo, "txtUfficio"), QString("Segreteria"));
        QCOMPARE(ControlText(frmProtocollo, "txtDataReg"), QString("20/05/2025"));
        // A year without an archive is accepted; the archive comes with the card's first use of it.
        QVERIFY(!QFile::exists(f.env.file("2024.prt")));
        ClickOn(frmProtocollo, "cmdNuovo");
        QVERIFY(QFile::exists(f.env.file("2024.prt")));
        // No numbering settings and no records: the start counts as 1 and nothing is added, so the
        // first number is 1, without a year behind it.
        QCOMPARE(ControlText(frmProtocollo, "txtNumero"), QString("1"));
        // The card's exit goes back to the launcher, not to the year window.
        ClickOn(frmProtocollo, "cmdEsci");
        QVERIFY(frmAvvio->isVisible());
        QVERIFY(!frmMenuProtocollo->isVisible());
    }

    void exitBeforeApriShowsTheLauncher()
    {
        YearFixture f;
        ClickOn(frmMenuProtocollo, "imgEsci");
        QVERIFY(!frmMenuProtocollo->isVisible());
        QVERIFY(frmAvvio->isVisible());
        QVERIFY(!frmProtocollo->isVisible());
    }

    void helpShowsTheRegistersText()
    {
        YearFixture f;
        QString title;
        // Queued before the click, because the help window runs while ClickOn is still at work.
        // The title is copied out while the dialog exists.
        f.env.modal.expect([&](QDialog* d) { title = ControlText(d, "lblTitolo"); });
        ClickOn(frmMenuProtocollo, "imgGuida");
        QCOMPARE(f.env.modal.ran, QStringList{"TfrmGuida"});
        QCOMPARE(title, QString("Applicazione Protocollo Documenti."));
    }
};

// Supplies main() with the application object that widgets need. The .moc file is included below
// because the Q_OBJECT class is defined in a .cpp file.
QTEST_MAIN(TestMenuProtocollo)
#include "test_menuprotocollo.moc"
