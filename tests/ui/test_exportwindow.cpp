// The export window model with configurations the client export does not
// use: a selection of records, record numbers in column 0, and a fill that
// fails part-way.
#include <QLabel>
#include <QTableWidget>
#include <QTest>

#include "TestSupport.h"
#include "clients/ClientRecord.h"
#include "ui/ExportWindow.h"
#include "core/RecordArchive.h"
#include "ui/Widgets.h"

namespace {

QString surnameOrFail(const RecordLayout& layout, const char* record)
{
    const QString s = layout.decodeField(record, Client::Cognome);
    if (s == QLatin1String("Guasto"))
        throw ArchiveError("damaged record");
    return s;
}

class ProvaWindow : public ExportWindow {
public:
    explicit ProvaWindow(const ExportSpec& table)
    {
        auto* grid = new QTableWidget(this);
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
        install(table, QStringLiteral("Prova."), QStringLiteral("Testo."));
    }
};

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

QString cellText(QTableWidget* g, int r, int c)
{
    const QTableWidgetItem* item = g->item(r, c);
    return item ? item->text() : QString();
}

}  // namespace

class TestExportWindow : public QObject {
    Q_OBJECT
private slots:
    void fillThatFailsPartWayIsReportedAndNotExported()
    {
        TestEnv env;
        ArchiveBuilder(ClientLayout())
            .add({{"Cognome", "Primo"}})
            .add({{"Cognome", "Secondo"}})
            .add({{"Cognome", "Guasto"}})
            .add({{"Cognome", "Quarto"}})
            .writeTo(env.file("Clienti.dak"));
        ProvaWindow w(provaSpec());
        w.show();
        QTableWidget* g = w.grid();
        QCOMPARE(g->rowCount(), 4);
        QCOMPARE(cellText(g, 1, 1), QString("Secondo"));
        QCOMPARE(cellText(g, 2, 0), QString());
        QVERIFY(!w.gridComplete());
        QCOMPARE(env.messages.shown.size(), 1);
        QCOMPARE(env.messages.lastKind(), Messages::Error);
        QVERIFY(env.messages.lastText().startsWith("Attenzione: il sistema non permette di accedere all'archivio."));
        QTest::mouseClick(Control<QWidget>(&w, "cmdEsporta"), Qt::LeftButton);
        QCOMPARE(env.messages.shown.size(), 2);
        QCOMPARE(env.messages.lastKind(), Messages::Error);
        QVERIFY(!QFileInfo::exists(env.file("Prova.xls")));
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
        table.numbering = ExportSpec::Numbering::RecordNumber;
        ProvaWindow w(table);
        w.show();
        QTableWidget* g = w.grid();
        QCOMPARE(g->rowCount(), 2);
        QCOMPARE(cellText(g, 0, 0), QString("2"));
        QCOMPARE(cellText(g, 1, 0), QString("4"));
        QCOMPARE(cellText(g, 1, 1), QString("Quarto"));
        QTest::mouseClick(Control<QWidget>(&w, "cmdEsporta"), Qt::LeftButton);
        const QByteArray file = env.readFile("Prova.xls");
        QCOMPARE(file.count("<tr>"), qsizetype(3));
        QVERIFY(file.contains("<tr><td style=\"text-align: left;\" sdnum=\"1040;0;@\">Secondo</td><td style=\"text-align: left;\" sdnum=\"1040;0;@\">"
                              "Azienda</td></tr><tr>"));
    }

    void selectionWithoutMatchesLeavesNoRows()
    {
        TestEnv env;
        ArchiveBuilder(ClientLayout()).add({{"Cognome", "Primo"}}).writeTo(env.file("Clienti.dak"));
        ExportSpec table = provaSpec();
        table.select = [](const char*) { return false; };
        ProvaWindow w(table);
        w.show();
        QCOMPARE(w.grid()->rowCount(), 0);
        QVERIFY(w.gridComplete());
        QTest::mouseClick(Control<QWidget>(&w, "cmdEsporta"), Qt::LeftButton);
        QCOMPARE(env.readFile("Prova.xls").count("<tr>"), qsizetype(1));  // the header row only
    }
};

QTEST_MAIN(TestExportWindow)
#include "test_exportwindow.moc"
