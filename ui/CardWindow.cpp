/*
 * Routes a card window's show, close and paint events to its handlers; FormShow runs before the
 * base show handling, while closing and painting bypass the base class.
 */
#include "ui/CardWindow.h"

#include <QCloseEvent>
#include <QShowEvent>

#include "core/TextRoutines.h"
#include "ui/Widgets.h"
#include "ui/WindowSet.h"

CardWindow::CardWindow(QWidget* parent, QColor top, QColor bottom)
    : QWidget(parent), m_top(std::move(top)), m_bottom(std::move(bottom))
{
}

void CardWindow::installCard()
{
    FitCardToScreen(this);
    setWindowState(Qt::WindowMaximized);
}

QString CardWindow::text(const char* control) const
{
    return Trim(ControlText(this, QString::fromLatin1(control)));
}

void CardWindow::showEvent(QShowEvent* e)
{
    // A spontaneous event comes from the window system, so a restored card is not reset.
    if (!e->spontaneous())
        FormShow();
    QWidget::showEvent(e);
}

void CardWindow::closeEvent(QCloseEvent* e)
{
    FormClose();
    e->accept();
    ShowLauncher();
}

void CardWindow::paintEvent(QPaintEvent*)
{
    PaintGradient(this, m_top, m_bottom);
}
