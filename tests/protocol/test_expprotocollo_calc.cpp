// "Protocollo.xls" as a real spreadsheet program reads it: LibreOffice opens
// it headless and writes it back as CSV, which is compared cell by cell.
#include <QTableView>

#include "SpreadsheetReadBack.h"
#include "ProtocolTestSupport.h"
#include "core/TextRoutines.h"
#include "protocol/ExpProtocollo.h"
#include "protocol/ProtocolLists.h"

namespace {


// A spreadsheet may read a digit-only text as a number.
bool sameCell(const QString& expected, const QString& actual)
{
    // "012" is accepted as "012" or as "12". A single "0" is left to the plain comparison, as are
    // digits without a leading zero, which read the same either way.
    if (expected.size() > 1 && IsStrANumber(expected) && expected.startsWith(QLatin1Char('0')))
        return actual == expected || actual == QString::number(expected.toLongLong());
    return expected == actual;
}

}  // namespace

// The expected cells come from the grid of the export window and the actual ones from LibreOffice,
// so the test covers the whole way from archive to spreadsheet.
class TestExpProtocolloCalc : public QObject {
    Q_OBJECT
private slots:
    void libreOfficeReadsEveryCellBack()
    {
        // Without LibreOffice the test is reported as skipped, not failed, and no window or
        // archive is set up.
        if (LibreOfficeProgram().isEmpty())
            QSKIP("LibreOffice (soffice) is not installed");
        CardFixture f;
        // The first document gathers the difficult cells: accents, quotes, markup characters, a
        // leading zero, outer spaces and a text that looks like a formula and must not be
        // calculated. The third has only a number, so its other cells are empty.
        WriteDocuments(f.env, "2025.prt",
                       {{{"Numero", "1/2025"}, {"TipoPosta", "In entrata"}, {"DataReg", "02/01/2025"},
                         {"Ufficio", QStringLiteral("Contabilit\u00E0")}, {"Operatore", QStringLiteral("Nicol\u00F2")},
                         {"Categoria", "Fatture"}, {"Collocazione", "Armadio 2, ripiano 3"},
                         {"Oggetto", QStringLiteral("Fattura <n. 12> & \"nota\" di credito da 50 \u20AC")},
                         {"DataSpe", "05/03/2025"}, {"DataRic", "06/03/2025"}, {"Formato", "A4"}, {"Pagine", "012"},
                         {"Riferimenti", "=SOMMA(1;2)"}, {"Note", "  spazi  "}, {"Mittente", "Studio"},
                         {"RecapitoMit", "0543 123456"}, {"Destinatario", QStringLiteral("Citt\u00E0")},
                         {"RecapitoDes", "Via Po 2"}},
                        Document(2, "03/01/2025", "Interna"), {{"Numero", "3"}}});
        QList<QStringList> expected;
        f.env.messages.answers << true << false;
        f.env.modal.expect([&](QDialog* d) {
            // The grid is read before the click on export, while the window is certainly still
            // there.
            expected = GridTexts(Ctl<QTableView>(d, "grdRecords"));
            ClickOn(d, "cmdEsporta");
        });
        f.click("cmdEsporta");
        QCOMPARE(expected.size(), 3);

        QList<QStringList> rows;
        QString error;
        QVERIFY2(ReadBackWithLibreOffice(f.env.file("Protocollo.xls"), &rows, &error), qPrintable(error));

        const ExportSpec table = ProtocolExportSpec({});
        // The sheet has one header row above the documents, so document r is found in row r + 1.
        QCOMPARE(rows.size(), 1 + expected.size());
        for (int c = 0; c < 18; ++c)
            QCOMPARE(rows[0].value(c), QString::fromUtf8(table.columns[c].title));
        for (int r = 0; r < expected.size(); ++r) {
            for (int c = 0; c < 18; ++c) {
                // value() gives an empty text if the row read back is too short, so a missing cell
                // is reported as a difference instead of going out of range.
                const QString actual = rows[r + 1].value(c);
                // Outer spaces do not count: "  spazi  " in the grid is compared as "spazi".
                QVERIFY2(sameCell(Trim(expected[r][c]), actual),
                         qPrintable(QStringLiteral("row %1, column %2: expected \"%3\", read \"%4\"")
                                        .arg(r + 1)
                                        .arg(c + 1)
                                        .arg(expected[r][c], actual)));
            }
        }
        // Checked against the literal text as well, since the loop would not notice a mistake that
        // the grid and the file have in common.
        QCOMPARE(rows[1][7], QStringLiteral("Fattura <n. 12> & \"nota\" di credito da 50 \u20AC"));
    }
};

QTEST_MAIN(TestExpProtocolloCalc)
#include "test_expprotocollo_calc.moc"
