// The service print: what the sheet holds from the card, and the window.
#include <QFileInfo>
#include <QTest>

#include "ServiceTestSupport.h"
#include "ListTestSupport.h"
#include "services/StampaServizio.h"
#include "ui/ReportChecks.h"

// Checks the printed service sheet at two levels: the prepared page, compared item by item with
// the fields of the card, and the print window, driven from the card's button either to a PDF or
// to a cancel. Each test builds its own card fixture, and the sheet takes what the card holds at
// that moment, saved or not. In the window tests the handler is registered before the click on
// cmdStampa, because that click opens the modal window the handler acts on.
class TestStampaServizio : public QObject {
    Q_OBJECT
private slots:
    void theSheetHoldsTheCardAsShown()
    {
        ServiceCardFixture f;
        // The stored description has two leading blanks and 250 letters; the sheet must show all
        // 250 letters, uncut, without the blanks.
        WriteServices(f.archive(), {With(EveryServiceField(), "Descrizione", "  " + QString(250, 'd'))});
        ClickCard("cmdPrimo");
        // Edited and not saved, failing the save checks: printed as shown.
        TypeCard("txtID", "");
        TypeCard("txtNote", "  nota non salvata ");
        const Report r = PrepareDocumentSheet(ServiceSheet());
        QCOMPARE(r.name(), QString("Scheda Servizio"));
        QCOMPARE(r.prepared().size(), 1);
        const PreparedPage& p = r.prepared().first();
        QCOMPARE(p.item("titArcataSup")->text(), QString("SCHEDA SERVIZIO PRESTATO"));
        const QStringList captions = {"Codice ID servizio:", "Tipologia:", "Descrizione:", "Tariffa:",
                                      "Data richiesta:", "Data espletamento:", "Modalità di pagamento:",
                                      "Cognome e nome Cliente:", "Codice fiscale:", "Denominazione Ditta:",
                                      "Partita IVA:", "Stato avanzamento:", "Uffici contattati:",
                                      "Documenti prodotti:", "Questioni in sospeso:", "Note:"};
        const QStringList values = {"", "Tipologia 1", QString(250, 'd'), "12,34", "01/03/2025", "DataEsp 5",
                                    "Pagamento 6", "Cliente 7", "CodFisc 8", "Ditta 9", "Iva 10", "Stato 11",
                                    "Uffici 12", "Documenti 13", "Questioni 14", "nota non salvata"};
        const QStringList memos = {"txtID", "txtTipologia", "txtDescrizione", "txtTariffa", "txtDataRic",
                                   "txtDataEsp", "txtPagamento", "txtCliente", "txtCodFisc", "txtDitta", "txtIva",
                                   "txtStato", "txtUffici", "txtDocumenti", "txtQuestioni", "txtNote"};
        // The Memo items count from 1 and the lists from 0: row 1 pairs Memo1 with captions[0],
        // txtID and the emptied code. A new row on the sheet needs an entry at the same place in
        // all three lists and a higher bound here.
        for (int row = 1; row <= 16; ++row) {
            QCOMPARE(p.item(QString("Memo%1").arg(row))->text(), captions[row - 1]);
            QVERIFY(p.item(memos[row - 1]));
            QCOMPARE(p.item(memos[row - 1])->text(), values[row - 1]);
        }
        // The paid flag, the invoice path and the attachments are not printed.
        for (const char* unprinted : {"chkPagato", "txtCopia", "lblFile01", "lblDesc03"})
            QVERIFY(!p.item(unprinted));
        QCOMPARE(p.item("txtCalce")->text(), QString("Stampa eseguita in data 20/05/2025 alle ore 16:05:09"));
    }

    void stampaPrintsAndCloses()
    {
        ServiceCardFixture f;
        TypeCard("txtDescrizione", "Parere scritto");
        f.env.print.pdfPath = f.env.file("scheda.pdf");
        // A failed check in here leaves only this lambda, not the test function, so the lines
        // after the click still run.
        f.env.modal.expect([&](QDialog* w) {
            QCOMPARE(w->windowTitle(), QString(" Stampa scheda"));
            Click(w, "btnStampa");
            QVERIFY(!w->isVisible());
        });
        ClickCard("cmdStampa");
        // Proves that the window opened, and only once; the checks inside the handler count for
        // nothing if it never runs.
        QCOMPARE(f.env.modal.ran, QStringList{"TfrmStampaServizio"});
        QCOMPARE(f.env.print.calls, 1);
        QCOMPARE(f.env.print.lastPageCount, 1);
        QVERIFY(QFileInfo(f.env.print.pdfPath).size() > 0);
        if (HasPdfToText()) {
            const QString text = PdfText(f.env.print.pdfPath);
            QVERIFY(text.contains("SCHEDA SERVIZIO PRESTATO"));
            QVERIFY(text.contains("Parere scritto"));
        }
        // No service was written in this test, so the file must still be missing after both the
        // edit and the print.
        QVERIFY(!QFile::exists(f.archive()));  // the print never reads the archive
    }

    void annullaPrintsNothing()
    {
        ServiceCardFixture f;
        f.env.modal.expect([&](QDialog* w) {
            Click(w, "btnAnnulla");
            QVERIFY(!w->isVisible());
        });
        ClickCard("cmdStampa");
        QCOMPARE(f.env.print.calls, 0);
    }
};

QTEST_MAIN(TestStampaServizio)
#include "test_stampaservizio.moc"
