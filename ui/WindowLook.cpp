#include "ui/WindowLook.h"

#include <QGuiApplication>
#include <QScreen>
#include <QWidget>

#include "ui/Widgets.h"

void SetFixedFrame(QWidget* window)
{
    Qt::WindowFlags flags = Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint;
    window->setWindowFlags(flags);
    window->setFixedSize(window->size());
}

namespace {
void centreIn(QWidget* window, const QRect& area)
{
    if (!area.isValid())
        return;
    const QSize outer = window->frameGeometry().size();
    window->move(area.center() - QPoint(outer.width() / 2, outer.height() / 2));
}
}  // namespace

void CentreOnScreen(QWidget* window)
{
    QScreen* screen = window->screen() ? window->screen() : QGuiApplication::primaryScreen();
    if (screen)
        centreIn(window, screen->availableGeometry());
}

void CentreOnOwner(QWidget* window)
{
    QWidget* owner = window->parentWidget() ? window->parentWidget()->window() : nullptr;
    if (owner && owner->isVisible())
        centreIn(window, owner->frameGeometry());
    else
        CentreOnScreen(window);
}

void SetLinkColour(QLabel* link, const QColor& colour)
{
    QPalette pal = link->palette();
    pal.setColor(QPalette::WindowText, colour);
    link->setPalette(pal);
}

QColor LinkColour(const QLabel* link)
{
    return link->palette().color(QPalette::WindowText);
}

void InstallLink(ClickLabel* link, ClickLabel* picture, const std::function<void()>& open)
{
    SetLinkColour(link, kLinkColour);
    for (ClickLabel* c : {link, picture}) {
        if (!c)
            continue;
        QObject::connect(c, &ClickLabel::pressed, link, [link] { SetLinkColour(link, kLinkDownColour); });
        QObject::connect(c, &ClickLabel::released, link, [link] { SetLinkColour(link, kLinkColour); });
        QObject::connect(c, &ClickLabel::clicked, link, [link, open] {
            SetLinkColour(link, kLinkColour);
            open();
        });
    }
}

void FitToScreen(QWidget*)
{
}

