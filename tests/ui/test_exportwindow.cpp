// The export window model with configurations the client export does not
// use: a selection of records, record numbers in column 0, and a fill that
// fails part-way.
#include <QFile>
#include <QLabel>
#include <QTableView>
#include <QTest>

#include "TestSupport.h"
#include "clients/ClientRecord.h"
#include "ui/ExportWindow.h"
#include "core/RecordArchive.h"
#include "ui/Widgets.h"

namespace {

// A column's text function that fails on demand: the surname "Guasto" makes it throw, other
// surnames pass through. It lets a cell be unreadable while the archive itself is in order.
QString surnameOrFail(const RecordLayout& layout, const char* record)
{
    const QString s = layout.decodeField(record, Client::Cognome);
    if (s == QLatin1String("Guasto"))
        throw ArchiveError("damaged record");
    return s;
}

// The smallest window the export model can work with: a grid, click labels and an information line
// under the names the tests look up. install() comes last, when these controls exist. The labels
// are spaced out so that a click or a hover reaches one of them at a time.
class ProvaWindow : public ExportWindow {
public:
    explicit ProvaWindow(const ExportSpec& table, Options options = Options())
    {
        auto* grid = new QTableView(this);
        grid->setObjectName("grdRecords");
        grid->setGeometry(0, 40, 400, 200);
        for (const char* name : {"cmdEsporta", "cmdGuida", "cmdEsci"}) {
            auto* l = new ClickLabel(this);
            l->setObjectName(QString::fromLatin1(name));
            l->setText(QString::fromLatin1(name));
        }
        Control<QWidget>(this, "cmdGuida")->move(100, 0);
        Control<QWidget>(this, "cmdEsci")->move(200, 0);
        auto* info = new QLabel(this);
        info->setObjectName("panInfo");
        info->setGeometry(0, 250, 400, 20);
        resize(400, 280);
        // Nothing is connected to this label; it is here so that a test can give it a description
        // and hover over it.
        auto* trova = new ClickLabel(this);
        trova->setObjectName("cmdTrova");
        trova->setGeometry(300, 0, 40, 20);
        install(table, HelpTopic{QStringLiteral("Prova."), QStringLiteral("Testo.")}, std::move(options));
    }
    // What a window that fills on its own button does.
    bool fillWhere(std::function<bool(const char*)> select)
    {
        // The new selection replaces the one before, so successive calls do not narrow each other.
        // The result is true for a fill that matches nothing as well.
        mutableTable().select = std::move(select);
        return fillFromArchive();
    }
};

// Two columns after the grid's number column, so Cognome is grid column 1 and Categoria grid
// column 2. The first gets its text from surnameOrFail, the second straight from the record's
// field. Tests adjust the returned copy before building their window.
ExportSpec provaSpec()
{
    ExportSpec s;
    s.fileName = QStringLiteral("Prova.xls");
    s.sheetName = QStringLiteral("Prova");
    s.layout = &ClientLayout();
    s.columns = {{"colCognome", "Cognome", 100, true, "Cognome", 150, {-1, -1, &surnameOrFail}},
                 {"colCategoria", "Categoria", 100, false, "Categoria", 150, {Client::Categoria, -1, nullptr}}};
    return s;
}

QString cellText(QAbstractItemView* g, int r, int c)
{
    return GridText(g, r, c);
}

}  // namespace

class TestExportWindow : public QObject {
    Q_OBJECT
private slots:
    // Two good records come before the one that throws, so rows have been collected when the fill
    // breaks off. They must be dropped: a partial list could pass for the whole archive and be
    // exported as such.
    void fillThatFailsPartWayIsReportedAndNotExported()
    {
        TestEnv env;
        ArchiveBuilder(ClientLayout())
            .add({{"Cognome", "Primo"}})
            .add({{"Cognome", "Secondo"}})
            .add({{"Cognome", "Guasto"}})
            .add({{"Cognome", "Quarto"}})
            .writeTo(env.file("Clienti.dak"));
        ExportSpec table = provaSpec();
        // A read that fails on the third record, as a damaged disk would.
        table.select = [](const char* record) {
            if (ClientLayout().decodeField(record, Client::Cognome) == QLatin1String("Guasto"))
                throw ArchiveError("read failed");
            return true;
        };
        ProvaWindow w(table);
        w.show();
        QTableView* g = w.grid();
        // Never half an archive, nor empty rows: the grid says why it shows nothing.
        QCOMPARE(GridRows(g), 1);
        QCOMPARE(cellText(g, 0, 0), QString("Attenzione: il sistema non permette di accedere all'archivio.\n\n"
                                             "Accertarsi di possedere i privilegi di scrittura nella cartella di "
                                             "installazione del programma."));
        // The message takes the whole row and must not be editable, or it could be treated like
        // data.
        QCOMPARE(g->columnSpan(0, 0), GridColumns(g));
        QVERIFY(!(g->model()->flags(g->model()->index(0, 1)) & Qt::ItemIsEditable));
        QVERIFY(!w.gridComplete());
        QCOMPARE(env.messages.shown.size(), 1);
        QCOMPARE(env.messages.lastKind(), Messages::Error);
        QVERIFY(env.messages.lastText().startsWith("Attenzione: il sistema non permette di accedere all'archivio."));
        // Exporting after the failed fill brings a second error message and creates no file.
        QTest::mouseClick(Control<QWidget>(&w, "cmdEsporta"), Qt::LeftButton);
        QCOMPARE(env.messages.shown.size(), 2);
        QCOMPARE(env.messages.lastKind(), Messages::Error);
        QVERIFY(!QFileInfo::exists(env.file("Prova.xls")));
    }

    // Here the selection reads nothing that fails, so the fill succeeds with both rows and the
    // failure comes from a single cell. On screen that cell is just empty, but an export must not
    // write an empty value in place of one it could not read.
    void aCellThatCannotBeReadFailsTheExport()
    {
        TestEnv env;
        ArchiveBuilder(ClientLayout())
            .add({{"Cognome", "Primo"}})
            .add({{"Cognome", "Guasto"}})
            .writeTo(env.file("Clienti.dak"));
        // An earlier export is put in place to see that a failed one leaves it alone.
        env.writeFile("Prova.xls", "vecchio");
        env.messages.answers << true;
        ProvaWindow w(provaSpec());
        w.show();
        QVERIFY(w.gridComplete());
        QCOMPARE(GridRows(w.grid()), 2);
        QCOMPARE(cellText(w.grid(), 1, 1), QString());  // shown empty
        QTest::mouseClick(Control<QWidget>(&w, "cmdEsporta"), Qt::LeftButton);
        QCOMPARE(env.messages.lastKind(), Messages::Plain);
        QVERIFY(env.messages.lastText().startsWith("Attenzione: il sistema non permette di esportare i dati."));
        // The old content must survive byte for byte. An export that emptied the file before
        // reading its cells would lose it here.
        QCOMPARE(env.readFile("Prova.xls"), QByteArray("vecchio"));
    }

    void selectedRecordsKeepTheirNumbers()
    {
        TestEnv env;
        ArchiveBuilder(ClientLayout())
            .add({{"Cognome", "Primo"}, {"Categoria", "Privato"}})
            .add({{"Cognome", "Secondo"}, {"Categoria", "Azienda"}})
            .add({{"Cognome", "Terzo"}, {"Categoria", "Privato"}})
            .add({{"Cognome", "Quarto"}, {"Categoria", "Azienda"}})
            .writeTo(env.file("Clienti.dak"));
        ExportSpec table = provaSpec();
        table.select = [](const char* record) {
            return ClientLayout().decodeField(record, Client::Categoria) == QLatin1String("Azienda");
        };
        // Column 0 then shows the position in the archive, so the two matches read 2 and 4. With
        // the default numbering the rows kept by a selection are counted from 1, as
        // aWindowMayFillOnItsOwnButton shows.
        table.numbering = ExportSpec::Numbering::RecordNumber;
        ProvaWindow w(table);
        w.show();
        QTableView* g = w.grid();
        QCOMPARE(GridRows(g), 2);
        QCOMPARE(cellText(g, 0, 0), QString("2"));
        QCOMPARE(cellText(g, 1, 0), QString("4"));
        QCOMPARE(cellText(g, 1, 1), QString("Quarto"));
        QTest::mouseClick(Control<QWidget>(&w, "cmdEsporta"), Qt::LeftButton);
        const QByteArray file = env.readFile("Prova.xls");
        // One header row and two records.
        QCOMPARE(file.count("<tr>"), qsizetype(3));
        // The surname follows directly after the row tag, which shows that the number column stays
        // out of the file.
        QVERIFY(file.contains("<tr><td style=\"text-align: left;\" sdnum=\"1040;0;@\">Secondo</td><td style=\"text-align: left;\" sdnum=\"1040;0;@\">"
                              "Azienda</td></tr><tr>"));
    }

    // An empty result is a complete one: no rows, no message row, and an export that is allowed.
    // This sets it apart from a failed fill, whose grid holds one row and counts as incomplete.
    void selectionWithoutMatchesLeavesNoRows()
    {
        TestEnv env;
        ArchiveBuilder(ClientLayout()).add({{"Cognome", "Primo"}}).writeTo(env.file("Clienti.dak"));
        ExportSpec table = provaSpec();
        table.select = [](const char*) { return false; };
        ProvaWindow w(table);
        w.show();
        QCOMPARE(GridRows(w.grid()), 0);
        QVERIFY(w.gridComplete());
        QTest::mouseClick(Control<QWidget>(&w, "cmdEsporta"), Qt::LeftButton);
        QCOMPARE(env.readFile("Prova.xls").count("<tr>"), qsizetype(1));  // the header row only
    }

    void rowsSortedByAColumnKeepTheirArchiveNumbers()
    {
        TestEnv env;
        // Category holds a month-day-hour-minute key, as the dated lists have.
        ArchiveBuilder(ClientLayout())
            .add({{"Cognome", "Quindici alle dieci"}, {"Categoria", "03151000"}})
            .add({{"Cognome", "Due alle nove"}, {"Categoria", "01020900"}})
            .add({{"Cognome", "Quindici alle otto"}, {"Categoria", "03150830"}})
            .add({{"Cognome", "Stessa ora"}, {"Categoria", "01020900"}})
            .writeTo(env.file("Clienti.dak"));
        ExportSpec table = provaSpec();
        // Counts the table's own columns from 0, without the number column: 1 is Categoria, which
        // the grid shows as column 2.
        table.sortColumn = 1;
        env.messages.answers << true << false;
        ProvaWindow w(table);
        QVERIFY(ShowActive(&w));
        // The keys have a fixed width, so comparing them as text puts them in time order. Records
        // 2 and 4 share "01020900" and keep their archive order. The numbers are given before
        // sorting and travel with their rows, hence 2, 4, 3, 1.
        QCOMPARE(GridTexts(w.grid(), 0),
                 (QList<QStringList>{{"2", "Due alle nove", "01020900"},
                                     {"4", "Stessa ora", "01020900"},
                                     {"3", "Quindici alle otto", "03150830"},
                                     {"1", "Quindici alle dieci", "03151000"}}));
        // The export follows the grid's order, typed changes included.
        TypeInGrid(w.grid(), 0, 2, "nuova");
        QTest::mouseClick(Control<QWidget>(&w, "cmdEsporta"), Qt::LeftButton);
        const QByteArray file = env.readFile("Prova.xls");
        // The first row's sort key has just become "nuova", which would sort last. It still comes
        // first in the file, so an edit does not reorder the rows.
        QVERIFY(file.indexOf("Due alle nove") < file.indexOf("Stessa ora"));
        QVERIFY(file.indexOf("Stessa ora") < file.indexOf("Quindici alle otto"));
        QVERIFY(file.indexOf("Quindici alle otto") < file.indexOf("Quindici alle dieci"));
        QVERIFY(file.contains(">nuova<"));
    }

    // With fillOnShow off, showing the window reads nothing and the grid stands with ten blank
    // rows until fillWhere is called. The same test follows the information line: its resting
    // text, the descriptions passed in the options, and the one cmdEsporta has without being given
    // any.
    void aWindowMayFillOnItsOwnButton()
    {
        TestEnv env;
        ArchiveBuilder(ClientLayout())
            .add({{"Cognome", "Primo"}, {"Categoria", "Privato"}})
            .add({{"Cognome", "Secondo"}, {"Categoria", "Azienda"}})
            .writeTo(env.file("Clienti.dak"));
        ExportWindow::Options options;
        options.fillOnShow = false;
        options.infoText = QStringLiteral("Riepilogo di prova.");
        options.descriptions = {{"cmdTrova", QStringLiteral("Cerca.")}, {"cmdEsci", QStringLiteral("Esci.")}};
        ProvaWindow w(provaSpec(), options);
        QVERIFY(ShowActive(&w));
        QCOMPARE(GridRows(w.grid()), 10);
        QCOMPARE(GridText(w.grid(), 0, 0), QString());
        auto* info = Control<QLabel>(&w, "panInfo");
        QCOMPARE(info->text(), QString("Riepilogo di prova."));
        QTest::mouseMove(Control<QWidget>(&w, "cmdTrova"));
        QCOMPARE(info->text(), QString("Cerca."));
        QTest::mouseMove(Control<QWidget>(&w, "cmdEsci"));
        QCOMPARE(info->text(), QString("Esci."));
        QTest::mouseMove(Control<QWidget>(&w, "cmdEsporta"));
        QCOMPARE(info->text(), QString("Esporta l'archivio in formato Microsoft Excel."));

        QVERIFY(w.fillWhere([](const char* r) {
            return ClientLayout().decodeField(r, Client::Categoria) == QLatin1String("Azienda");
        }));
        // Secondo is the second record in the archive but the first one selected, so the default
        // numbering shows 1.
        QCOMPARE(GridTexts(w.grid(), 0), (QList<QStringList>{{"1", "Secondo", "Azienda"}}));
        QVERIFY(w.fillWhere([](const char*) { return false; }));
        QCOMPARE(GridRows(w.grid()), 0);
        QVERIFY(env.messages.shown.isEmpty());
    }

    // Shows that cells are read from the archive when asked for and not copied at fill time. The
    // rows are visited out of order, last one first, because each must be reachable without
    // reading those before it.
    void aGridOfManyRecordsReadsOnlyWhatItShows()
    {
        TestEnv env;
        ArchiveBuilder b(ClientLayout());
        for (int i = 1; i <= 1000; ++i)
            b.add({{"Cognome", QStringLiteral("Cliente %1").arg(i)}});
        b.writeTo(env.file("Clienti.dak"));
        ProvaWindow w(provaSpec());
        w.show();
        QCOMPARE(GridRows(w.grid()), 1000);
        QCOMPARE(GridText(w.grid(), 999, 1), QString("Cliente 1000"));
        QCOMPARE(GridText(w.grid(), 0, 1), QString("Cliente 1"));
        QCOMPARE(GridText(w.grid(), 500, 0), QString("501"));
        // The archive changes behind the grid's back: the grid shows what it holds now.
        QFile::resize(env.file("Clienti.dak"), 0);
        // Row 700 was not asked for earlier. A grid that had loaded its texts up front would still
        // answer "Cliente 701"; this one finds no record there and returns an empty text instead
        // of failing.
        QCOMPARE(GridText(w.grid(), 700, 1), QString());
    }
};

// The test class is declared in this .cpp with Q_OBJECT, so the generated moc code has to be
// included below, after the class, for its slots to be found.
QTEST_MAIN(TestExportWindow)
#include "test_exportwindow.moc"
