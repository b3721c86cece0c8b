#include "ui/Guida.h"

#include <QFontMetrics>
#include <QLabel>
#include <QShowEvent>

#include "ui/WindowLook.h"
#include "core/Env.h"
#include "ui/Seams.h"
#include "ui_Guida.h"

TfrmGuida* frmGuida = nullptr;

namespace {
const QSize kOuterSize{676, 598};
}

TfrmGuida::TfrmGuida(QWidget* parent) : QDialog(parent), ui(new Ui::TfrmGuida)
{
    ui->setupUi(this);
    FitToScreen(this);
    SetFixedFrame(this);
    KeepOnEscape(this);  // left only through its buttons
    ui->shpSfondo->lower();
    InstallLink(ui->lnkWeb, ui->imgPDF, [this] { lnkWebClick(); });
    connect(ui->btnChiudi, &QPushButton::clicked, this, &TfrmGuida::btnChiudiClick);
}

TfrmGuida::~TfrmGuida() = default;

namespace {

// A title wraps within its label; one that would still not fit (a longer
// title, a wider font) is set smaller until it does, never cut.
void fitTitle(QLabel* label, const QString& title)
{
    label->setText(title);
    QVariant designed = label->property("designedPointSize");
    if (!designed.isValid()) {
        designed = label->font().pointSizeF();
        label->setProperty("designedPointSize", designed);
    }
    QFont font = label->font();
    font.setPointSizeF(designed.toDouble());
    const QRect room = label->contentsRect();
    const int flags = int(label->alignment()) | Qt::TextWordWrap;
    while (font.pointSizeF() > 8) {
        const QRect need = QFontMetrics(font).boundingRect(room, flags, title);
        if (need.width() <= room.width() && need.height() <= room.height())
            break;
        font.setPointSizeF(font.pointSizeF() - 1);
    }
    label->setFont(font);
}

}  // namespace

void TfrmGuida::setTopic(const QString& title, const QString& text)
{
    fitTitle(ui->lblTitolo, title);
    // The texts separate paragraphs with CR LF; the memo wants plain LF.
    QString shown = text;
    shown.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    shown.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    ui->txtGuida->setPlainText(shown);
}

void TfrmGuida::showEvent(QShowEvent* e)
{
    QDialog::showEvent(e);
    if (!e->spontaneous())
        FormShow();
}

void TfrmGuida::FormShow()
{
    // The outer size, window frame included.
    const QSize frame = frameGeometry().size() - geometry().size();
    setFixedSize(kOuterSize - frame);
    CentreOnScreen(this);
}

void TfrmGuida::btnChiudiClick()
{
    close();
}

void TfrmGuida::lnkWebClick()
{
    TMisc::Open(QStringLiteral("\"") + Env::programFolder().path() + QStringLiteral("Guida.pdf\""));
}

void ShowHelp(QWidget* owner, const QString& title, const QString& text)
{
    auto* help = new TfrmGuida(owner);
    help->setTopic(title, text);
    RunModal(help);
}

void ShowHelp(QWidget* owner, const HelpTopic& topic)
{
    ShowHelp(owner, topic.title, topic.text);
}
