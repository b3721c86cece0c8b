/*
 * Runs the home window: a table ties a picture and a caption to a click handler and to the class
 * name of the work area behind them. The constructor uses the table to connect the clicks, and
 * showEvent uses it to switch the tiles on or off at each show. A click ends in openArea, which
 * finds the window through the Shell, shows it and hides the launcher. Closing the window or
 * clicking imgEsci ends the program through the Shell.
 */
#include "app/Avvio.h"

#include <QCloseEvent>
#include <QPainter>

#include "VarlendoConfig.h"
#include "ui/Guida.h"
#include "app/HelpTexts.h"
#include "app/Info.h"
#include "app/Shell.h"
#include "app/Splash.h"
#include "core/Env.h"
#include "ui/Seams.h"
#include "ui/Widgets.h"
#include "ui/WindowLook.h"
#include "ui_Avvio.h"

TfrmAvvio* frmAvvio = nullptr;

namespace {

struct Tile {
    const char* picture;
    const char* caption;
    // Must equal the name the handler passes to openArea: showEvent enables the tile by this one,
    // while the click opens by the other.
    const char* target;
    void (TfrmAvvio::*handler)();
};

const Tile kTiles[] = {
    {"imgAnagrafica", "btnAnagrafica", "TfrmAnagrafica", &TfrmAvvio::imgAnagraficaClick},
    {"imgTariffario", "btnTariffario", "TfrmTariffario", &TfrmAvvio::imgTariffarioClick},
    {"imgScadenze", "btnScadenze", "TfrmScadenzario", &TfrmAvvio::imgScadenzeClick},
    {"imgRegistro", "btnRegistro", "TfrmMenuServizi", &TfrmAvvio::imgRegistroClick},
    {"imgRiepilogo", "btnRiepilogo", "TfrmMenuRiepCosti", &TfrmAvvio::imgRiepilogoClick},
    {"imgProtocollo", "btnProtocollo", "TfrmMenuProtocollo", &TfrmAvvio::imgProtocolloClick},
};

}  // namespace

TfrmAvvio::TfrmAvvio(QWidget* parent) : QWidget(parent), ui(new Ui::TfrmAvvio)
{
    ui->setupUi(this);
    FitToScreen(this);
    setWindowState(Qt::WindowMaximized);
    for (const Tile& t : kTiles) {
        // The widgets are looked up by name, so setupUi has to run first and the names in kTiles
        // must match those in the form.
        connect(Control<ClickLabel>(this, t.picture), &ClickLabel::clicked, this, t.handler);
        connect(Control<ClickLabel>(this, t.caption), &ClickLabel::clicked, this, t.handler);
    }
    connect(ui->imgGuida, &ClickLabel::clicked, this, &TfrmAvvio::imgGuidaClick);
    connect(ui->imgInfo, &ClickLabel::clicked, this, &TfrmAvvio::imgInfoClick);
    connect(ui->imgCrediti, &ClickLabel::clicked, this, &TfrmAvvio::imgCreditiClick);
    connect(ui->icoSito, &ClickLabel::clicked, this, &TfrmAvvio::icoSitoClick);
    connect(ui->imgEsci, &ClickLabel::clicked, this, &TfrmAvvio::imgEsciClick);
}

TfrmAvvio::~TfrmAvvio() = default;

void TfrmAvvio::showEvent(QShowEvent* e)
{
    // A tile is live only once its work area exists.
    const Shell* shell = Shell::instance();
    for (const Tile& t : kTiles) {
        // Looked up again at each show, so a work area created after the launcher was built gets
        // its tile the next time the launcher appears.
        const bool live = shell && shell->window(QString::fromLatin1(t.target));
        Control<QWidget>(this, t.picture)->setEnabled(live);
        Control<QWidget>(this, t.caption)->setEnabled(live);
    }
    QWidget::showEvent(e);
}

void TfrmAvvio::openArea(const char* className)
{
    QWidget* target = Shell::instance() ? Shell::instance()->window(QString::fromLatin1(className)) : nullptr;
    if (!target)
        return;
    // The target is shown before the launcher hides, so the program is not left for a moment
    // without a visible window.
    ShowWindow(target);
    hide();
}

void TfrmAvvio::imgAnagraficaClick() { openArea("TfrmAnagrafica"); }
void TfrmAvvio::imgTariffarioClick() { openArea("TfrmTariffario"); }
void TfrmAvvio::imgScadenzeClick() { openArea("TfrmScadenzario"); }
void TfrmAvvio::imgRegistroClick() { openArea("TfrmMenuServizi"); }
void TfrmAvvio::imgRiepilogoClick() { openArea("TfrmMenuRiepCosti"); }
void TfrmAvvio::imgProtocolloClick() { openArea("TfrmMenuProtocollo"); }

void TfrmAvvio::imgGuidaClick()
{
    ShowHelp(this, HelpTexts::General());
}

void TfrmAvvio::imgInfoClick()
{
    RunModal(new TfrmInfo(this));
}

void TfrmAvvio::imgCreditiClick()
{
    RunModal(new TfrmSplash(this));
}

void TfrmAvvio::icoSitoClick()
{
    TMisc::Open(QStringLiteral(VARLENDO_MAKER_WEB));
}

void TfrmAvvio::imgEsciClick()
{
    if (Shell::instance())
        Shell::instance()->endProgram();
}

void TfrmAvvio::closeEvent(QCloseEvent* e)
{
    e->accept();
    if (Shell::instance())
        Shell::instance()->endProgram();
}

void TfrmAvvio::paintEvent(QPaintEvent*)
{
    PaintGradient(this, kHomeTop, kHomeBottom);
}
