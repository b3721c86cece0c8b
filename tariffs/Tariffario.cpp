/*
 * Runs the tariff card window, where one service is entered, browsed, duplicated and saved. Clicks
 * reach the methods through connections made in the constructor; saving and browsing go to
 * m_protocol, which is given m_binding to work on the card, and the request form goes to m_file.
 * The position label is shared state: when empty, it marks a card not yet in the archive. Search,
 * attachments, printing, export and help are opened from here by calls that receive this window as
 * owner.
 */
#include "tariffs/Tariffario.h"

#include <QLineEdit>

#include "clients/AllegaCartella.h"
#include "clients/TrovaClienti.h"
#include "core/Env.h"
#include "core/MailLink.h"
#include "core/TextRoutines.h"
#include "tariffs/ExpTariffario.h"
#include "tariffs/StampaTariffa.h"
#include "tariffs/TariffHelp.h"
#include "tariffs/TariffRecord.h"
#include "tariffs/TariffeScontate.h"
#include "tariffs/TrovaTariffario.h"
#include "tools/CheckTools.h"
#include "ui/CardInput.h"
#include "ui/FileField.h"
#include "ui/Guida.h"
#include "ui/Seams.h"
#include "ui/Widgets.h"
#include "ui_Tariffario.h"

TfrmTariffario* frmTariffario = nullptr;

namespace {

const QString kLfCr = QStringLiteral("\n\r\n\r");

// Builds the input rules and the hints for the card. Controls are given by name, so renaming one
// in the form means renaming it here.
InputTable tariffInputTable(TfrmTariffario* card)
{
    InputTable t;
    const RecordLayout& L = TariffLayout();
    // Runs from ID (0) to Note (15), so 16 boxes get a rule from the layout. This relies on the
    // typed fields standing together at the start of Tariff::Field; Copia, the next one, gets its
    // own rule below.
    for (int i = 0; i <= Tariff::Note; ++i) {
        InputRule r;
        r.control = L.field(i).control;
        // The limit is the field's capacity in the record, 20 for ID and 16 for CodFisc, so that
        // typed text fits its place.
        r.maxTyped = L.field(i).capacity;
        switch (i) {
        case Tariff::Ordinaria:
        case Tariff::Scontata:
            r.filter = KeyFilter::Amount;
            r.amount = true;
            break;
        case Tariff::CodFisc:
            r.rewrite = Rewrite::UpperTrim;
            break;
        case Tariff::Email:
            r.rewrite = Rewrite::Trim;
            break;
        default:
            break;
        }
        t.chain.append(r);
    }
    // The request form is chosen, never typed.
    InputRule copia;
    copia.control = "txtCopia";
    // Does the same as the Sfoglia button. m_file is still null when this is stored, so the action
    // must not run before the constructor has finished.
    copia.action = [card] { card->btnSfogliaClick(); };
    t.chain.append(copia);
    t.wrap = false;
    t.descriptions = {
        {"cmdNuovo", QStringLiteral("Prepara la schermata per l'inserimento di una nuova scheda.")},
        {"cmdDuplica",
         QStringLiteral("Prepara la schermata per l'inserimento di una nuova scheda duplicando i dati correnti.")},
        {"cmdSalva", QStringLiteral("Salva la scheda corrente in archivio.")},
        {"cmdTrova", QStringLiteral("Trova una scheda in archivio.")},
        {"cmdFile", QStringLiteral("Allega file alla scheda corrente.")},
        {"cmdStampa", QStringLiteral("Stampa la scheda corrente.")},
        {"cmdPrimo", QStringLiteral("Visualizza la prima scheda in archivio.")},
        {"cmdIndietro", QStringLiteral("Visualizza la scheda precedente in archivio.")},
        {"cmdAvanti", QStringLiteral("Visualizza la scheda successiva in archivio.")},
        {"cmdUltimo", QStringLiteral("Visualizza l'ultima scheda in archivio.")},
        {"cmdEsporta", QStringLiteral("Esporta le schede in archivio in un file di Microsoft Excel.")},
        {"cmdScontate", QStringLiteral("Visualizza il riepilogo dei servizi con tariffa scontata.")},
        {"cmdGuida", QStringLiteral("Visualizza la guida in linea.")},
        {"cmdEsci", QStringLiteral("Esci da questa schermata di lavoro.")},
        {"impPersona", QStringLiteral("Importa i dati dall'archivio anagrafico dei Clienti.")},
        {"btnCodFisc", QStringLiteral("Controlla il codice fiscale.")},
        {"btnEmail", QStringLiteral("Invia una e-mail all'indirizzo indicato.")},
        {"chkTarScontata",
         QStringLiteral("Spunta questa casella per indicare che il servizio viene fornito a tariffa scontata.")},
        {"btnSfoglia", QStringLiteral("Seleziona il file del modulo da allegare alla scheda corrente.")},
        {"btnApri", QStringLiteral("Apri il file del modulo allegato alla scheda corrente.")},
        {"imgCancella01", QStringLiteral("Cancella la copia digitale del modulo per la richiesta del servizio.")},
    };
    t.clearers = {"panContainer", "panRecord", "shpGruppo01", "shpGruppo02", "shpGruppo03",
                  "shpGruppo04", "shpGruppo05", "shpModulo"};
    return t;
}

}  // namespace

// The binding is declared before the protocol in the class, so it already exists when the protocol
// receives it. The archive path is passed as a function and is worked out when the protocol asks
// for it, not when the window is built.
TfrmTariffario::TfrmTariffario(QWidget* parent)
    : CardWindow(parent),
      ui(new Ui::TfrmTariffario),
      m_binding(this, TariffLayout()),
      m_protocol(TariffLayout(), [] { return Env::programFile(TariffLayout().fileName()); }, m_binding)
{
    // Creates the child controls; the connections below use them, so this has to come first.
    ui->setupUi(this);
    installCard();
    InstallCardInput(this, tariffInputTable(this));

    // One row per clickable picture. A new one needs a row here and, for its hint, an entry in the
    // descriptions of tariffInputTable().
    const QList<QPair<ClickLabel*, void (TfrmTariffario::*)()>> clicks = {
        {ui->cmdNuovo, &TfrmTariffario::cmdNuovoClick},         {ui->cmdDuplica, &TfrmTariffario::cmdDuplicaClick},
        {ui->cmdSalva, &TfrmTariffario::cmdSalvaClick},         {ui->cmdTrova, &TfrmTariffario::cmdTrovaClick},
        {ui->cmdFile, &TfrmTariffario::cmdFileClick},           {ui->cmdStampa, &TfrmTariffario::cmdStampaClick},
        {ui->cmdPrimo, &TfrmTariffario::cmdPrimoClick},         {ui->cmdIndietro, &TfrmTariffario::cmdIndietroClick},
        {ui->cmdAvanti, &TfrmTariffario::cmdAvantiClick},       {ui->cmdUltimo, &TfrmTariffario::cmdUltimoClick},
        {ui->cmdEsporta, &TfrmTariffario::cmdEsportaClick},     {ui->cmdScontate, &TfrmTariffario::cmdScontateClick},
        {ui->cmdGuida, &TfrmTariffario::cmdGuidaClick},         {ui->cmdEsci, &TfrmTariffario::cmdEsciClick},
        {ui->impPersona, &TfrmTariffario::impPersonaClick},     {ui->btnCodFisc, &TfrmTariffario::btnCodFiscClick},
        {ui->btnEmail, &TfrmTariffario::btnEmailClick},         {ui->imgCancella01, &TfrmTariffario::imgCancella01Click},
    };
    for (const auto& c : clicks)
        connect(c.first, &ClickLabel::clicked, this, c.second);
    connect(ui->btnSfoglia, &QPushButton::clicked, this, &TfrmTariffario::btnSfogliaClick);
    connect(ui->btnApri, &QPushButton::clicked, this, &TfrmTariffario::btnApriClick);
    m_file = new FileField(this, {"txtCopia", "btnSfoglia", "btnApri", "imgCancella01",
                                  QStringLiteral("il percorso del modulo di richiesta")});
}

// Defined here because the header only declares Ui::TfrmTariffario, and unique_ptr needs the full
// type to delete it.
TfrmTariffario::~TfrmTariffario() = default;

void TfrmTariffario::FormShow()
{
    subNuovoRecord();
}

// Empties the card for a new record. The loop clears the controls of the Text fields, so the
// amounts must be set after it; the flag is of another kind and is reset through its check box.
void TfrmTariffario::subNuovoRecord()
{
    const RecordLayout& L = TariffLayout();
    for (int i = 0; i < L.fieldCount(); ++i)
        if (L.field(i).kind == FieldKind::Text)
            SetControlText(this, QString::fromLatin1(L.field(i).control), QString());
    // With 0,00 already in place, the two amounts pass the empty check in cmdSalvaClick() even
    // when the user leaves them alone.
    ui->txtOrdinaria->setText(QStringLiteral("0,00"));
    ui->txtScontata->setText(QStringLiteral("0,00"));
    ui->chkTarScontata->setChecked(false);
    // Detaches the card from the record it showed; cmdDuplicaClick() refuses to work while this
    // label is empty.
    ui->lblPosizione->clear();
    ui->txtID->setFocus();
}

void TfrmTariffario::cmdNuovoClick()
{
    subNuovoRecord();
}

// Checks the mandatory fields in order and stops at the first empty one: with code and type filled
// in but no description, the focus moves to txtDescrizione and nothing is saved. The amounts are
// normalised and the record saved once all checks have passed.
void TfrmTariffario::cmdSalvaClick()
{
    const auto warn = [this](const QString& message, QWidget* focus) {
        msgWarning(message, this);
        focus->setFocus();
    };
    if (text("txtID").isEmpty())
        return warn(QStringLiteral("Attenzione: per salvare la scheda è necessario indicare il codice identificativo "
                                   "del servizio."),
                    ui->txtID);
    if (text("txtTipologia").isEmpty())
        return warn(QStringLiteral("Attenzione: per salvare la scheda è necessario indicare la tipologia di servizio."),
                    ui->txtTipologia);
    if (text("txtDescrizione").isEmpty())
        return warn(
            QStringLiteral("Attenzione: per salvare la scheda è necessario indicare la descrizione del servizio."),
            ui->txtDescrizione);
    if (text("txtOrdinaria").isEmpty())
        return warn(QStringLiteral("Attenzione: per salvare la scheda è necessario indicare la tariffa ordinaria."),
                    ui->txtOrdinaria);
    // Required even when chkTarScontata is not ticked.
    if (text("txtScontata").isEmpty())
        return warn(QStringLiteral("Attenzione: per salvare la scheda è necessario indicare la tariffa scontata."),
                    ui->txtScontata);
    // The Save picture takes no focus, so an amount may not have been left
    // yet; one that does not convert (a damaged record) is refused, never rewritten.
    if (!AmountsReadable(this, {"txtOrdinaria", "txtScontata"}))
        return;
    NormalizeAmounts(this, {"txtOrdinaria", "txtScontata"});
    m_protocol.save();
}

// Turns the saved card on screen into a new, unsaved one. Nothing is written here; that waits
// until Salva is pressed.
void TfrmTariffario::cmdDuplicaClick()
{
    // The label is also empty right after a duplication, so a second click in a row ends here.
    if (text("lblPosizione").isEmpty()) {
        msgWarning(QStringLiteral("Attenzione: la duplicazione di una scheda può avvenire soltanto dopo che questa è "
                                  "stata inserita in archivio."),
                   this);
        return;
    }
    ui->txtID->clear();
    ui->txtCopia->clear();
    // The attachment paths and descriptions sit in labels of the card and would otherwise stay
    // with the copy, leaving two records pointing to the same files.
    for (const char* hidden : {"lblFile01", "lblFile02", "lblFile03", "lblDesc01", "lblDesc02", "lblDesc03"})
        SetControlText(this, QString::fromLatin1(hidden), QString());
    // The copy would otherwise still carry the position of the original.
    ui->lblPosizione->clear();
    ui->txtID->setFocus();
    msgInformation(QStringLiteral("E' ora possibile apportare le proprie modifiche alla scheda corrente.") + kLfCr
                       + QStringLiteral("Al termine premere Salva per inserire la scheda in archivio."),
                   this);
}

// The window keeps no record number of its own; moving through the archive is left to the
// protocol.
void TfrmTariffario::cmdPrimoClick() { m_protocol.first(); }
void TfrmTariffario::cmdIndietroClick() { m_protocol.previous(); }
void TfrmTariffario::cmdAvantiClick() { m_protocol.next(); }
void TfrmTariffario::cmdUltimoClick() { m_protocol.last(); }

// The tag picks the row of TariffHandOver() that reopens the chosen tariff in this card.
void TfrmTariffario::cmdTrovaClick()
{
    OpenTariffSearch(this, QStringLiteral("tariffario"));
}

void TfrmTariffario::cmdFileClick()
{
    OpenAttachments(this, QStringLiteral("tariffario"));
}

void TfrmTariffario::cmdStampaClick()
{
    OpenTariffPrint(this);
}

void TfrmTariffario::cmdEsportaClick()
{
    OpenTariffExport(this);
}

void TfrmTariffario::cmdScontateClick()
{
    OpenDiscountedTariffs(this);
}

void TfrmTariffario::cmdGuidaClick()
{
    ShowHelp(this, HelpTexts::TariffCard());
}

void TfrmTariffario::cmdEsciClick()
{
    close();
}

void TfrmTariffario::impPersonaClick()
{
    OpenClientSearch(this, QStringLiteral("tariffario"));
}

void TfrmTariffario::btnCodFiscClick()
{
    OpenTaxCodeCheck(this, ui->txtCodFisc->text());
}

void TfrmTariffario::btnEmailClick()
{
    TMisc::Open(MailtoLink(text("txtEmail")));
}

// Reached both from the button and from the input rule of txtCopia.
void TfrmTariffario::btnSfogliaClick()
{
    m_file->browse();
}

void TfrmTariffario::btnApriClick()
{
    m_file->open();
}

void TfrmTariffario::imgCancella01Click()
{
    m_file->clear();
}

void TfrmTariffario::txtCopiaChange()
{
    m_file->changed();
}
