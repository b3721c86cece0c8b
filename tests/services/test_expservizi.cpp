/*
 * Exports a year's archive through the dialog opened from the service card and compares the
 * resulting Servizi.xls byte for byte with a file assembled here. RunExport queues a handler and
 * clicks the card; the handler works on the dialog while it is open, and the file is read after
 * the click returns. The expected bytes are kHead, headerRow, one dataRow per grid row and kTail,
 * in that order. Archive and message answers have to be in place before the export starts.
 */
#include <QDir>
#include <QFileInfo>
#include <QHeaderView>
#include <QTableView>
#include <QTest>

#include "ServiceTestSupport.h"
#include "services/ExpServizi.h"
#include "services/ServiceHelp.h"

namespace {

const QString kConfirm = QStringLiteral(
    "L'esportazione dei dati in Excel pu\u00F2 richiedere diversi minuti a seconda del numero di schede presenti "
    "in archivio.\r\n\r\nSi vuole esportare i dati adesso?");
const QString kDone =
    QStringLiteral("Le schede in archivio sono state esportate con successo.\r\n\r\nSi vuole aprire il file di Excel?");

// The page declares windows-1252, so the cells built below hold one byte per accented letter, such
// as \xEC, where UTF-8 would take two.
const QByteArray kHead =
    "<html xmlns:o=\"urn:schemas-microsoft-com:office:office\" xmlns:x=\"urn:schemas-microsoft-com:office:excel\" "
    "xmlns=\"http://www.w3.org/TR/REC-html40\"><head><meta http-equiv=\"Content-Type\" content=\"text/html; "
    "charset=windows-1252\"><!--[if gte mso 9]><xml><x:ExcelWorkbook><x:ExcelWorksheets><x:ExcelWorksheet>"
    "<x:Name>Registro Servizi</x:Name><x:WorksheetOptions><x:Selected/><x:Panes><x:Pane><x:Number>1</x:Number>"
    "<x:ActiveRow>3</x:ActiveRow></x:Pane></x:Panes><x:ProtectContents>False</x:ProtectContents>"
    "<x:ProtectObjects>False</x:ProtectObjects><x:ProtectScenarios>False</x:ProtectScenarios>"
    "</x:WorksheetOptions></x:ExcelWorksheet></x:ExcelWorksheets></x:ExcelWorkbook></xml><![endif]--></head>"
    "<body><table x:str>";
const QByteArray kTail = "</table></body></html>";

QByteArray headerRow()
{
    // Order and widths are part of the expected file. The \xE0 escape ends at the blank; a hex
    // digit straight after it would be read as part of the escape.
    const QList<QPair<QByteArray, int>> titles = {
        {"Codice ID servizio", 200}, {"Tipologia", 250}, {"Descrizione", 300}, {"Tariffa", 200},
        {"Data richiesta", 200}, {"Data espletamento", 200}, {"Modalit\xE0 di pagamento", 300},
        {"Cognome e nome Cliente", 250}, {"Codice fiscale", 200}, {"Denominazione Ditta", 250},
        {"Partita IVA", 200}, {"Stato avanzamento", 300}, {"Uffici contattati", 300}, {"Documenti prodotti", 300},
        {"Questioni in sospeso", 300}, {"Note", 300}, {"Pagato", 150}};
    QByteArray out = "<tr>";
    for (const auto& t : titles)
        out += "<td style=\"text-align: left; font-weight: bold;\" width=" + QByteArray::number(t.second) + ">"
               + t.first + "</td>";
    return out + "</tr>";
}

// Builds a row of 17 cells and fills up with empty ones: 16 cells give one empty cell at the end,
// an empty list gives 17. Text goes in as it is, so the caller passes it already escaped and in
// windows-1252.
QByteArray dataRow(const QList<QByteArray>& cells)
{
    QByteArray out = "<tr>";
    for (int i = 0; i < 17; ++i)
        out += "<td style=\"text-align: left;\" sdnum=\"1040;0;@\">" + (i < cells.size() ? cells[i] : QByteArray()) + "</td>";
    return out + "</tr>";
}

// The record's 17 exported fields, as EveryServiceField stores them.
QList<QByteArray> everyCell(const QByteArray& paid)
{
    // DataEsp holds the text "DataEsp 5", so the export must copy unchanged even what is not a
    // date. The paid text comes as bytes because its accent has to be in the file's charset.
    return {"ID 0", "Tipologia 1", "Descrizione 2", "12,34", "01/03/2025", "DataEsp 5", "Pagamento 6",
            "Cliente 7", "CodFisc 8", "Ditta 9", "Iva 10", "Stato 11", "Uffici 12", "Documenti 13", "Questioni 14",
            "Note 15", paid};
}

// The handler is queued before the click because the click returns only once the modal dialog is
// closed. A QVERIFY that fails on the dialog's type leaves only the handler, so ran stays false
// and the last check fails too.
void RunExport(ServiceCardFixture& f, const std::function<void(TfrmExpServizi*)>& act)
{
    bool ran = false;
    f.env.modal.expect([&](QDialog* d) {
        auto* w = qobject_cast<TfrmExpServizi*>(d);
        QVERIFY(w);
        ran = true;
        act(w);
    });
    ClickCard("cmdEsporta");
    QVERIFY(ran);
}

QTableView* gridOf(QWidget* w) { return Control<QTableView>(w, "grdRecords"); }

}  // namespace

class TestExpServizi : public QObject {
    Q_OBJECT
private slots:
    void threeServicesGiveTheExactFile()
    {
        ServiceCardFixture f;
        // The archive is filled after the card is open but before the export dialog reads it. The
        // third record sets only two fields, which tests empty cells, and its note needs escaping.
        WriteServices(f.archive(), {EveryServiceField(), With(EveryServiceField(), "Pagato", "No"),
                                    {{"ID", "S3"}, {"Note", "Acconto & saldo <50 \u20AC>"}}});
        // Used in order: yes to the export, no to opening the file, so the opener list must stay
        // empty.
        f.env.messages.answers << true << false;
        RunExport(f, [&](TfrmExpServizi* w) {
            QCOMPARE(w->windowTitle(), QString(" Esporta registro servizi in Microsoft Excel"));
            QCOMPARE(ControlText(w, "panInfo"), QString("Esportazione archivio in Microsoft Excel."));
            QTableView* g = gridOf(w);
            QCOMPARE(GridRows(g), 3);
            QCOMPARE(GridColumns(g), 18);
            QCOMPARE(GridText(g, 0, 0), QString("1"));
            QCOMPARE(GridText(g, 2, 0), QString("3"));
            // The grid's column titles: the running number, then the 17 exported fields.
            const QStringList titles = {"N.", "Codice ID servizio", "Tipologia", "Descrizione", "Tariffa",
                                        "Data richiesta", "Data espletamento", "Modalit\u00E0 di pagamento",
                                        "Cognome e nome Cliente", "Codice fiscale", "Denominazione Ditta",
                                        "Partita IVA", "Stato avanzamento", "Uffici contattati",
                                        "Documenti prodotti", "Questioni in sospeso", "Note", "Pagato"};
            QStringList shown;
            for (int c = 0; c < GridColumns(g); ++c)
                shown << g->model()->headerData(c, Qt::Horizontal).toString();
            QCOMPARE(shown, titles);
            QCOMPARE(GridText(g, 1, 17), QString("No"));
            QCOMPARE(GridText(g, 0, 17), QString("S\u00EC"));
            QTest::mouseClick(Control<ClickLabel>(w, "cmdEsporta"), Qt::LeftButton);
        });
        // The third list has 16 cells with the note at index 15, and dataRow adds the empty
        // Pagato. In the note &, < and > become entities and the euro sign becomes the single byte
        // \x80.
        const QByteArray expected = kHead + headerRow() + dataRow(everyCell("S\xEC")) + dataRow(everyCell("No"))
                                    + dataRow({"S3", "", "", "", "", "", "", "", "", "", "", "", "", "", "",
                                               "Acconto &amp; saldo &lt;50 \x80&gt;"})
                                    + kTail;
        QCOMPARE(f.env.readFile("Servizi.xls"), expected);
        QCOMPARE(f.env.messages.shown.size(), 2);
        QCOMPARE(f.env.messages.shown[0].text, kConfirm);
        QCOMPARE(f.env.messages.shown[1].text, kDone);
        QVERIFY(f.env.opener.opened.isEmpty());
    }

    // Without records the grid still shows ten blank rows, exported as ten rows of empty cells. No
    // answers are queued, yet the file must be written and passed to the opener, so an unqueued
    // question has to count as a yes.
    void emptyYearExportsTheTenDesignedRows()
    {
        ServiceCardFixture f;
        RunExport(f, [&](TfrmExpServizi* w) {
            QCOMPARE(GridRows(gridOf(w)), 10);
            QTest::mouseClick(Control<ClickLabel>(w, "cmdEsporta"), Qt::LeftButton);
        });
        QByteArray rows;
        for (int i = 0; i < 10; ++i)
            rows += dataRow({});
        QCOMPARE(f.env.readFile("Servizi.xls"), kHead + headerRow() + rows + kTail);
        QCOMPARE(f.env.opener.opened, QStringList{f.env.file("Servizi.xls")});
        QCOMPARE(QFileInfo(f.archive()).size(), 0);
    }

    void helpAndDescriptions()
    {
        ServiceCardFixture f;
        QString title, text;
        RunExport(f, [&](TfrmExpServizi* w) {
            QVERIFY(ShowActive(w));
            HoverControl(Control<ClickLabel>(w, "cmdEsporta"));
            QCOMPARE(ControlText(w, "panInfo"), QString("Esporta l'archivio in formato Microsoft Excel."));
            // Queued from inside the first handler, because the help opens on top of the export
            // dialog. Its texts are copied out while its controls still exist.
            f.env.modal.expect([&](QDialog* d) {
                title = ControlText(d, "lblTitolo");
                text = ControlText(d, "txtGuida");
            });
            QTest::mouseClick(Control<ClickLabel>(w, "cmdGuida"), Qt::LeftButton);
            QTest::mouseClick(Control<ClickLabel>(w, "cmdEsci"), Qt::LeftButton);
            QVERIFY(!w->isVisible());
        });
        QCOMPARE(title, QString("Esportazione registro servizi in Microsoft Excel."));
        QCOMPARE(HelpTexts::ServiceExport().text.split("\r\n\r\n").size(), 3);
        QVERIFY(!QFile::exists(f.env.file("Servizi.xls")));
    }
};

QTEST_MAIN(TestExpServizi)
#include "test_expservizi.moc"
