/*
 * Runs the schedule window in two stages, a start panel and a card panel, with one shown at a
 * time. Each showing begins on the start panel and scans the current year's archive for imminent
 * dates. Opening a year writes its archive path and its number into two labels, which the card's
 * methods read afterwards, so a year must be opened before the card is used. Saving and moving
 * between records go through m_protocol, with m_binding passed to it as the link to the controls.
 * An empty lblPosizione marks a card that is not yet in the archive.
 */
#include "schedule/Scadenzario.h"

#include <QCalendarWidget>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>

#include "clients/TrovaClienti.h"
#include "core/ArchiveFailure.h"
#include "core/Env.h"
#include "core/RecordArchive.h"
#include "core/TextRoutines.h"
#include "schedule/Confermati.h"
#include "schedule/DaConfermare.h"
#include "schedule/ExpGiornaliere.h"
#include "schedule/ExpImminenti.h"
#include "schedule/ExpMensili.h"
#include "schedule/ExpScadenzario.h"
#include "schedule/NonConfermati.h"
#include "schedule/ScheduleHelp.h"
#include "schedule/TrovaScadenzario.h"
#include "schedule/ScheduleLists.h"
#include "schedule/ScheduleRecord.h"
#include "tariffs/TrovaTariffario.h"
#include "tools/CheckTools.h"
#include "ui/CardInput.h"
#include "ui/Guida.h"
#include "ui/Seams.h"
#include "ui/Widgets.h"
#include "ui/WindowSet.h"
#include "ui_Scadenzario.h"

// Null until it is assigned; the constructor does not set it.
TfrmScadenzario* frmScadenzario = nullptr;

// Speaks of the current year because runReminder scans today's year, whatever year is typed or
// open.
const QString kReminderUnreadableText = QStringLiteral(
    "Attenzione: non \u00E8 stato possibile leggere l'archivio delle scadenze dell'anno in corso, "
    "quindi non \u00E8 possibile verificare se ci sono scadenze imminenti.");
// This text and the one above are declared extern in the header. Without that declaration a const
// at namespace scope would be private to this file.
const QString kScheduleSavedText = QStringLiteral("La scheda corrente \u00E8 stata salvata in archivio.");

namespace {

// btnApriClick appends " anno " and the year to this caption, for example " anno 2024"; FormShow
// and FormClose put the plain caption back.
const QString kCaption = QStringLiteral(" Varlendo - Scadenze e appuntamenti");
const QString kLfCr = QStringLiteral("\n\r\n\r");

// Completes the shared opening of the "required field" warnings. The argument supplies the rest of
// the sentence, including its full stop.
QString need(const char* what)
{
    return QStringLiteral("Attenzione: per salvare la scheda \u00E8 necessario indicare ") + QString::fromUtf8(what);
}

// Builds the typing rules for the card: one rule for each field of the chain, then the description
// texts by control name. The constructor passes the result to InstallCardInput.
InputTable scheduleInputTable()
{
    using namespace Schedule;
    InputTable t;
    const RecordLayout& L = ScheduleLayout();
    // The Enter order follows the record; the composed labels are not edits.
    const int chain[] = {Giorno,   Mese, OreApp, MinutiApp, Avviso,  Cliente,
                         CodFisc,  Recapito,  ID,        Tipologia, Descrizione, Uffici, Requisiti,
                         Documenti, Persona,  Dettagli,  Pagamento, Costo,       Spese,  Note};
    // Control names and length limits come from the record layout, so a field with a capacity of
    // 30 gets a typing limit of 30. A change to the layout carries over without an edit here.
    for (int f : chain) {
        InputRule r;
        r.control = L.field(f).control;
        r.maxTyped = L.field(f).capacity;
        switch (f) {
        case Giorno:
        case Mese:
        case OreApp:
        case MinutiApp:
            // Chosen from the list only.
            r.maxTyped = 0;
            r.filter = KeyFilter::NoTyping;
            r.itemsOnly = true;
            break;
        case Avviso:
            r.filter = KeyFilter::Digits;
            break;
        case CodFisc:
            r.rewrite = Rewrite::UpperTrim;
            break;
        case Costo:
            r.filter = KeyFilter::Amount;
            r.amount = true;
            break;
        // The remaining fields keep the default rule; the capacity is the one limit set for them
        // here.
        default:
            break;
        }
        t.chain.append(r);
    }
    // The keys repeat the names of the form's controls. They are plain strings, so a control
    // renamed in the form must be renamed here by hand; the compiler will not notice a mismatch.
    t.descriptions = {
        {"cmdNuovo", QStringLiteral("Prepara la schermata per la registrazione di una nuova scheda.")},
        {"cmdSalva", QStringLiteral("Salva la scheda corrente in archivio.")},
        {"cmdDuplica", QStringLiteral("Prepara la schermata per la registrazione di una nuova scheda duplicando i "
                                      "dati correnti.")},
        {"cmdTrova", QStringLiteral("Trova una scheda in archivio.")},
        {"cmdStampa", QStringLiteral("Stampa la scheda corrente.")},
        {"cmdEsporta", QStringLiteral("Esporta le schede in archivio in un file di Microsoft Excel.")},
        {"cmdImporta", QStringLiteral("Importa i dati dal tariffario servizi.")},
        {"impPersona", QStringLiteral("Importa i dati dall'archivio anagrafico dei Clienti.")},
        {"btnCodFisc", QStringLiteral("Controlla il codice fiscale.")},
        {"cmdDaConfermare", QStringLiteral("Visualizza l'elenco degli appuntamenti in attesa di conferma.")},
        {"cmdDaEffettuare",
         QStringLiteral("Visualizza il riepilogo dei pagamenti da effettuare, sia scaduti che non.")},
        {"cmdEffettuate", QStringLiteral("Visualizza il riepilogo storico dei pagamenti effettuati.")},
        {"cmdGuida", QStringLiteral("Visualizza la pagina della guida sensibile al contesto.")},
        {"cmdEsci", QStringLiteral("Esci da questa schermata di lavoro.")},
        {"cmdPrimo", QStringLiteral("Visualizza la prima scheda in archivio.")},
        {"cmdIndietro", QStringLiteral("Visualizza la scheda precedente in archivio.")},
        {"cmdAvanti", QStringLiteral("Visualizza la scheda successiva in archivio.")},
        {"cmdUltimo", QStringLiteral("Visualizza l'ultima scheda in archivio.")},
        {"chkDaConfermare",
         QStringLiteral("Spunta questa casella per annotare che l'appuntamento \u00E8 in attesa di conferma.")},
        {"chkEffettuata",
         QStringLiteral("Spunta questa casella per annotare che il pagamento \u00E8 stata effettuato.")},
    };
    t.clearers = {"panContainer", "panRecord", "grpData", "grpOra", "shpGruppo01", "shpGruppo02",
                  "shpGruppo03", "shpGruppo04", "shpGruppo05", "shpGruppo06"};
    return t;
}

// Pads the year to four digits, because btnApriClick refuses other lengths: 2024 stays "2024" and
// 987 becomes "0987".
QString yearText(const QDate& d)
{
    return QString::number(d.year()).rightJustified(4, QLatin1Char('0'));
}

// Drops both the selected item and the text of an editable box. On a box that is not editable, Qt
// ignores setEditText and the index alone does the work.
void clearCombo(QComboBox* c)
{
    c->setCurrentIndex(-1);
    c->setEditText(QString());
}

// Selects the item that matches the text exactly, so "1" does not select "01". If there is no such
// item the index becomes -1, and an editable box still shows the text. The index is set first
// because changing it rewrites the edit text.
void setCombo(QComboBox* c, const QString& text)
{
    c->setCurrentIndex(c->findText(text, Qt::MatchExactly | Qt::MatchCaseSensitive));
    c->setEditText(text);
}

}  // namespace

// m_protocol is handed m_binding, so the binding must stay declared before it in the class. The
// path is passed as a function rather than a value because the year, and with it the path, is
// chosen after construction.
TfrmScadenzario::TfrmScadenzario(QWidget* parent)
    : CardWindow(parent),
      ui(new Ui::TfrmScadenzario),
      m_binding(this, ScheduleLayout()),
      m_protocol(ScheduleLayout(), [this] { return archivePath(); }, m_binding)
{
    // The ui pointers are set by this call, so the lines below that use them cannot move above it.
    ui->setupUi(this);
    installCard();
    InstallCardInput(this, scheduleInputTable());
    // The year: four digits, typed or pasted; Enter moves on to "Apri" without pressing it.
    InstallKeyFilter(ui->txtAnno, KeyFilter::Digits, 4);
    InstallEnterMoves(ui->txtAnno, ui->btnApri);

    connect(ui->btnApri, &QPushButton::clicked, this, &TfrmScadenzario::btnApriClick);
    connect(ui->btnOK, &QPushButton::clicked, this, &TfrmScadenzario::btnOKClick);
    // These controls are clickable labels with their own signal, which is why they are connected
    // apart from the two push buttons. imgGuida and cmdGuida share one handler.
    const QList<QPair<ClickLabel*, void (TfrmScadenzario::*)()>> clicks = {
        {ui->btnGiorno, &TfrmScadenzario::btnGiornoClick},
        {ui->btnMese, &TfrmScadenzario::btnMeseClick},
        {ui->imgGuida, &TfrmScadenzario::imgGuidaClick},
        {ui->imgEsci, &TfrmScadenzario::imgEsciClick},
        {ui->cmdNuovo, &TfrmScadenzario::cmdNuovoClick},
        {ui->cmdSalva, &TfrmScadenzario::cmdSalvaClick},
        {ui->cmdDuplica, &TfrmScadenzario::cmdDuplicaClick},
        {ui->cmdTrova, &TfrmScadenzario::cmdTrovaClick},
        {ui->cmdStampa, &TfrmScadenzario::cmdStampaClick},
        {ui->cmdEsporta, &TfrmScadenzario::cmdEsportaClick},
        {ui->cmdImporta, &TfrmScadenzario::cmdImportaClick},
        {ui->impPersona, &TfrmScadenzario::impPersonaClick},
        {ui->btnCodFisc, &TfrmScadenzario::btnCodFiscClick},
        {ui->cmdDaConfermare, &TfrmScadenzario::cmdDaConfermareClick},
        {ui->cmdDaEffettuare, &TfrmScadenzario::cmdDaEffettuareClick},
        {ui->cmdEffettuate, &TfrmScadenzario::cmdEffettuateClick},
        {ui->cmdGuida, &TfrmScadenzario::imgGuidaClick},
        {ui->cmdEsci, &TfrmScadenzario::cmdEsciClick},
        {ui->cmdPrimo, &TfrmScadenzario::cmdPrimoClick},
        {ui->cmdIndietro, &TfrmScadenzario::cmdIndietroClick},
        {ui->cmdAvanti, &TfrmScadenzario::cmdAvantiClick},
        {ui->cmdUltimo, &TfrmScadenzario::cmdUltimoClick},
    };
    for (const auto& c : clicks)
        connect(c.first, &ClickLabel::clicked, this, c.second);
    // The day and month lists read the selected date: it follows the month on screen.
    FollowShownMonth(ui->calAppuntamenti);
    // Comes last because it sets values on controls that must already exist.
    FormCreate();
}

TfrmScadenzario::~TfrmScadenzario() = default;

// Sets the state of the window once, at construction. The signal images and the OK button get
// starting values here, and runReminder sets them again when the window is shown.
void TfrmScadenzario::FormCreate()
{
    // The calendar keeps the user's choice from one showing to the next.
    ui->calAppuntamenti->setSelectedDate(Env::clock().today());
    ui->panContainer->hide();
    ui->panAvvio->show();
    ui->imgPresenti->hide();
    ui->imgAssenti->show();
    ui->btnOK->setEnabled(true);
}

// The label is written by btnApriClick and is left alone by FormShow and FormClose, so the last
// opened path survives closing the window.
QString TfrmScadenzario::archivePath() const
{
    return Trim(ui->lblFile->text());
}

QDate TfrmScadenzario::calendarDate() const
{
    return ui->calAppuntamenti->selectedDate();
}

// Puts the window back on the start panel with the current year proposed, even if another year was
// open before. The reminder runs last, so its messages come up once the panel, year and focus are
// in place.
void TfrmScadenzario::FormShow()
{
    setWindowTitle(kCaption);
    ui->panContainer->hide();
    ui->panAvvio->show();
    ui->txtAnno->setText(yearText(Env::clock().today()));
    ui->txtAnno->setFocus(Qt::OtherFocusReason);
    runReminder();
}

// Scans the archive of today's year and turns the result into an image, a sound and the state of
// the OK button. Neither the typed year nor the open archive plays a part.
void TfrmScadenzario::runReminder()
{
    const QDate today = Env::clock().today();
    const ReminderScan scan = ScanReminder(ScheduleArchivePath(yearText(today)), today);
    switch (scan.result) {
    case ReminderScan::Present:
        ui->imgAssenti->hide();
        ui->imgPresenti->show();
        ui->btnOK->setEnabled(true);
        // FormClose stops this sound if it is still playing.
        Seams::sound().play(Env::programFile(QStringLiteral("Avviso.mp3")));
        break;
    case ReminderScan::None:
        if (scan.damaged > 0) {
            // Records that could not be checked: "nothing due" would be a guess.
            ui->imgAssenti->hide();
            ui->imgPresenti->hide();
            // The button stays enabled so that the user can still open the list of the records
            // that were readable.
            ui->btnOK->setEnabled(true);
        } else {
            ui->imgAssenti->show();
            ui->imgPresenti->hide();
            // This is the one case that disables the button: the archive was read, no record was
            // damaged and nothing is due.
            ui->btnOK->setEnabled(false);
        }
        break;
    case ReminderScan::Unreadable:
        // Neither signal: the archive could not tell whether anything is due.
        ui->imgAssenti->hide();
        ui->imgPresenti->hide();
        ui->btnOK->setEnabled(true);
        msgPlain(kReminderUnreadableText, this);
        // Leaves before the check for damaged records, so an unreadable archive produces one
        // message and not two.
        return;
    }
    // Reached both with and without imminent dates. A scan that finds a due date and two damaged
    // records therefore plays the sound and also shows this warning.
    if (scan.damaged > 0)
        msgWarning(SkippedReminderText(scan.damaged), this);
}

// Switches from the start panel to the card panel for the typed year. A refused year, such as
// "99", leaves the panels, the labels and the caption as they were.
void TfrmScadenzario::btnApriClick()
{
    const QString year = ui->txtAnno->text();
    // The key filter keeps letters out; a year set any other way is checked here too.
    if (year.size() != 4 || !IsStrANumber(year)) {
        msgWarning(QStringLiteral("Attenzione: indicare l'anno solare utilizzando quattro cifre."), this);
        ui->txtAnno->setFocus(Qt::OtherFocusReason);
        return;
    }
    const QString trimmed = Trim(year);
    // archivePath reads this label back, so from here on the card works on the chosen year.
    SetControlText(this, QStringLiteral("lblFile"), ScheduleArchivePath(trimmed));
    // cmdSalvaClick takes the year of the due date from this label; the card has no year field of
    // its own.
    SetControlText(this, QStringLiteral("lblAnno"), trimmed);
    setWindowTitle(kCaption + QStringLiteral(" anno ") + trimmed);
    ui->panAvvio->hide();
    ui->panContainer->show();
    newCard();
}

// Empties the card for a new appointment without touching the archive. lblOra and lblData keep
// their old text, because cmdSalvaClick composes them again before saving.
void TfrmScadenzario::newCard()
{
    using namespace Schedule;
    const RecordLayout& L = ScheduleLayout();
    // Leaves out the day, month, hours, minutes and cost, which need a combo box reset or a
    // starting value and are set below.
    for (int f : {Avviso, Cliente, CodFisc, Recapito, ID, Tipologia, Descrizione, Uffici, Requisiti, Documenti,
                  Persona, Dettagli, Pagamento, Spese, Note})
        SetControlText(this, QString::fromLatin1(L.field(f).control), QString());
    clearCombo(ui->txtGiorno);
    clearCombo(ui->txtMese);
    // Two digits pass the length check in cmdSalvaClick, so an appointment whose time is left
    // alone can be saved as 00:00.
    setCombo(ui->txtOreApp, QStringLiteral("00"));
    setCombo(ui->txtMinutiApp, QStringLiteral("00"));
    ui->txtCosto->setText(QStringLiteral("0,00"));
    ui->chkDaConfermare->setChecked(false);
    ui->chkEffettuata->setChecked(false);
    // With no position the card counts as new, and cmdDuplicaClick refuses it until it has been
    // saved.
    ui->lblPosizione->clear();
    ui->txtGiorno->setFocus(Qt::OtherFocusReason);
}

void TfrmScadenzario::cmdNuovoClick()
{
    newCard();
}

// Checks the card field by field and stops at the first problem with a message, so the user
// corrects one thing at a time. The time and date labels are composed along the way, and the
// record is saved after the last check.
void TfrmScadenzario::cmdSalvaClick()
{
    // Done before the checks, so an empty cost is read as zero further down. The value stays in
    // the field even if a later check stops the save.
    if (text("txtCosto").isEmpty())
        ui->txtCosto->setText(QStringLiteral("0,00"));
    // Returns nothing, which lets the checks below warn, move the focus and leave in a single
    // return statement.
    const auto warn = [this](const QString& message, QWidget* focus) {
        msgWarning(message, this);
        focus->setFocus(Qt::OtherFocusReason);
    };
    const QString day = text("txtGiorno");
    const QString hours = text("txtOreApp");
    const QString minutes = text("txtMinutiApp");
    if (day.isEmpty())
        return warn(need("il giorno della scadenza."), ui->txtGiorno);
    // A day of "5" is refused and "05" accepted, because the text goes unchanged into the composed
    // date.
    if (day.size() < 2)
        return warn(need("il giorno della scadenza usando due cifre."), ui->txtGiorno);
    if (text("txtMese").isEmpty())
        return warn(need("il mese della scadenza."), ui->txtMese);
    if (hours.isEmpty())
        return warn(need("l'ora dell'appuntamento."), ui->txtOreApp);
    if (minutes.isEmpty())
        return warn(need("i minuti dell'ora dell'appuntamento."), ui->txtMinutiApp);
    // Keeps the composed time at a fixed width: "09" and "30" give "09:30", while "9" would give
    // "9:30".
    if (hours.size() < 2)
        return warn(need("l'ora dell'appuntamento usando due cifre."), ui->txtOreApp);
    if (minutes.size() < 2)
        return warn(need("i minuti dell'ora dell'appuntamento usando due cifre."), ui->txtMinutiApp);
    if (text("txtAvviso").isEmpty())
        return warn(need("i giorni di preavviso."), ui->txtAvviso);
    // The key filter keeps letters out of the notice days, but a loaded record may hold them.
    if (!IsStrANumber(text("txtAvviso")))
        return warn(QStringLiteral("Attenzione: i giorni di preavviso devono essere indicati con un numero intero "
                                   "(solo cifre)."),
                    ui->txtAvviso);
    if (text("txtCliente").isEmpty())
        return warn(need("il nome del Cliente."), ui->txtCliente);
    if (text("txtDettagli").isEmpty())
        return warn(need("la causale della scadenza."), ui->txtDettagli);
    SetControlText(this, QStringLiteral("lblOra"), hours + QLatin1Char(':') + minutes);
    // Zero means that the text is not a known month name, which the earlier test for an empty
    // field cannot tell.
    const int month = ScheduleMonthNumber(text("txtMese"));
    if (month == 0)
        return warn(QStringLiteral("Attenzione: selezionare il mese dal menu a cascata.") + kLfCr
                        + QStringLiteral("Per poter salvare la scheda \u00E8 necessario indicare una data valida."),
                    ui->txtMese);
    // The month is padded to two digits: day "05", month 3 and year "2024" give "05/03/2024".
    const QString date = day + QLatin1Char('/') + QStringLiteral("%1").arg(month, 2, 10, QLatin1Char('0'))
        + QLatin1Char('/') + text("lblAnno");
    SetControlText(this, QStringLiteral("lblData"), date);
    // Each part can be acceptable while the whole is not: day 30 with month 2 passes the checks
    // above and is stopped here. The year counts too, since 29/02 exists in 2024 but not in 2023.
    if (!IsDate(date)) {
        msgPlain(QStringLiteral("Attenzione: la data ") + date + QStringLiteral(" non esiste.") + kLfCr
                     + QStringLiteral("Per poter salvare la scheda \u00E8 necessario indicare una data valida."),
                 this);
        ui->txtGiorno->setFocus(Qt::OtherFocusReason);
        return;
    }
    // Comes before NormalizeAmounts, which should rewrite only an amount that can be read.
    if (!AmountsReadable(this, {"txtCosto"}))
        return;
    NormalizeAmounts(this, {"txtCosto"});
    // The protocol takes its path from archivePath, that is, from the year opened last.
    m_protocol.save(kScheduleSavedText);
}

// Turns a saved card into the start of a new one. Date, time and position are reset; the rest
// stays, including both check boxes, so a "payment made" mark is carried into the copy.
void TfrmScadenzario::cmdDuplicaClick()
{
    if (text("lblPosizione").isEmpty()) {
        msgWarning(QStringLiteral("Attenzione: la duplicazione di una scheda pu\u00F2 avvenire soltanto dopo che "
                                  "questa \u00E8 stata inserita in archivio."),
                   this);
        return;
    }
    // The archive is checked first; the card changes only when it is reachable,
    // so a failed check never leaves a card that Save would append as a copy.
    try {
        // Opened for reading and closed at once, purely to find out whether the archive can be
        // reached. Closing stays inside the try block, so an exception from it is reported the
        // same way.
        RecordArchive archive(archivePath(), ScheduleLayout().size(), RecordArchive::Access::Read);
        archive.close();
    } catch (...) {
        m_binding.archiveError(ArchiveFailureText(std::current_exception()));
        return;
    }
    // From here the card counts as new, and the next save adds a record instead of replacing the
    // one it was copied from.
    ui->lblPosizione->clear();
    clearCombo(ui->txtGiorno);
    clearCombo(ui->txtMese);
    setCombo(ui->txtOreApp, QStringLiteral("00"));
    setCombo(ui->txtMinutiApp, QStringLiteral("00"));
    ui->txtGiorno->setFocus(Qt::OtherFocusReason);
    msgInformation(QStringLiteral("E' ora possibile apportare le proprie modifiche alla scheda corrente.") + kLfCr
                       + QStringLiteral("Al termine premere Salva per inserire la scheda in archivio."),
                   this);
}

// The four paging buttons leave the work to the protocol, which handles the archive and shows the
// record through m_binding.
void TfrmScadenzario::cmdPrimoClick() { m_protocol.first(); }
void TfrmScadenzario::cmdIndietroClick() { m_protocol.previous(); }
void TfrmScadenzario::cmdAvantiClick() { m_protocol.next(); }
void TfrmScadenzario::cmdUltimoClick() { m_protocol.last(); }

void TfrmScadenzario::impPersonaClick()
{
    OpenClientSearch(this, QStringLiteral("scadenzario"));
}

void TfrmScadenzario::cmdImportaClick()
{
    OpenTariffSearch(this, QStringLiteral("scadenzario"));
}

void TfrmScadenzario::btnCodFiscClick()
{
    OpenTaxCodeCheck(this, ui->txtCodFisc->text());
}

// Reads the controls and not the archive, so changes not yet saved are printed too. Date and time
// are put together from the edit fields because lblData and lblOra are refreshed only by a save.
InfoSheet TfrmScadenzario::informationSheet() const
{
    const auto t = [this](const char* control) { return text(control); };
    const auto flag = [](const QCheckBox* box) { return YesNoFlag::text(box->isChecked()); };
    InfoSheet sheet;
    sheet.title = QStringLiteral("SCHEDA SCADENZA / APPUNTAMENTO");
    // The sheet has 24 rows: twenty with data, in this order, and four holding single spaces at
    // the end.
    sheet.rows = {
        {QStringLiteral("Data scadenza:"), t("txtGiorno") + " " + t("txtMese") + " " + t("lblAnno")},
        {QStringLiteral("Ora appuntamento:"), t("txtOreApp") + ":" + t("txtMinutiApp")},
        {QStringLiteral("Giorni preavviso:"), t("txtAvviso")},
        {QStringLiteral("Cognome e nome Cliente:"), t("txtCliente")},
        {QStringLiteral("Codice fiscale:"), t("txtCodFisc")},
        {QStringLiteral("Recapito preferenziale:"), t("txtRecapito")},
        {QStringLiteral("Codice ID servizio:"), t("txtID")},
        {QStringLiteral("Tipologia:"), t("txtTipologia")},
        {QStringLiteral("Descrizione"), t("txtDescrizione")},
        {QStringLiteral("Uffici interessati:"), t("txtUffici")},
        {QStringLiteral("Requisiti necessari:"), t("txtRequisiti")},
        {QStringLiteral("Documenti richiesti:"), t("txtDocumenti")},
        {QStringLiteral("Persona addetta:"), t("txtPersona")},
        {QStringLiteral("Causale scadenza:"), t("txtDettagli")},
        {QStringLiteral("Modalit\u00E0 di pagamento:"), t("txtPagamento")},
        {QStringLiteral("Tariffa ordinaria:"), t("txtCosto")},
        {QStringLiteral("Spese accessorie:"), t("txtSpese")},
        {QStringLiteral("Note:"), t("txtNote")},
        {QStringLiteral("Appuntamento da confermare:"), flag(ui->chkDaConfermare)},
        {QStringLiteral("Pagamento effettuato:"), flag(ui->chkEffettuata)},
        {QStringLiteral(" "), QStringLiteral(" ")},
        {QStringLiteral(" "), QStringLiteral(" ")},
        {QStringLiteral(" "), QStringLiteral(" ")},
        {QStringLiteral(" "), QStringLiteral(" ")},
    };
    return sheet;
}

void TfrmScadenzario::cmdStampaClick()
{
    // The sheet is built before the guarded call, so printing works on a fixed copy of the card's
    // texts.
    const InfoSheet sheet = informationSheet();
    RunGuarded(QStringLiteral("stampa della scheda"), [&] { PrintInfoSheet(this, sheet); }, this);
}

// The day and month lists go by the date selected in the calendar. The imminent list behind OK
// goes by today's date and ignores the calendar.
void TfrmScadenzario::btnGiornoClick() { OpenDayList(this); }
void TfrmScadenzario::btnMeseClick() { OpenMonthList(this); }
void TfrmScadenzario::btnOKClick() { OpenImminentList(this); }
void TfrmScadenzario::cmdTrovaClick() { OpenScheduleSearch(this); }
// Exports the archive of the open year, including records that are not on screen; the state of the
// current card has no influence.
void TfrmScadenzario::cmdEsportaClick() { OpenYearExport(this); }
void TfrmScadenzario::cmdDaConfermareClick() { OpenToConfirm(this); }
void TfrmScadenzario::cmdDaEffettuareClick() { OpenPaymentsToMake(this); }
void TfrmScadenzario::cmdEffettuateClick() { OpenPaymentsMade(this); }

void TfrmScadenzario::imgGuidaClick()
{
    ShowHelp(this, HelpTexts::ScheduleWindow());
}

void TfrmScadenzario::imgEsciClick()
{
    close();
}

void TfrmScadenzario::cmdEsciClick()
{
    close();
}

// The labels with the year and the archive path are not cleared here. The start panel hides the
// card until a year is opened again.
void TfrmScadenzario::FormClose()
{
    // Nothing is saved on leaving; the next showing starts on the start panel.
    setWindowTitle(kCaption);
    ui->panContainer->hide();
    ui->panAvvio->show();
    // Ends the reminder sound that runReminder may have started, so it does not play on after the
    // window has gone.
    Seams::sound().stop();
}
