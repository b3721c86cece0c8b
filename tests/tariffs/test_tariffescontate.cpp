// The discounted tariffs list: only flagged tariffs, with their discounted
// amount; a double click reopens the listed tariff in the card.
#include <QCheckBox>
#include <QDir>
#include <QFileInfo>
#include <QTest>

#include "ui/ReportChecks.h"
#include "TariffTestSupport.h"
#include "TestSupport.h"
#include "core/CardProtocol.h"
#include "app/Shell.h"
#include "ListTestSupport.h"
#include "core/TextRoutines.h"
#include "tariffs/TariffeScontate.h"
#include "tariffs/Tariffario.h"
#include "ui/Widgets.h"

namespace {

const QString kYes = QStringLiteral("S\u00EC");

// Opens the list and runs act on it while it is showing. The handler has to be registered before
// the open call, because ran is checked as soon as that call returns. A failed QVERIFY inside the
// lambda leaves only the lambda, so the checks after the call still run.
void RunList(TestEnv& env, const std::function<void(QDialog*)>& act)
{
    bool ran = false;
    env.modal.expect([&](QDialog* w) {
        ran = true;
        QVERIFY(ShowActive(w));
        act(w);
    });
    OpenDiscountedTariffs(nullptr);
    QVERIFY(ran);
    QCOMPARE(env.modal.ran.last(), QString("TfrmTariffeScontate"));
}

// Builds the row text expected for a record. The 30 and 18 blanks stand where the Addetto and Tel.
// values would be, since no record here sets them; the amount closes the line unpadded.
QString Line(const QString& description, const QString& id, const QString& amount)
{
    return PadCut(description, 40) + "  ID: " + PadCut(id, 20) + "  Addetto: " + QString(30, ' ') + "  Tel. "
           + QString(18, ' ') + "  Costo: \u20AC " + amount;
}

}  // namespace

// Each test builds its own environment and shell, fills the archive if it needs records, then
// drives the dialog through RunList. Effects on the card, the messages and the printer are checked
// after the dialog has closed.
class TestTariffeScontate : public QObject {
    Q_OBJECT
private slots:
    void onlyTariffsFlaggedYesAreListed()
    {
        TestEnv env;
        Shell shell;
        // Only the first and last entries equal kYes, so of the eight records just T1 and T8 may
        // appear.
        const QStringList flags = {kYes, "No", "si", "Si", QStringLiteral("S\u00CC"), "S", "", kYes};
        ArchiveBuilder b(TariffLayout());
        // Descriptions run backwards, from "Servizio H" for T1 to "Servizio A" for T8, so file
        // order and sorted order differ. The discounted amount follows the index: i = 7 gives
        // "7,50", while the ordinary one stays "100,00" and would show up if the wrong field were
        // printed.
        for (int i = 0; i < flags.size(); ++i)
            b.add({{"ID", QString("T%1").arg(i + 1)}, {"Descrizione", QString("Servizio %1").arg(QChar('H' - i))},
                   {"Ordinaria", "100,00"}, {"Scontata", QString("%1,50").arg(i)}, {"TarScontata", flags[i]}});
        b.writeTo(env.file("Tariffario.dak"));
        RunList(env, [&](QDialog* w) {
            QCOMPARE(w->windowTitle(), QString(" Riepilogo servizi con tariffa scontata"));
            // Sorted by the line: the eighth record's description comes first.
            QCOMPARE(ListedLines(w), (QStringList{Line("Servizio A", "T8", "7,50"), Line("Servizio H", "T1", "0,50")}));
            // Rows count from 0 but records from 1, and a row keeps its record number after
            // sorting: row 0 holds record 8.
            QCOMPARE(RecordOfRow(w, 0), 8);
            QCOMPARE(RecordOfRow(w, 1), 1);
            QCOMPARE(QApplication::focusWidget(), Find(w, "txtTrova"));
            QVERIFY(!w->findChild<QWidget*>("lblTrovate"));
        });
        QVERIFY(env.messages.shown.isEmpty());
    }

    void aDoubleClickReopensTheListedTariff()
    {
        TestEnv env;
        Shell shell;
        // Records 1 and 3 give the same line; only record 1 is flagged.
        const TariffFields same = {{"ID", "X"}, {"Descrizione", "Uguale"}, {"Ordinaria", "10,00"}, {"Scontata", "5,00"}};
        // The notes are not part of the line, so they tell which of the two look-alike records was
        // loaded.
        WriteTariffs(env, {same + TariffFields{{"TarScontata", kYes}, {"Note", "primo"}},
                           {{"ID", "Y"}, {"Descrizione", "Altro"}, {"TarScontata", kYes}, {"Note", "secondo"}},
                           same + TariffFields{{"TarScontata", "No"}, {"Note", "terzo"}}});
        ShowWindow(frmTariffario);
        RunList(env, [&](QDialog* w) {
            QCOMPARE(ListedLines(w).size(), 2);
            DoubleClickRow(w, RowOfRecord(w, 1));
            QVERIFY(!w->isVisible());
        });
        // Position 1 and the note "primo" show that the row leads back to its own record; the
        // line's text alone could not tell record 1 from record 3.
        QCOMPARE(ControlText(frmTariffario, "lblPosizione"), QString("1"));
        QCOMPARE(ControlText(frmTariffario, "txtNote"), QString("primo"));
        QVERIFY(frmTariffario->findChild<QCheckBox*>("chkTarScontata")->isChecked());
        QCOMPARE(ControlText(frmTariffario, "txtScontata"), QString("5,00"));
        QVERIFY(env.messages.shown.isEmpty());
    }

    void aDoubleClickWithoutALineOnlyCloses()
    {
        TestEnv env;
        Shell shell;
        WriteTariffs(env, {{{"ID", "X"}, {"TarScontata", kYes}}});
        ShowWindow(frmTariffario);
        RunList(env, [&](QDialog* w) {
            auto* v = Find<QListView>(w, "lstRecords");
            // The only row sits at the top of the view, so a point 200 pixels down has no item
            // under it.
            QTest::mouseDClick(v->viewport(), Qt::LeftButton, Qt::NoModifier, QPoint(20, 200));
            QVERIFY(!w->isVisible());
        });
        // An empty position means that closing the list loaded no record into the card.
        QCOMPARE(ControlText(frmTariffario, "lblPosizione"), QString());
    }

    void findNextAndPrint()
    {
        TestEnv env;
        Shell shell;
        WriteTariffs(env, {{{"ID", "A"}, {"Descrizione", "Visura catastale"}, {"TarScontata", kYes}},
                           {{"ID", "B"}, {"Descrizione", "Calcolo IMU"}, {"TarScontata", kYes}},
                           {{"ID", "C"}, {"Descrizione", "Visura camerale"}, {"TarScontata", kYes}}});
        // Set before the list opens, because the print button is clicked while the dialog is
        // running.
        env.print.pdfPath = env.file("elenco.pdf");
        RunList(env, [&](QDialog* w) {
            // Typed in capitals to show that the search ignores case. Return only moves the focus
            // to the button; the search itself starts with the click.
            QTest::keyClicks(Find(w, "txtTrova"), "VISURA");
            QTest::keyClick(Find(w, "txtTrova"), Qt::Key_Return);
            QCOMPARE(QApplication::focusWidget(), Find(w, "btnTrova"));
            // Sorted, the rows are "Calcolo IMU", "Visura camerale" and "Visura catastale". The
            // first click therefore selects row 1, and the second goes on from there to row 2.
            Click(w, "btnTrova");
            QCOMPARE(SelectedRow(w), 1);
            Click(w, "btnTrova");
            QCOMPARE(SelectedRow(w), 2);
            Click(w, "btnStampa");
        });
        // Checked before the possible skip, so the print call is verified even where the PDF
        // cannot be read.
        QCOMPARE(env.print.calls, 1);
        if (!HasPdfToText())
            QSKIP("pdftotext is not installed");
        QString text = PdfText(env.print.pdfPath);
        text.replace(QChar(0xFB00), QStringLiteral("ff"));  // the PDF's ligature
        QVERIFY(text.contains("Riepilogo servizi con tariffa scontata"));
        QVERIFY(text.indexOf("Calcolo IMU") < text.indexOf("Visura camerale"));
        QVERIFY(text.indexOf("Visura camerale") < text.indexOf("Visura catastale"));
    }

    void emptyAbsentAndInaccessible()
    {
        TestEnv env;
        Shell shell;
        // No archive was written, so the list opens with no rows and the search answers with a
        // message instead of selecting.
        RunList(env, [&](QDialog* w) {
            QCOMPARE(ListedLines(w).size(), 0);
            Click(w, "btnTrova");
        });
        QCOMPARE(env.messages.shown.size(), 1);
        QCOMPARE(env.messages.lastText(), QString("Ricerca non applicabile: la lista non contiene nessuna voce."));
        QVERIFY(QFileInfo(env.file("Tariffario.dak")).isFile());
        // A directory under the archive's name makes it unreadable. The file has to go first,
        // since mkdir fails on a name already taken.
        QVERIFY(QFile::remove(env.file("Tariffario.dak")));
        QVERIFY(QDir().mkdir(env.file("Tariffario.dak")));
        // A list that cannot be read says why and goes, rather than show an empty list.
        QVERIFY(ClosesUnfilled(env, [] { OpenDiscountedTariffs(nullptr); }));
        // The count includes the earlier search message, so the failed opening added exactly one.
        QCOMPARE(env.messages.shown.size(), 2);
        QCOMPARE(env.messages.lastKind(), Messages::Plain);
        QCOMPARE(env.messages.lastText(), kArchiveErrorText);
    }

    void windowSetHasItsInstance()
    {
        TestEnv env;
        Shell shell;
        QCOMPARE(shell.window("TfrmTariffeScontate"), static_cast<QWidget*>(frmTariffeScontate));
    }
};

QTEST_MAIN(TestTariffeScontate)
#include "test_tariffescontate.moc"
