// The tariff print window: what it prints from the card, and how it closes.
#include <QApplication>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QPushButton>
#include <QTest>

#include "TariffTestSupport.h"
#include "TestSupport.h"
#include "app/Shell.h"
#include "ListTestSupport.h"
#include "tariffs/StampaTariffa.h"
#include "ui/Widgets.h"

namespace {

// The card the print reads: every edit holds "  <name> value ".
std::unique_ptr<QWidget> CardWithTexts(Shell& shell)
{
    // The returned pointer owns the card, while the shell gets a raw pointer. The caller must keep
    // the result in a variable for as long as the print may read the card.
    auto card = MakeStandIn(TariffControls());
    for (QLineEdit* e : card->findChildren<QLineEdit*>())
        e->setText("  " + e->objectName() + " valore ");
    shell.setStandIn("TfrmTariffario", card.get());
    return card;
}

// Opens the print window and runs act on it. The handler is registered first because the window is
// modal, so act must have run by the time OpenTariffPrint returns; ran proves that it did.
void RunPrint(TestEnv& env, const std::function<void(QDialog*)>& act)
{
    bool ran = false;
    env.modal.expect([&](QDialog* w) {
        ran = true;
        // Activated first, so that key presses such as Escape reach the window.
        QVERIFY(ShowActive(w));
        act(w);
    });
    OpenTariffPrint(nullptr);
    QVERIFY(ran);
    QCOMPARE(env.modal.ran.last(), QString("TfrmStampaTariffa"));
}

}  // namespace

class TestStampaTariffa : public QObject {
    Q_OBJECT
private slots:
    void theWindowAsDesigned()
    {
        TestEnv env;
        Shell shell;
        RunPrint(env, [&](QDialog* w) {
            QCOMPARE(w->windowTitle(), QString(" Stampa scheda"));
            QCOMPARE(ControlText(w, "lblTitolo"), QString("Stampa scheda corrente"));
            const QStringList info = {"Questa operazione provvederà a", "stampare la scheda corrente su carta",
                                      "con i dati immessi nei campi di testo.", "Premere il pulsante Stampa per",
                                      "dare avvio alla stampa oppure", "premere Annulla per annullare",
                                      "l'operazione."};
            for (int i = 0; i < info.size(); ++i)
                QCOMPARE(ControlText(w, QString("lblInfo0%1").arg(i + 1)), info[i]);
            QCOMPARE(Find<QPushButton>(w, "btnAnnulla")->text(), QString("Annulla"));
            QCOMPARE(Find<QPushButton>(w, "btnStampa")->text(), QString("Stampa"));
            QVERIFY(!(w->windowFlags() & Qt::WindowCloseButtonHint));
            // Equal minimum and maximum sizes mean the window cannot be resized.
            QCOMPARE(w->minimumSize(), w->maximumSize());
            QTest::keyClick(w, Qt::Key_Escape);
            QVERIFY(w->isVisible());  // left only through its buttons
            Click(w, "btnAnnulla");
            QVERIFY(!w->isVisible());
        });
        QCOMPARE(env.print.calls, 0);  // Annulla never opens the print dialog
    }

    void theSheetHoldsTheCardAsShown()
    {
        TestEnv env;
        Shell shell;
        // The card must be registered before TariffSheet is called, because the sheet takes its
        // texts from it.
        auto card = CardWithTexts(shell);
        const DocumentSheet sheet = TariffSheet();
        const Report r = PrepareDocumentSheet(sheet);
        QCOMPARE(r.name(), QString("Scheda Tariffa"));
        const PreparedPage& p = r.prepared().first();
        QCOMPARE(p.item("titArcataSup")->text(), QString("SCHEDA TARIFFA SERVIZIO"));
        const QStringList captions = {"Codice ID servizio:", "Tipologia:", "Descrizione:", "Tariffa ordinaria:",
                                      "Tariffa scontata:", "Spese accessorie:", "Persona addetta:", "Codice fiscale:",
                                      "Tel. preferenziale:", "Indirizzo e-mail:", "Uffici interessati:",
                                      "Requisiti necessari:", "Documenti richiesti:", "Modalità pagamento:",
                                      "Tempi occorrenti:", "Note:"};
        // The value items carry the names of the card's edits, in the same order as the captions,
        // so both lists are indexed by row - 1.
        const QStringList memos = {"txtID", "txtTipologia", "txtDescrizione", "txtOrdinaria", "txtScontata",
                                   "txtSpese", "txtPersona", "txtCodFisc", "txtRecapito", "txtEmail", "txtUffici",
                                   "txtRequisiti", "txtDocumenti", "txtPagamento", "txtTempi", "txtNote"};
        for (int row = 1; row <= 16; ++row) {
            QCOMPARE(p.item(QString("Memo%1").arg(row))->text(), captions[row - 1]);
            const ReportObject* value = p.item(memos[row - 1]);
            QVERIFY(value);
            // Rows are 5 apart and start at 17.5, so the sixteenth stands at 17.5 + 75 = 92.5.
            QCOMPARE(value->rect.top(), 10 + 7.5 + 5 * (row - 1));
            QCOMPARE(value->text(), memos[row - 1] + " valore");  // trimmed
        }
        // The flag, the request form and the attachments are not printed.
        for (const char* unprinted : {"chkTarScontata", "txtCopia", "lblFile01", "lblDesc03"})
            QVERIFY(!p.item(unprinted));
        // The time is compared with a literal, so this check needs the test clock to stand at that
        // moment.
        QCOMPARE(p.item("txtCalce")->text(), QString("Stampa eseguita in data 20/05/2025 alle ore 16:05:09"));
    }

    void stampaPrintsOnePageAndCloses()
    {
        TestEnv env;
        Shell shell;
        auto card = CardWithTexts(shell);
        // Set before the window opens; the printed page goes to this file instead of a printer.
        env.print.pdfPath = env.file("scheda.pdf");
        RunPrint(env, [&](QDialog* w) {
            Click(w, "btnStampa");
            QVERIFY(!w->isVisible());
        });
        QCOMPARE(env.print.calls, 1);
        // The sixteen rows and the footer must fit on a single page.
        QCOMPARE(env.print.lastPageCount, 1);
        QVERIFY(QFileInfo(env.print.pdfPath).size() > 0);
        QVERIFY(env.messages.shown.isEmpty());
    }

    void cancellingTheDialogClosesAndPrintsNothing()
    {
        TestEnv env;
        Shell shell;
        auto card = CardWithTexts(shell);
        env.print.pdfPath = env.file("scheda.pdf");
        // The print dialog is still asked for, hence one call, but it answers with a cancel. That
        // is no error: the window closes without a message and no file is written.
        env.print.cancel = true;
        RunPrint(env, [&](QDialog* w) {
            Click(w, "btnStampa");
            QVERIFY(!w->isVisible());
        });
        QCOMPARE(env.print.calls, 1);
        QVERIFY(!QFile::exists(env.print.pdfPath));
        QVERIFY(env.messages.shown.isEmpty());
    }

    void aFailingPrintIsReportedAndTheWindowStays()
    {
        TestEnv env;
        Shell shell;
        auto card = CardWithTexts(shell);
        // The folder does not exist, so the file cannot be created and printing fails at its
        // start.
        env.print.pdfPath = env.folder() + "cartella-assente/scheda.pdf";  // the printer cannot start
        RunPrint(env, [&](QDialog* w) {
            Click(w, "btnStampa");
            // After a failure the window stays open, unlike after a cancel, so the user can try
            // again.
            QVERIFY(w->isVisible());
            QCOMPARE(env.messages.shown.size(), 1);
            QCOMPARE(env.messages.lastKind(), Messages::Plain);
            QCOMPARE(env.messages.lastText(),
                     QString("Attenzione: non è stato possibile completare l'operazione (stampa della scheda)."));
            // Once the printer works, the same window prints.
            env.print.pdfPath = env.file("scheda.pdf");
            // The second click reuses the same window, which shows that the failed attempt left
            // nothing behind that blocks printing.
            Click(w, "btnStampa");
            QVERIFY(!w->isVisible());
        });
        // The file is checked after the window has gone, when the second print has finished.
        QVERIFY(QFileInfo(env.file("scheda.pdf")).size() > 0);
    }
};

QTEST_MAIN(TestStampaTariffa)
#include "test_stampatariffa.moc"
