// The protocol print: the card as it is shown, on the document sheet.
#include <QFile>
#include <QFileInfo>
#include <QPushButton>

#include "ProtocolTestSupport.h"
#include "protocol/StampaProtocollo.h"
#include "ui/Report.h"

namespace {

// Clicks the card's print button and lets act work on the dialog. The handler has to be registered
// before the click, because the dialog runs while the click is being delivered; act's checks are
// over when this returns.
void RunPrint(CardFixture& f, const std::function<void(QDialog*)>& act)
{
    // A dialog that never opens would skip the checks inside the handler without failing, so the
    // flag is verified after the click.
    bool ran = false;
    f.env.modal.expect([&](QDialog* w) {
        ran = true;
        QVERIFY(ShowActive(w));
        act(w);
    });
    f.click("cmdStampa");
    QVERIFY(ran);
    QCOMPARE(f.env.modal.ran.last(), QString("TfrmStampaProtocollo"));
}

// The order matters: entry row - 1 is the value printed on that row, and the caption of the same
// index stands beside it. txtPagine is left out because its text is joined to that of txtFormato.
const QStringList kMemos = {"txtNumero", "txtDataReg", "txtUfficio", "txtOperatore", "txtCategoria",
                            "txtCollocazione", "txtOggetto", "txtDataSpe", "txtDataRic", "txtFormato",
                            "txtRiferimenti", "txtMittente", "txtRecapitoMit", "txtDestinatario",
                            "txtRecapitoDes", "txtNote"};

}  // namespace

class TestStampaProtocollo : public QObject {
    Q_OBJECT
private slots:
    void theSheetHoldsTheCardAsShown()
    {
        CardFixture f;
        // Each field holds its own name between blanks, as "  Note " in txtNote, so a value in the
        // wrong row or left untrimmed shows up. txtDataReg keeps the date the card gave it.
        for (const QString& m : kMemos)
            if (m != "txtDataReg")
                f.type(qPrintable(m), "  " + m.mid(3) + " ");
        f.type("txtFormato", "A4");
        f.type("txtPagine", "12");
        SetControlText(frmProtocollo, "txtCopia", "/doc/copia.pdf");
        SetControlText(frmProtocollo, "lblFile01", "/doc/a.pdf");
        // Gives the card a post type, so that "In uscita" would turn up in the texts below if the
        // sheet printed it.
        f.radio("optUscita")->click();
        const Report r = PrepareDocumentSheet(ProtocolSheet());
        QCOMPARE(r.name(), QString("Scheda Protocollo"));
        const PreparedPage& p = r.prepared().first();
        QCOMPARE(p.item("titArcataSup")->text(), QString("SCHEDA PROTOCOLLO DOCUMENTO"));
        const QStringList captions = {"Protocollo n.", "Data registrazione:", "Ufficio:", "Operatore:", "Categoria:",
                                      "Collocazione cartaceo:", "Oggetto:", "Data spedizione:", "Data ricezione:",
                                      "Formato:", "Riferimenti:", "Mittente:", "Recapito mittente:", "Destinatario:",
                                      "Recapito destinatario:", "Note:"};
        for (int row = 1; row <= 16; ++row) {
            QCOMPARE(p.item(QString("Memo%1").arg(row))->text(), captions[row - 1]);
            const ReportObject* value = p.item(kMemos[row - 1]);
            QVERIFY(value);
            // Rows are 5 apart: row 1 starts at 17.5 and row 16 at 92.5.
            QCOMPARE(value->rect.top(), 10 + 7.5 + 5 * (row - 1));
        }
        QCOMPARE(p.item("txtNumero")->text(), QString("Numero"));
        QCOMPARE(p.item("txtDataReg")->text(), QString("20/05/2025"));
        QCOMPARE(p.item("txtNote")->text(), QString("Note"));
        QCOMPARE(p.item("txtFormato")->text(), QString("A4  -  N. pagine: 12"));
        // The post type, the digital copy and the attachments are not printed.
        for (const char* unprinted : {"optUscita", "txtCopia", "lblFile01", "txtPagine"})
            QVERIFY(!p.item(unprinted));
        // Looking up the names is not enough, since an object of another name could still print
        // the text.
        for (const ReportObject& o : p.items)
            QVERIFY(!o.text().contains("In uscita") && !o.text().contains("copia.pdf"));
        QCOMPARE(p.item("txtCalce")->text(), QString("Stampa eseguita in data 20/05/2025 alle ore 16:05:09"));

        // With format and pages empty the row holds the joining text alone.
        f.type("txtFormato", "");
        f.type("txtPagine", "");
        const Report empty = PrepareDocumentSheet(ProtocolSheet());
        QCOMPARE(empty.prepared().first().item("txtFormato")->text(), QString("  -  N. pagine: "));
    }

    // Only the subject is typed and cmdSalva is not clicked, so the sheet has to come from the
    // controls and not from a record.
    void printsAnUnsavedCardAndCloses()
    {
        CardFixture f;
        f.type("txtOggetto", "Bozza senza numero");
        f.env.print.pdfPath = f.env.file("scheda.pdf");
        RunPrint(f, [&](QDialog* w) {
            QCOMPARE(w->windowTitle(), QString(" Stampa scheda"));
            ClickOn(w, "btnStampa");
            QVERIFY(!w->isVisible());
        });
        QCOMPARE(f.env.print.calls, 1);
        QCOMPARE(f.env.print.lastPageCount, 1);
        QVERIFY(QFileInfo(f.env.print.pdfPath).size() > 0);
        QVERIFY(f.env.messages.shown.isEmpty());
        // Printing must not save the card as a side effect, which would create the year's archive.
        QVERIFY(!QFile::exists(f.env.file("2025.prt")));
    }

    void annullaPrintsNothing()
    {
        CardFixture f;
        RunPrint(f, [&](QDialog* w) {
            ClickOn(w, "btnAnnulla");
            QVERIFY(!w->isVisible());
        });
        QCOMPARE(f.env.print.calls, 0);
    }
};

QTEST_MAIN(TestStampaProtocollo)
#include "test_stampaprotocollo.moc"
