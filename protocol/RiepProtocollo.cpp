/*
 * Lets the user type a date range and fills the export grid with the documents registered in it.
 * The base window does the listing and exporting; this class supplies the table description, the
 * two date edits and their checks. A search passes through the checks in order, then replaces the
 * table's row filter and refills the grid. A refused range leaves the previous filter and rows in
 * place.
 */
#include "protocol/RiepProtocollo.h"

#include <QLineEdit>

#include "core/Env.h"
#include "core/TextRoutines.h"
#include "protocol/ProtocolHelp.h"
#include "protocol/ProtocolLists.h"
#include "protocol/ProtocolWindowState.h"
#include "ui/CardInput.h"
#include "ui/Seams.h"
#include "ui/Widgets.h"
#include "ui/WindowLook.h"
#include "ui_RiepProtocollo.h"

TfrmRiepProtocollo* frmRiepProtocollo = nullptr;

namespace {

const QString kLfCr = QStringLiteral("\n\r\n\r");
const QString kDateHint = QStringLiteral("Per poter visualizzare il riepilogo \u00E8 necessario indicare una data valida.");
const QString kDateTip = QStringLiteral("Indica una data nel formato gg/mm/aaa.");

}  // namespace

TfrmRiepProtocollo::TfrmRiepProtocollo(QWidget* parent) : ExportWindow(parent), ui(new Ui::TfrmRiepProtocollo)
{
    ui->setupUi(this);
    FitToScreen(this);
    Options options;
    options.infoText = QStringLiteral("Riepilogo documenti protocollati in un intervallo di tempo.");
    // There is no range yet when the window opens, so the grid waits for cmdTrova.
    options.fillOnShow = false;
    options.descriptions = {
        {"cmdTrova",
         QStringLiteral("Visualizza il riepilogo dei documenti protocollati nell'intervallo di tempo selezionato.")},
        {"txtDataInizio", kDateTip},
        {"txtDataFine", kDateTip},
    };
    // The options must be complete by now. The path is passed as a function, not as text read at
    // this point.
    install(ProtocolExportSpec(&ProtocolArchivePath), HelpTexts::ProtocolSummary(), options);

    // Dates are typed by hand, "dd/mm/yyyy": ten characters at most.
    InstallKeyFilter(ui->txtDataInizio, KeyFilter::None, 10);
    InstallKeyFilter(ui->txtDataFine, KeyFilter::None, 10);
    InstallHighlight(ui->txtDataInizio, ui->effDataInizio);
    InstallHighlight(ui->txtDataFine, ui->effDataFine);
    InstallEnterMoves(ui->txtDataInizio, ui->txtDataFine);
    connect(ui->cmdTrova, &ClickLabel::clicked, this, &TfrmRiepProtocollo::cmdTrovaClick);
}

TfrmRiepProtocollo::~TfrmRiepProtocollo() = default;

void TfrmRiepProtocollo::FormShow()
{
    ui->txtDataInizio->clear();
    // The range is proposed up to today; the start is left empty and has to be typed.
    SetControlText(this, QStringLiteral("txtDataFine"), DateToText(Env::clock().today()));
    ui->txtDataInizio->setFocus();
    ExportWindow::FormShow();
}

void TfrmRiepProtocollo::cmdTrovaClick()
{
    const QString start = Trim(ui->txtDataInizio->text());
    const QString end = Trim(ui->txtDataFine->text());
    if (start.isEmpty()) {
        msgWarning(QStringLiteral("Attenzione: per visualizzare il riepilogo \u00E8 necessario indicare la data di "
                                  "inizio intervallo."),
                   this);
        ui->txtDataInizio->setFocus();
        return;
    }
    if (end.isEmpty()) {
        msgWarning(QStringLiteral("Attenzione: per visualizzare il riepilogo \u00E8 necessario indicare la data di "
                                  "fine intervallo."),
                   this);
        ui->txtDataFine->setFocus();
        return;
    }
    // Text that is no real date, such as "31/02/2024", gives an invalid QDate. Both ends are
    // checked for this before they are compared, as the order of an invalid date means nothing.
    const QDate first = TextToDate(start);
    if (!first.isValid()) {
        msgPlain(QStringLiteral("Attenzione: la data ") + start + QStringLiteral(" di inizio intervallo non esiste.")
                     + kLfCr + kDateHint,
                 this);
        ui->txtDataInizio->setFocus();
        return;
    }
    const QDate last = TextToDate(end);
    if (!last.isValid()) {
        msgPlain(QStringLiteral("Attenzione: la data ") + end + QStringLiteral(" di fine intervallo non esiste.") + kLfCr
                     + kDateHint,
                 this);
        ui->txtDataFine->setFocus();
        return;
    }
    // Equal dates pass, so "05/03/2024" to "05/03/2024" is a range of one day.
    if (first > last) {
        msgPlain(QStringLiteral("Attenzione: la data di fine intervallo (") + end
                     + QStringLiteral(") non pu\u00F2 essere anteriore a quella di inizio intervallo (") + start
                     + QStringLiteral(").") + kLfCr
                     + QStringLiteral("Per poter visualizzare il riepilogo \u00E8 necessario indicare un intervallo "
                                      "di tempo valido."),
                 this);
        return;
    }
    // The filter has to be in place before the fill, which works from the table it belongs to.
    mutableTable().select = RegisteredBetween(first, last);
    fillFromArchive();
}

void OpenProtocolSummary(QWidget* owner)
{
    // Nothing is deleted here: the window is destroyed once its modal run ends.
    RunModal(new TfrmRiepProtocollo(owner));
}
