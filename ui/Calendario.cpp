/*
 * Lets the user pick a day and writes it as text into an edit of another window. The caller puts a
 * tag in lblMemory before the import button is pressed; the button's handler looks the tag up in
 * kTargets, finds the window and edit by name, fills the edit and closes. Cancelling closes
 * without writing.
 */
#include "ui/Calendario.h"

#include <QShowEvent>

#include "ui/WindowSet.h"
#include "ui/WindowLook.h"
#include "core/Env.h"
#include "core/TextRoutines.h"
#include "ui/Widgets.h"
#include "ui_Calendario.h"

TfrmCalendario* frmCalendario = nullptr;

namespace {

struct Target {
    const char* tag;
    const char* window;
    const char* edit;
};

// Tags are compared exactly, untrimmed, in this order.
const Target kTargets[] = {
    {"dataric", "TfrmServizi", "txtDataRic"},
    {"dataesp", "TfrmServizi", "txtDataEsp"},
    {"datareg", "TfrmProtocollo", "txtDataReg"},
};

}  // namespace

TfrmCalendario::TfrmCalendario(QWidget* parent) : QDialog(parent), ui(new Ui::TfrmCalendario)
{
    ui->setupUi(this);
    FitToScreen(this);
    SetFixedFrame(this);
    KeepOnEscape(this);  // left only through its buttons
    ui->bkgCalendario->lower();
    // "Importa" hands over the day shown selected, also after the month arrows.
    FollowShownMonth(ui->calAppuntamenti);
    connect(ui->btnImportaData, &QPushButton::clicked, this, &TfrmCalendario::btnImportaDataClick);
    connect(ui->btnAnnulla, &QPushButton::clicked, this, &TfrmCalendario::btnAnnullaClick);
    FormCreate();
}

TfrmCalendario::~TfrmCalendario() = default;

void TfrmCalendario::FormCreate()
{
    // Set at construction and not in showEvent, so showing the same window again keeps the day
    // last selected.
    ui->calAppuntamenti->setSelectedDate(Env::clock().today());
}

void TfrmCalendario::showEvent(QShowEvent* e)
{
    QDialog::showEvent(e);
    // Spontaneous show events come from the window system, as on restoring a minimised window, and
    // must not move it back.
    if (!e->spontaneous())
        CentreOnOwner(this);
}

void TfrmCalendario::btnImportaDataClick()
{
    const QString tag = ui->lblMemory->text();
    for (const Target& t : kTargets) {
        // A tag without a row writes nothing and leaves the picker open.
        if (tag != QLatin1String(t.tag))
            continue;
        QWidget* target = FindWindow(QString::fromLatin1(t.window));
        SetControlText(target, QString::fromLatin1(t.edit), DateToText(ui->calAppuntamenti->selectedDate()));
        close();
        return;
    }
}

void TfrmCalendario::btnAnnullaClick()
{
    close();
}
