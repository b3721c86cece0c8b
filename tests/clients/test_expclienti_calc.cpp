// The exported file as a real spreadsheet program reads it: LibreOffice opens
// it headless and writes it back as CSV, which is compared cell by cell.
#include <QApplication>
#include <QFile>
#include <QTableView>
#include <QTest>

#include "SpreadsheetReadBack.h"
#include "TestSupport.h"
#include "clients/ClientExport.h"
#include "clients/ClientRecord.h"
#include "clients/ExpClienti.h"
#include "core/RecordLayout.h"
#include "core/TextRoutines.h"
#include "ui/Widgets.h"

namespace {

using Fields = QList<QPair<QString, QString>>;



}  // namespace

// Puts four client records through the export window and checks that LibreOffice reads back the
// same cells. The records go into an archive file, and the handler queued for the window edits one
// cell, copies the grid's texts and clicks export, all before OpenClientExport returns. That copy
// is then the reference for the rows read from Clienti.xls. A second set of literal checks covers
// texts a spreadsheet tends to convert.
class TestExpClientiCalc : public QObject {
    Q_OBJECT
private slots:
    void libreOfficeReadsEveryCellBack()
    {
        if (LibreOfficeProgram().isEmpty())
            QSKIP("LibreOffice (soffice) is not installed");

        TestEnv env;
        // Order matters: later checks find clients by position. Client 4 (Testi) is expected[3] in
        // the grid copy and rows[4] in the read-back, where row 0 holds the titles.
        const QList<Fields> clients = {
            {{"Cognome", QStringLiteral("Nicol\u00F2")}, {"Nome", QStringLiteral("Andr\u00E8")},
             {"CodFisc", "NCLNDR80A01D704X"}, {"DataNasc", "25/12/1980"}, {"ComuneNasc", QStringLiteral("Forl\u00EC")},
             {"Iva", "01234567890"}, {"Indirizzo", QStringLiteral("Via dell'Universit\u00E0, 3")},
             {"ComuneRes", QStringLiteral("Citt\u00E0 di Castello")}, {"Recapito", "0543 123456"},
             {"TelCasa", "0543123456"}, {"TelCel", "+39 333 1234567"}, {"Email", "nicolo@esempio.it"},
             {"Professione", QStringLiteral("Perito \u00E9lite")}, {"Iban", "IT60X0542811101000000123456"},
             {"Intestatario", QStringLiteral("Nicol\u00F2 Andr\u00E8")},
             {"Pagamento", QStringLiteral("Rate da 100 \u20AC")}, {"Prodotti", "730; IMU; F24"},
             {"TipoDoc", "Patente"}, {"NumDoc", "U1234567"}, {"EnteRil", "MCTC"}, {"DataRil", "01/02/2015"},
             {"DataSca", "01/02/2025"}, {"Codice", "007"}, {"Categoria", "Privato"},
             {"Zona", QStringLiteral("Nicol\u00F2 & Figli s.n.c.")},
             {"Note", QStringLiteral("Pagher\u00E0 \"presto\" <forse> & con l'IVA: 22% di 50 \u20AC")}},
            {{"Cognome", "Ivanov"}, {"Nome", QStringLiteral("\u0416enja")},  // stored as "?enja"
             {"ComuneNasc", QStringLiteral("\u041A\u0438\u0435\u0432")}, {"Note", "  spazi attorno  "}},
            {{"Cognome", "Bianchi"}},
            // Texts a spreadsheet would otherwise take for numbers, dates or formulas.
            {{"Cognome", "Testi"}, {"Nome", "1e3"}, {"DataNasc", "01/02/2024"}, {"Iva", "01234567890"},
             {"TelCasa", "0612345678"}, {"TelCel", "+39 06 1234"}, {"Codice", "-5"}, {"Pagamento", "1234,50"},
             {"NumDoc", "00100"}, {"Note", "=1+1"}, {"Categoria", "50%"}, {"Zona", "=A1&\"x\""},
             {"Professione", "VERO"}, {"DataRil", "1/2"}, {"Indirizzo", "1.200"}},
        };
        ArchiveBuilder b(ClientLayout());
        for (const Fields& f : clients)
            b.add(f);
        b.writeTo(env.file("Clienti.dak"));

        QList<QStringList> expected;
        // Queued ahead of the window, since the export click happens inside the handler and
        // nothing there supplies an answer.
        env.messages.answers << true << false;
        env.modal.expect([&](QDialog* d) {
            // A failed check in here leaves only the lambda, not the test. expected then stays
            // empty, and the size check after OpenClientExport stops the test before anything
            // indexes it.
            QVERIFY(ShowActive(d));
            auto* g = Control<QTableView>(d, "grdRecords");
            // A typed character the code page lacks reaches the file as &#N;.
            TypeInGrid(g, 1, 9, QStringLiteral("\u0416\u0416 9"));
            QCOMPARE(GridText(g, 1, 9), QStringLiteral("\u0416\u0416 9"));
            // Copied after the typing, so the edited cell is part of what the file must match.
            expected = GridTexts(g);
            QTest::mouseClick(Control<ClickLabel>(d, "cmdEsporta"), Qt::LeftButton);
        });
        OpenClientExport(nullptr);
        QCOMPARE(expected.size(), 4);
        QCOMPARE(expected[1][0], QString("Ivanov ?enja"));
        // Each of the four Cyrillic letters became its own question mark.
        QCOMPARE(expected[1][3], QString("????"));
        QVERIFY(QFileInfo::exists(env.file("Clienti.xls")));

        QList<QStringList> rows;
        QString error;
        QVERIFY2(ReadBackWithLibreOffice(env.file("Clienti.xls"), &rows, &error), qPrintable(error));

        const ExportSpec& table = ClientExportSpec();
        QCOMPARE(rows.size(), 1 + expected.size());
        QCOMPARE(rows[0].size(), 25);
        for (int c = 0; c < 25; ++c)
            QCOMPARE(rows[0][c], QString::fromUtf8(table.columns[c].title));
        for (int r = 0; r < expected.size(); ++r) {
            const QStringList& got = rows[r + 1];
            // A row may end early where its last cells are empty.
            for (int c = 0; c < 25; ++c) {
                // A missing cell counts as empty, so a shortened row passes only where the grid is
                // empty too.
                const QString actual = c < got.size() ? got[c] : QString();
                // Only the grid's side is trimmed, so stray blanks in the file would fail. The
                // three texts enter the message through one arg call, which keeps a percent sign
                // and digit inside a cell from being taken for a placeholder.
                QVERIFY2(Trim(expected[r][c]) == actual,
                         qPrintable(QStringLiteral("row %1, column %2: expected \"%3\", read \"%4\"")
                                        .arg(r + 1)
                                        .arg(QString::fromUtf8(table.columns[c].title), expected[r][c], actual)));
            }
        }
        // The note with markup and quotes and the euro sign came back whole.
        QCOMPARE(rows[1][24], QStringLiteral("Pagher\u00E0 \"presto\" <forse> & con l'IVA: 22% di 50 \u20AC"));
        // Typed at grid column 9 but read at index 8: grid columns are numbered one ahead of the
        // exported ones, while grid row 1 is the second client in both.
        QCOMPARE(rows[2][8], QStringLiteral("\u0416\u0416 9"));
        // Leading zeros, signs, decimal commas, dates and formulas came back as typed.
        const QStringList texts = rows[4];
        // The loop above would miss a text already altered in the grid, so these compare with
        // literals. value() yields an empty string past the end of a short row, giving a failed
        // comparison instead of a bad index.
        QCOMPARE(texts.value(0), QStringLiteral("Testi 1e3"));
        QCOMPARE(texts.value(2), QStringLiteral("01/02/2024"));
        QCOMPARE(texts.value(4), QStringLiteral("01234567890"));
        QCOMPARE(texts.value(5), QStringLiteral("1.200"));
        QCOMPARE(texts.value(8), QStringLiteral("0612345678"));
        QCOMPARE(texts.value(9), QStringLiteral("+39 06 1234"));
        QCOMPARE(texts.value(11), QStringLiteral("VERO"));
        QCOMPARE(texts.value(14), QStringLiteral("1234,50"));
        QCOMPARE(texts.value(17), QStringLiteral("00100"));
        QCOMPARE(texts.value(19), QStringLiteral("1/2"));
        QCOMPARE(texts.value(21), QStringLiteral("-5"));
        QCOMPARE(texts.value(22), QStringLiteral("50%"));
        QCOMPARE(texts.value(23), QStringLiteral("=A1&\"x\""));
        // Evaluated as a formula, this would have come back as 2.
        QCOMPARE(texts.value(24), QStringLiteral("=1+1"));
    }
};

QTEST_MAIN(TestExpClientiCalc)
#include "test_expclienti_calc.moc"
