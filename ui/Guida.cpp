#include "ui/Guida.h"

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

void TfrmGuida::setTopic(const QString& title, const QString& text)
{
    ui->lblTitolo->setText(title);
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
