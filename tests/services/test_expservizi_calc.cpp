// The service export as a real spreadsheet program reads it: LibreOffice
// opens it headless and writes it back as CSV, compared cell by cell.
#include <QFile>
#include <QTableView>
#include <QTest>

#include "SpreadsheetReadBack.h"
#include "ServiceTestSupport.h"
#include "core/TextRoutines.h"
#include "services/ExpServizi.h"
#include "services/ServiceExport.h"

namespace {

using Fields = QList<QPair<QString, QString>>;


}  // namespace

// Follows the cell texts from the dialog's grid through Servizi.xls and LibreOffice's CSV back to
// strings. The grid supplies the expected values, so the comparison covers what the user saw and
// not only what the test stored.
class TestExpServiziCalc : public QObject {
    Q_OBJECT
private slots:
    void libreOfficeReadsEveryCellBack()
    {
        if (LibreOfficeProgram().isEmpty())
            QSKIP("LibreOffice (soffice) is not installed");

        ServiceCardFixture f;
        // The first record holds what a spreadsheet or CSV step can easily change: leading zeros,
        // a formula-like text, a decimal comma, separators, quotes, markup and a euro sign. The
        // second leaves most fields empty.
        WriteServices(f.archive(), {
            {{"ID", "007"}, {"Tipologia", QStringLiteral("Contabilit\u00E0")}, {"Descrizione", "=SOMMA(A1:A2)"},
             {"Tariffa", "1200,50"}, {"DataRic", "25/12/2025"}, {"DataEsp", "31/12/2025"},
             {"Pagamento", QStringLiteral("Rate da 100 \u20AC")}, {"Cliente", QStringLiteral("Nicol\u00F2 Andr\u00E8")},
             {"CodFisc", "NCLNDR80A01D704X"}, {"Ditta", QStringLiteral("Nicol\u00F2 & Figli s.n.c.")},
             {"Iva", "01234567890"}, {"Stato", "In corso"}, {"Uffici", "INPS; Comune"},
             {"Documenti", "F24, 730"}, {"Questioni", "Manca \"delega\" <urgente>"},
             {"Note", "Saldo: 22% di 50 \u20AC"}, {"Pagato", QStringLiteral("S\u00EC")}},
            {{"ID", "S2"}, {"Cliente", "Bianchi"}, {"Pagato", "No"}},
        });
        QList<QStringList> expected;
        f.env.messages.answers << true << false;
        f.env.modal.expect([&](QDialog* d) {
            // Read before the click, while the dialog exists. Index c must mean the same field
            // here and in the CSV: expected[0][0] is compared with the ID "007", so the grid's
            // running number may not be in these lists.
            expected = GridTexts(Control<QTableView>(d, "grdRecords"));
            QTest::mouseClick(Control<ClickLabel>(d, "cmdEsporta"), Qt::LeftButton);
        });
        ClickCard("cmdEsporta");
        QCOMPARE(expected.size(), 2);
        QVERIFY(QFileInfo::exists(f.env.file("Servizi.xls")));

        QList<QStringList> rows;
        QString error;
        QVERIFY2(ReadBackWithLibreOffice(f.env.file("Servizi.xls"), &rows, &error), qPrintable(error));

        const ExportSpec& table = ServiceExportSpec();
        QCOMPARE(rows.size(), 1 + expected.size());
        QCOMPARE(rows[0].size(), 17);
        for (int c = 0; c < 17; ++c)
            QCOMPARE(rows[0][c], QString::fromUtf8(table.columns[c].title));
        for (int r = 0; r < expected.size(); ++r) {
            const QStringList& got = rows[r + 1];
            for (int c = 0; c < 17; ++c) {
                // A CSV row may end before the last column; a missing cell counts as empty.
                const QString actual = c < got.size() ? got[c] : QString();
                // Only the grid text goes through Trim, so an extra blank in the cell as read
                // fails. The three texts go into one arg call, so a percent sign followed by a
                // digit in a cell is not taken for a placeholder.
                QVERIFY2(Trim(expected[r][c]) == actual,
                         qPrintable(QStringLiteral("row %1, column %2: expected \"%3\", read \"%4\"")
                                        .arg(r + 1)
                                        .arg(QString::fromUtf8(table.columns[c].title), expected[r][c], actual)));
            }
        }
        // Leading zeros stay, and a cell that begins with "=" is text, not a formula.
        QCOMPARE(rows[1][0], QStringLiteral("007"));
        QCOMPARE(rows[1][2], QStringLiteral("=SOMMA(A1:A2)"));
        QCOMPARE(rows[1][16], QStringLiteral("S\u00EC"));
        QCOMPARE(rows[1][14], QStringLiteral("Manca \"delega\" <urgente>"));
    }
};

QTEST_MAIN(TestExpServiziCalc)
#include "test_expservizi_calc.moc"
