// The tariff export: the grid over the archive and the file it writes.
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QTableView>
#include <QTest>

#include "TariffTestSupport.h"
#include "TestSupport.h"
#include "core/CardProtocol.h"
#include "tariffs/ExpTariffario.h"
#include "tariffs/TariffExport.h"
#include "ui/ExportWindow.h"
#include "ui/Widgets.h"

namespace {

// A whole export is kHead, headerRow(), the data rows and kTail joined without separators, and the
// tests compare it byte for byte, so one extra blank in the writer's markup fails them. The head
// declares windows-1252, which is why accented letters and the euro sign appear below as single
// bytes.
const QByteArray kHead =
    "<html xmlns:o=\"urn:schemas-microsoft-com:office:office\" xmlns:x=\"urn:schemas-microsoft-com:office:excel\" "
    "xmlns=\"http://www.w3.org/TR/REC-html40\"><head><meta http-equiv=\"Content-Type\" content=\"text/html; "
    "charset=windows-1252\"><!--[if gte mso 9]><xml><x:ExcelWorkbook><x:ExcelWorksheets><x:ExcelWorksheet>"
    "<x:Name>Tariffario Servizi</x:Name><x:WorksheetOptions><x:Selected/><x:Panes><x:Pane><x:Number>1</x:Number>"
    "<x:ActiveRow>3</x:ActiveRow></x:Pane></x:Panes><x:ProtectContents>False</x:ProtectContents>"
    "<x:ProtectObjects>False</x:ProtectObjects><x:ProtectScenarios>False</x:ProtectScenarios>"
    "</x:WorksheetOptions></x:ExcelWorksheet></x:ExcelWorksheets></x:ExcelWorkbook></xml><![endif]--></head>"
    "<body><table x:str>";
const QByteArray kTail = "</table></body></html>";

// Title and width of the 17 exported columns, in file order. The widths belong to the file and
// differ from the grid's in places: the code column is 200 here but 180 in
// windowAndGridAsDesigned. The titles are single-byte text, so they must be converted before being
// compared with UTF-8.
const QList<QPair<QByteArray, int>> kTitles = {
    {"Codice ID servizio", 200}, {"Tipologia", 250},          {"Descrizione", 300},
    {"Tariffa ordinaria", 200},  {"Tariffa scontata", 200},   {"Spese accessorie", 300},
    {"Persona addetta", 250},    {"Codice fiscale", 200},     {"Tel. preferenziale", 200},
    {"E-mail", 250},             {"Uffici interessati", 300}, {"Requisiti necessari", 300},
    {"Documenti richiesti", 300}, {"Modalit\xE0 pagamento", 250}, {"Tempi occorrenti", 250},
    {"Note", 300},               {"Sconto", 150}};

QByteArray headerRow()
{
    QByteArray out = "<tr>";
    for (const auto& t : kTitles)
        out += "<td style=\"text-align: left; font-weight: bold;\" width=" + QByteArray::number(t.second) + ">"
               + t.first + "</td>";
    return out + "</tr>";
}

// Cells go in as they are, so the caller passes them already escaped and encoded. A short list is
// padded to 17 cells: dataRow({"solo"}) yields one filled cell and sixteen empty ones, and
// dataRow({}) a blank row.
QByteArray dataRow(const QList<QByteArray>& cells)
{
    QByteArray out = "<tr>";
    for (int i = 0; i < 17; ++i)
        out += "<td style=\"text-align: left;\" sdnum=\"1040;0;@\">" + (i < cells.size() ? cells[i] : QByteArray()) + "</td>";
    return out + "</tr>";
}

// Opens the export window and runs act on it while it is up. The handler is registered before
// OpenTariffExport because the window is modal: act has to run inside that call, and the ran check
// right after it fails if no window came.
void withWindow(TestEnv& env, const std::function<void(TfrmExpTariffario*)>& act)
{
    bool ran = false;
    env.modal.expect([&](QDialog* d) {
        auto* w = qobject_cast<TfrmExpTariffario*>(d);
        // QVERIFY leaves just the enclosing function, here the lambda. A window of another class
        // therefore also leaves ran false, and the check after the call fails as well.
        QVERIFY(w);
        ran = true;
        act(w);
    });
    OpenTariffExport(nullptr);
    QVERIFY(ran);
}

void clickPicture(QWidget* w, const char* name)
{
    QTest::mouseClick(Control<ClickLabel>(w, name), Qt::LeftButton);
}

QTableView* gridOf(QWidget* w) { return Control<QTableView>(w, "grdRecords"); }

// The records cover three cases: a partly filled tariff whose request form and attachment must
// stay out of the file, one with every field plus characters that need encoding or escaping, and
// one that is nearly empty and whose code looks like a formula.
void writeThreeTariffs(const TestEnv& env)
{
    TariffFields full = EveryTariffField();
    full[Tariff::Descrizione].second = QStringLiteral("Modello 730 pi\u00F9 \u20AC & <altro>");
    full[Tariff::Ordinaria].second = "120,00";
    full[Tariff::Scontata].second = "90,00";
    full[Tariff::TarScontata].second = QStringLiteral("S\u00EC");
    WriteTariffs(env, {{{"ID", "0730"}, {"Descrizione", "Primo"}, {"Ordinaria", "10,00"}, {"Scontata", "8,00"},
                        {"TarScontata", "No"}, {"Copia", "/moduli/a.pdf"}, {"File01", "/b.pdf"}},
                       full,
                       {{"ID", "=1+1"}, {"Note", "ultimo"}}});
}

}  // namespace

// The tests write an archive into a fresh TestEnv, drive the modal window through withWindow and
// then compare the written file with the bytes built by the helpers above. Messages, opened files
// and nested windows are recorded by the TestEnv, so answers and handlers must be queued before
// the click that needs them.
class TestExpTariffario : public QObject {
    Q_OBJECT
private slots:
    void threeTariffsGiveTheExactFile()
    {
        TestEnv env;
        writeThreeTariffs(env);
        // The old content is far longer than the new export. If the writer did not truncate the
        // file, leftover x bytes would follow kTail and the comparison would fail.
        env.writeFile("Tariffario.xls", QByteArray(100000, 'x'));  // an older, longer export
        // Answers are used in order: yes to the confirmation, no to the question shown when the
        // export is done, so the opener must stay unused.
        env.messages.answers << true << false;
        withWindow(env, [&](TfrmExpTariffario* w) {
            QTableView* g = gridOf(w);
            QCOMPARE(GridRows(g), 3);
            // The grid has one column more than the file: column 0 holds the row number, so the
            // flag is column 17 here and cell 16 in the file.
            QCOMPARE(GridColumns(g), 18);
            QCOMPARE(GridText(g, 2, 0), QString("3"));
            QCOMPARE(GridText(g, 0, 17), QString("No"));
            QCOMPARE(GridText(g, 1, 17), QStringLiteral("S\u00EC"));
            clickPicture(w, "cmdEsporta");
        });
        QList<QByteArray> full;
        // Relies on EveryTariffField filling each field with its name and index, so the
        // description would be "Descrizione 2" had it not been replaced. The loop stops at Note
        // because the request form and the attachments are not exported; the flag is then appended
        // as the 17th cell.
        for (int i = 0; i <= Tariff::Note; ++i)
            full << QByteArray(TariffLayout().field(i).name) + " " + QByteArray::number(i);
        // The euro sign becomes the single byte 80 and the markup characters become entities.
        full[Tariff::Descrizione] = "Modello 730 pi\xF9 \x80 &amp; &lt;altro&gt;";
        full[Tariff::Ordinaria] = "120,00";
        full[Tariff::Scontata] = "90,00";
        full << "S\xEC";
        QList<QByteArray> last(17);
        last[0] = "=1+1";
        last[15] = "ultimo";
        const QByteArray expected = kHead + headerRow()
                                    + dataRow({"0730", "", "Primo", "10,00", "8,00", "", "", "", "", "", "", "", "",
                                               "", "", "", "No"})
                                    + dataRow(full) + dataRow(last) + kTail;
        QCOMPARE(env.readFile("Tariffario.xls"), expected);
        QCOMPARE(env.messages.shown.size(), 2);
        QCOMPARE(env.messages.shown[0].text, kExportConfirmText);
        QCOMPARE(env.messages.shown[1].text, kExportDoneText);
        QVERIFY(env.opener.opened.isEmpty());
        // The ExportSpec's 17 titles and widths, the request form and attachments left out.
        const ExportSpec& table = TariffExportSpec();
        QCOMPARE(table.columns.size(), 17);
        for (int c = 0; c < 17; ++c) {
            // The spec holds UTF-8 titles and kTitles single bytes, so kTitles is converted first;
            // the accented letter of "Modalit\xE0" takes two bytes afterwards.
            QCOMPARE(QByteArray(table.columns[c].title), QString::fromLatin1(kTitles[c].first).toUtf8());
            QCOMPARE(table.columns[c].width, kTitles[c].second);
        }
    }

    void emptyArchiveExportsTheTenDesignedRows()
    {
        TestEnv env;
        withWindow(env, [&](TfrmExpTariffario* w) {
            // With no records the grid still shows ten blank rows, and the export follows the
            // grid: ten empty rows reach the file while the archive stays at zero bytes.
            QCOMPARE(GridRows(gridOf(w)), 10);
            clickPicture(w, "cmdEsporta");
        });
        QCOMPARE(QFileInfo(env.file("Tariffario.dak")).size(), 0);
        QByteArray rows;
        for (int i = 0; i < 10; ++i)
            rows += dataRow({});
        QCOMPARE(env.readFile("Tariffario.xls"), kHead + headerRow() + rows + kTail);
    }

    void exportingAgainOverwritesAndYesOpens()
    {
        TestEnv env;
        writeThreeTariffs(env);
        // No answers are queued here, and the default lets the export go ahead and open the file,
        // so two exports leave the same path in the opener twice.
        withWindow(env, [&](TfrmExpTariffario* w) { clickPicture(w, "cmdEsporta"); });
        const QByteArray first = env.readFile("Tariffario.xls");
        WriteTariffs(env, {{{"ID", "solo"}}});
        withWindow(env, [&](TfrmExpTariffario* w) { clickPicture(w, "cmdEsporta"); });
        QCOMPARE(env.readFile("Tariffario.xls"), kHead + headerRow() + dataRow({"solo"}) + kTail);
        QVERIFY(first != env.readFile("Tariffario.xls"));
        QCOMPARE(env.opener.opened, QStringList({env.file("Tariffario.xls"), env.file("Tariffario.xls")}));
    }

    void anArchiveThatCannotBeReadIsNeverExported()
    {
        TestEnv env;
        env.writeFile("Tariffario.xls", "export precedente");
        // A folder with the archive's name makes it impossible to read as a file.
        QVERIFY(QDir(env.folder()).mkdir("Tariffario.dak"));
        withWindow(env, [&](TfrmExpTariffario* w) {
            // The first error is already there when the window comes up. The click must raise a
            // second one, leave the window open and keep the earlier export untouched.
            QCOMPARE(env.messages.lastKind(), Messages::Error);
            QCOMPARE(env.messages.lastText(), kArchiveErrorText);
            clickPicture(w, "cmdEsporta");
            QCOMPARE(env.messages.shown.size(), 2);
            QCOMPARE(env.messages.lastText(), kArchiveErrorText);
            QVERIFY(w->isVisible());
        });
        QCOMPARE(env.readFile("Tariffario.xls"), QByteArray("export precedente"));
    }

    void windowAndGridAsDesigned()
    {
        TestEnv env;
        writeThreeTariffs(env);
        withWindow(env, [&](TfrmExpTariffario* w) {
            QCOMPARE(w->windowTitle(), QString(" Esporta tariffario servizi in Microsoft Excel"));
            QTableView* g = gridOf(w);
            QVERIFY(g->alternatingRowColors());
            const QList<QPair<QString, int>> columns = {
                {"N.", 60}, {"Codice ID servizio", 180}, {"Tipologia", 250}, {"Descrizione", 300},
                {"Tariffa ordinaria", 150}, {"Tariffa scontata", 150}, {"Spese accessorie", 300},
                {"Persona addetta", 250}, {"Codice fiscale", 150}, {"Tel. preferenziale", 150}, {"E-mail", 250},
                {"Uffici interessati", 300}, {"Requisiti necessari", 300}, {"Documenti richiesti", 300},
                {"Modalità pagamento", 250}, {"Tempi occorrenti", 250}, {"Note", 300}, {"Sconto", 120}};
            for (int c = 0; c < columns.size(); ++c) {
                QCOMPARE(g->model()->headerData(c, Qt::Horizontal).toString(), columns[c].first);
                QCOMPARE(g->columnWidth(c), columns[c].second);
            }
            auto* info = Control<QLabel>(w, "panInfo");
            QCOMPARE(info->text(), QString("Esportazione archivio in Microsoft Excel."));
            Hover(Control<QWidget>(w, "cmdEsporta"));
            QCOMPARE(info->text(), QString("Esporta l'archivio in formato Microsoft Excel."));
            Hover(Control<QWidget>(w, "cmdGuida"));
            QCOMPARE(info->text(), QString("Visualizza la pagina della guida sensibile al contesto."));
            Hover(Control<QWidget>(w, "cmdEsci"));
            QCOMPARE(info->text(), QString("Esci da questo ambiente di lavoro."));
            // Moving onto the grid must clear the line, or the last button's description would
            // linger.
            Hover(g->viewport(), QPoint(20, 20));
            QCOMPARE(info->text(), QString());
        });
    }

    void gridEditsReachTheFileButNotTheArchive()
    {
        TestEnv env;
        writeThreeTariffs(env);
        const QByteArray archive = env.readFile("Tariffario.dak");
        withWindow(env, [&](TfrmExpTariffario* w) {
            // Typing needs keyboard focus, which needs an active window.
            QVERIFY(ShowActive(w));
            // Row 0, column 4 is the first tariff's ordinary rate, because column 0 is the row
            // number. The file must show 11,00 in place of 10,00, while the archive keeps its
            // bytes.
            TypeInGrid(gridOf(w), 0, 4, "11,00");
            clickPicture(w, "cmdEsporta");
        });
        QVERIFY(env.readFile("Tariffario.xls").contains(">11,00</td>"));
        QCOMPARE(env.readFile("Tariffario.dak"), archive);
    }

    void helpAndClose()
    {
        TestEnv env;
        withWindow(env, [&](TfrmExpTariffario* w) {
            QString title, text;
            // The help window opens on top of the export window, so its handler is registered from
            // inside the outer one, before the click.
            env.modal.expect([&](QDialog* help) {
                title = ControlText(help, "lblTitolo");
                text = ControlText(help, "txtGuida");
            });
            clickPicture(w, "cmdGuida");
            QCOMPARE(env.modal.ran.last(), QString("TfrmGuida"));
            QCOMPARE(title, QString("Esportazione tariffario servizi in Microsoft Excel."));
            QCOMPARE(text.split("\n\n").size(), 3);
            // Escape must not close the window; cmdEsci does.
            QTest::keyClick(w, Qt::Key_Escape);
            QVERIFY(w->isVisible());
            clickPicture(w, "cmdEsci");
            QVERIFY(!w->isVisible());
        });
    }
};

QTEST_MAIN(TestExpTariffario)
#include "test_exptariffario.moc"
