/*
 * Edits the start number and the year flag of the register's numbering. Showing the window loads
 * the values, leaving the number field normalises it, and applying writes them and closes the
 * window if that succeeded. A hidden label carries the caller's tag: "protocollo" loads and stores
 * the numbering, while another tag only reads the file and rewrites it with no value changed.
 */
#include "protocol/Numerazione.h"

#include <QKeyEvent>
#include <QShowEvent>

#include "core/TextRoutines.h"
#include "protocol/ProtocolSettings.h"
#include "ui/CardInput.h"
#include "ui/Seams.h"
#include "ui/Widgets.h"
#include "ui/WindowLook.h"
#include "ui_Numerazione.h"

TfrmNumerazione* frmNumerazione = nullptr;

TfrmNumerazione::TfrmNumerazione(QWidget* parent) : QDialog(parent), ui(new Ui::TfrmNumerazione)
{
    ui->setupUi(this);
    FitToScreen(this);
    SetFixedFrame(this);
    ui->lblMemory->hide();
    InstallHighlight(ui->txtInizio, ui->effInizio);
    InstallKeyFilter(ui->txtInizio, KeyFilter::Digits, 5);
    InstallEnterMoves(ui->txtInizio, ui->btnApplica);
    ui->txtInizio->installEventFilter(this);
    connect(ui->btnApplica, &QPushButton::clicked, this, &TfrmNumerazione::btnApplicaClick);
    connect(ui->btnAnnulla, &QPushButton::clicked, this, &TfrmNumerazione::btnAnnullaClick);
}

TfrmNumerazione::~TfrmNumerazione() = default;

bool TfrmNumerazione::forProtocol() const
{
    return Trim(ui->lblMemory->text()) == QLatin1String("protocollo");
}

void TfrmNumerazione::showEvent(QShowEvent* e)
{
    QDialog::showEvent(e);
    // A spontaneous show event comes from the window system, for example on restoring a minimised
    // window. Loading again then would overwrite what the user has typed.
    if (!e->spontaneous()) {
        CentreOnOwner(this);
        FormShow();
    }
}

void TfrmNumerazione::FormShow()
{
    RunGuarded(SettingsReadingTask(),
               [this] {
                   if (forProtocol()) {
                       const NumberingSettings s = ReadNumbering(ProtocolSettingsPath());
                       SetControlText(this, QStringLiteral("txtInizio"), s.start);
                       // Only this exact text ticks the box; a missing flag or "No" leaves it
                       // clear.
                       ui->chkTipo->setChecked(s.yearFlag == QStringLiteral("S\u00EC"));
                   } else {
                       (void)ReadNumbering(ProtocolSettingsPath());
                   }
               },
               this);
    // With no stored start the field offers 1, the lowest start the numbering accepts.
    if (Trim(ui->txtInizio->text()).isEmpty())
        ui->txtInizio->setText(QStringLiteral("1"));
    ui->txtInizio->setFocus();
}

bool TfrmNumerazione::eventFilter(QObject* watched, QEvent* e)
{
    if (watched == ui->txtInizio && e->type() == QEvent::FocusOut)
        txtInizioExit();
    return QDialog::eventFilter(watched, e);
}

void TfrmNumerazione::txtInizioExit()
{
    const QString normal = NormalizeStartNumber(ui->txtInizio->text());
    // Setting the text only when it differs spares the cursor position and the undo history.
    if (normal != ui->txtInizio->text())
        ui->txtInizio->setText(normal);
}

void TfrmNumerazione::btnApplicaClick()
{
    // What is written is what the field shows once left.
    txtInizioExit();
    const bool written = RunGuarded(SettingsWritingTask(),
                                    [this] {
                                        if (forProtocol())
                                            WriteNumbering(ProtocolSettingsPath(), Trim(ui->txtInizio->text()),
                                                           ui->chkTipo->isChecked());
                                        else
                                            RewriteSettings(ProtocolSettingsPath());
                                    },
                                    this);
    // After a failed write the window stays open with the entered values.
    if (written)
        close();
}

void TfrmNumerazione::btnAnnullaClick()
{
    close();
}

void TfrmNumerazione::keyPressEvent(QKeyEvent* e)
{
    // Left only through its buttons.
    if (e->key() == Qt::Key_Escape) {
        // QDialog would close the window on Escape; returning here keeps the key from reaching it.
        e->accept();
        return;
    }
    QDialog::keyPressEvent(e);
}

void OpenNumbering(QWidget* owner, const QString& tag)
{
    auto* w = new TfrmNumerazione(owner);
    // The tag must be in place before the window is shown, because FormShow reads it to choose
    // what to load.
    SetControlText(w, QStringLiteral("lblMemory"), tag);
    RunModal(w);
}
