/*
 * Offers the choice of a service register's year by handing YearChoiceWindow the archive
 * extension, the target window's class and tag, and the captions.
 */
#include "services/MenuServizi.h"

#include "services/ServiceHelp.h"
#include "ui/WindowLook.h"
#include "ui_MenuServizi.h"

TfrmMenuServizi* frmMenuServizi = nullptr;

TfrmMenuServizi::TfrmMenuServizi(QWidget* parent) : YearChoiceWindow(parent), ui(new Ui::TfrmMenuServizi)
{
    ui->setupUi(this);
    FitToScreen(this);
    YearChoiceConfig c;
    c.caption = QStringLiteral(" Varlendo - Registro Servizi");
    c.extension = QStringLiteral(".ser");
    c.targetClass = QStringLiteral("TfrmServizi");
    c.targetTag = QStringLiteral("servizi");
    c.captionPrefix = QStringLiteral(" Varlendo - Registro Servizi anno ");
    c.help = HelpTexts::ServiceRegister();
    // Comes last, since the configuration is moved away and must not be used afterwards.
    install(std::move(c));
}

TfrmMenuServizi::~TfrmMenuServizi() = default;
