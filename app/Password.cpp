/*
 * Runs the login: the typed text is checked by PasswordStore, and a match shows the launcher and
 * hides this window. The OK button and the Enter key both end in cmdOKClick. A wrong password
 * empties the field for another try, while a failure to read the stored one has its own message
 * and leaves the text in place. The window is hidden and not closed when another takes over,
 * because closeEvent refuses until cmdEsciClick has set m_leaving.
 */
#include "app/Password.h"

#include <QCloseEvent>
#include <QKeyEvent>

#include "VarlendoConfig.h"
#include "app/Avvio.h"
#include "app/CambiaPassword.h"
#include "app/PasswordStore.h"
#include "app/Shell.h"
#include "ui/WindowLook.h"
#include "ui/CardInput.h"
#include "ui/Seams.h"
#include "core/TextRoutines.h"
#include "ui_Password.h"

TfrmPassword* frmPassword = nullptr;

TfrmPassword::TfrmPassword(QWidget* parent) : QWidget(parent), ui(new Ui::TfrmPassword)
{
    ui->setupUi(this);
    FitToScreen(this);
    SetFixedFrame(this);
    ui->lblRigo04->setText(QStringLiteral("usare la password \"") + QString::fromUtf8(VARLENDO_INITIAL_PASSWORD)
                           + QStringLiteral("\" (senza le virgolette)."));
    InstallHighlight(ui->txtPassword, ui->effPassword);
    ui->effPassword->lower();
    // Enter in the field arrives through eventFilter, which handles it before the edit sees it.
    ui->txtPassword->installEventFilter(this);
    connect(ui->txtPassword, &QLineEdit::textChanged, this, &TfrmPassword::txtPasswordChange);
    connect(ui->cmdOK, &QPushButton::clicked, this, &TfrmPassword::cmdOKClick);
    connect(ui->cmdEsci, &QPushButton::clicked, this, &TfrmPassword::cmdEsciClick);
    connect(ui->btnCambiaPassword, &QPushButton::clicked, this, &TfrmPassword::btnCambiaPasswordClick);
}

TfrmPassword::~TfrmPassword() = default;

QString TfrmPassword::ReadFailureMessage()
{
    return QStringLiteral(
        "Attenzione: si \u00E8 verificato un errore durante la procedura di lettura della password. "
        "Si consiglia di reinstallare il software.");
}

QString TfrmPassword::WrongPasswordMessage()
{
    return QStringLiteral("Attenzione: password errata.");
}

void TfrmPassword::showEvent(QShowEvent* e)
{
    QWidget::showEvent(e);
    if (!e->spontaneous()) {
        CentreOnScreen(this);
        FormShow();
    }
}

void TfrmPassword::FormShow()
{
    ui->txtPassword->setFocus(Qt::OtherFocusReason);
}

void TfrmPassword::closeEvent(QCloseEvent* e)
{
    // Left only through its buttons: a close from the desktop would leave the
    // program running with no window.
    if (m_leaving)
        e->accept();
    else
        e->ignore();
}

bool TfrmPassword::eventFilter(QObject* watched, QEvent* e)
{
    if (watched == ui->txtPassword && e->type() == QEvent::KeyPress) {
        auto* k = static_cast<QKeyEvent*>(e);
        // Qt reports the main key as Key_Return and the one on the keypad as Key_Enter. With a
        // blank field the key is passed on as usual.
        if ((k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter) && !Trim(ui->txtPassword->text()).isEmpty()) {
            cmdOKClick();
            return true;
        }
    }
    return QWidget::eventFilter(watched, e);
}

void TfrmPassword::txtPasswordChange()
{
    ui->cmdOK->setEnabled(!Trim(ui->txtPassword->text()).isEmpty());
}

void TfrmPassword::cmdOKClick()
{
    // Enter and direct calls do not pass through the button, so its disabled state alone would not
    // keep blank text out.
    if (Trim(ui->txtPassword->text()).isEmpty())
        return;
    bool correct = false;
    try {
        // Throws, and does not return false, when the file is missing or its hash is not
        // recognised.
        correct = PasswordStore::Check(PasswordStore::FilePath(), ui->txtPassword->text());
    } catch (...) {
        msgPlain(ReadFailureMessage(), this);
        return;
    }
    if (correct) {
        // The launcher appears before this window hides, so a window stays on the screen.
        ShowWindow(frmAvvio);
        hide();
        // The password is not kept anywhere once it has been checked.
        ui->txtPassword->clear();
        ui->lblMemory->clear();
        return;
    }
    msgWarning(WrongPasswordMessage(), this);
    ui->txtPassword->clear();
    ui->txtPassword->setFocus(Qt::OtherFocusReason);
}

void TfrmPassword::cmdEsciClick()
{
    // Has to be set before close(), since closeEvent reads it during that call and would refuse.
    m_leaving = true;
    close();
    if (Shell::instance())
        Shell::instance()->endProgram();
}

void TfrmPassword::btnCambiaPasswordClick()
{
    ShowWindow(frmCambiaPassword);
    hide();
}
