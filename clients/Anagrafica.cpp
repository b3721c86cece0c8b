/*
 * Drives the client card: it clears and checks the fields, and leaves saving and moving through
 * the archive to m_protocol, which works with the window through m_binding. Fields are mostly
 * reached by control name, taken from ClientLayout(), so the record layout, the form and the loops
 * over Client indexes must agree. Each clickable picture is wired to one handler, and most
 * handlers pass the current text to another window. The text in lblPosizione tells a stored card
 * from a new one.
 */
#include "clients/Anagrafica.h"

#include <QComboBox>
#include <QLineEdit>

#include "ui/Guida.h"
#include "clients/ClientHelp.h"
#include "core/MailLink.h"
#include "clients/AllegaCartella.h"
#include "clients/Cartella.h"
#include "clients/ClientRecord.h"
#include "clients/DaRinnovare.h"
#include "clients/ExpClienti.h"
#include "clients/TrovaClienti.h"
#include "ui/CardInput.h"
#include "core/Env.h"
#include "ui/Seams.h"
#include "core/TextRoutines.h"
#include "ui/Widgets.h"
#include "tools/CheckTools.h"
#include "ui_Anagrafica.h"

TfrmAnagrafica* frmAnagrafica = nullptr;

namespace {

const QString kDateFormatHint =
    QStringLiteral("Per poter salvare la scheda è necessario indicare una data valida nel formato gg/mm/aaaa.");
const QString kLfCr = QStringLiteral("\n\r\n\r");

// Builds the typing rules and hint texts for the card. The loop makes one rule for each field from
// index 0 to Client::Rata, so it depends on the Client indexes following the order of the layout;
// fields after Rata get no rule. The filters concern typing only, so text loaded from a record
// must still be checked on saving.
InputTable clientInputTable()
{
    InputTable t;
    const RecordLayout& L = ClientLayout();
    for (int i = 0; i <= Client::Rata; ++i) {
        InputRule r;
        r.control = L.field(i).control;
        // The typed length follows the capacity of the field in the record, so that what is typed
        // fits; Rata is the exception, with a fixed limit of 15.
        r.maxTyped = i == Client::Rata ? 15 : L.field(i).capacity;
        switch (i) {
        case Client::Iva:
        case Client::Carta:
        case Client::Preavviso:
            r.filter = KeyFilter::Digits;
            break;
        case Client::Totale:
        case Client::Rata:
            r.filter = KeyFilter::Amount;
            r.amount = true;
            break;
        case Client::CodFisc:
        case Client::Sesso:
        case Client::ProvNasc:
        case Client::ProvRes:
        case Client::Iban:
            r.rewrite = Rewrite::UpperTrim;
            break;
        case Client::Email:
            r.rewrite = Rewrite::Trim;
            break;
        // The remaining fields have only the length limit.
        default:
            break;
        }
        t.chain.append(r);
    }
    // The keys are control names from the form, so renaming a picture there means changing its
    // entry here as well.
    t.descriptions = {
        {"cmdNuovo", QStringLiteral("Prepara la schermata per la registrazione di una nuova scheda.")},
        {"cmdSalva", QStringLiteral("Salva la scheda corrente in archivio.")},
        {"cmdTrova", QStringLiteral("Trova una scheda in archivio.")},
        {"cmdCartella", QStringLiteral("Gestisci la cartella abbinata alla scheda corrente.")},
        {"cmdFile", QStringLiteral("Allega file alla scheda corrente.")},
        {"cmdStampa", QStringLiteral("Stampa la scheda corrente.")},
        {"cmdPrimo", QStringLiteral("Visualizza la prima scheda in archivio.")},
        {"cmdIndietro", QStringLiteral("Visualizza la scheda precedente in archivio.")},
        {"cmdAvanti", QStringLiteral("Visualizza la scheda successiva in archivio.")},
        {"cmdUltimo", QStringLiteral("Visualizza l'ultima scheda in archivio.")},
        {"cmdEsporta", QStringLiteral("Esporta le schede in archivio in un file di Microsoft Excel.")},
        {"cmdScaduti", QStringLiteral("Visualizza il riepilogo delle rate in scadenza o scadute.")},
        {"cmdGuida", QStringLiteral("Visualizza la guida in linea.")},
        {"cmdEsci", QStringLiteral("Esci da questa schermata di lavoro.")},
        {"btnCodFisc", QStringLiteral("Controlla il codice fiscale.")},
        {"btnIva", QStringLiteral("Controlla il numero di partita IVA.")},
        {"btnIban", QStringLiteral("Controlla l'IBAN.")},
        {"btnCarta", QStringLiteral("Controlla il numero di carta di credito.")},
        {"btnEmail", QStringLiteral("Invia una e-mail all'indirizzo indicato.")},
    };
    t.clearers = {"panContainer", "panRecord", "shpGruppo01", "shpGruppo02", "shpGruppo03",
                  "shpGruppo04", "shpGruppo05", "shpGruppo06"};
    return t;
}

}  // namespace

// The path comes from a function and not a fixed string, so the program folder is looked up when
// m_protocol asks for the path. A later change of folder is therefore picked up at the next call.
TfrmAnagrafica::TfrmAnagrafica(QWidget* parent)
    : CardWindow(parent),
      ui(new Ui::TfrmAnagrafica),
      m_binding(this, ClientLayout()),
      m_protocol(ClientLayout(), [] { return Env::programFile(ClientLayout().fileName()); }, m_binding)
{
    // Has to come first: the ui pointers are not set before it, and the steps below need the
    // controls to exist.
    ui->setupUi(this);
    installCard();
    InstallCardInput(this, clientInputTable());

    // Pairs each picture with its handler, so a new picture needs a line here to react to clicks.
    // The list is needed only during construction, because the connections take copies of both
    // pointers.
    const QList<QPair<ClickLabel*, void (TfrmAnagrafica::*)()>> clicks = {
        {ui->cmdNuovo, &TfrmAnagrafica::cmdNuovoClick},       {ui->cmdSalva, &TfrmAnagrafica::cmdSalvaClick},
        {ui->cmdTrova, &TfrmAnagrafica::cmdTrovaClick},       {ui->cmdCartella, &TfrmAnagrafica::cmdCartellaClick},
        {ui->cmdFile, &TfrmAnagrafica::cmdFileClick},         {ui->cmdStampa, &TfrmAnagrafica::cmdStampaClick},
        {ui->cmdPrimo, &TfrmAnagrafica::cmdPrimoClick},       {ui->cmdIndietro, &TfrmAnagrafica::cmdIndietroClick},
        {ui->cmdAvanti, &TfrmAnagrafica::cmdAvantiClick},     {ui->cmdUltimo, &TfrmAnagrafica::cmdUltimoClick},
        {ui->cmdEsporta, &TfrmAnagrafica::cmdEsportaClick},   {ui->cmdScaduti, &TfrmAnagrafica::cmdScadutiClick},
        {ui->cmdGuida, &TfrmAnagrafica::cmdGuidaClick},       {ui->cmdEsci, &TfrmAnagrafica::cmdEsciClick},
        {ui->btnCodFisc, &TfrmAnagrafica::btnCodFiscClick},   {ui->btnIva, &TfrmAnagrafica::btnIvaClick},
        {ui->btnIban, &TfrmAnagrafica::btnIbanClick},         {ui->btnCarta, &TfrmAnagrafica::btnCartaClick},
        {ui->btnEmail, &TfrmAnagrafica::btnEmailClick},
    };
    for (const auto& c : clicks)
        connect(c.first, &ClickLabel::clicked, this, c.second);
}

TfrmAnagrafica::~TfrmAnagrafica() = default;

// Starts from a blank card each time it is called, so unsaved text in the fields is dropped
// without a question.
void TfrmAnagrafica::FormShow()
{
    newCard();
}

// Prepares an empty card on screen and leaves the archive alone. It blanks the fields up to
// Client::Acquisto, gives the instalment fields their starting values one by one, then blanks the
// attachment labels from File01 to Desc03. A field added to the layout outside these ranges would
// keep the text of the previous client.
void TfrmAnagrafica::newCard()
{
    const RecordLayout& L = ClientLayout();
    for (int i = 0; i <= Client::Acquisto; ++i)
        SetControlText(this, QString::fromLatin1(L.field(i).control), QString());
    // Both dates get the same day, which cmdSalvaClick accepts because it refuses only a start
    // later than the due date. The day comes from Env::clock(), so a replaced clock also governs
    // new cards.
    const QString today = DateToText(Env::clock().today());
    ui->txtDecorrenza->setText(today);
    ui->txtScadenza->setText(today);
    ui->txtPreavviso->setText(QStringLiteral("0"));
    ui->txtTotale->setText(QStringLiteral("0,00"));
    ui->txtFrazionamento->clear();
    ui->txtRata->setText(QStringLiteral("0,00"));
    // These labels are what OpenAttachments reads, so without this step a new card would show the
    // files of the previous one.
    for (int i = Client::File01; i <= Client::Desc03; ++i)
        SetControlText(this, QString::fromLatin1(L.field(i).control), QString());
    // Both calls are needed for an editable box: the first drops the selected entry, the second
    // the text typed by hand.
    for (QComboBox* c : {ui->txtProvNasc, ui->txtProvRes}) {
        c->setCurrentIndex(-1);
        c->setEditText(QString());
    }
    // An empty position marks a card that is not in the archive yet; cmdCartellaClick relies on it
    // to refuse a folder.
    ui->lblPosizione->clear();
    ui->txtCognome->setFocus();
}

void TfrmAnagrafica::cmdNuovoClick()
{
    newCard();
}

// Runs the checks from top to bottom and stops at the first that fails, so the user sees one
// message at a time and nothing is saved. The order matters: presence is tested before format, so
// an empty field gets its own message, and both dates must be valid before they are compared.
void TfrmAnagrafica::cmdSalvaClick()
{
    // Shows the message first and then moves the focus, so the user returns to the field to be
    // corrected. It returns nothing, which is what lets the checks below write "return warn(...)"
    // in a void method.
    const auto warn = [this](const QString& message, QWidget* focus) {
        msgWarning(message, this);
        if (focus)
            focus->setFocus();
    };
    if (text("txtCognome").isEmpty())
        return warn(QStringLiteral("Attenzione: per salvare la scheda è necessario indicare il cognome del Cliente."),
                    ui->txtCognome);
    if (text("txtNome").isEmpty())
        return warn(QStringLiteral("Attenzione: per salvare la scheda è necessario indicare il nome del Cliente."),
                    ui->txtNome);
    if (text("txtDecorrenza").isEmpty())
        return warn(QStringLiteral("Attenzione: per salvare la scheda è necessario indicare la data di decorrenza "
                                   "dell'acquisto rateale effettuato."),
                    ui->txtDecorrenza);
    if (text("txtScadenza").isEmpty())
        return warn(QStringLiteral("Attenzione: per salvare la scheda è necessario indicare la data di scadenza "
                                   "della prossima rata."),
                    ui->txtScadenza);
    // The date is converted once and kept for the comparison with the due date further down; text
    // that is not a date gives an invalid QDate.
    const QDate start = TextToDate(text("txtDecorrenza"));
    if (!start.isValid()) {
        msgPlain(QStringLiteral("Attenzione: la data di decorrenza ") + text("txtDecorrenza")
                     + QStringLiteral(" non esiste.") + kLfCr + kDateFormatHint,
                 this);
        ui->txtDecorrenza->setFocus();
        return;
    }
    const QDate due = TextToDate(text("txtScadenza"));
    if (!due.isValid()) {
        msgPlain(QStringLiteral("Attenzione: la data di scadenza ") + text("txtScadenza")
                     + QStringLiteral(" non esiste.") + kLfCr + kDateFormatHint,
                 this);
        ui->txtScadenza->setFocus();
        return;
    }
    // Comparing makes sense only now, because an invalid QDate sorts before every valid one and
    // would lead to the wrong message. The same day is allowed: 01/03/2025 with 01/03/2025 passes,
    // while a due date of 28/02/2025 is refused.
    if (start > due) {
        msgPlain(QStringLiteral("Attenzione: la data di scadenza della prossima rata (") + text("txtScadenza")
                     + QStringLiteral(") non può essere anteriore a quella di decorrenza (") + text("txtDecorrenza")
                     + QStringLiteral(").") + kLfCr
                     + QStringLiteral("Per poter salvare la scheda è necessario indicare un intervallo di tempo valido."),
                 this);
        return;
    }
    if (text("txtPreavviso").isEmpty())
        return warn(QStringLiteral("Attenzione: per salvare la scheda è necessario indicare i giorni di preavviso."),
                    ui->txtPreavviso);
    // The key filter keeps letters out of the notice days, but a loaded record may hold them.
    if (!IsStrANumber(text("txtPreavviso")))
        return warn(QStringLiteral("Attenzione: i giorni di preavviso devono essere indicati con un numero intero "
                                   "(solo cifre)."),
                    ui->txtPreavviso);
    // An amount that does not convert (a stored "1.200 euro") is refused,
    // never rewritten as "0,00".
    if (!AmountsReadable(this, {"txtTotale", "txtRata"}))
        return;
    // The Save picture takes no focus, so an amount may not have been left yet.
    NormalizeAmounts(this, {"txtTotale", "txtRata"});
    // Reached only when every check has passed. It must stay after NormalizeAmounts, so that the
    // save finds the amounts in their final form.
    m_protocol.save();
}

void TfrmAnagrafica::cmdPrimoClick() { m_protocol.first(); }
void TfrmAnagrafica::cmdIndietroClick() { m_protocol.previous(); }
void TfrmAnagrafica::cmdAvantiClick() { m_protocol.next(); }
void TfrmAnagrafica::cmdUltimoClick() { m_protocol.last(); }

void TfrmAnagrafica::cmdTrovaClick()
{
    OpenClientSearch(this, QStringLiteral("clienti"));
}

// The folder is tied to the card by the text of lblPosizione, so a card that has never been saved
// has nothing to link it to and is turned away.
void TfrmAnagrafica::cmdCartellaClick()
{
    if (text("lblPosizione").isEmpty()) {
        msgWarning(QStringLiteral("Attenzione: l'abbinamento di una cartella ad un Cliente può avvenire soltanto "
                                  "dopo che la scheda è stata inserita in archivio."),
                   this);
        return;
    }
    OpenClientFolder(this, text("lblPosizione"));
}

void TfrmAnagrafica::cmdFileClick()
{
    // The tag must match the "anagrafica" entry of kCallers in the attach window, which leads back
    // to this window by its class name; with another tag, Apply would not find the card. The
    // window writes only to the labels here, so the attachments reach the archive when the card is
    // saved.
    OpenAttachments(this, QStringLiteral("anagrafica"));
}
// Builds the sheet from the text on screen and not from the archive, so unsaved changes appear in
// it. Some rows join several fields: "Rossi" and "Mario" become "Rossi Mario". Empty fields are
// not skipped, so a client without a document still gets the row with its inner captions "Tipo:",
// "N." and "Scadenza:".
InfoSheet TfrmAnagrafica::informationSheet() const
{
    const auto t = [this](const char* control) { return text(control); };
    InfoSheet sheet;
    sheet.title = QStringLiteral("SCHEDA INFORMATIVA CLIENTE");
    sheet.rows = {
        {QStringLiteral("Cognome e nome:"), t("txtCognome") + " " + t("txtNome")},
        {QStringLiteral("Data di nascita:"), t("txtDataNasc")},
        {QStringLiteral("Comune di nascita:"), t("txtComuneNasc") + " " + t("txtProvNasc")},
        {QStringLiteral("Sesso:"), t("txtSesso") + "  Stato civile: " + t("txtStato")},
        {QStringLiteral("Recapito preferenziale:"), t("txtRecapito")},
        {QStringLiteral("Indirizzo di residenza:"), t("txtIndirizzo")},
        {QStringLiteral("Comune di residenza:"), t("txtComuneRes") + " " + t("txtProvRes")},
        {QStringLiteral("Professione:"), t("txtProfessione")},
        {QStringLiteral("Tel. casa:"), t("txtTelCasa")},
        {QStringLiteral("Tel. ufficio:"), t("txtTelUff")},
        {QStringLiteral("Tel. cellulare:"), t("txtTelCel")},
        {QStringLiteral("Fax:"), t("txtFax")},
        {QStringLiteral("E-mail:"), t("txtEmail")},
        {QStringLiteral("Codice fiscale:"), t("txtCodFisc")},
        {QStringLiteral("Partita IVA:"), t("txtIva")},
        {QStringLiteral("Carta di credito:"), "N. " + t("txtCarta") + "  Scadenza: " + t("txtScadeCarta")},
        {QStringLiteral("IBAN:"), t("txtIban") + "  -  Intestatario C/C: " + t("txtIntestatario")},
        {QStringLiteral("Estremi documento:"),
         "Tipo: " + t("txtTipoDoc") + "  N. " + t("txtNumDoc") + "  Scadenza: " + t("txtDataSca")},
        {QStringLiteral("Codice Cliente:"), t("txtCodice")},
        {QStringLiteral("Categoria:"), t("txtCategoria") + "  Ditta: " + t("txtZona")},
        {QStringLiteral("Prodotti e servizi di interesse:"), t("txtProdotti")},
        {QStringLiteral("Acquisto rateale"), t("txtAcquisto") + QStringLiteral("  Importo rata: € ") + t("txtRata")},
        {QStringLiteral("Totale:"), QStringLiteral("Importo: € ") + t("txtTotale") + "  Decorrenza: "
                                        + t("txtDecorrenza") + "  Scadenza: " + t("txtScadenza")},
        {QStringLiteral("Note:"), t("txtNote")},
    };
    return sheet;
}

void TfrmAnagrafica::cmdStampaClick()
{
    // The sheet is complete before the guarded step begins, so only the printing runs inside it.
    // The lambda holds the sheet by reference and must therefore finish before this method
    // returns.
    const InfoSheet sheet = informationSheet();
    RunGuarded(QStringLiteral("stampa della scheda"), [&] { PrintInfoSheet(this, sheet); }, this);
}
void TfrmAnagrafica::cmdEsportaClick()
{
    OpenClientExport(this);
}
void TfrmAnagrafica::cmdScadutiClick()
{
    OpenInstalmentsDue(this);
}
void TfrmAnagrafica::cmdGuidaClick()
{
    ShowHelp(this, HelpTexts::ClientCard());
}
// These four checks receive the text as it stands in the field, so a number can be checked before
// the card is saved.
void TfrmAnagrafica::btnCodFiscClick() { OpenTaxCodeCheck(this, ui->txtCodFisc->text()); }
void TfrmAnagrafica::btnIvaClick() { OpenVatCheck(this, ui->txtIva->text()); }
void TfrmAnagrafica::btnIbanClick() { OpenIbanCheck(this, ui->txtIban->text()); }
void TfrmAnagrafica::btnCartaClick() { OpenCardCheck(this, ui->txtCarta->text()); }

void TfrmAnagrafica::btnEmailClick()
{
    // Only hands over a mailto link made from the address on screen; the message itself is written
    // outside this window.
    TMisc::Open(MailtoLink(text("txtEmail")));
}

// This handler only closes the window; it neither saves nor asks about changed fields itself.
void TfrmAnagrafica::cmdEsciClick()
{
    close();
}
