/*
 * Builds one fee summary and shows, totals and prints it. prepare() takes the filters from the
 * filter window's controls, runs the selection and keeps the result in m_summary, which then feeds
 * the list, the labels and the warning about skipped records. It has to return true before the
 * dialog is shown. Printing works from the list and labels as they stand, not from m_summary.
 */
#include "fees/RiepCosti.h"

#include <QLabel>
#include <QPushButton>

#include "core/RecordArchive.h"
#include "core/TextRoutines.h"
#include "fees/FeeHelp.h"
#include "ui/Guida.h"
#include "ui/ListReport.h"
#include "ui/Seams.h"
#include "ui/Widgets.h"
#include "ui/WindowSet.h"
#include "ui_RiepCosti.h"

TfrmRiepCosti* frmRiepCosti = nullptr;

namespace {

// Both names are plain strings, so renaming the window or one of its controls still compiles but
// cuts this link.
QString filterText(const char* control)
{
    return ControlText(FindWindow(QStringLiteral("TfrmMenuRiepCosti")), QString::fromLatin1(control));
}

}  // namespace

TfrmRiepCosti::TfrmRiepCosti(QWidget* parent) : ListDialog(parent), ui(new Ui::TfrmRiepCosti)
{
    ui->setupUi(this);
    ListDialogConfig c;
    c.caption = QStringLiteral(" Varlendo - Riepilogo Compensi");
    c.list.findKind = QStringLiteral("TfrmRiepCosti");
    c.list.enterMovesToFind = false;
    c.list.print = [this] { btnStampaClick(); };
    // Reads m_summary when called, not when installed: the constructor runs before prepare(), so a
    // copy taken here would be empty.
    c.fill = [this] {
        Listing l;
        l.entries = m_summary.entries;
        l.damaged = m_summary.skipped;
        return l;
    };
    c.maximised = true;
    install(std::move(c));
    ui->lblConta->hide();
    connect(ui->btnEsci, &QPushButton::clicked, this, &TfrmRiepCosti::btnEsciClick);
    connect(ui->imgGuida, &ClickLabel::clicked, this, &TfrmRiepCosti::imgGuidaClick);
}

// Ui::TfrmRiepCosti is complete only in this file, and unique_ptr needs that to delete it.
TfrmRiepCosti::~TfrmRiepCosti() = default;

bool TfrmRiepCosti::prepare()
{
    FeeRequest request;
    request.taxCode = filterText("txtCliente");
    request.type = filterText("txtTarga");
    request.start = TextToDate(Trim(filterText("lblDataInizio")));
    request.end = TextToDate(Trim(filterText("lblDataFine")));
    try {
        m_summary = SummariseFeeArchive(Trim(filterText("lblFile")), request, FeeReadParts());
    } catch (...) {
        // Whatever was thrown is kept for the caller, which words the message through failure().
        // The assignment did not take place, so m_summary is as it was before.
        m_failure = std::current_exception();
        return false;
    }
    SetControlText(this, QStringLiteral("lblConta"), QString::number(m_summary.filled));
    // The tax code is typed or picked: shown as text, never as markup.
    const QString taxCode = Trim(request.taxCode);
    // printTitle() reads this label back, so a blank tax code also prints as "- - -".
    SetControlText(this, QStringLiteral("titTipologia"), taxCode.isEmpty() ? QStringLiteral("- - -") : taxCode);
    SetControlText(this, QStringLiteral("lblIntervallo"), m_summary.interval);
    SetControlText(this, QStringLiteral("lblTotCosti"), m_summary.total);
    return true;
}

void TfrmRiepCosti::FormShow()
{
    // Find next starts afresh in every summary.
    ListDialog::FormShow();
    if (m_summary.skipped > 0) {
        // Told once the list is on screen, over it.
        const QString text = SkippedFeesText(m_summary.skipped);
        // Queued, so the box opens only when the event loop next runs. The text is captured by
        // value because the local is gone by then, and with this as context the call is dropped if
        // the dialog is destroyed first.
        QMetaObject::invokeMethod(this, [this, text] { msgWarning(text, this); }, Qt::QueuedConnection);
    }
}

void TfrmRiepCosti::FormClose()
{
    ListDialog::FormClose();
    // The wait label belongs to the filter window, so both lookups are checked and closing also
    // works when either is not found.
    if (QWidget* wait = FindWindow(QStringLiteral("TfrmMenuRiepCosti")))
        if (auto* label = wait->findChild<QWidget*>(QStringLiteral("lblAttendere")))
            label->hide();
}

void TfrmRiepCosti::btnStampaClick()
{
    if (list()->count() == 0) {
        msgWarning(QStringLiteral("Operazione di stampa non applicabile: il riepilogo non contiene nessuna voce."),
                   this);
        return;
    }
    if (!msgConfirm(QStringLiteral("Si vuole stampare il presente riepilogo?"), this))
        return;
    // Both are captured by reference below, which relies on RunGuarded() running the lambda before
    // it returns.
    const QString title = printTitle();
    const QStringList lines = printLines();
    RunGuarded(QStringLiteral("stampa del riepilogo"), [&] { PrintListReport(this, title, lines); }, this);
}

QString TfrmRiepCosti::printTitle() const
{
    return QStringLiteral("Riepilogo compensi   -   C.F. Cliente:  ") + Trim(ui->titTipologia->text());
}

QStringList TfrmRiepCosti::printLines() const
{
    // The closing lines go onto a local list, so the one on screen keeps its entries: 5 fee lines
    // print as 8.
    QStringList lines = list()->lines();
    lines << QStringLiteral("- - - - - - - - - - - - - - - -")
          << QStringLiteral("INTERVALLO SELEZIONATO:    ") + Trim(ui->lblIntervallo->text())
          << QStringLiteral("TOTALE COMPENSI:           \u20AC ") + Trim(ui->lblTotCosti->text());
    return lines;
}

void TfrmRiepCosti::imgGuidaClick()
{
    ShowHelp(this, HelpTexts::FeeSummary());
}

void TfrmRiepCosti::btnEsciClick()
{
    close();
}
