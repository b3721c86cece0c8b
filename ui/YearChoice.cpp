/*
 * Asks for a year and opens the configured card window on that year's file. install must run
 * before the first show, since the show handler uses the edit it finds. The hidden lblMemory
 * control carries the next destination: the launcher after each program show, the card's tag once
 * a year is accepted. The buttons only close the window; FormClose then reads the tag and shows
 * the matching window.
 */
#include "ui/YearChoice.h"

#include <QCloseEvent>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QShowEvent>

#include "core/Env.h"
#include "core/TextRoutines.h"
#include "ui/CardInput.h"
#include "ui/Guida.h"
#include "ui/Seams.h"
#include "ui/Widgets.h"
#include "ui/WindowSet.h"
#include "ui/WindowLook.h"

const QString kYearWarningText = QStringLiteral("Attenzione: indicare l'anno solare utilizzando quattro cifre.");

namespace {

const QString kLauncherTarget = QStringLiteral("avvio");
const QString kMemory = QStringLiteral("lblMemory");

}  // namespace

bool IsFourDigitYear(const QString& text)
{
    return text.size() == 4 && IsStrANumber(text);
}

YearChoiceWindow::YearChoiceWindow(QWidget* parent) : QWidget(parent) {}

YearChoiceWindow::~YearChoiceWindow() = default;

void YearChoiceWindow::install(YearChoiceConfig config)
{
    // Stored first: the control names looked up below come from it.
    m_config = std::move(config);
    setWindowTitle(m_config.caption);
    setWindowState(Qt::WindowMaximized);
    m_year = findChild<QLineEdit*>(QString::fromLatin1(m_config.yearEdit));
    m_open = findChild<QPushButton*>(QString::fromLatin1(m_config.openButton));
    Q_ASSERT(m_year && m_open);
    // Digits only, four at most, also against paste; Enter moves to "Apri"
    // without pressing it.
    InstallKeyFilter(m_year, KeyFilter::Digits, 4);
    InstallEnterMoves(m_year, m_open);
    if (QWidget* memory = findChild<QWidget*>(kMemory))
        memory->hide();
    SetControlText(this, kMemory, kLauncherTarget);
    connect(m_open, &QPushButton::clicked, this, &YearChoiceWindow::btnApriPreventiviClick);
    if (auto* help = Control<ClickLabel>(this, "imgGuida"))
        connect(help, &ClickLabel::clicked, this, &YearChoiceWindow::imgGuidaClick);
    if (auto* exit = Control<ClickLabel>(this, "imgEsci"))
        connect(exit, &ClickLabel::clicked, this, &YearChoiceWindow::imgEsciClick);
}

void YearChoiceWindow::showEvent(QShowEvent* e)
{
    // A restore from minimised keeps what was typed; only the program's show resets.
    if (!e->spontaneous())
        FormShow();
    QWidget::showEvent(e);
}

void YearChoiceWindow::FormShow()
{
    // Padded to pass the four-digit check: year 987 would show as 0987.
    m_year->setText(QString::number(Env::clock().today().year()).rightJustified(4, QLatin1Char('0')));
    // The window is reused, so a tag left from the last opening would make a plain exit lead to
    // the card again.
    SetControlText(this, kMemory, kLauncherTarget);
    m_year->setFocus(Qt::OtherFocusReason);
}

void YearChoiceWindow::btnApriPreventiviClick()
{
    // The year becomes part of a file path: four digits and nothing else,
    // whatever reached the edit.
    const QString year = m_year->text();
    if (!IsFourDigitYear(year)) {
        msgWarning(kYearWarningText, this);
        m_year->setFocus(Qt::OtherFocusReason);
        return;
    }
    // Looked up before anything changes: without a card the window stays open and its tag still
    // names the launcher.
    QWidget* card = FindWindow(m_config.targetClass);
    if (!card)
        return;
    SetControlText(card, QStringLiteral("lblFile"), Env::programFile(year + m_config.extension));
    card->setWindowTitle(m_config.captionPrefix + year);
    // Must come before close(), which runs closeEvent and so FormClose before it returns.
    SetControlText(this, kMemory, m_config.targetTag);
    close();
}

void YearChoiceWindow::imgEsciClick()
{
    close();
}

void YearChoiceWindow::imgGuidaClick()
{
    ShowHelp(this, m_config.help);
}

void YearChoiceWindow::closeEvent(QCloseEvent* e)
{
    e->accept();
    FormClose();
}

void YearChoiceWindow::FormClose()
{
    // A tag that matches neither target shows no window.
    const QString target = Trim(ControlText(this, kMemory));
    if (target == kLauncherTarget)
        ShowLauncher();
    else if (target == m_config.targetTag)
        ShowWindow(FindWindow(m_config.targetClass));
}

void YearChoiceWindow::paintEvent(QPaintEvent*)
{
    PaintGradient(this, kHomeTop, kHomeBottom);
}
