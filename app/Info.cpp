/*
 * Shows the information dialog, whose link and mail picture open a message to the maker with the
 * subject and first line already filled in.
 */
#include "app/Info.h"

#include <QShowEvent>

#include "VarlendoConfig.h"
#include "core/MailLink.h"
#include "ui/WindowLook.h"
#include "core/Env.h"
#include "ui_Info.h"

TfrmInfo* frmInfo = nullptr;

TfrmInfo::TfrmInfo(QWidget* parent) : QDialog(parent), ui(new Ui::TfrmInfo)
{
    ui->setupUi(this);
    FitToScreen(this);
    SetFixedFrame(this);
    KeepOnEscape(this);  // left only through its buttons
    ui->shpSfondo->lower();
    // Taken from the same constant as MailTarget, so the address shown is the one the link opens.
    ui->lnkWeb->setText(QString::fromUtf8(VARLENDO_MAKER_EMAIL));
    InstallLink(ui->lnkWeb, ui->imgEmail, [this] { lnkWebClick(); });
    connect(ui->btnChiudi, &QPushButton::clicked, this, &TfrmInfo::btnChiudiClick);
}

TfrmInfo::~TfrmInfo() = default;

void TfrmInfo::showEvent(QShowEvent* e)
{
    QDialog::showEvent(e);
    // Centres when the program shows the dialog, not when the window system restores it, so a
    // dialog the user has moved stays where it was put.
    if (!e->spontaneous())
        CentreOnScreen(this);
}

QString TfrmInfo::MailTarget()
{
    return QStringLiteral("\"")
           + MailtoLink(QString::fromUtf8(VARLENDO_MAKER_EMAIL), QStringLiteral("Software Varlendo"),
                        QStringLiteral("Salve, desidererei avere le seguenti informazioni sul software in oggetto:"))
           + QStringLiteral("\"");
}

void TfrmInfo::lnkWebClick()
{
    TMisc::Open(MailTarget());
}

void TfrmInfo::btnChiudiClick()
{
    close();
}
