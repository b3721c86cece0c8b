/*
 * Adapts the shared year-choice window to the protocol register. The constructor gathers the
 * captions, the archive extension, the target card's class and tag and the help text in one
 * configuration, then hands it to the base class through install.
 */
#include "protocol/MenuProtocollo.h"

#include "protocol/ProtocolHelp.h"
#include "protocol/ProtocolRecord.h"
#include "ui/WindowLook.h"
#include "ui_MenuProtocollo.h"

TfrmMenuProtocollo* frmMenuProtocollo = nullptr;

TfrmMenuProtocollo::TfrmMenuProtocollo(QWidget* parent) : YearChoiceWindow(parent), ui(new Ui::TfrmMenuProtocollo)
{
    ui->setupUi(this);
    FitToScreen(this);
    YearChoiceConfig c;
    c.caption = QStringLiteral(" Varlendo - Protocollo Documenti");
    c.extension = QString::fromLatin1(kProtocolExtension);
    c.targetClass = QStringLiteral("TfrmProtocollo");
    c.targetTag = QStringLiteral("protocollo");
    c.captionPrefix = QStringLiteral(" Varlendo - Protocollo Documenti anno ");
    c.help = HelpTexts::ProtocolRegister();
    install(std::move(c));
}

TfrmMenuProtocollo::~TfrmMenuProtocollo() = default;
