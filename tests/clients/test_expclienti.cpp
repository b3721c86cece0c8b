/*
 * Checks the export of the client archive to an HTML table that Excel opens, comparing the written
 * file byte for byte. The expected bytes are put together from kHead, headerRow, one dataRow for
 * each grid row and kTail. withWindow opens the export window and runs a test's actions on it
 * while it is shown; clickPicture, hover and typeInCell act as the user would. Archives are
 * written before the window opens, and queued answers are set before the click that raises the
 * questions. The other tests cover refusals, failed writes, grid edits, help and closing.
 */
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QHeaderView>
#include <QLabel>
#include <QScrollArea>
#include <QTableView>
#include <QTest>

#include "TestSupport.h"
#include "clients/ClientRecord.h"
#include "clients/ExpClienti.h"
#include "core/SafeFile.h"
#include "ui/WindowLook.h"
#include "ui/Widgets.h"

namespace {

const QString kConfirm = QStringLiteral(
    "L'esportazione dei dati in Excel pu\u00F2 richiedere diversi minuti a seconda del numero di schede presenti "
    "in archivio.\r\n\r\nSi vuole esportare i dati adesso?");
const QString kDone =
    QStringLiteral("Le schede in archivio sono state esportate con successo.\r\n\r\nSi vuole aprire il file di Excel?");
// The breaks here run \n\r\n\r, unlike the \r\n\r\n of the two questions above. Texts are compared
// character by character, so the difference has to be kept.
const QString kFailed = QStringLiteral(
    "Attenzione: il sistema non permette di esportare i dati.\n\r\n\rAccertarsi che il file di Excel non sia "
    "gi\u00E0 aperto.");
const QString kArchive = QStringLiteral(
    "Attenzione: il sistema non permette di accedere all'archivio.\n\r\n\rAccertarsi di possedere i privilegi di "
    "scrittura nella cartella di installazione del programma.");

// The head declares windows-1252, which is why accented letters in the expected bytes are single
// bytes such as \xE0. It contains no line break, and neither may the rest of the file.
const QByteArray kHead =
    "<html xmlns:o=\"urn:schemas-microsoft-com:office:office\" xmlns:x=\"urn:schemas-microsoft-com:office:excel\" "
    "xmlns=\"http://www.w3.org/TR/REC-html40\"><head><meta http-equiv=\"Content-Type\" content=\"text/html; "
    "charset=windows-1252\"><!--[if gte mso 9]><xml><x:ExcelWorkbook><x:ExcelWorksheets><x:ExcelWorksheet>"
    "<x:Name>Riepilogo Clienti</x:Name><x:WorksheetOptions><x:Selected/><x:Panes><x:Pane><x:Number>1</x:Number>"
    "<x:ActiveRow>3</x:ActiveRow></x:Pane></x:Panes><x:ProtectContents>False</x:ProtectContents>"
    "<x:ProtectObjects>False</x:ProtectObjects><x:ProtectScenarios>False</x:ProtectScenarios>"
    "</x:WorksheetOptions></x:ExcelWorksheet></x:ExcelWorksheets></x:ExcelWorkbook></xml><![endif]--></head>"
    "<body><table x:str>";
const QByteArray kTail = "</table></body></html>";

// These are the 25 titles of the file, which are not simply those of the grid: the number column
// is left out, and some titles and widths differ, such as "Data di nascita", 200 wide here and 120
// in the grid.
QByteArray headerRow()
{
    const QList<QPair<QByteArray, int>> titles = {
        {"Cognome e nome Cliente", 250}, {"Codice fiscale", 200}, {"Data di nascita", 200},
        {"Comune di nascita", 250}, {"Partita IVA", 200}, {"Indirizzo di residenza", 250},
        {"Citt\xE0 di residenza", 250}, {"Recapito preferenziale", 250}, {"Tel. casa", 200},
        {"Tel. cellulare", 200}, {"E-mail", 250}, {"Professione", 250}, {"IBAN", 300},
        {"Intestatario C/C", 250}, {"Modalit\xE0 di pagamento", 250}, {"Prodotti e servizi di interesse", 300},
        {"Tipo documento", 250}, {"Numero documento", 250}, {"Ente di rilascio", 250}, {"Data di rilascio", 200},
        {"Data di scadenza", 200}, {"Codice Cliente", 250}, {"Categoria", 250}, {"Denominazione Ditta", 250},
        {"Note", 300}};
    QByteArray out = "<tr>";
    for (const auto& t : titles)
        out += "<td style=\"text-align: left; font-weight: bold;\" width=" + QByteArray::number(t.second) + ">"
               + t.first + "</td>";
    return out + "</tr>";
}

// Cells left out at the end become empty ones, so dataRow({"Bianchi"}) is a name followed by 24
// empty cells. The bytes are inserted as given: callers must pass them already encoded and
// escaped.
QByteArray dataRow(const QList<QByteArray>& cells)
{
    QByteArray out = "<tr>";
    for (int i = 0; i < 25; ++i)
        out += "<td style=\"text-align: left;\" sdnum=\"1040;0;@\">" + (i < cells.size() ? cells[i] : QByteArray()) + "</td>";
    return out + "</tr>";
}

using Fields = QList<QPair<QString, QString>>;

// Holds more fields than are exported, among them card number, bank, postcode, instalments and
// attached file. As the comparison is exact, any of these reaching the file makes the test fail.
const Fields kRossi = {
    {"Cognome", "Rossi"}, {"Nome", "Mario"}, {"CodFisc", "RSSMRA80A01F205X"}, {"Sesso", "M"},
    {"DataNasc", "01/01/1980"}, {"ComuneNasc", "Milano"}, {"ProvNasc", "MI"}, {"Iva", "01234567890"},
    {"Indirizzo", "Via Roma 1"}, {"Cap", "47121"}, {"ComuneRes", QStringLiteral("Forl\u00EC")}, {"ProvRes", "FC"},
    {"Stato", "Coniugato"}, {"Familiari", "2"}, {"Recapito", "333 1234567"}, {"TelCasa", "0543 123456"},
    {"TelCel", "333 1234567"}, {"TelUff", "0543 999999"}, {"Fax", "0543 888888"},
    {"Email", "mario.rossi@esempio.it"}, {"Qualifiche", "Laurea"}, {"Professione", "Ingegnere"},
    {"Iban", "IT60X0542811101000000123456"}, {"Intestatario", "Mario Rossi"}, {"Banca", "Banca Esempio"},
    {"Carta", "4111111111111111"}, {"ScadeCarta", "12/27"}, {"Prodotti", QStringLiteral("Dichiarazione dei redditi")},
    {"Pagamento", QStringLiteral("Bonifico a 30 giorni")}, {"Note", QStringLiteral("Acconto di 50 \u20AC versato")},
    {"TipoDoc", QStringLiteral("Carta d'identit\u00E0")}, {"NumDoc", "CA12345AB"}, {"EnteRil", "Comune di Milano"},
    {"DataRil", "02/02/2020"}, {"DataSca", "02/02/2030"}, {"Codice", "C001"}, {"Categoria", "Privato"},
    {"Zona", "Rossi s.r.l."}, {"Acquisto", "Auto"}, {"Decorrenza", "01/01/2025"}, {"Scadenza", "01/06/2025"},
    {"Preavviso", "10"}, {"Totale", "1200,00"}, {"Frazionamento", "12"}, {"Rata", "100,00"},
    {"File01", "/home/studio/documenti/rossi.pdf"}, {"Desc01", "Contratto"}};

// In the order of headerRow, not of the record: surname and name share one cell, payment comes
// before products, Zona goes under the company title and the note moves to the end. In
// windows-1252 the euro sign is \x80 and the accented i of the town is \xEC.
const QList<QByteArray> kRossiCells = {
    "Rossi Mario", "RSSMRA80A01F205X", "01/01/1980", "Milano", "01234567890", "Via Roma 1", "Forl\xEC",
    "333 1234567", "0543 123456", "333 1234567", "mario.rossi@esempio.it", "Ingegnere",
    "IT60X0542811101000000123456", "Mario Rossi", "Bonifico a 30 giorni", "Dichiarazione dei redditi",
    "Carta d'identit\xE0", "CA12345AB", "Comune di Milano", "02/02/2020", "02/02/2030", "C001", "Privato",
    "Rossi s.r.l.", "Acconto di 50 \x80 versato"};

void writeClients(const TestEnv& env, const QList<Fields>& clients)
{
    ArchiveBuilder b(ClientLayout());
    for (const Fields& f : clients)
        b.add(f);
    b.writeTo(env.file("Clienti.dak"));
}

// Opens the export window as the client card does and acts on it while it is shown.
void withWindow(TestEnv& env, const std::function<void(TfrmExpClienti*)>& act)
{
    bool ran = false;
    env.modal.expect([&](QDialog* d) {
        // If the window is of another type, the check leaves the handler before ran is set, so the
        // test also fails after the window has closed.
        auto* w = qobject_cast<TfrmExpClienti*>(d);
        QVERIFY(w);
        ran = true;
        act(w);
    });
    OpenClientExport(nullptr);
    QVERIFY(ran);
}

void clickPicture(QWidget* w, const char* name)
{
    // The pictures are labels that react to clicks, not push buttons, so they are looked up as
    // ClickLabel.
    auto* picture = Control<ClickLabel>(w, name);
    QVERIFY(picture);
    QTest::mouseClick(picture, Qt::LeftButton);
}

QTableView* gridOf(QWidget* w) { return Control<QTableView>(w, "grdRecords"); }

// Moves the mouse over a control as a user would: scrolled into view first
// when the window is larger than the screen.
void hover(QWidget* control, QPoint at = QPoint())
{
    // A null point means the centre of the control. QPoint(0, 0) is null too, so the exact top
    // left corner cannot be asked for.
    const QPoint to = at.isNull() ? control->rect().center() : at;
    if (QScrollArea* scroll = FitScrollArea(control->window())) {
        // The position is converted to the coordinates of the scrolled content, which is what
        // ensureVisible expects.
        const QPoint p = control->mapTo(scroll->widget(), to);
        scroll->ensureVisible(p.x(), p.y());
    }
    // Scrolling may have brought it right under the pointer: the pointer still moves onto it.
    QTest::mouseMove(control, to + QPoint(1, 1));
    QTest::mouseMove(control, to);
}

QString cellText(QAbstractItemView* g, int r, int c)
{
    return GridText(g, r, c);
}

void typeInCell(QAbstractItemView* g, int row, int column, const QString& text, bool enter = true)
{
    TypeInGrid(g, row, column, text, enter);
}

// Comparing the whole list checks the number and order of the messages as well as their words, so
// an extra one is noticed.
QStringList texts(const RecordingMessages& m)
{
    QStringList out;
    for (const auto& s : m.shown)
        out << s.text;
    return out;
}

}  // namespace

class TestExpClienti : public QObject {
    Q_OBJECT
private slots:
    void twoClientsGiveTheExactFile()
    {
        TestEnv env;
        writeClients(env, {kRossi, {{"Cognome", "Bianchi"}, {"Sesso", "F"}}});
        // At 300000 bytes it is far longer than the new export: were it overwritten without being
        // cut, the leftover x's would break the comparison.
        env.writeFile("Clienti.xls", QByteArray(300000, 'x'));  // an older, longer export
        // Answers are used in the order of the questions: yes to exporting, no to opening the
        // file.
        env.messages.answers << true << false;
        withWindow(env, [&](TfrmExpClienti* w) {
            QTableView* g = gridOf(w);
            QCOMPARE(GridRows(g), 2);
            QCOMPARE(cellText(g, 0, 0), QString("1"));
            QCOMPARE(cellText(g, 1, 0), QString("2"));
            QCOMPARE(cellText(g, 0, 1), QString("Rossi Mario"));
            QCOMPARE(cellText(g, 1, 1), QString("Bianchi"));  // surname only: no trailing blank
            clickPicture(w, "cmdEsporta");
        });
        const QByteArray expected =
            kHead + headerRow() + dataRow(kRossiCells) + dataRow({"Bianchi"}) + kTail;
        QCOMPARE(env.readFile("Clienti.xls"), expected);
        QCOMPARE(texts(env.messages), (QStringList{kConfirm, kDone}));
        QCOMPARE(env.messages.shown[0].kind, Messages::Confirm);
        QCOMPARE(env.messages.shown[1].kind, Messages::Confirm);
        QVERIFY(env.opener.opened.isEmpty());
    }

    void emptyArchiveExportsTheTenDesignedRows()
    {
        TestEnv env;  // no archive at all: it is created empty
        withWindow(env, [&](TfrmExpClienti* w) {
            QCOMPARE(GridRows(gridOf(w)), 10);
            // The record number plus the 25 exported columns.
            QCOMPARE(GridColumns(gridOf(w)), 26);
            clickPicture(w, "cmdEsporta");
        });
        QVERIFY(QFileInfo::exists(env.file("Clienti.dak")));
        QCOMPARE(QFileInfo(env.file("Clienti.dak")).size(), 0);
        QByteArray rows;
        // The blank rows are exported as they stand: ten rows of 25 empty cells after the titles.
        for (int i = 0; i < 10; ++i)
            rows += dataRow({});
        QCOMPARE(env.readFile("Clienti.xls"), kHead + headerRow() + rows + kTail);
    }

    void yesOpensTheWrittenFile()
    {
        TestEnv env;
        writeClients(env, {kRossi});
        // No answer is queued, and the opened file shows that both questions then count as
        // accepted.
        withWindow(env, [&](TfrmExpClienti* w) { clickPicture(w, "cmdEsporta"); });
        QCOMPARE(env.opener.opened, QStringList{env.file("Clienti.xls")});
    }

    void noToTheFirstQuestionWritesNothing()
    {
        TestEnv env;
        writeClients(env, {kRossi});
        env.writeFile("Clienti.xls", "export precedente");
        // One answer is enough: after a no the second question is not asked, and the earlier
        // export stays as it was.
        env.messages.answers << false;
        withWindow(env, [&](TfrmExpClienti* w) { clickPicture(w, "cmdEsporta"); });
        QCOMPARE(env.readFile("Clienti.xls"), QByteArray("export precedente"));
        QCOMPARE(texts(env.messages), QStringList{kConfirm});
        QVERIFY(env.opener.opened.isEmpty());
    }

    void fileThatCannotBeWrittenIsReportedAndCanBeRetried()
    {
        TestEnv env;
        writeClients(env, {kRossi});
        // A directory with the name of the export makes writing impossible.
        QVERIFY(QDir(env.folder()).mkdir("Clienti.xls"));
        withWindow(env, [&](TfrmExpClienti* w) {
            clickPicture(w, "cmdEsporta");
            QCOMPARE(texts(env.messages), (QStringList{kConfirm, kFailed}));
            QCOMPARE(env.messages.lastKind(), Messages::Plain);
            QVERIFY(w->isVisible());
            // rmdir removes only an empty directory, so this also shows that the failed export
            // left nothing inside it.
            QVERIFY(QDir(env.folder()).rmdir("Clienti.xls"));
            // Cleared so that the second attempt is compared alone. The window stayed open, and
            // the retry needs no reopening.
            env.messages.clear();
            env.messages.answers << true << false;
            clickPicture(w, "cmdEsporta");
            QCOMPARE(texts(env.messages), (QStringList{kConfirm, kDone}));
        });
        QCOMPARE(env.readFile("Clienti.xls"), kHead + headerRow() + dataRow(kRossiCells) + kTail);
    }

    void failedWriteKeepsTheOldFile_data()
    {
        QTest::addColumn<bool>("commit");
        // The two rows fail at different moments: while the content is being written, and at the
        // final commit, when the writing itself has gone through.
        QTest::newRow("write") << false;
        QTest::newRow("commit") << true;
    }

    void failedWriteKeepsTheOldFile()
    {
        QFETCH(bool, commit);
        TestEnv env;
        writeClients(env, {kRossi});
        // The old file is a complete export of another client, so a partial or full replacement
        // would show.
        const QByteArray old = kHead + headerRow() + dataRow({"Vecchio"}) + kTail;
        env.writeFile("Clienti.xls", old);
        withWindow(env, [&](TfrmExpClienti* w) {
            // The fault is set once the window is open, just before the click, so that it strikes
            // the export and not the preparation of the archive.
            if (commit)
                FileFaults::failOnCommit();
            else
                FileFaults::failOnWrite(1);
            clickPicture(w, "cmdEsporta");
        });
        QCOMPARE(env.readFile("Clienti.xls"), old);
        QCOMPARE(texts(env.messages), (QStringList{kConfirm, kFailed}));  // never the success question
        QVERIFY(env.opener.opened.isEmpty());
        // No temporary file may remain beside the archive and the old export.
        QCOMPARE(QDir(env.folder()).entryList(QDir::Files), (QStringList{"Clienti.dak", "Clienti.xls"}));
    }

    void gridEditsReachTheFileButNotTheArchive()
    {
        TestEnv env;
        writeClients(env, {kRossi});
        // Kept to show, after the export, that edits in the grid never get written back.
        const QByteArray archive = env.readFile("Clienti.dak");
        withWindow(env, [&](TfrmExpClienti* w) {
            // Typed keys need an active window to reach the cell editor.
            QVERIFY(ShowActive(w));
            QTableView* g = gridOf(w);
            // Partita IVA (column 5) is editable: typing replaces the cell.
            typeInCell(g, 0, 5, "99");
            QCOMPARE(cellText(g, 0, 5), QString("99"));
            // The tax code (column 2) is not.
            typeInCell(g, 0, 2, "ZZ");
            QCOMPARE(cellText(g, 0, 2), QString("RSSMRA80A01F205X"));
            // An empty editable cell (the home phone of the second row is not there:
            // use the note), still being typed when the export starts.
            typeInCell(g, 0, 25, QStringLiteral("Nota \u0416 <b>"), false);
            clickPicture(w, "cmdEsporta");
        });
        QList<QByteArray> cells = kRossiCells;
        // Grid column 0 is the record number, which is not exported, so column n becomes cell n -
        // 1: column 5 is cell 4 and column 25 is cell 24.
        cells[4] = "99";
        // The Cyrillic letter U+0416 does not exist in windows-1252 and is written as a decimal
        // reference: hexadecimal 416 is 1046. The angle brackets are escaped.
        cells[24] = "Nota &#1046; &lt;b&gt;";
        QCOMPARE(env.readFile("Clienti.xls"), kHead + headerRow() + dataRow(cells) + kTail);
        QCOMPARE(env.readFile("Clienti.dak"), archive);
    }

    void markupInANoteIsEscapedAndTheFileHasNoLineBreak()
    {
        TestEnv env;
        // Written raw, this note would close its cell and row and move everything after it.
        writeClients(env, {{{"Cognome", "Verdi"}, {"Note", "</td></tr><script>&x=\"1\"<>"}}});
        withWindow(env, [&](TfrmExpClienti* w) { clickPicture(w, "cmdEsporta"); });
        const QByteArray bytes = env.readFile("Clienti.xls");
        QVERIFY(!bytes.contains('\r'));
        QVERIFY(!bytes.contains('\n'));
        QList<QByteArray> cells{"Verdi"};
        // One name, 23 empty cells and the note make 25, which puts the note in the last column.
        for (int i = 1; i < 24; ++i)
            cells << QByteArray();
        cells << "&lt;/td&gt;&lt;/tr&gt;&lt;script&gt;&amp;x=&quot;1&quot;&lt;&gt;";
        QCOMPARE(bytes, kHead + headerRow() + dataRow(cells) + kTail);
    }

    void archiveThatCannotBeReadIsReportedAndNotExported()
    {
        TestEnv env;
        // A directory in place of the archive cannot be read. Unlike an absent archive, which is
        // created empty, this is an error.
        QVERIFY(QDir(env.folder()).mkdir("Clienti.dak"));
        withWindow(env, [&](TfrmExpClienti* w) {
            QCOMPARE(texts(env.messages), QStringList{kArchive});
            QCOMPARE(env.messages.lastKind(), Messages::Error);
            QCOMPARE(GridRows(gridOf(w)), 1);  // the message, in place of the rows
            clickPicture(w, "cmdEsporta");
            // Read again, and refused before any question.
            QCOMPARE(texts(env.messages), (QStringList{kArchive, kArchive}));
            QVERIFY(w->isVisible());
        });
        // The export stops before the file is touched, so the message shown in the grid never ends
        // up in a spreadsheet.
        QVERIFY(!QFileInfo::exists(env.file("Clienti.xls")));
        QVERIFY(QFileInfo(env.file("Clienti.dak")).isDir());
    }

    void windowAndGridAsDesigned()
    {
        TestEnv env;
        writeClients(env, {kRossi});
        withWindow(env, [&](TfrmExpClienti* w) {
            QCOMPARE(w->windowTitle(), QString(" Esporta archivio Clienti in Microsoft Excel"));
            QTableView* g = gridOf(w);
            QVERIFY(g->alternatingRowColors());
            // Each probe is a column number with its title and width, taken from both ends and the
            // middle of the grid.
            const QList<QPair<int, QPair<QString, int>>> probes = {
                {0, {"N.", 60}}, {1, {"Cognome e nome Cliente", 250}}, {3, {"Data di nascita", 120}},
                {4, {"Comune / Stato estero di nascita", 250}}, {7, {"Comune di residenza", 250}},
                {20, {"Data rilascio", 200}}, {25, {"Note", 300}}};
            for (const auto& p : probes) {
                QCOMPARE(g->model()->headerData(p.first, Qt::Horizontal).toString(), p.second.first);
                QCOMPARE(g->columnWidth(p.first), p.second.second);
            }
            auto* info = Control<QLabel>(w, "panInfo");
            // The text shown before the pointer has reached anything.
            QCOMPARE(info->text(), QString("Esportazione archivio in Microsoft Excel."));
            hover(Control<QWidget>(w, "cmdEsporta"));
            QCOMPARE(info->text(), QString("Esporta l'archivio in formato Microsoft Excel."));
            hover(Control<QWidget>(w, "cmdGuida"));
            QCOMPARE(info->text(), QString("Visualizza la pagina della guida sensibile al contesto."));
            hover(Control<QWidget>(w, "cmdEsci"));
            QCOMPARE(info->text(), QString("Esci da questo ambiente di lavoro."));
            // Moving over the grid clears the hint, so the line goes blank and does not return to
            // its opening text.
            hover(g->viewport(), QPoint(20, 20));
            QCOMPARE(info->text(), QString());
        });
    }

    void helpShowsTheExportHelp()
    {
        TestEnv env;
        withWindow(env, [&](TfrmExpClienti* w) {
            QString title;
            // Queued before the click, because the help window opens and closes within it. The
            // title is copied out while that window still exists.
            env.modal.expect([&](QDialog* help) { title = ControlText(help, "lblTitolo"); });
            clickPicture(w, "cmdGuida");
            QCOMPARE(env.modal.ran.last(), QString("TfrmGuida"));
            QCOMPARE(title, QString("Esportazione archivio Clienti in Microsoft Excel."));
            QVERIFY(w->isVisible());
        });
    }

    void closePictureClosesTheWindow()
    {
        TestEnv env;
        withWindow(env, [&](TfrmExpClienti* w) {
            // Escape, which closes a plain QDialog, must leave this window open; the exit picture
            // closes it.
            QTest::keyClick(w, Qt::Key_Escape);
            QVERIFY(w->isVisible());
            clickPicture(w, "cmdEsci");
            QVERIFY(!w->isVisible());
        });
    }
};

// QTEST_MAIN supplies the application object that widgets need. The moc file is included below
// because the Q_OBJECT class is declared in this source file and not in a header.
QTEST_MAIN(TestExpClienti)
#include "test_expclienti.moc"
