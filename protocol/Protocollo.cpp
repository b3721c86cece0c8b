/*
 * Wires the protocol card's controls, proposes a number for a new document, checks and saves the
 * card, and opens the windows that search, summarise, export and print. Saves and moves between
 * records go through `m_protocol`, which is given the archive path as a function reading lblFile.
 * Two pieces of state steer a Save: a filled lblPosizione means a stored record is being changed,
 * and `m_proposed` tells a number given by "Nuovo" from one typed by hand. Emptying the card
 * resets both. Office and operator come from the settings file on show and go back to it on close.
 */
#include "protocol/Protocollo.h"

#include <QLineEdit>
#include <QRadioButton>
#include <optional>

#include "clients/AllegaCartella.h"
#include "core/ArchiveFailure.h"
#include "core/Env.h"
#include "core/RecordArchive.h"
#include "core/TextRoutines.h"
#include "protocol/ExpProtocollo.h"
#include "protocol/Numerazione.h"
#include "protocol/ProtocolHelp.h"
#include "protocol/ProtocolNumbering.h"
#include "protocol/ProtocolRecord.h"
#include "protocol/ProtocolSettings.h"
#include "protocol/RiepProtocollo.h"
#include "protocol/StampaProtocollo.h"
#include "protocol/TrovaProtocollo.h"
#include "ui/Calendario.h"
#include "ui/CardInput.h"
#include "ui/FileField.h"
#include "ui/Guida.h"
#include "ui/Seams.h"
#include "ui/Widgets.h"
#include "ui/WindowSet.h"
#include "ui_Protocollo.h"

TfrmProtocollo* frmProtocollo = nullptr;

namespace {

// Derives the keyboard chain from the record layout, field 0 up to Copia, so the order of the
// edits and their typing limits follow the stored record. A field added to the layout in that
// range joins the chain by itself.
InputTable protocolInputTable(TfrmProtocollo* card)
{
    using namespace Protocol;
    InputTable t;
    const RecordLayout& L = ProtocolLayout();
    for (int i = 0; i <= Copia; ++i) {
        // The mail type is a group of radio buttons, not an edit, so it has no place among the
        // typed fields.
        if (i == TipoPosta)
            continue;
        InputRule r;
        r.control = L.field(i).control;
        r.maxTyped = L.field(i).capacity;
        // The action opens the calendar in place of typing. It keeps the card's bare pointer, so
        // the table must not be used after the card is gone.
        if (i == DataReg)
            r.action = [card] { card->txtDataRegKeyDown(); };
        if (i == Copia)
            r.action = [card] { card->btnSfogliaClick(); };
        t.chain.append(r);
    }
    t.wrap = false;
    t.descriptions = {
        {"cmdNuovo", QStringLiteral("Prepara la schermata per l'inserimento di una nuova scheda.")},
        {"cmdSalva", QStringLiteral("Salva la scheda corrente in archivio.")},
        {"cmdTrova", QStringLiteral("Trova una scheda in archivio.")},
        {"cmdRiepilogo",
         QStringLiteral("Visualizza il riepilogo dei documenti protocollati in un intervallo di tempo.")},
        {"cmdFile", QStringLiteral("Allega file alla scheda corrente.")},
        {"cmdStampa", QStringLiteral("Stampa la scheda corrente.")},
        {"cmdPrimo", QStringLiteral("Visualizza la prima scheda in archivio.")},
        {"cmdIndietro", QStringLiteral("Visualizza la scheda precedente in archivio.")},
        {"cmdAvanti", QStringLiteral("Visualizza la scheda successiva in archivio.")},
        {"cmdUltimo", QStringLiteral("Visualizza l'ultima scheda in archivio.")},
        {"cmdEsporta", QStringLiteral("Esporta le schede in archivio in un file di Microsoft Excel.")},
        {"cmdNumerazione", QStringLiteral("Imposta il numero iniziale per la numerazione del protocollo.")},
        {"cmdGuida", QStringLiteral("Visualizza la guida in linea.")},
        {"cmdEsci", QStringLiteral("Esci da questa schermata di lavoro.")},
        {"btnSfoglia", QStringLiteral("Seleziona il file del documento da allegare alla scheda corrente.")},
        {"btnApri", QStringLiteral("Apri il file del documento allegato alla scheda corrente.")},
        {"imgCancella01", QStringLiteral("Cancella la copia digitale del documento protocollato.")},
        {"txtDataReg", QStringLiteral("Fai clic su questo campo e premi un tasto qualsiasi per importare una data "
                                      "dal calendario.")},
    };
    t.clearers = {"panContainer", "panRecord", "panTipo", "shpGruppo01", "shpGruppo02", "shpGruppo03",
                  "shpGruppo04", "shpGruppo05", "shpGruppo06"};
    return t;
}

}  // namespace

// Members are built in the order the class declares them, not the order written here: `m_binding`
// must stay declared before `m_protocol`, which receives it. The path goes in as a function
// because lblFile has no text to read until setupUi has run.
TfrmProtocollo::TfrmProtocollo(QWidget* parent)
    : CardWindow(parent, QColor(0xe4, 0xf0, 0xe8), QColor(0x9c, 0xc4, 0xae)),
      ui(new Ui::TfrmProtocollo),
      m_binding(this, ProtocolLayout()),
      m_protocol(ProtocolLayout(), [this] { return archivePath(); }, m_binding)
{
    // Comes first, since the steps below look up or connect controls that setupUi creates.
    ui->setupUi(this);
    installCard();
    InstallCardInput(this, protocolInputTable(this));

    const QList<QPair<ClickLabel*, void (TfrmProtocollo::*)()>> clicks = {
        {ui->cmdNuovo, &TfrmProtocollo::cmdNuovoClick},       {ui->cmdSalva, &TfrmProtocollo::cmdSalvaClick},
        {ui->cmdTrova, &TfrmProtocollo::cmdTrovaClick},       {ui->cmdRiepilogo, &TfrmProtocollo::cmdRiepilogoClick},
        {ui->cmdFile, &TfrmProtocollo::cmdFileClick},         {ui->cmdStampa, &TfrmProtocollo::cmdStampaClick},
        {ui->cmdPrimo, &TfrmProtocollo::cmdPrimoClick},       {ui->cmdIndietro, &TfrmProtocollo::cmdIndietroClick},
        {ui->cmdAvanti, &TfrmProtocollo::cmdAvantiClick},     {ui->cmdUltimo, &TfrmProtocollo::cmdUltimoClick},
        {ui->cmdEsporta, &TfrmProtocollo::cmdEsportaClick},   {ui->cmdNumerazione, &TfrmProtocollo::cmdNumerazioneClick},
        {ui->cmdGuida, &TfrmProtocollo::cmdGuidaClick},       {ui->cmdEsci, &TfrmProtocollo::cmdEsciClick},
        {ui->imgCancella01, &TfrmProtocollo::imgCancella01Click},
    };
    for (const auto& c : clicks)
        connect(c.first, &ClickLabel::clicked, this, c.second);
    connect(ui->btnSfoglia, &QPushButton::clicked, this, &TfrmProtocollo::btnSfogliaClick);
    connect(ui->btnApri, &QPushButton::clicked, this, &TfrmProtocollo::btnApriClick);
    m_file = new FileField(this, {"txtCopia", "btnSfoglia", "btnApri", "imgCancella01",
                                  QStringLiteral("il percorso della copia digitale del documento")});
}

// Defined here and not in the header, where the Ui class is only declared: the unique_ptr needs
// the complete type to delete it.
TfrmProtocollo::~TfrmProtocollo() = default;

QString TfrmProtocollo::archivePath() const
{
    return Trim(ui->lblFile->text());
}

void TfrmProtocollo::FormShow()
{
    // The result is not looked at, so the card is emptied and usable even when the settings cannot
    // be read. Both values are read before either edit is set; a failed read changes neither.
    RunGuarded(SettingsReadingTask(),
               [this] {
                   const OfficeOperator v = ReadOfficeOperator(ProtocolSettingsPath());
                   SetControlText(this, QStringLiteral("txtUfficio"), v.office);
                   SetControlText(this, QStringLiteral("txtOperatore"), v.operatorName);
               },
               this);
    // Can follow the loading above because emptying the card leaves office and operator alone.
    subNuovoRecord();
}

void TfrmProtocollo::subNuovoRecord()
{
    using namespace Protocol;
    const RecordLayout& L = ProtocolLayout();
    ui->txtNumero->clear();
    ui->txtDataReg->setText(DateToText(Env::clock().today()));
    // Office and operator stay: the next document is usually filed by the same people.
    for (int i = Categoria; i <= Desc03; ++i)
        SetControlText(this, QString::fromLatin1(L.field(i).control), QString());
    // Radio buttons have no text to empty, so the type is reset through the binding. Save refuses
    // an empty type, which makes the user choose one for the next document.
    CardBinding::setRadioValue(this, L.field(TipoPosta), QString());
    // An empty position makes the next Save insert a record instead of changing the one shown
    // before.
    ui->lblPosizione->clear();
    // Without this, a number proposed for an earlier document could still pass as the proposal for
    // this one.
    m_proposed.clear();
    ui->txtNumero->setFocus();
}

// Works in a fixed order: settings, record count, emptied card, number. A failure in the first two
// leaves the card's fields as they were; a stored start that is no whole number is noticed after
// the card has been emptied.
void TfrmProtocollo::cmdNuovoClick()
{
    // A settings file that cannot be read is named as such: the archive may be fine.
    NumberingSettings settings;
    if (!RunGuarded(SettingsReadingTask(),
                    [&] { settings = ReadNumbering(ProtocolSettingsPath()); }, this))
        return;
    try {
        SetControlText(this, QStringLiteral("lblInizio"),
                       Trim(settings.start).isEmpty() ? QStringLiteral("1") : Trim(settings.start));
        SetControlText(this, QStringLiteral("lblSolare"), settings.yearFlag);
        int count = 0;
        {
            // Counting needs read access only. The archive is closed before the card is touched,
            // and a failure to open it jumps to the catch before anything typed is lost.
            RecordArchive archive(archivePath(), ProtocolLayout().size(), RecordArchive::Access::Read);
            count = archive.count();
            archive.close();
        }
        // Must come before the number is set, since it clears both txtNumero and `m_proposed`.
        subNuovoRecord();
        const QDate today = Env::clock().today();
        QString number;
        // With start "10", flag "Sì", 4 records and the archive "2024.prt", the number is 10 + 4
        // with the year, "14/2024". The year follows the archive, so a document filed in January
        // into last year's archive keeps last year.
        if (!ProposedNumber(settings, count, ArchiveYear(archivePath(), today), &number))
            throw ArchiveError("start number");
        SetControlText(this, QStringLiteral("txtNumero"), number);
        // Kept for Save, which may replace a number only while it still equals this one.
        m_proposed = number;
        // Uses the same `today` that went into the year above, in place of the date set while
        // emptying the card, so the two agree even around midnight.
        ui->txtDataReg->setText(DateToText(today));
        // Number and date are already filled, so the focus moves on from txtNumero, where emptying
        // the card had put it.
        ui->txtCategoria->setFocus();
    } catch (...) {
        msgError(ArchiveFailureText(std::current_exception()), this);
    }
}

// Checks the required fields one after the other; the first one missing gives a warning, takes the
// focus and ends the Save before the archive is involved. After that a stored record and a new
// document take separate paths, because only a new one may be given another number.
void TfrmProtocollo::cmdSalvaClick()
{
    const auto warn = [this](const QString& message, QWidget* focus) {
        msgWarning(message, this);
        focus->setFocus();
    };
    // Trims first, so a field holding nothing but spaces counts as missing.
    const auto filled = [this](const char* control) {
        return !Trim(ControlText(this, QString::fromLatin1(control))).isEmpty();
    };
    if (!filled("txtNumero"))
        return warn(QStringLiteral("Attenzione: per salvare la scheda \u00E8 necessario indicare il numero di "
                                   "protocollo del documento."),
                    ui->txtNumero);
    if (!filled("txtDataReg"))
        return warn(QStringLiteral("Attenzione: per salvare la scheda \u00E8 necessario indicare la data di "
                                   "registrazione del documento."),
                    ui->txtDataReg);
    if (!filled("txtCategoria"))
        return warn(QStringLiteral("Attenzione: per salvare la scheda \u00E8 necessario indicare la categoria del "
                                   "documento."),
                    ui->txtCategoria);
    if (!filled("txtOggetto"))
        return warn(QStringLiteral("Attenzione: per salvare la scheda \u00E8 necessario indicare l'oggetto del "
                                   "documento."),
                    ui->txtOggetto);
    if (CardBinding::radioValue(this, ProtocolLayout().field(Protocol::TipoPosta)).isEmpty())
        return warn(QStringLiteral("Attenzione: per salvare la scheda \u00E8 necessario indicare la tipologia di "
                                   "posta (in entrata, in uscita o interna)."),
                    ui->optEntrata);
    // The number is looked for in the archive under the lock of the Save,
    // since another workstation may have stored it meanwhile. No to the
    // question writes nothing and leaves the number to be changed.
    const auto focusNumber = [this] { ui->txtNumero->setFocus(); };
    // Tested before `m_proposed`: a record with a position is a change, even if "Nuovo" proposed a
    // number earlier, and must never be renumbered.
    if (!Trim(ui->lblPosizione->text()).isEmpty()) {
        m_protocol.saveCard(kRecordInsertedText, [&](const RecordArchive& archive, QByteArray& record, int number) {
            SaveReview r;
            // Receives the record's number as well as its bytes; the path for a new document has
            // no use for that argument. Unless the outcome is Taken, the review goes back without
            // a question.
            const NumberCheck check = CheckChangedProtocolNumber(archive, record, number);
            if (check.outcome == NumberCheck::Taken) {
                r.question = NumberTakenText(check.number);
                r.declined = focusNumber;
            }
            return r;
        });
        return;
    }
    // A new document, numbered since "Nuovo". The settings are read first,
    // for the number it may get instead; without them a number already held
    // is only asked about.
    const QString typed = Trim(ui->txtNumero->text());
    std::optional<NumberingSettings> settings;
    // Compared after trimming, so "14/2024 " still equals the proposal "14/2024". If the user
    // changed it to "20/2024", the settings stay unset and the check gets a null pointer, as it
    // does when the reading fails.
    if (!m_proposed.isEmpty() && typed == m_proposed) {
        try {
            settings = ReadNumbering(ProtocolSettingsPath());
        } catch (...) {
            settings.reset();
        }
    }
    const int year = ArchiveYear(archivePath(), Env::clock().today());
    // The lambda holds `settings`, `year` and `focusNumber` by reference, so saveCard has to be
    // done with it before this method returns.
    m_protocol.saveCard(kRecordInsertedText, [&](const RecordArchive& archive, QByteArray& record, int) {
        const NumberCheck check =
            CheckNewProtocolNumber(archive, record, m_proposed, settings ? &*settings : nullptr, year);
        SaveReview r;
        if (check.outcome == NumberCheck::Renumbered) {
            r.insertedText = RenumberedText(check.number);
            // Copies the number into the callback, because `check` no longer exists once the
            // lambda has returned.
            r.stored = [this, number = check.number] {
                SetControlText(this, QStringLiteral("txtNumero"), number);
            };
        } else if (check.outcome == NumberCheck::Taken) {
            r.question = NumberTakenText(check.number);
            r.declined = focusNumber;
        }
        return r;
    });
}

void TfrmProtocollo::cmdPrimoClick() { m_protocol.first(); }
void TfrmProtocollo::cmdIndietroClick() { m_protocol.previous(); }
void TfrmProtocollo::cmdAvantiClick() { m_protocol.next(); }
void TfrmProtocollo::cmdUltimoClick() { m_protocol.last(); }

void TfrmProtocollo::cmdTrovaClick()
{
    // The tag names the caller: the search's hand-over table has an entry under the same word,
    // leading back to this card.
    OpenProtocolSearch(this, QStringLiteral("protocollo"));
}

void TfrmProtocollo::cmdRiepilogoClick()
{
    OpenProtocolSummary(this);
}

void TfrmProtocollo::cmdFileClick()
{
    OpenAttachments(this, QStringLiteral("protocollo"));
}

void TfrmProtocollo::cmdStampaClick()
{
    // The sheet takes its values from the card's controls, not from the archive, so edits not yet
    // saved are printed too.
    OpenProtocolPrint(this);
}

void TfrmProtocollo::cmdEsportaClick()
{
    OpenProtocolExport(this);
}

void TfrmProtocollo::cmdNumerazioneClick()
{
    OpenNumbering(this, QStringLiteral("protocollo"));
}

void TfrmProtocollo::cmdGuidaClick()
{
    ShowHelp(this, HelpTexts::ProtocolRegister());
}

void TfrmProtocollo::cmdEsciClick()
{
    close();
}

// Reached both from the button and from the action of the Copia field in the keyboard chain.
void TfrmProtocollo::btnSfogliaClick()
{
    m_file->browse();
}

void TfrmProtocollo::btnApriClick()
{
    m_file->open();
}

void TfrmProtocollo::imgCancella01Click()
{
    m_file->clear();
}

void TfrmProtocollo::txtCopiaChange()
{
    m_file->changed();
}

void TfrmProtocollo::txtDataRegKeyDown()
{
    auto* picker = new TfrmCalendario(this);
    // Set before the window runs, since RunModal returns only when the calendar has been closed.
    SetControlText(picker, QStringLiteral("lblMemory"), QStringLiteral("datareg"));
    RunModal(picker);
}

void TfrmProtocollo::FormClose()
{
    // A folder that cannot be written costs the remembered office and
    // operator, never the way back to the launcher.
    RunGuarded(SettingsWritingTask(),
               [this] {
                   // Trimmed here, so the next showing of the card starts without stray spaces.
                   WriteOfficeOperator(ProtocolSettingsPath(),
                                       {Trim(ui->txtUfficio->text()), Trim(ui->txtOperatore->text())});
               },
               this);
}
