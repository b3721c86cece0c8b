// The tariff export as a real spreadsheet program reads it: LibreOffice opens
// it headless and writes it back as CSV, which is compared cell by cell.
#include <QApplication>
#include <QFileInfo>
#include <QFile>
#include <QTableView>
#include <QTest>

#include "TariffTestSupport.h"
#include "SpreadsheetReadBack.h"
#include "TestSupport.h"
#include "core/TextRoutines.h"
#include "tariffs/ExpTariffario.h"
#include "tariffs/TariffExport.h"
#include "ui/Widgets.h"

namespace {


// Exports the tariffs through the window and reads the file back through
// LibreOffice as CSV rows; `expected` gets the grid's texts.
QList<QStringList> exportAndReadBack(TestEnv& env, const QList<TariffFields>& tariffs, QList<QStringList>& expected)
{
    // The archive has to be written before the window opens, since the grid is filled from it.
    WriteTariffs(env, tariffs);
    // Yes to the export, no to opening the file afterwards.
    env.messages.answers << true << false;
    env.modal.expect([&](QDialog* d) {
        QVERIFY(ShowActive(d));
        // The texts are taken from the grid before the click, so they are what the user saw when
        // exporting. They start at the code column, without the row number, so index 2 is the
        // description.
        expected = GridTexts(Control<QTableView>(d, "grdRecords"));
        QTest::mouseClick(Control<ClickLabel>(d, "cmdEsporta"), Qt::LeftButton);
    });
    OpenTariffExport(nullptr);
    // Without a file there is nothing to convert. The empty result then fails the row count in
    // compareEveryCell.
    if (!QFileInfo::exists(env.file("Tariffario.xls")))
        return {};

    QList<QStringList> rows;
    QString error;
    if (!ReadBackWithLibreOffice(env.file("Tariffario.xls"), &rows, &error))
        qWarning("%s", qPrintable(error));
    return rows;
}

// Every title and every cell as the grid showed it.
void compareEveryCell(const QList<QStringList>& rows, const QList<QStringList>& expected)
{
    const ExportSpec& table = TariffExportSpec();
    // This count must come first: it guarantees that rows[0] and rows[r + 1] exist below. The
    // extra row is the title row, so three tariffs need four rows.
    QCOMPARE(rows.size(), 1 + expected.size());
    QCOMPARE(rows[0].size(), 17);
    for (int c = 0; c < 17; ++c)
        QCOMPARE(rows[0][c], QString::fromUtf8(table.columns[c].title));
    for (int r = 0; r < expected.size(); ++r) {
        const QStringList& got = rows[r + 1];
        for (int c = 0; c < 17; ++c) {
            // A row may come back with fewer than 17 cells; a missing cell counts as empty.
            const QString actual = c < got.size() ? got[c] : QString();
            // The grid's text is trimmed before comparing, so "  spazi attorno  " must be read
            // back as "spazi attorno".
            QVERIFY2(Trim(expected[r][c]) == actual,
                     qPrintable(QStringLiteral("row %1, column %2: expected \"%3\", read \"%4\"")
                                    .arg(r + 1)
                                    .arg(QString::fromUtf8(table.columns[c].title), expected[r][c], actual)));
        }
    }
}

}  // namespace

// Both tests export through the real window, let LibreOffice convert the file and compare the
// result with the grid. A few cells are also checked against literals, because a text damaged
// before it reached the grid would still agree with the grid.
class TestExpTariffarioCalc : public QObject {
    Q_OBJECT
private slots:
    // Qt Test calls init before each test function, so without LibreOffice both tests are skipped
    // rather than failed.
    void init()
    {
        if (LibreOfficeProgram().isEmpty())
            QSKIP("LibreOffice (soffice) is not installed");
    }

    void textsComeBackWhole()
    {
        TestEnv env;
        QList<QStringList> expected;
        const QList<QStringList> rows = exportAndReadBack(env, {
            {{"ID", "IMU-A"}, {"Tipologia", QStringLiteral("Fiscale \u00E0")},
             {"Descrizione", QStringLiteral("Modello 730 pi\u00F9 \u20AC \"congiunto\" <con> & senza")},
             {"Spese", "F24: 2 euro"}, {"Persona", QStringLiteral("Nicol\u00F2 Rossi")},
             {"Email", "studio@esempio.it"}, {"Uffici", "Agenzia delle Entrate"},
             {"Documenti", "CU; modello 730"}, {"Note", "  spazi attorno  "}, {"TarScontata", QStringLiteral("S\u00EC")}},
            {{"ID", "ISEE"}, {"Descrizione", QStringLiteral("\u0416 non latino")}, {"TarScontata", "No"}},
            {{"ID", "VUOTO"}},
        }, expected);
        QCOMPARE(expected.size(), 3);
        // The archive cannot hold this Cyrillic letter and stores "?", which the grid shows and
        // the export must carry on.
        QCOMPARE(expected[1][2], QString("? non latino"));
        compareEveryCell(rows, expected);
        // value() gives an empty result for a missing row or column. That matters because a failed
        // check in compareEveryCell returns from that helper only, and this line still runs.
        QCOMPARE(rows.value(1).value(2), QStringLiteral("Modello 730 pi\u00F9 \u20AC \"congiunto\" <con> & senza"));
        QCOMPARE(rows.value(1).value(16), QStringLiteral("S\u00EC"));
    }

    // These are texts a spreadsheet likes to convert: 0730 would lose its zero, =1+1 would become
    // 2, 1e3 would become 1000 and 1/2 could turn into a date. Each must come back as it was
    // typed.
    void amountsCodesAndFormulasStayText()
    {
        TestEnv env;
        QList<QStringList> expected;
        const QList<QStringList> rows = exportAndReadBack(env, {
            {{"ID", "0730"}, {"Ordinaria", "1234,50"}, {"Scontata", "0,00"}, {"CodFisc", "01234567890"},
             {"Recapito", "0543123456"}, {"Requisiti", "50%"}, {"Pagamento", "=1+1"}, {"Tempi", "1/2"},
             {"Note", "-5"}},
            {{"ID", "1e3"}, {"Ordinaria", "40,00"}, {"Scontata", "1.200"}, {"Tempi", "01/02/2024"}},
        }, expected);
        compareEveryCell(rows, expected);
        QCOMPARE(rows.value(1).value(0), QString("0730"));
        QCOMPARE(rows.value(1).value(3), QString("1234,50"));
        // Column 13 is the payment field, counted from the code at 0.
        QCOMPARE(rows.value(1).value(13), QString("=1+1"));
        QCOMPARE(rows.value(2).value(4), QString("1.200"));
    }
};

QTEST_MAIN(TestExpTariffarioCalc)
#include "test_exptariffario_calc.moc"
