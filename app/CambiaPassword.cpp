/*
 * Lets the user replace the password: the three fields go to PasswordStore::ChangePassword, and
 * its outcome decides the message and which fields are emptied. OK is enabled only while the three
 * fields hold text. A refused change keeps the window open for another try, while a successful one
 * closes it. Every accepted close passes through closeEvent to FormClose, which wipes the fields
 * and brings the password window back, so the user logs in with the password now in force.
 */
#include "app/CambiaPassword.h"

#include <QCloseEvent>
#include <QShowEvent>

#include "app/Password.h"
#include "app/PasswordStore.h"
#include "app/Shell.h"
#include "ui/WindowLook.h"
#include "ui/CardInput.h"
#include "ui/Seams.h"
#include "core/TextRoutines.h"
#include "ui/Widgets.h"
#include "ui_CambiaPassword.h"

TfrmCambiaPassword* frmCambiaPassword = nullptr;

TfrmCambiaPassword::TfrmCambiaPassword(QWidget* parent) : QWidget(parent), ui(new Ui::TfrmCambiaPassword)
{
    ui->setupUi(this);
    FitToScreen(this);
    SetFixedFrame(this);
    // The three rows form a ring: Enter goes from the old password to the new one, then to the
    // confirmation, then back to the old one.
    const struct {
        QLineEdit* edit;
        QWidget* highlight;
        QWidget* next;
    } chain[] = {
        {ui->txtPasswordOld, ui->effPasswordOld, ui->txtPasswordNew},
        {ui->txtPasswordNew, ui->effPasswordNew, ui->txtConferma},
        {ui->txtConferma, ui->effConferma, ui->txtPasswordOld},
    };
    for (const auto& c : chain) {
        c.highlight->lower();
        InstallHighlight(c.edit, c.highlight);
        // Enter moves on and never presses OK.
        InstallEnterMoves(c.edit, c.next);
        connect(c.edit, &QLineEdit::textChanged, this, &TfrmCambiaPassword::txtChange);
    }
    connect(ui->cmdOK, &QPushButton::clicked, this, &TfrmCambiaPassword::cmdOKClick);
    connect(ui->cmdEsci, &QPushButton::clicked, this, &TfrmCambiaPassword::cmdEsciClick);
}

TfrmCambiaPassword::~TfrmCambiaPassword() = default;

QString TfrmCambiaPassword::OldWrongMessage()
{
    return QStringLiteral("Attenzione: vecchia password errata.");
}

QString TfrmCambiaPassword::NotConfirmedMessage()
{
    return QStringLiteral(
        "Attenzione: la nuova password non \u00E8 stata confermata correttamente. "
        "E' necessario reinserire entrambi i valori.");
}

QString TfrmCambiaPassword::UnacceptableMessage()
{
    return QStringLiteral(
        "Attenzione: la nuova password pu\u00F2 contenere al massimo 255 caratteri, scelti tra lettere "
        "(anche accentate), cifre e simboli dell'alfabeto latino. E' necessario reinserire entrambi i valori.");
}

QString TfrmCambiaPassword::DoneMessage()
{
    return QStringLiteral("Modifica della password completata con successo.");
}

QString TfrmCambiaPassword::FailureMessage()
{
    return QStringLiteral(
        "Attenzione: si \u00E8 verificato un errore durante la procedura di modifica della password. "
        "Si consiglia di reinstallare il software.");
}

// Another workstation is changing the password right now: nothing was
// written, and what was typed stays for another try.
QString TfrmCambiaPassword::BusyMessage()
{
    return QStringLiteral(
        "Attenzione: il file della password \u00E8 in uso da un'altra postazione. Riprovare tra qualche istante.");
}

void TfrmCambiaPassword::showEvent(QShowEvent* e)
{
    QWidget::showEvent(e);
    // A spontaneous show comes from the window system, for example when a minimised window is
    // restored. What was typed and the window's position are then left alone.
    if (!e->spontaneous()) {
        CentreOnScreen(this);
        FormShow();
    }
}

void TfrmCambiaPassword::clearEdits()
{
    ui->txtPasswordOld->clear();
    ui->txtPasswordNew->clear();
    ui->txtConferma->clear();
    ui->lblMemory->clear();
}

void TfrmCambiaPassword::FormShow()
{
    clearEdits();
    ui->txtPasswordOld->setFocus(Qt::OtherFocusReason);
}

// Text that Trim reduces to nothing counts as empty. Clearing a filled field from code also
// arrives here through textChanged, so OK goes off again after a refusal that empties a field.
void TfrmCambiaPassword::txtChange()
{
    ui->cmdOK->setEnabled(!Trim(ui->txtPasswordOld->text()).isEmpty() && !Trim(ui->txtPasswordNew->text()).isEmpty()
                          && !Trim(ui->txtConferma->text()).isEmpty());
}

void TfrmCambiaPassword::cmdOKClick()
{
    // This method is public and can be called without the button, so the state of the button is
    // checked here too.
    if (!ui->cmdOK->isEnabled())
        return;
    PasswordStore::Change outcome;
    // Refusals come back as outcomes. An exception means a failure, such as a missing password
    // file, a stored hash that is not recognised or a failed hashing; the fields then keep their
    // text.
    try {
        outcome = PasswordStore::ChangePassword(PasswordStore::FilePath(), ui->txtPasswordOld->text(),
                                                ui->txtPasswordNew->text(), ui->txtConferma->text());
    } catch (...) {
        msgPlain(FailureMessage(), this);
        return;
    }
    switch (outcome) {
    case PasswordStore::Change::OldWrong:
        msgPlain(OldWrongMessage(), this);
        ui->txtPasswordOld->clear();
        ui->txtPasswordOld->setFocus(Qt::OtherFocusReason);
        return;
    case PasswordStore::Change::NotConfirmed:
        msgPlain(NotConfirmedMessage(), this);
        // The old password stays in its field: ChangePassword checks it before the other two, so
        // reaching this case means it was right.
        ui->txtPasswordNew->clear();
        ui->txtConferma->clear();
        ui->txtPasswordNew->setFocus(Qt::OtherFocusReason);
        return;
    case PasswordStore::Change::Unacceptable:
        msgPlain(UnacceptableMessage(), this);
        ui->txtPasswordNew->clear();
        ui->txtConferma->clear();
        ui->txtPasswordNew->setFocus(Qt::OtherFocusReason);
        return;
    case PasswordStore::Change::Busy:
        msgPlain(BusyMessage(), this);
        return;
    case PasswordStore::Change::Done:
        break;
    }
    // The message box comes first because close() leads to FormClose, which switches to the
    // password window.
    msgPlain(DoneMessage(), this);
    close();
}

void TfrmCambiaPassword::cmdEsciClick()
{
    close();
}

void TfrmCambiaPassword::closeEvent(QCloseEvent* e)
{
    e->accept();
    FormClose();
}

void TfrmCambiaPassword::FormClose()
{
    // Nothing typed here stays in the hidden window.
    clearEdits();
    // Without a password window there is nothing to go back to, and this one just closes.
    if (!frmPassword)
        return;
    // TfrmPassword::FormShow sets the focus but does not clear, so text typed there earlier would
    // still be in the field if it were not emptied here. The controls are reached by name because
    // that window's ui is private.
    SetControlText(frmPassword, QStringLiteral("txtPassword"), QString());
    SetControlText(frmPassword, QStringLiteral("lblMemory"), QString());
    ShowWindow(frmPassword);
    if (auto* edit = Control<QWidget>(frmPassword, "txtPassword"))
        edit->setFocus(Qt::OtherFocusReason);
}
