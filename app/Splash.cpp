/*
 * Fills the credits dialog from one setting, VARLENDO_MAKER_WEB: its host goes into the caption,
 * its full text into the link, and a click on the link opens it.
 */
#include "app/Splash.h"

#include <QShowEvent>
#include <QUrl>

#include "VarlendoConfig.h"
#include "ui/WindowLook.h"
#include "core/Env.h"
#include "ui_Splash.h"

TfrmSplash* frmSplash = nullptr;

TfrmSplash::TfrmSplash(QWidget* parent) : QDialog(parent), ui(new Ui::TfrmSplash)
{
    ui->setupUi(this);
    const QString web = QString::fromUtf8(VARLENDO_MAKER_WEB);
    // A setting without a scheme is parsed as a path, so host() is empty and the whole text is
    // used.
    QString maker = QUrl(web).host();
    if (maker.isEmpty())
        maker = web;
    setWindowTitle(QStringLiteral("Varlendo - software realizzato da ") + maker);
    // The maker's address is a setting of any length: the caption must still show whole.
    FitCaption(this);
    FitToScreen(this);
    SetFixedFrame(this);
    KeepOnEscape(this);
    ui->lnkWeb->setText(web);
    InstallLink(ui->lnkWeb, ui->imgWeb, [this] { lnkWebClick(); });
    connect(ui->btnChiudi, &QPushButton::clicked, this, &TfrmSplash::btnChiudiClick);
}

TfrmSplash::~TfrmSplash() = default;

void TfrmSplash::showEvent(QShowEvent* e)
{
    QDialog::showEvent(e);
    // A spontaneous show comes from the window system, as on restoring; the window then stays
    // where it was.
    if (!e->spontaneous())
        CentreOnOwner(this);
}

void TfrmSplash::lnkWebClick()
{
    TMisc::Open(QString::fromUtf8(VARLENDO_MAKER_WEB));
}

void TfrmSplash::btnChiudiClick()
{
    close();
}
