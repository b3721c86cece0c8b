/*
 * Opens the fee summary window over small 2025 archives and compares its lines, totals, messages
 * and printout with fixed Italian texts. Each test builds its own FeeFixture, writes an archive if
 * it needs one, sets the range and filters, and only then calls f.show, which hands the open
 * window to a callback. What the window shows is read inside the callback, while the logs in f.env
 * (messages, prints, modal windows) are mostly checked after it. A failing QCOMPARE or QVERIFY in
 * a callback returns from the callback alone, so the test function carries on after f.show.
 */
#include <QFileInfo>
#include <QLabel>
#include <QListView>
#include <QTest>

#include "FeeWindowSupport.h"
#include "ListTestSupport.h"
#include "core/ListLines.h"
#include "fees/FeeHelp.h"
#include "ui/ReportChecks.h"

namespace {

// A line starts with the four characters "ID: " and then the ID padded with spaces, so the 20
// characters from position 4 hold it: "ID: CONS-001" and its padding give "CONS-001" once trimmed.
// Moving that column in the list breaks the ID comparisons below.
QStringList Ids(QWidget* w)
{
    QStringList ids;
    for (const QString& line : ListedLines(w))
        ids << Trim(line.mid(4, 20));
    return ids;
}

}  // namespace

// Qt Test runs the private slots as tests. A slot whose name ends in _data is not a test of its
// own: it fills the table from which the slot of the same name is run once per row.
class TestRiepCosti : public QObject {
    Q_OBJECT
private slots:
    // The totals tie the rows together. S01 + S02 + S03 is 150,60 and S01 + S03 is 100,10, so S02
    // is 50,50. S04 alone is 0,20, which leaves 150,50 of the consul row for S01 + S02, so S01 is
    // 100,00 and S03 is 0,10. Changing one fee in the archive therefore changes several rows here.
    void fiveServices_data()
    {
        QTest::addColumn<QString>("taxCode");
        QTest::addColumn<QString>("type");
        QTest::addColumn<QStringList>("range");
        QTest::addColumn<QStringList>("ids");
        QTest::addColumn<QString>("total");
        QTest::addColumn<QString>("client");
        // Text expected in lblConta: "1" in the rows that give a tax code or a type, "0" in those
        // that limit the dates alone.
        QTest::addColumn<QString>("filled");
        QTest::newRow("March, every client") << "" << "" << QStringList{"01", "Marzo", "31", "Marzo"}
                                             << QStringList{"S01", "S02", "S03"} << "150,60" << "- - -" << "0";
        QTest::newRow("tax code RSS") << "RSS" << "" << QStringList{"01", "Marzo", "31", "Marzo"}
                                      << QStringList{"S01", "S03"} << "100,10" << "RSS" << "1";
        QTest::newRow("type consul") << "" << "consul" << QStringList{"01", "Gennaio", "31", "Dicembre"}
                                     << QStringList{"S01", "S02", "S04"} << "150,70" << "- - -" << "1";
        QTest::newRow("first day of the range") << "" << "" << QStringList{"01", "Aprile", "30", "Aprile"}
                                                << QStringList{"S04"} << "0,20" << "- - -" << "0";
        // The range starts and ends on the same day and still lists S05, so both ends are
        // included. The consul row spans the whole year without S05, so there it is the type that
        // leaves it out.
        QTest::newRow("a single 12") << "" << "" << QStringList{"28", "Febbraio", "28", "Febbraio"}
                                     << QStringList{"S05"} << "12,00" << "- - -" << "0";
        QTest::newRow("nothing in range") << "" << "" << QStringList{"01", "Maggio", "31", "Dicembre"} << QStringList{}
                                          << "0,00" << "- - -" << "0";
    }
    void fiveServices()
    {
        QFETCH(QString, taxCode);
        QFETCH(QString, type);
        QFETCH(QStringList, range);
        QFETCH(QStringList, ids);
        QFETCH(QString, total);
        QFETCH(QString, client);
        QFETCH(QString, filled);
        FeeFixture f;
        WriteFiveServices(f.env.file("2025.ser"));
        FeeEdit("txtCliente")->setText(taxCode);
        FeeEdit("txtTarga")->setText(type);
        f.range("2025", range[0], range[1], range[2], range[3]);
        // Set by the callback. Without it, a window that never opened would skip all the checks
        // below and the test would still pass.
        bool ran = false;
        f.show([&](TfrmRiepCosti* w) {
            ran = true;
            QCOMPARE(w->windowTitle(), QString(" Varlendo - Riepilogo Compensi"));
            // The window state is a combination of flags, so the maximized bit is tested on its
            // own instead of comparing the whole value.
            QVERIFY(w->windowState() & Qt::WindowMaximized);
            QCOMPARE(Ids(w), ids);
            QCOMPARE(ControlText(w, "lblTotCosti"), total);
            QCOMPARE(ControlText(w, "titTipologia"), client);
            QCOMPARE(ControlText(w, "lblConta"), filled);
            // The month names of the range become two-digit numbers: "01", "Marzo", "31", "Marzo"
            // must read "Dal   01/03/2025   al   31/03/2025".
            QCOMPARE(ControlText(w, "lblIntervallo"), "Dal   " + range[0] + "/" + QString::number(MonthNumber(range[1])).rightJustified(2, '0')
                                                          + "/2025   al   " + range[2] + "/"
                                                          + QString::number(MonthNumber(range[3])).rightJustified(2, '0') + "/2025");
            QCOMPARE(QApplication::focusWidget(), Find(w, "txtTrova"));
            // No double-click action: the window stays open.
            if (!ids.isEmpty()) {
                DoubleClickRow(w, 0);
                QVERIFY(w->isVisible());
            }
        });
        QVERIFY(ran);
        QVERIFY(f.env.messages.shown.isEmpty());
    }

    void theFeeLine()
    {
        FeeFixture f;
        WriteServices(f.env.file("2025.ser"),
                      {{{"ID", "CONS-001"}, {"Descrizione", "Consulenza per la dichiarazione dei redditi"},
                        {"DataRic", "05/03/2025"}, {"Cliente", "Rossi Mario"}, {"CodFisc", "RSSMRA80A01H501U"},
                        {"Tariffa", "150,00"}}});
        f.range("2025", "01", "Marzo", "31", "Marzo");
        f.show([&](TfrmRiepCosti* w) {
            const QStringList lines = ListedLines(w);
            QCOMPARE(lines.size(), 1);
            // The columns have fixed widths: the description is cut after "dei", losing "redditi",
            // while the shorter ID and client name are padded with spaces.
            QCOMPARE(lines.first(), QString("ID: CONS-001              Consulenza per la dichiarazione dei  Data: "
                                            "05/03/2025  Rossi Mario                   CF: RSSMRA80A01H501U  "
                                            "Tariffa: \u20AC 150,00"));
            // Guards the padding as a whole: the fee starts at position 144 and its six characters
            // "150,00" end the line at 150.
            QCOMPARE(lines.first().size(), 150);
        });
    }

    void unreadableValuesAreSkippedAndTold_data()
    {
        // The row also picks singular or plural: one skipped service gives "1 scheda non è stata
        // inclusa", two give "2 schede non sono state incluse".
        QTest::addColumn<bool>("badTariff");  // a second damaged service, its tariff no number
        QTest::addColumn<QString>("message");
        const QString why = QStringLiteral(" perch\u00E9 la data di richiesta o la tariffa indicate non sono valide.");
        QTest::newRow("one") << false
                             << "Attenzione: 1 scheda non \u00E8 stata inclusa nel riepilogo" + why;
        QTest::newRow("two") << true << "Attenzione: 2 schede non sono state incluse nel riepilogo" + why;
    }
    void unreadableValuesAreSkippedAndTold()
    {
        QFETCH(bool, badTariff);
        QFETCH(QString, message);
        FeeFixture f;
        // B is damaged in both rows, since 31 February does not exist; its fee is readable but
        // must stay out of the total. C is good with "5,00" and damaged with "dieci".
        WriteServices(f.env.file("2025.ser"), {{{"ID", "A"}, {"DataRic", "02/03/2025"}, {"Tariffa", "10,00"}},
                                               {{"ID", "B"}, {"DataRic", "31/02/2025"}, {"Tariffa", "10,00"}},
                                               {{"ID", "C"}, {"DataRic", "03/03/2025"},
                                                {"Tariffa", badTariff ? "dieci" : "5,00"}}});
        f.range("2025", "01", "Marzo", "31", "Marzo");
        QString total;
        f.show([&](TfrmRiepCosti* w) {
            total = ControlText(w, "lblTotCosti");
            // The parentheses around the two-element list keep its comma from splitting the
            // macro's arguments; braces alone do not protect it.
            QCOMPARE(Ids(w), badTariff ? QStringList{"A"} : QStringList({"A", "C"}));
        });
        // A and C add up to 10,00 + 5,00 = 15,00; with C skipped, only A's 10,00 is left.
        QCOMPARE(total, QString(badTariff ? "10,00" : "15,00"));
        // One warning covers all the skipped services; there is not one for each of them.
        QCOMPARE(f.env.messages.shown.size(), 1);
        QCOMPARE(f.env.messages.lastKind(), Messages::Warning);
        QCOMPARE(f.env.messages.lastText(), message);
    }

    void findNextStartsAfreshInEachSummary()
    {
        FeeFixture f;
        WriteFiveServices(f.env.file("2025.ser"));
        f.range("2025", "01", "Gennaio", "31", "Dicembre");
        f.show([&](TfrmRiepCosti* w) {
            TypeInto(w, "txtTrova", "parere");
            // Enter has no effect of its own here.
            QTest::keyClick(Find(w, "txtTrova"), Qt::Key_Return);
            QCOMPARE(QApplication::focusWidget(), Find(w, "txtTrova"));
            // No row is selected yet, which shows that neither typing the key nor pressing Enter
            // starts the search.
            QCOMPARE(SelectedRow(w), -1);
            Click(w, "btnTrova");
            QCOMPARE(SelectedRow(w), 0);  // S01
            Click(w, "btnTrova");
            QCOMPARE(SelectedRow(w), 3);  // S04
        });
        // A new summary with the same key finds the first line again, not the one after it.
        f.show([&](TfrmRiepCosti* w) {
            TypeInto(w, "txtTrova", "parere");
            Click(w, "btnTrova");
            QCOMPARE(SelectedRow(w), 0);
        });
        // Both windows are in the log, so the checks in the second callback did run.
        QCOMPARE(f.env.modal.ran.size(), 2);
    }

    void printing()
    {
        FeeFixture f;
        WriteFiveServices(f.env.file("2025.ser"));
        FeeEdit("txtCliente")->setText("RSS");
        f.range("2025", "01", "Marzo", "31", "Marzo");
        f.env.print.pdfPath = f.env.file("riepilogo.pdf");
        // Queued answers are used up in order: the first click on btnStampa gets No and the second
        // gets Yes.
        f.env.messages.answers << false << true;
        f.show([&](TfrmRiepCosti* w) {
            QCOMPARE(w->printTitle(), QString("Riepilogo compensi   -   C.F. Cliente:  RSS"));
            const QStringList lines = w->printLines();
            // Two services pass the RSS filter, followed by the separator, the range and the
            // total: 2 + 3 = 5 lines.
            QCOMPARE(lines.size(), 5);
            QCOMPARE(lines.mid(0, 2), ListedLines(w));
            QCOMPARE(lines[2], QString("- - - - - - - - - - - - - - - -"));
            QCOMPARE(lines[3], QString("INTERVALLO SELEZIONATO:    Dal   01/03/2025   al   31/03/2025"));
            QCOMPARE(lines[4], QString("TOTALE COMPENSI:           \u20AC 100,10"));
            Click(w, "btnStampa");  // No
            QCOMPARE(f.env.print.calls, 0);
            Click(w, "btnStampa");  // Yes
        });
        QCOMPARE(f.env.messages.shown.size(), 2);
        QCOMPARE(f.env.messages.lastKind(), Messages::Confirm);
        QCOMPARE(f.env.messages.lastText(), QString("Si vuole stampare il presente riepilogo?"));
        QCOMPARE(f.env.print.calls, 1);
        // QFileInfo gives size 0 for a file that does not exist, so this covers both a missing and
        // an empty PDF.
        QVERIFY(QFileInfo(f.env.print.pdfPath).size() > 0);
        // The text of the PDF is checked only where the tool to extract it is present; elsewhere
        // the test ends with the size check.
        if (HasPdfToText()) {
            const QString text = PdfText(f.env.print.pdfPath);
            QVERIFY(text.contains("Riepilogo compensi"));
            QVERIFY(text.contains("RSS"));
            QVERIFY(text.contains("INTERVALLO SELEZIONATO:"));
            QVERIFY(text.contains("100,10"));
        }
    }

    void printingAnEmptySummary()
    {
        FeeFixture f;
        // No archive is written, so the summary has no lines. The warning must come in place of
        // the print question, which is why exactly one message is expected.
        f.range("2025", "01", "Marzo", "31", "Marzo");
        f.show([&](TfrmRiepCosti* w) {
            QCOMPARE(w->printTitle(), QString("Riepilogo compensi   -   C.F. Cliente:  - - -"));
            Click(w, "btnStampa");
        });
        QCOMPARE(f.env.messages.shown.size(), 1);
        QCOMPARE(f.env.messages.lastKind(), Messages::Warning);
        QCOMPARE(f.env.messages.lastText(),
                 QString("Operazione di stampa non applicabile: il riepilogo non contiene nessuna voce."));
        QCOMPARE(f.env.print.calls, 0);
    }

    void helpAndExit()
    {
        FeeFixture f;
        f.range("2025", "01", "Marzo", "31", "Marzo");
        QString title, text;
        f.show([&](TfrmRiepCosti* w) {
            // The handler for the help window has to be registered before the click that opens it,
            // because that window is modal and runs during the click.
            f.env.modal.expect([&](QDialog* d) {
                title = ControlText(d, "lblTitolo");
                text = ControlText(d, "txtGuida");
            });
            QTest::mouseClick(Find(w, "imgGuida"), Qt::LeftButton);
            Click(w, "btnEsci");
            QVERIFY(!w->isVisible());
        });
        // The summary comes first because it was opened first; the help window ran on top of it.
        QCOMPARE(f.env.modal.ran, (QStringList{"TfrmRiepCosti", "TfrmGuida"}));
        QCOMPARE(title, QString("Applicazione Riepilogo Compensi."));
        // Four paragraphs, separated by three blank lines written as CR LF pairs.
        QCOMPARE(HelpTexts::FeeSummary().text.split("\r\n\r\n").size(), 4);
        QVERIFY(frmMenuRiepCosti->isVisible());
        // The filters stay for the next summary.
        QCOMPARE(FeeText("txtMeseInizio"), QString("Marzo"));
    }
};

QTEST_MAIN(TestRiepCosti)
#include "test_riepcosti.moc"
