/*
 * Drives the window that asks for a year, from the launcher's click to the card that opens on that
 * year's archive. The tests type, paste or set a text, press Apri, then check which window is
 * visible, where the focus is, the archive path in the card's lblFile and the state text in
 * lblMemory. A YearFixture has to be alive first, since the helpers reach the window through the
 * global frmMenuServizi. Refused input and an accepted year alike must leave the folder empty at
 * this stage.
 */
#include <QAbstractButton>
#include <QApplication>
#include <QClipboard>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include "TestSupport.h"
#include "app/Avvio.h"
#include "app/Shell.h"
#include "services/MenuServizi.h"
#include "services/ServiceHelp.h"
#include "ui/Widgets.h"
#include "ui/YearChoice.h"

namespace {

QLineEdit* year() { return frmMenuServizi->findChild<QLineEdit*>("txtAnnoPreventivi"); }
QPushButton* apri() { return frmMenuServizi->findChild<QPushButton*>("btnApriPreventivi"); }
// Reads "avvio" until a year is accepted, then "servizi"; showing the window again puts "avvio"
// back.
QString memory() { return ControlText(frmMenuServizi, "lblMemory"); }

void clickPicture(const char* name)
{
    QTest::mouseClick(frmMenuServizi->findChild<ClickLabel*>(name), Qt::LeftButton);
}

// The year window as the launcher opens it, with the service card (or a
// stand-in holding its archive label while the card does not exist).
struct YearFixture {
    // Members are destroyed in reverse order, so standIn goes before the shell that was given its
    // address, and the shell before the environment.
    TestEnv env;
    Shell shell;
    QWidget standIn;
    QWidget* card = nullptr;
    YearFixture()
    {
        // When the shell has no card, a plain widget takes its place. Its label needs the object
        // name lblFile, by which the tests find the path; as a child of standIn it is deleted with
        // it.
        card = shell.window("TfrmServizi");
        if (!card) {
            auto* label = new QLabel(&standIn);
            label->setObjectName("lblFile");
            shell.setStandIn("TfrmServizi", &standIn);
            card = &standIn;
        }
        ShowWindow(frmAvvio);
        QTest::mouseClick(frmAvvio->findChild<ClickLabel*>("imgRegistro"), Qt::LeftButton);
        // Focus checks need this window active, since QApplication::focusWidget() reports only a
        // widget of the active window.
        ShowActive(frmMenuServizi);
    }
    ~YearFixture() { card->hide(); }
    QStringList folderEntries() const { return QDir(env.folder()).entryList(QDir::NoDotAndDotDot | QDir::AllEntries); }
};

}  // namespace

class TestMenuServizi : public QObject {
    Q_OBJECT
private slots:
    void launcherShowsTheCurrentYear()
    {
        YearFixture f;
        QVERIFY(frmMenuServizi->isVisible());
        QVERIFY(!frmAvvio->isVisible());
        QCOMPARE(frmMenuServizi->windowTitle(), QString(" Varlendo - Registro Servizi"));
        QVERIFY(frmMenuServizi->windowState() & Qt::WindowMaximized);
        // The year comes from the environment's clock, so the value does not depend on the day of
        // the run.
        QCOMPARE(year()->text(), QString("2025"));
        QCOMPARE(QApplication::focusWidget(), year());
        QCOMPARE(memory(), QString("avvio"));
        QVERIFY(!frmMenuServizi->findChild<QLabel*>("lblMemory")->isVisible());
    }

    void fixedTexts()
    {
        YearFixture f;
        const QList<QPair<const char*, QString>> texts = {
            {"intAnnoPreventivi", "Archivio servizi:"},
            {"titAnnoPreventivi", "Anno:"},
            {"btnApriPreventivi", "Apri"},
            {"lblInfo", "In questo ambiente \u00E8 possibile archiviare schede riassuntive dei servizi forniti ai propri "
                        "Clienti in ciascun anno solare."},
        };
        for (const auto& t : texts) {
            QWidget* control = frmMenuServizi->findChild<QWidget*>(QString::fromLatin1(t.first));
            QVERIFY2(control, t.first);
            const auto* button = qobject_cast<QAbstractButton*>(control);
            QCOMPARE(button ? button->text() : ControlText(frmMenuServizi, QString::fromLatin1(t.first)), t.second);
        }
        QCOMPARE(frmMenuServizi->windowTitle(), QString(" Varlendo - Registro Servizi"));
    }

    void yearTakesFourDigitsOnly()
    {
        YearFixture f;
        year()->selectAll();
        // Of these nine characters only 2, 0, 2 and 4 get in; the 5 typed next finds the field
        // full.
        QTest::keyClicks(year(), "a2-0 .2/4");
        QCOMPARE(year()->text(), QString("2024"));
        QTest::keyClicks(year(), "5");
        QCOMPARE(year()->text(), QString("2024"));
        // The cursor moves between the last 2 and the 4: Backspace leaves "204", then Delete takes
        // the 4 and leaves "20".
        QTest::keyClick(year(), Qt::Key_Left);
        QTest::keyClick(year(), Qt::Key_Backspace);
        QCOMPARE(year()->text(), QString("2024").remove(2, 1));
        QTest::keyClick(year(), Qt::Key_Delete);
        QCOMPARE(year()->text(), QString("20"));
        // A paste brings digits only, cut where typing would stop.
        year()->selectAll();
        QApplication::clipboard()->setText("../x");
        // A paste without digits must leave both the text and its selection alone. The next paste
        // then replaces "20" with "2024"; had the selection been lost with the cursor at the end,
        // "20" would have been completed to "2020".
        QTest::keyClick(year(), Qt::Key_V, Qt::ControlModifier);
        QCOMPARE(year()->text(), QString("20"));
        QApplication::clipboard()->setText("202456");
        QTest::keyClick(year(), Qt::Key_V, Qt::ControlModifier);
        QCOMPARE(year()->text(), QString("2024"));
    }

    void enterMovesToApriWithoutOpening()
    {
        YearFixture f;
        QTest::keyClick(year(), Qt::Key_Return);
        QCOMPARE(QApplication::focusWidget(), apri());
        QVERIFY(frmMenuServizi->isVisible());
        QVERIFY(!f.card->isVisible());
        QCOMPARE(memory(), QString("avvio"));
    }

    void apriRefusesAnythingButFourDigits_data()
    {
        QTest::addColumn<QString>("text");
        QTest::newRow("three digits") << "202";
        QTest::newRow("empty") << "";
        // What the filter keeps out is checked again: these never reach a path.
        QTest::newRow("path") << "../x";
        QTest::newRow("blank inside four") << " 202";
        QTest::newRow("five digits") << "20245";
        // Arabic-Indic digits for 2024: they are digits by Unicode, yet only 0 to 9 count.
        QTest::newRow("other digits") << QString::fromUtf8("\u0662\u0660\u0662\u0664");
    }
    void apriRefusesAnythingButFourDigits()
    {
        QFETCH(QString, text);
        YearFixture f;
        // A known text in lblFile shows afterwards whether the refused year changed the card's
        // path.
        SetControlText(f.card, "lblFile", "prima");
        // setText goes past the keyboard filter and must keep the text whole: a maxLength on the
        // edit would cut "20245" to "2024", and that row would then open a year.
        year()->setText(text);
        apri()->setFocus();
        QTest::mouseClick(apri(), Qt::LeftButton);
        QCOMPARE(f.env.messages.shown.size(), 1);
        QCOMPARE(f.env.messages.lastKind(), Messages::Warning);
        QCOMPARE(f.env.messages.lastText(), QString("Attenzione: indicare l'anno solare utilizzando quattro cifre."));
        QCOMPARE(QApplication::focusWidget(), year());
        QCOMPARE(year()->text(), text);
        QVERIFY(frmMenuServizi->isVisible());
        QVERIFY(!f.card->isVisible());
        QCOMPARE(ControlText(f.card, "lblFile"), QString("prima"));
        QCOMPARE(memory(), QString("avvio"));
        QVERIFY(f.folderEntries().isEmpty());
    }

    void apriOpensTheYearInTheCard()
    {
        YearFixture f;
        year()->selectAll();
        QTest::keyClicks(year(), "2024");
        QTest::mouseClick(apri(), Qt::LeftButton);
        QVERIFY(f.env.messages.shown.isEmpty());
        QVERIFY(!frmMenuServizi->isVisible());
        QVERIFY(!frmAvvio->isVisible());
        QVERIFY(f.card->isVisible());
        // The file name is appended directly, so folder() has to end with a separator.
        QCOMPARE(ControlText(f.card, "lblFile"), f.env.folder() + "2024.ser");
        QCOMPARE(f.card->windowTitle(), QString(" Varlendo - Registro Servizi anno 2024"));
        QCOMPARE(memory(), QString("servizi"));
        // Nothing is opened or created until the card works on the archive.
        QVERIFY(f.folderEntries().isEmpty());
        // Shown again, the window starts over.
        f.card->hide();
        // The clock is moved before the window is shown because the year is read on showing: 2031
        // replaces the 2024 left in the field.
        f.env.clock.day = QDate(2031, 1, 2);
        ShowWindow(frmMenuServizi);
        QCOMPARE(year()->text(), QString("2031"));
        QCOMPARE(memory(), QString("avvio"));
    }

    void closingWithoutAYearGoesBackToTheLauncher_data()
    {
        QTest::addColumn<bool>("byPicture");
        QTest::newRow("exit picture") << true;
        QTest::newRow("window closed") << false;
    }
    void closingWithoutAYearGoesBackToTheLauncher()
    {
        QFETCH(bool, byPicture);
        YearFixture f;
        if (byPicture)
            clickPicture("imgEsci");
        else
            frmMenuServizi->close();
        QVERIFY(!frmMenuServizi->isVisible());
        QVERIFY(frmAvvio->isVisible());
        QVERIFY(!f.card->isVisible());
    }

    void helpShowsTheRegistersText()
    {
        YearFixture f;
        QString title, text;
        // Queued before the click, since the help is modal and the click returns only after it has
        // closed.
        f.env.modal.expect([&](QDialog* d) {
            title = ControlText(d, "lblTitolo");
            text = ControlText(d, "txtGuida");
        });
        clickPicture("imgGuida");
        QCOMPARE(f.env.modal.ran, QStringList{"TfrmGuida"});
        QCOMPARE(title, QString("Applicazione Registro Servizi."));
        QCOMPARE(HelpTexts::ServiceRegister().text.split("\r\n\r\n").size(), 10);
        QVERIFY(frmMenuServizi->isVisible());
    }

    void fourDigitYears_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("valid");
        QTest::newRow("2024") << "2024" << true;
        // Only the form is checked, not the range: four digits are enough, even with leading
        // zeros.
        QTest::newRow("0001") << "0001" << true;
        QTest::newRow("202") << "202" << false;
        // The trailing blank makes five characters; the check does not trim it away.
        QTest::newRow("2024 ") << "2024 " << false;
        QTest::newRow("20a4") << "20a4" << false;
        QTest::newRow("../x") << "../x" << false;
    }
    void fourDigitYears()
    {
        QFETCH(QString, text);
        QFETCH(bool, valid);
        QCOMPARE(IsFourDigitYear(text), valid);
    }
};

QTEST_MAIN(TestMenuServizi)
#include "test_menuservizi.moc"
