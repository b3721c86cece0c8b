/*
 * Edits the three attachments of a card in a dialog and copies them back into labels of the card
 * window. OpenAttachments fills the fields and stores the caller's tag in lblMemory before the
 * window runs. Apply checks all rows first, then uses the tag to find the card window and writes
 * the trimmed values. The card and this window are tied together only by control names and tags,
 * so both sides must keep the same spelling.
 */
#include "clients/AllegaCartella.h"

#include <QKeyEvent>

#include "ui/WindowSet.h"
#include "core/CardProtocol.h"
#include "core/Cp1252.h"
#include "ui/FileField.h"
#include "ui/Seams.h"
#include "core/TextRoutines.h"
#include "ui/Widgets.h"
#include "ui/WindowLook.h"
#include "ui_AllegaCartella.h"

TfrmAllegaCartella* frmAllegaCartella = nullptr;

namespace {

// The card fields that keep a path hold this many characters.

struct Caller {
    // The tag is what the card passes to OpenAttachments; windowClass is the name by which
    // FindWindow looks up that card.
    const char* tag;
    const char* windowClass;
};
const Caller kCallers[] = {
    {"anagrafica", "TfrmAnagrafica"},
    {"tariffario", "TfrmTariffario"},
    {"servizi", "TfrmServizi"},
    {"protocollo", "TfrmProtocollo"},
};

// Turns a row index from 0 into a control name: "lblFile" and 0 give "lblFile01". The fixed zero
// suits single-digit numbers only, so rows 0 to 8.
QString rowName(const char* prefix, int row)
{
    return QString::fromLatin1(prefix) + QStringLiteral("0") + QString::number(row + 1);
}

}  // namespace

TfrmAllegaCartella::TfrmAllegaCartella(QWidget* parent) : QDialog(parent), ui(new Ui::TfrmAllegaCartella)
{
    ui->setupUi(this);
    FitToScreen(this);
    // With CustomizeWindowHint only the hints listed here are asked for, so the title bar has no
    // close button.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    setFixedSize(size());
    // Must be filled before the loop at the end and before a text change arrives, because
    // pathChanged indexes it.
    m_rows = {Row{ui->txtFile01, ui->txtDesc01, ui->btnApri01}, Row{ui->txtFile02, ui->txtDesc02, ui->btnApri02},
              Row{ui->txtFile03, ui->txtDesc03, ui->btnApri03}};
    connect(ui->btnSfoglia01, &QPushButton::clicked, this, &TfrmAllegaCartella::btnSfoglia01Click);
    connect(ui->btnSfoglia02, &QPushButton::clicked, this, &TfrmAllegaCartella::btnSfoglia02Click);
    connect(ui->btnSfoglia03, &QPushButton::clicked, this, &TfrmAllegaCartella::btnSfoglia03Click);
    connect(ui->btnApri01, &QPushButton::clicked, this, &TfrmAllegaCartella::btnApri01Click);
    connect(ui->btnApri02, &QPushButton::clicked, this, &TfrmAllegaCartella::btnApri02Click);
    connect(ui->btnApri03, &QPushButton::clicked, this, &TfrmAllegaCartella::btnApri03Click);
    connect(ui->imgCancella01, &ClickLabel::clicked, this, &TfrmAllegaCartella::imgCancella01Click);
    connect(ui->imgCancella02, &ClickLabel::clicked, this, &TfrmAllegaCartella::imgCancella02Click);
    connect(ui->imgCancella03, &ClickLabel::clicked, this, &TfrmAllegaCartella::imgCancella03Click);
    connect(ui->txtFile01, &QLineEdit::textChanged, this, &TfrmAllegaCartella::txtFile01Change);
    connect(ui->txtFile02, &QLineEdit::textChanged, this, &TfrmAllegaCartella::txtFile02Change);
    connect(ui->txtFile03, &QLineEdit::textChanged, this, &TfrmAllegaCartella::txtFile03Change);
    connect(ui->btnApplica, &QPushButton::clicked, this, &TfrmAllegaCartella::btnApplicaClick);
    connect(ui->btnAnnulla, &QPushButton::clicked, this, &TfrmAllegaCartella::btnAnnullaClick);
    // No change signal has come from the fields yet, so the Open buttons get their first state
    // here.
    for (int r = 0; r < 3; ++r)
        pathChanged(r);
}

TfrmAllegaCartella::~TfrmAllegaCartella() = default;

// Setting or clearing the field fires textChanged, which updates the row's Open button through
// pathChanged. Cancelling keeps the old path, while a failed choice empties it.
void TfrmAllegaCartella::browse(int row)
{
    const FileChoice choice = Seams::files().openFile(this, QStringLiteral("Selezionare il file da allegare:"),
                                                      QStringLiteral("Tutti i file (*.*)"));
    switch (choice.status) {
    case FileChoice::Chosen:
        m_rows[row].file->setText(choice.path);
        break;
    case FileChoice::Cancelled:
        break;
    case FileChoice::Failed:
        m_rows[row].file->clear();
        break;
    }
}

void TfrmAllegaCartella::openFile(int row)
{
    OpenDocument(Trim(m_rows[row].file->text()), this);
}

void TfrmAllegaCartella::clearPath(int row)
{
    m_rows[row].file->clear();
}

// A path of blanks counts as empty, matching the trimming done in openFile and on Apply.
void TfrmAllegaCartella::pathChanged(int row)
{
    m_rows[row].apri->setEnabled(!Trim(m_rows[row].file->text()).isEmpty());
}

QString TfrmAllegaCartella::pathProblem(int row) const
{
    return StoredPathProblem(m_rows[row].file->text());
}

// Both checks cover all three rows before anything is written, so the card receives every row or
// none. The first problem found stops the method and leaves the window open for correction.
void TfrmAllegaCartella::btnApplicaClick()
{
    for (int r = 0; r < 3; ++r) {
        const QString problem = pathProblem(r);
        if (problem.isEmpty())
            continue;
        msgWarning(QStringLiteral("Attenzione: il percorso del ") + QString::number(r + 1)
                       + QStringLiteral("\u00B0 file allegato non pu\u00F2 essere salvato nella scheda.\r\n\r\n")
                       + problem
                       + QStringLiteral(" Rinominare o spostare il file e poi selezionarlo di nuovo."),
                   this);
        return;
    }
    // A description is stored in the card's record as it is typed: a
    // character the archive cannot hold is refused here, before the card
    // takes anything.
    for (int r = 0; r < 3; ++r) {
        const QString character = Cp1252::firstUnencodable(m_rows[r].desc->text());
        if (character.isEmpty())
            continue;
        msgWarning(UnstorableCharacterText(character,
                                           CaptionWithoutColon(ControlText(this, rowName("lblDescrizione", r)))),
                   this);
        m_rows[r].desc->setFocus(Qt::OtherFocusReason);
        return;
    }
    const QString tag = Trim(ui->lblMemory->text());
    QWidget* card = nullptr;
    // The tags are distinct, so at most one entry matches. With an unknown tag, or when the card
    // window is not found, nothing is written and this window stays open.
    for (const Caller& c : kCallers)
        if (tag == QLatin1String(c.tag))
            card = FindWindow(QString::fromLatin1(c.windowClass));
    if (!card)
        return;
    // Empty fields are copied too; that is how a cleared row removes the attachment from the card.
    for (int r = 0; r < 3; ++r) {
        SetControlText(card, rowName("lblFile", r), Trim(m_rows[r].file->text()));
        SetControlText(card, rowName("lblDesc", r), Trim(m_rows[r].desc->text()));
    }
    close();
}

void TfrmAllegaCartella::btnAnnullaClick()
{
    close();
}

void TfrmAllegaCartella::keyPressEvent(QKeyEvent* e)
{
    // Left only through its buttons.
    if (e->key() == Qt::Key_Escape) {
        // QDialog would treat Escape as a rejection and close the window, so the key is consumed
        // here.
        e->accept();
        return;
    }
    QDialog::keyPressEvent(e);
}

// The tag has to be in lblMemory before RunModal, since Apply reads it from there. Filling the
// path fields also enables the matching Open buttons through textChanged.
void OpenAttachments(QWidget* owner, const QString& tag, const std::array<QString, 3>& paths,
                     const std::array<QString, 3>& descs)
{
    auto* w = new TfrmAllegaCartella(owner);
    SetControlText(w, QStringLiteral("lblMemory"), tag);
    for (int r = 0; r < 3; ++r) {
        SetControlText(w, rowName("txtFile", r), Trim(paths[r]));
        SetControlText(w, rowName("txtDesc", r), Trim(descs[r]));
    }
    RunModal(w);
}

void OpenAttachments(QWidget* card, const QString& tag)
{
    std::array<QString, 3> paths, descs;
    for (int r = 0; r < 3; ++r) {
        paths[r] = ControlText(card, rowName("lblFile", r));
        descs[r] = ControlText(card, rowName("lblDesc", r));
    }
    OpenAttachments(card, tag, paths, descs);
}
