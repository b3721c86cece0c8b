/*
 * Drives the fee summary's filter window as a user would, from the launcher to the summary and
 * back. FeeFixture opens the window through the launcher; the tests then fill fields by keys,
 * paste or list choice, press the button and look at the messages, the focus, the labels and the
 * dialogs run. A modal dialog holds up the click that opens it, so whatever has to happen inside
 * it must be registered with env.modal.expect() beforehand. The range rules are tested without
 * windows elsewhere; here it matters how the window reports them.
 */
#include <QClipboard>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QTest>

#include "ArchiveFaults.h"
#include "FeeWindowSupport.h"
#include "core/ArchiveFailure.h"
#include "core/CardProtocol.h"
#include "clients/ClientRecord.h"
#include "ListTestSupport.h"

namespace {

// Same order as in the window's messages, line feed before carriage return, and compared exactly.
const QString kLfCr = QStringLiteral("\n\r\n\r");
const QString kValid = QStringLiteral("Per poter visualizzare il riepilogo \u00E8 necessario indicare una data valida.");

}  // namespace

// Each test makes its own FeeFixture, so the window is opened afresh and no field carries over
// from the test before.
class TestMenuRiepCosti : public QObject {
    Q_OBJECT
private slots:
    void launcherShowsTheFilterWindow()
    {
        FeeFixture f;
        QVERIFY(frmMenuRiepCosti->isVisible());
        QVERIFY(!frmAvvio->isVisible());
        QCOMPARE(frmMenuRiepCosti->windowTitle(), QString(" Varlendo - Riepilogo Compensi"));
        QVERIFY(frmMenuRiepCosti->windowState() & Qt::WindowMaximized);
        // The year comes from the clock of the test environment, and both labels beside the range
        // repeat it.
        QCOMPARE(FeeText("txtAnno"), QString("2025"));
        QCOMPARE(FeeText("lblAnnoInizio"), QString("2025"));
        QCOMPARE(FeeText("lblAnnoFine"), QString("2025"));
        for (const char* empty : {"txtCliente", "txtTarga", "txtGiornoInizio", "txtMeseInizio", "txtGiornoFine",
                                  "txtMeseFine"})
            QCOMPARE(FeeText(empty), QString());
        // Index -1 means nothing is chosen; 0 would preselect the first month.
        QCOMPARE(FeeCombo("txtMeseInizio")->currentIndex(), -1);
        // The list has 31 days whatever the month, so a date such as 31 February can be chosen and
        // has to be caught when the button is pressed.
        QCOMPARE(FeeCombo("txtGiornoFine")->count(), 31);
        QCOMPARE(FeeCombo("txtMeseFine")->itemText(11), QString("Dicembre"));
        QCOMPARE(QApplication::focusWidget(), FeeEdit("txtCliente"));
        QVERIFY(!frmMenuRiepCosti->findChild<QLabel*>("lblAttendere")->isVisible());
        QVERIFY(!frmMenuRiepCosti->findChild<QLabel*>("lblFile")->isVisible());
        // Shown again, it starts over.
        FeeEdit("txtCliente")->setText("RSS");
        // Fills one edit and one list before leaving, so that the reopened window can show that
        // both kinds of field are emptied.
        Choose("txtMeseInizio", "Marzo");
        QTest::mouseClick(frmMenuRiepCosti->findChild<QPushButton*>("btnEsci"), Qt::LeftButton);
        QVERIFY(!frmMenuRiepCosti->isVisible());
        QVERIFY(frmAvvio->isVisible());
        // Moves the test clock into the next year: the window must ask for the year each time it
        // is shown, not just once when it is created.
        f.env.clock.day = QDate(2026, 1, 3);
        QTest::mouseClick(frmAvvio->findChild<ClickLabel*>("btnRiepilogo"), Qt::LeftButton);
        QCOMPARE(FeeText("txtCliente"), QString());
        QCOMPARE(FeeText("txtMeseInizio"), QString());
        QCOMPARE(FeeText("txtAnno"), QString("2026"));
        QCOMPARE(FeeText("lblAnnoFine"), QString("2026"));
    }

    // Covers what each field accepts while it is being filled, before any check by the button.
    void typingRules()
    {
        FeeFixture f;
        QLineEdit* year = FeeEdit("txtAnno");
        year->setFocus();
        year->selectAll();
        // The letter, the dash and the blank are dropped one by one, which leaves 2024; the labels
        // follow the field.
        QTest::keyClicks(year, "2a0-2 4");
        QCOMPARE(year->text(), QString("2024"));
        QCOMPARE(FeeText("lblAnnoInizio"), QString("2024"));
        QCOMPARE(FeeText("lblAnnoFine"), QString("2024"));
        year->selectAll();
        // This paste has no digits and is refused as a whole: the selected 2024 stays instead of
        // being replaced by nothing.
        QApplication::clipboard()->setText("../x");
        QTest::keyClick(year, Qt::Key_V, Qt::ControlModifier);
        QCOMPARE(year->text(), QString("2024"));
        // Six digits are cut to the first four, and they replace the old year, which is still
        // selected.
        QApplication::clipboard()->setText("202356");
        QTest::keyClick(year, Qt::Key_V, Qt::ControlModifier);
        QCOMPARE(year->text(), QString("2023"));
        QCOMPARE(FeeText("lblAnnoInizio"), QString("2023"));
        // The tax code is trimmed and upper-cased as typed.
        FeeEdit("txtCliente")->setFocus();
        QTest::keyClicks(FeeEdit("txtCliente"), " rss");
        QCOMPARE(FeeText("txtCliente"), QString("RSS"));
        // A day typed that is not a list item is emptied on leaving; an item stays.
        QComboBox* day = FeeCombo("txtGiornoInizio");
        day->setFocus();
        // The keys go to the focused widget because an editable combo box takes its typing in an
        // inner line edit. The x is refused, and the 5 that remains is not an item, since the list
        // writes the day as 05.
        QTest::keyClicks(QApplication::focusWidget(), "5x");
        QCOMPARE(day->currentText(), QString("5"));
        FeeEdit("txtTarga")->setFocus();
        QCOMPARE(day->currentText(), QString());
        day->setFocus();
        QTest::keyClicks(QApplication::focusWidget(), "05");
        FeeEdit("txtTarga")->setFocus();
        QCOMPARE(day->currentText(), QString("05"));
        // A month is only chosen from its list.
        QComboBox* month = FeeCombo("txtMeseFine");
        month->setFocus();
        // Typing leaves the month empty, so a misspelt name can't get into the range; only a list
        // choice sets it.
        QTest::keyClicks(QApplication::focusWidget(), "Marzo");
        QCOMPARE(month->currentText(), QString());
        Choose("txtMeseFine", "Marzo");
        FeeEdit("txtTarga")->setFocus();
        QCOMPARE(month->currentText(), QString("Marzo"));
    }

    // Return moves through the fields in a fixed order, starting from the year although the window
    // opens on the tax code.
    void enterOrder()
    {
        FeeFixture f;
        const char* order[] = {"txtAnno", "txtCliente", "txtTarga", "txtGiornoInizio", "txtMeseInizio",
                               "txtGiornoFine", "txtMeseFine", "btnVisualizza"};
        FeeEdit("txtAnno")->setFocus();
        // Eight names need seven key presses, so i stops at 6 and Return is never pressed on the
        // button itself.
        for (int i = 0; i + 1 < 8; ++i) {
            QWidget* at = frmMenuRiepCosti->findChild<QWidget*>(order[i]);
            // In an editable combo box the focus is on the inner line edit, whose parent is the
            // combo, so either one counts as being at that field.
            QVERIFY(QApplication::focusWidget() == at || QApplication::focusWidget()->parentWidget() == at);
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        }
        QCOMPARE(QApplication::focusWidget(), frmMenuRiepCosti->findChild<QWidget*>("btnVisualizza"));
        // No summary was opened on the way: Return only moved the focus.
        QVERIFY(f.env.modal.ran.isEmpty());
    }

    // The same order of checks as in the tests without windows, now with the kind of message box
    // and the widget that has the focus afterwards. A missing or malformed field gives a Warning,
    // a date that doesn't exist or a reversed range a Plain message.
    void checksInOrder_data()
    {
        QTest::addColumn<QStringList>("fields");
        QTest::addColumn<QString>("message");
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("focus");
        const QString pick = " selezionandolo dall'elenco a cascata.";
        QTest::newRow("three-digit year") << QStringList{"202", "", "", "", ""}
                                          << "Attenzione: indicare l'anno solare utilizzando quattro cifre."
                                          << int(Messages::Warning) << "txtAnno";
        QTest::newRow("start day") << QStringList{"2025", "", "", "", ""}
                                   << "Attenzione: indicare il giorno di inizio intervallo" + pick
                                   << int(Messages::Warning) << "txtGiornoInizio";
        QTest::newRow("start month") << QStringList{"2025", "01", "", "", ""}
                                     << "Attenzione: indicare il mese di inizio intervallo" + pick
                                     << int(Messages::Warning) << "txtMeseInizio";
        QTest::newRow("end day") << QStringList{"2025", "01", "Marzo", "", ""}
                                 << "Attenzione: indicare il giorno di fine intervallo" + pick
                                 << int(Messages::Warning) << "txtGiornoFine";
        QTest::newRow("end month") << QStringList{"2025", "01", "Marzo", "31", ""}
                                   << "Attenzione: indicare il mese di fine intervallo" + pick
                                   << int(Messages::Warning) << "txtMeseFine";
        QTest::newRow("31 February") << QStringList{"2025", "31", "Febbraio", "31", "Marzo"}
                                     << "Attenzione: la data 31/02/2025 di inizio intervallo non esiste." + kLfCr + kValid
                                     << int(Messages::Plain) << "txtGiornoInizio";
        // The start is valid here, so the focus has to go to the end day.
        QTest::newRow("29 February 2025") << QStringList{"2025", "01", "Febbraio", "29", "Febbraio"}
                                          << "Attenzione: la data 29/02/2025 di fine intervallo non esiste." + kLfCr
                                                 + kValid
                                          << int(Messages::Plain) << "txtGiornoFine";
        QTest::newRow("reversed")
            << QStringList{"2025", "10", "Marzo", "01", "Marzo"}
            << "Attenzione: la data di fine intervallo (01/03/2025) non può essere anteriore a quella di inizio "
               "intervallo (10/03/2025)."
                   + kLfCr + "Per poter visualizzare il riepilogo è necessario indicare un intervallo di tempo valido."
            << int(Messages::Plain) << "btnVisualizza";  // no field takes the focus
    }
    // A refused range must end in exactly one message, with the focus on the field to correct and
    // no summary opened.
    void checksInOrder()
    {
        QFETCH(QStringList, fields);
        QFETCH(QString, message);
        QFETCH(int, kind);
        QFETCH(QString, focus);
        FeeFixture f;
        f.range(fields[0], fields[1], fields[2], fields[3], fields[4]);
        f.show();
        QCOMPARE(f.env.messages.shown.size(), 1);
        QCOMPARE(int(f.env.messages.lastKind()), kind);
        QCOMPARE(f.env.messages.lastText(), message);
        QWidget* expected = frmMenuRiepCosti->findChild<QWidget*>(focus);
        QVERIFY(QApplication::focusWidget() == expected || QApplication::focusWidget()->parentWidget() == expected);
        QVERIFY(f.env.modal.ran.isEmpty());
        QVERIFY(!frmMenuRiepCosti->findChild<QLabel*>("lblAttendere")->isVisible());
        // Summarising a year without an archive creates its file, so an empty folder shows that
        // the range is checked before any archive is touched.
        QVERIFY(QDir(f.env.folder()).entryList(QDir::Files).isEmpty());
    }

    void aPastedPathNeverBecomesAYear()
    {
        FeeFixture f;
        // Sets the year from code, not by keys or paste, so it is the check behind the button that
        // is tested here. The other fields are valid, which leaves the year as the only cause.
        f.range("../x", "01", "Marzo", "31", "Marzo");
        f.show();
        QCOMPARE(f.env.messages.lastText(), QString("Attenzione: indicare l'anno solare utilizzando quattro cifre."));
        QVERIFY(f.env.modal.ran.isEmpty());
        // This label shows the archive's path once a range is accepted; empty, it shows that no
        // path was built from the text.
        QCOMPARE(FeeText("lblFile"), QString());
    }

    // Both rows are ranges of one day, the narrowest allowed, and the leap day shows that the year
    // takes part in the date check.
    void validRangesOpenTheSummary_data()
    {
        QTest::addColumn<QStringList>("fields");
        QTest::addColumn<QString>("interval");
        QTest::newRow("29 February 2024") << QStringList{"2024", "29", "Febbraio", "29", "Febbraio"}
                                          << "Dal   29/02/2024   al   29/02/2024";
        QTest::newRow("equal dates") << QStringList{"2025", "15", "Marzo", "15", "Marzo"}
                                     << "Dal   15/03/2025   al   15/03/2025";
    }
    void validRangesOpenTheSummary()
    {
        QFETCH(QStringList, fields);
        QFETCH(QString, interval);
        FeeFixture f;
        f.range(fields[0], fields[1], fields[2], fields[3], fields[4]);
        QString shown;
        // The interval is read while the summary is open, and kept in a variable to be compared
        // after the click has returned.
        f.show([&](TfrmRiepCosti* w) { shown = ControlText(w, "lblIntervallo"); });
        QCOMPARE(f.env.modal.ran, QStringList{"TfrmRiepCosti"});
        QCOMPARE(shown, interval);
        // The path is the environment's folder with the year and ".ser", so the chosen year alone
        // decides which archive is read.
        QCOMPARE(FeeText("lblFile"), f.env.file(fields[0] + ".ser"));
        // A year without archive gets an empty one, and an empty summary.
        QVERIFY(QFile::exists(f.env.file(fields[0] + ".ser")));
        // Creating the missing archive goes without a message, since an empty year is a normal
        // result.
        QVERIFY(f.env.messages.shown.isEmpty());
        QVERIFY(!frmMenuRiepCosti->findChild<QLabel*>("lblAttendere")->isVisible());
    }

    void waitLabelWhileTheSummaryIsPrepared()
    {
        FeeFixture f;
        f.range("2025", "01", "Marzo", "31", "Marzo");
        QWidget* button = frmMenuRiepCosti->findChild<QWidget*>("btnVisualizza");
        // Press and release are sent separately because the label already appears on the press,
        // while the click that prepares the summary comes with the release.
        QTest::mousePress(button, Qt::LeftButton);
        QVERIFY(frmMenuRiepCosti->findChild<QLabel*>("lblAttendere")->isVisible());
        QCOMPARE(FeeText("lblAttendere"), QString("Caricamento riepilogo in corso. Attendere..."));
        bool waitShown = false;
        // Notes the label's state while the summary is open, which shows that it stays up until
        // that window is closed. The result is only stored here and checked in the test itself.
        f.env.modal.expect([&](QDialog*) {
            waitShown = frmMenuRiepCosti->findChild<QLabel*>("lblAttendere")->isVisible();
        });
        QTest::mouseRelease(button, Qt::LeftButton);
        QVERIFY(waitShown);
        QVERIFY(!frmMenuRiepCosti->findChild<QLabel*>("lblAttendere")->isVisible());
    }

    void archiveNotAccessible()
    {
        FeeFixture f;
        // A folder in place of the archive makes opening it fail even though the range is valid.
        QVERIFY(QDir(f.env.folder()).mkdir("2025.ser"));
        f.range("2025", "01", "Marzo", "31", "Marzo");
        f.show();
        QCOMPARE(f.env.messages.shown.size(), 1);
        QCOMPARE(f.env.messages.lastKind(), Messages::Plain);
        QCOMPARE(f.env.messages.lastText(), QString("Attenzione: il file di archivio non risulta accessibile."));
        QVERIFY(f.env.modal.ran.isEmpty());
        // The failure has to take the wait label down again, as a normal end does, or the window
        // would go on saying that it is loading.
        QVERIFY(!frmMenuRiepCosti->findChild<QLabel*>("lblAttendere")->isVisible());
    }

    // Another workstation keeps the year's archive: said so, nothing shown.
    void archiveInUseElsewhere()
    {
        FeeFixture f;
        // Creates the archive as an empty file first, so that there is something to lock; it is
        // closed again before the lock is taken.
        QFile archive(f.env.file("2025.ser"));
        QVERIFY(archive.open(QIODevice::WriteOnly));
        archive.close();
        LockHolder other(f.env.file("2025.ser"), F_WRLCK);
        // Makes sure that the lock is really held. Otherwise the summary would simply open, and
        // the failure below would point to the wrong cause.
        QVERIFY(other.locked());
        f.range("2025", "01", "Marzo", "31", "Marzo");
        f.show();
        QCOMPARE(f.env.messages.shown.size(), 1);
        QCOMPARE(f.env.messages.lastKind(), Messages::Plain);
        // A busy archive has its own text, distinct from the one for an archive that can't be
        // opened.
        QCOMPARE(f.env.messages.lastText(), kArchiveBusyText);
        QVERIFY(f.env.modal.ran.isEmpty());
    }

    // Opens the client picker from the filter window, searches, and takes the only client by
    // double click. Its tax code must land in the client field and nowhere else.
    void clientPickerWritesTheTaxCode()
    {
        FeeFixture f;
        ArchiveBuilder(ClientLayout())
            .add({{"Cognome", "Rossi"}, {"Nome", "Mario"}, {"CodFisc", "RSSMRA80A01H501U"}, {"Zona", "Ditta"}})
            .writeTo(f.env.file("Clienti.dak"));
        // Filled in beforehand to show that a choice in the picker leaves the type filter alone.
        FeeEdit("txtTarga")->setText("consul");
        QString tag;
        f.env.modal.expect([&](QDialog* d) {
            // The label tells the picker which window called it. It is read first, before the
            // double click ends the dialog.
            tag = ControlText(d, "lblMemory");
            Click(d, "btnCerca");
            DoubleClickRow(d, 0);
        });
        QTest::mouseClick(frmMenuRiepCosti->findChild<ClickLabel*>("impCliente"), Qt::LeftButton);
        QCOMPARE(f.env.modal.ran, QStringList{"TfrmTrovaClienti"});
        QCOMPARE(tag, QString("riepilogo"));
        QCOMPARE(FeeText("txtCliente"), QString("RSSMRA80A01H501U"));
        QCOMPARE(FeeText("txtTarga"), QString("consul"));
    }
};

QTEST_MAIN(TestMenuRiepCosti)
#include "test_menuriepcosti.moc"
