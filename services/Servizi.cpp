/*
 * Runs the service card, which shows, edits and saves one service of the archive named in lblFile.
 * The constructor derives the input rules from the record layout and connects the click labels to
 * their handlers. Saving passes through a chain of checks before the card protocol writes, and the
 * protocol also does the moving between records. The other handlers mostly open helper windows,
 * which learn from a tag what they were opened for. An empty lblPosizione marks a card that is not
 * yet in the archive, and duplication depends on it.
 */
#include "services/Servizi.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>

#include "clients/AllegaCartella.h"
#include "clients/TrovaClienti.h"
#include "core/Env.h"
#include "core/TextRoutines.h"
#include "services/ExpServizi.h"
#include "services/NonPagati.h"
#include "services/ServiceHelp.h"
#include "services/ServiceRecord.h"
#include "services/StampaServizio.h"
#include "services/TrovaServizi.h"
#include "tariffs/TrovaTariffario.h"
#include "tools/CheckTools.h"
#include "ui/Calendario.h"
#include "ui/CardInput.h"
#include "ui/FileField.h"
#include "ui/Guida.h"
#include "ui/Seams.h"
#include "ui/Widgets.h"
#include "ui_Servizi.h"

TfrmServizi* frmServizi = nullptr;

namespace {

const QString kDateHint =
    QStringLiteral("Fai clic su questo campo e premi un tasto qualsiasi per importare una data dal calendario.");

// The seven fields Save needs, in the order it checks them.
const struct {
    // Both texts are plain char pointers: the control name is looked up with findChild, and the
    // message is decoded as UTF-8, which its accented letters need. The order decides which
    // missing field is reported first.
    const char* control;
    const char* message;
} kRequired[] = {
    {"txtID", "Attenzione: per salvare la scheda \u00E8 necessario indicare il codice identificativo del servizio."},
    {"txtTipologia", "Attenzione: per salvare la scheda \u00E8 necessario indicare la tipologia di servizio."},
    {"txtDescrizione", "Attenzione: per salvare la scheda \u00E8 necessario indicare la descrizione del servizio."},
    {"txtTariffa", "Attenzione: per salvare la scheda \u00E8 necessario indicare la tariffa."},
    {"txtDataRic",
     "Attenzione: per salvare la scheda \u00E8 necessario indicare la data di richiesta del servizio."},
    {"txtCliente", "Attenzione: per salvare la scheda \u00E8 necessario indicare il nome del Cliente."},
    {"txtCodFisc", "Attenzione: per salvare la scheda \u00E8 necessario indicare il codice fiscale del Cliente."},
};

}  // namespace

// The binding is declared before the protocol in the class, so it already exists when the protocol
// receives it. The path goes in as a function, not as a text, because lblFile gets its path only
// after the card is built.
TfrmServizi::TfrmServizi(QWidget* parent)
    : CardWindow(parent),
      ui(new Ui::TfrmServizi),
      m_binding(this, ServiceLayout()),
      m_protocol(ServiceLayout(), [this] { return archivePath(); }, m_binding)
{
    // The controls exist only from here on; the input rules, the connections and the file field
    // below all refer to them.
    ui->setupUi(this);
    installCard();

    InputTable t;
    const RecordLayout& L = ServiceLayout();
    // Relies on ID to Copia being consecutive in the enum. The paid check box and the attachment
    // labels come after Copia and get no typing rule.
    for (int i = Service::ID; i <= Service::Copia; ++i) {
        InputRule r;
        r.control = L.field(i).control;
        // The typing limit is the field's capacity in the record, so txtID takes 20 characters and
        // txtIva 11. Changing a capacity in the layout changes the limit here as well.
        r.maxTyped = L.field(i).capacity;
        switch (i) {
        case Service::Tariffa:
            r.filter = KeyFilter::Amount;
            r.amount = true;
            break;
        case Service::Iva:
            r.filter = KeyFilter::Digits;
            break;
        case Service::CodFisc:
            r.rewrite = Rewrite::UpperTrim;
            break;
        case Service::DataRic:
            r.maxTyped = 0;
            // The tag tells the calendar which of the two date fields it was opened for; the two
            // tags must stay different.
            r.action = [this] { openDatePicker(QStringLiteral("dataric")); };
            break;
        case Service::DataEsp:
            r.maxTyped = 0;
            r.action = [this] { openDatePicker(QStringLiteral("dataesp")); };
            break;
        case Service::Copia:
            r.maxTyped = 0;
            // The invoice path is chosen by browsing, through the same handler as the btnSfoglia
            // button.
            r.action = [this] { btnSfogliaClick(); };
            break;
        default:
            break;
        }
        t.chain.append(r);
    }
    t.wrap = false;
    t.descriptions = {
        {"cmdNuovo", QStringLiteral("Prepara la schermata per l'inserimento di una nuova scheda.")},
        {"cmdDuplica",
         QStringLiteral("Prepara la schermata per l'inserimento di una nuova scheda duplicando i dati correnti.")},
        {"cmdSalva", QStringLiteral("Salva la scheda corrente in archivio.")},
        {"cmdTrova", QStringLiteral("Trova una scheda in archivio.")},
        {"cmdPrimo", QStringLiteral("Visualizza la prima scheda in archivio.")},
        {"cmdIndietro", QStringLiteral("Visualizza la scheda precedente in archivio.")},
        {"cmdAvanti", QStringLiteral("Visualizza la scheda successiva in archivio.")},
        {"cmdUltimo", QStringLiteral("Visualizza l'ultima scheda in archivio.")},
        {"cmdEsporta", QStringLiteral("Esporta le schede in archivio in un file di Microsoft Excel.")},
        {"cmdStampa", QStringLiteral("Stampa la scheda corrente.")},
        {"cmdFile", QStringLiteral("Allega file alla scheda corrente.")},
        {"cmdNonPagati", QStringLiteral("Visualizza il riepilogo dei servizi non ancora saldati dai Clienti.")},
        {"cmdGuida", QStringLiteral("Visualizza la guida in linea.")},
        {"cmdEsci", QStringLiteral("Esci da questa schermata di lavoro.")},
        {"impServizioOrd", QStringLiteral("Importa i dati dal tariffario dei servizi con tariffa ordinaria.")},
        {"impServizioSco", QStringLiteral("Importa i dati dal tariffario dei servizi con tariffa scontata.")},
        {"impCliente", QStringLiteral("Importa i dati dall'archivio anagrafico dei Clienti.")},
        {"btnCodFisc", QStringLiteral("Controlla il codice fiscale.")},
        {"btnIva", QStringLiteral("Controlla il numero di partita IVA.")},
        {"txtDataRic", kDateHint},
        {"txtDataEsp", kDateHint},
        {"btnSfoglia", QStringLiteral("Seleziona il file della fattura da allegare alla scheda corrente.")},
        {"btnApri", QStringLiteral("Apri il file della fattura allegata alla scheda corrente.")},
        {"imgCancella01", QStringLiteral("Cancella la copia digitale della fattura rilasciata al Cliente.")},
        {"chkPagato",
         QStringLiteral("Spunta questa casella per indicare che il servizio \u00E8 stato saldato dal Cliente.")},
    };
    t.clearers = {"panContainer", "panRecord", "shpGruppo01", "shpGruppo02", "shpGruppo03", "shpGruppo04",
                  "shpServizio", "shpCliente", "shpPratica", "shpFattura", "icoRegistro", "lblTitolo"};
    InstallCardInput(this, t);

    // Pairs each picture label with its handler, so one loop can connect them. The table holds
    // ClickLabel pointers only; the two real push buttons are connected separately below.
    const QList<QPair<ClickLabel*, void (TfrmServizi::*)()>> clicks = {
        {ui->cmdNuovo, &TfrmServizi::cmdNuovoClick},         {ui->cmdDuplica, &TfrmServizi::cmdDuplicaClick},
        {ui->cmdSalva, &TfrmServizi::cmdSalvaClick},         {ui->cmdTrova, &TfrmServizi::cmdTrovaClick},
        {ui->cmdPrimo, &TfrmServizi::cmdPrimoClick},         {ui->cmdIndietro, &TfrmServizi::cmdIndietroClick},
        {ui->cmdAvanti, &TfrmServizi::cmdAvantiClick},       {ui->cmdUltimo, &TfrmServizi::cmdUltimoClick},
        {ui->cmdEsporta, &TfrmServizi::cmdEsportaClick},     {ui->cmdStampa, &TfrmServizi::cmdStampaClick},
        {ui->cmdFile, &TfrmServizi::cmdFileClick},           {ui->cmdNonPagati, &TfrmServizi::cmdNonPagatiClick},
        {ui->cmdGuida, &TfrmServizi::cmdGuidaClick},         {ui->cmdEsci, &TfrmServizi::cmdEsciClick},
        {ui->impCliente, &TfrmServizi::impClienteClick},     {ui->impServizioOrd, &TfrmServizi::impServizioOrdClick},
        {ui->impServizioSco, &TfrmServizi::impServizioScoClick}, {ui->btnCodFisc, &TfrmServizi::btnCodFiscClick},
        {ui->btnIva, &TfrmServizi::btnIvaClick},             {ui->imgCancella01, &TfrmServizi::imgCancella01Click},
    };
    for (const auto& c : clicks)
        connect(c.first, &ClickLabel::clicked, this, c.second);
    connect(ui->btnSfoglia, &QPushButton::clicked, this, &TfrmServizi::btnSfogliaClick);
    connect(ui->btnApri, &QPushButton::clicked, this, &TfrmServizi::btnApriClick);
    // The browse, open, clear and change handlers use this pointer without a test, so it has to be
    // set before one of them runs.
    m_file = new FileField(this, {"txtCopia", "btnSfoglia", "btnApri", "imgCancella01",
                                  QStringLiteral("il percorso del file della fattura")});
}

// Defined here and not in the header because unique_ptr needs the complete Ui::TfrmServizi to
// delete it, and the header only declares that type.
TfrmServizi::~TfrmServizi() = default;

QString TfrmServizi::archivePath() const
{
    return text("lblFile");
}

// The card starts blank when it is shown, with today's date as the request date.
void TfrmServizi::FormShow()
{
    subNuovoRecord();
}

void TfrmServizi::subNuovoRecord()
{
    const RecordLayout& L = ServiceLayout();
    // Empties the controls by walking the layout, so a field added there is cleared too. The paid
    // flag is left out because it is a check box, reset below through setChecked.
    for (int i = 0; i < L.fieldCount(); ++i)
        if (i != Service::Pagato)
            SetControlText(this, QString::fromLatin1(L.field(i).control), QString());
    // This start value is not empty, so the required-field check in Save accepts a tariff the user
    // never touched.
    ui->txtTariffa->setText(QStringLiteral("0,00"));
    ui->txtDataRic->setText(DateToText(Env::clock().today()));
    ui->chkPagato->setChecked(false);
    // Without this the blank card would still count as stored, and Duplicate would accept it.
    ui->lblPosizione->clear();
    ui->txtID->setFocus(Qt::OtherFocusReason);
}

void TfrmServizi::cmdNuovoClick()
{
    subNuovoRecord();
}

void TfrmServizi::cmdDuplicaClick()
{
    // Only a card with a position in the archive can be duplicated, which stops a second
    // duplication before the first copy is saved.
    if (text("lblPosizione").isEmpty()) {
        msgWarning(QStringLiteral("Attenzione: la duplicazione di una scheda pu\u00F2 avvenire soltanto dopo che "
                                  "questa \u00E8 stata inserita in archivio."),
                   this);
        return;
    }
    // A new card with the shown data: today's request, no invoice, no attachments.
    ui->txtDataRic->setText(DateToText(Env::clock().today()));
    ui->txtCopia->clear();
    for (const char* label : {"lblFile01", "lblFile02", "lblFile03", "lblDesc01", "lblDesc02", "lblDesc03"})
        SetControlText(this, QString::fromLatin1(label), QString());
    // The copy is now an unsaved card. It keeps the old service code, completion date and paid
    // flag; the focus goes to txtID so that the code can be changed first.
    ui->lblPosizione->clear();
    ui->txtID->setFocus(Qt::OtherFocusReason);
    msgInformation(QStringLiteral("E' ora possibile apportare le proprie modifiche alla scheda corrente.\n\r\n\r"
                                  "Al termine premere Salva per inserire la scheda in archivio."),
                   this);
}

// Saves in a fixed order: required fields, tariff, storable characters, request year, then the
// write. Each failed step returns at once, so nothing reaches the archive from a card that fails a
// check or whose question is declined.
void TfrmServizi::cmdSalvaClick()
{
    // Stops at the first empty field, so the user gets one message at a time and lands in the
    // field it names.
    for (const auto& r : kRequired) {
        if (!text(r.control).isEmpty())
            continue;
        msgWarning(QString::fromUtf8(r.message), this);
        if (auto* w = findChild<QWidget*>(QString::fromLatin1(r.control)))
            w->setFocus(Qt::OtherFocusReason);
        return;
    }
    // The Save picture takes no focus, so the tariff may not have been left
    // yet; a stored tariff that is not a number is refused, never rewritten.
    if (!AmountsReadable(this, {"txtTariffa"}))
        return;
    // Runs only after the tariff has proved readable, and before the storable check, so that check
    // and the write both see the normalized amount.
    NormalizeAmounts(this, {"txtTariffa"});
    // Characters first, so the question below is asked only of a card that can be saved.
    if (!m_protocol.storable())
        return;
    // A service requested in another year sits in this year's archive, where
    // no fee summary would count it: the user decides.
    if (RequestOutsideArchiveYear(text("txtDataRic"), archivePath())
        && !msgConfirm(RequestOutsideYearText(ServiceArchiveYear(archivePath())), this)) {
        ui->txtDataRic->setFocus(Qt::OtherFocusReason);
        return;
    }
    m_protocol.save();
}

void TfrmServizi::cmdPrimoClick() { m_protocol.first(); }
void TfrmServizi::cmdIndietroClick() { m_protocol.previous(); }
void TfrmServizi::cmdAvantiClick() { m_protocol.next(); }
void TfrmServizi::cmdUltimoClick() { m_protocol.last(); }

void TfrmServizi::cmdTrovaClick()
{
    // The tag must match the one in ServiceHandOver, which sends the chosen service back to this
    // card.
    OpenServiceSearch(this, QStringLiteral("servizi"));
}

void TfrmServizi::cmdEsportaClick()
{
    OpenServiceExport(this);
}

void TfrmServizi::cmdStampaClick()
{
    OpenServicePrint(this);
}

void TfrmServizi::cmdFileClick()
{
    OpenAttachments(this, QStringLiteral("servizi"));
}

void TfrmServizi::cmdNonPagatiClick()
{
    OpenUnpaidServices(this);
}

void TfrmServizi::cmdGuidaClick()
{
    ShowHelp(this, HelpTexts::ServiceRegister());
}

void TfrmServizi::cmdEsciClick()
{
    close();
}

void TfrmServizi::impClienteClick()
{
    OpenClientSearch(this, QStringLiteral("servizi"));
}

// Both tariff imports open the same search; the tag alone tells the ordinary tariff from the
// discounted one, used by the next handler.
void TfrmServizi::impServizioOrdClick()
{
    OpenTariffSearch(this, QStringLiteral("serviziord"));
}

void TfrmServizi::impServizioScoClick()
{
    OpenTariffSearch(this, QStringLiteral("servizisco"));
}

void TfrmServizi::btnCodFiscClick()
{
    // Hands over the text as it stands on the card, saved or not.
    OpenTaxCodeCheck(this, ui->txtCodFisc->text());
}

void TfrmServizi::btnIvaClick()
{
    OpenVatCheck(this, ui->txtIva->text());
}

// The tag goes into the picker's lblMemory before the window runs, because RunModal does not
// return until the picker is closed.
void TfrmServizi::openDatePicker(const QString& tag)
{
    auto* picker = new TfrmCalendario(this);
    SetControlText(picker, QStringLiteral("lblMemory"), tag);
    RunModal(picker);
}

void TfrmServizi::btnSfogliaClick()
{
    m_file->browse();
}

void TfrmServizi::btnApriClick()
{
    m_file->open();
}

void TfrmServizi::imgCancella01Click()
{
    m_file->clear();
}

void TfrmServizi::txtCopiaChange()
{
    m_file->changed();
}
