#include "ui/WindowLook.h"

#include <QApplication>
#include <QEvent>
#include <QFontMetrics>
#include <QKeyEvent>
#include <QKeySequence>
#include <QLabel>
#include <QGuiApplication>
#include <QLayout>
#include <QLinearGradient>
#include <QPainter>
#include <QPointer>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QStyle>
#include <QVBoxLayout>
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

namespace {

class EscapeKeeper : public QObject {
public:
    using QObject::QObject;
    bool eventFilter(QObject*, QEvent* e) override
    {
        // Reaches the window when no control took the key (a dialog would reject).
        return e->type() == QEvent::KeyPress && static_cast<QKeyEvent*>(e)->matches(QKeySequence::Cancel);
    }
};

// Room in a title bar besides the caption: the window icon and the margins
// at both ends (a window manager may centre the caption).
constexpr int kTitleBarReserve = 96;

}  // namespace

void KeepOnEscape(QWidget* window)
{
    if (window)
        window->installEventFilter(new EscapeKeeper(window));
}

int CaptionWidth(const QString& caption)
{
    QFont font = QApplication::font("QWorkspaceTitleBar");
    font.setBold(true);
    if (font.pointSizeF() > 0 && font.pointSizeF() < 11)
        font.setPointSizeF(11);
    return QFontMetrics(font).horizontalAdvance(caption) + kTitleBarReserve;
}

void FitCaption(QWidget* window)
{
    if (!window)
        return;
    const int need = CaptionWidth(window->windowTitle());
    if (need <= window->width())
        return;
    const int shift = (need - window->width()) / 2;
    for (QWidget* child : window->findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly))
        if (!child->isWindow())
            child->move(child->x() + shift, child->y());
    if (window->minimumSize() == window->maximumSize())
        window->setFixedSize(need, window->height());
    else
        window->resize(need, window->height());
}

namespace {

// What the title bar and borders take from the screen before the window is
// shown (its frame is known only afterwards).
const QSize kFrameAllowance{8, 32};

QSize designedSize(QWidget* window)
{
    // A window laid out by a layout needs its layout's minimum; a window of
    // fixed, hand-placed controls needs the size it was drawn with.
    if (QLayout* layout = window->layout())
        return layout->totalMinimumSize().expandedTo(window->minimumSize());
    return window->size();
}

QSize roomOnScreen(QWidget* window)
{
    QScreen* screen = window->screen() ? window->screen() : QGuiApplication::primaryScreen();
    if (!screen)
        return QSize();
    QSize frame = kFrameAllowance;
    if (window->isVisible())
        frame = window->frameGeometry().size() - window->geometry().size();
    return screen->availableGeometry().size() - frame;
}

}  // namespace

QScrollArea* FitScrollArea(QWidget* window)
{
    if (!window)
        return nullptr;
    // A card scrolls inside its panel; a window it owns (a dialog) is not its own.
    for (QScrollArea* area : window->findChildren<QScrollArea*>(QString::fromLatin1(kFitScrollName)))
        if (area->window() == window)
            return area;
    return nullptr;
}

namespace {

// Keyboard focus brings its whole control into view, with room for its
// highlight, however it moved (Tab, Enter, a warning).
void keepFocusInView(QScrollArea* scroll)
{
    // The focus also moves while the window is being destroyed: by then the
    // object is no scroll area any more, and qobject_cast says so.
    QPointer<QObject> watched = scroll;
    QObject::connect(qApp, &QApplication::focusChanged, scroll, [watched](QWidget*, QWidget* now) {
        auto* area = qobject_cast<QScrollArea*>(watched.data());
        if (!area || !now || !area->widget() || !area->widget()->isAncestorOf(now))
            return;
        const QRect r(now->mapTo(area->widget(), QPoint(0, 0)), now->size());
        const QSize view = area->viewport()->size();
        // A control larger than the view (a grid) shows its beginning.
        const bool wide = r.width() + 16 > view.width();
        const bool tall = r.height() + 16 > view.height();
        area->ensureVisible(wide ? r.left() : r.center().x(), tall ? r.top() : r.center().y(),
                            wide ? 8 : r.width() / 2 + 8, tall ? 8 : r.height() / 2 + 8);
    });
}

// A transparent scroll area and its content: what the window paints behind
// (a gradient) still shows, and moves over the empty parts reach the parent,
// whose mouse-move empties the description line.
QScrollArea* makeFitScroll(QWidget* parent)
{
    auto* scroll = new QScrollArea(parent);
    scroll->setObjectName(QString::fromLatin1(kFitScrollName));
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setFocusPolicy(Qt::NoFocus);
    scroll->setWidgetResizable(true);
    auto* content = new QWidget;
    content->setObjectName(QString::fromLatin1(kFitContentName));
    scroll->setWidget(content);
    content->setAutoFillBackground(false);
    scroll->viewport()->setAutoFillBackground(false);
    for (QWidget* w : {static_cast<QWidget*>(scroll), scroll->viewport(), content})
        w->setMouseTracking(true);
    return scroll;
}

}  // namespace

void FitToScreen(QWidget* window)
{
    if (!window || FitScrollArea(window))
        return;
    const QSize need = designedSize(window);
    const QSize room = roomOnScreen(window);
    if (!room.isValid() || (need.width() <= room.width() && need.height() <= room.height()))
        return;

    const bool fixed = window->minimumSize() == window->maximumSize();
    const QList<QWidget*> children = window->findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly);

    // The scroll area and its content are made inside the window first, so
    // the controls never leave the window: their tab order stays as it was.
    QScrollArea* scroll = makeFitScroll(window);
    QWidget* content = scroll->widget();

    if (QLayout* layout = window->layout())
        content->setLayout(layout);  // takes the controls it lays out along
    for (QWidget* child : children)
        if (child->parentWidget() == window && !child->isWindow())
            child->setParent(content);  // keeps its place and its hidden state
    content->setMinimumSize(need);
    content->resize(need);

    auto* frame = new QVBoxLayout(window);
    frame->setContentsMargins(0, 0, 0, 0);
    frame->setSpacing(0);
    frame->addWidget(scroll);

    // The window takes what the screen has; a scroll bar takes room from the
    // other direction.
    const int bar = window->style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, scroll);
    QSize size = need;
    if (size.height() > room.height())
        size.rwidth() += bar;
    if (size.width() > room.width())
        size.rheight() += bar;
    size = size.boundedTo(room);
    if (fixed) {
        window->setFixedSize(size);
    } else {
        window->setMinimumSize(0, 0);
        window->resize(size);
    }

    keepFocusInView(scroll);
}

namespace {

// Lays out a fitted card's panel at its present size: the toolbar stays where
// it was drawn, the description line along the bottom edge, the data area
// scrolls in between; a toolbar decoration that would be cut is left out.
class CardPanelFit : public QObject {
public:
    CardPanelFit(QWidget* panel, QScrollArea* scroll, QWidget* info, int dataTop, int bottomGap,
                 QList<QWidget*> decorations)
        : QObject(panel), m_panel(panel), m_scroll(scroll), m_info(info), m_top(dataTop), m_gap(bottomGap)
    {
        for (QWidget* d : decorations)
            m_decorations.append(d);
        panel->installEventFilter(this);
        place();
    }

    bool eventFilter(QObject*, QEvent* e) override
    {
        if (e->type() == QEvent::Resize)
            place();
        return false;
    }

private:
    void place()
    {
        const int w = m_panel->width();
        const int h = m_panel->height();
        const int infoTop = qMax(m_top, h - m_gap - m_info->height());
        m_info->setGeometry(m_info->x(), infoTop, qMax(0, w - m_info->x()), m_info->height());
        m_scroll->setGeometry(0, m_top, w, qMax(0, infoTop - m_top));
        for (const QPointer<QWidget>& d : m_decorations)
            if (d)
                d->setVisible(d->geometry().right() < w);
    }

    QWidget* m_panel;
    QScrollArea* m_scroll;
    QWidget* m_info;
    int m_top;
    int m_gap;
    QList<QPointer<QWidget>> m_decorations;
};

}  // namespace

void FitCardToScreen(QWidget* window)
{
    if (!window || FitScrollArea(window))
        return;
    auto* panel = window->findChild<QWidget*>(QString::fromLatin1(kCardPanelName), Qt::FindDirectChildrenOnly);
    auto* info = panel ? panel->findChild<QLabel*>(QString::fromLatin1(kCardInfoName), Qt::FindDirectChildrenOnly)
                       : nullptr;
    QLayout* layout = window->layout();
    if (!panel || !info || !layout) {
        FitToScreen(window);
        return;
    }
    const QSize need = designedSize(window);
    const QSize room = roomOnScreen(window);
    if (!room.isValid() || (need.width() <= room.width() && need.height() <= room.height()))
        return;

    const QSize designed = panel->minimumSize().expandedTo(panel->size());
    // The data area: the panels ("pan...") under the toolbar, down to the line.
    const QList<QWidget*> children = panel->findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly);
    int top = info->y();
    for (QWidget* child : children)
        if (child != info && child->objectName().startsWith(QLatin1String("pan")))
            top = qMin(top, child->y());
    if (top >= info->y()) {
        FitToScreen(window);
        return;
    }

    // A screen narrower than the toolbar itself keeps the whole card in one
    // scrolling piece: a fixed toolbar would put its last buttons out of reach.
    for (QWidget* child : children)
        if (child != info && !child->isHidden() && child->y() < top
            && (qobject_cast<ClickLabel*>(child) || child->objectName() == QLatin1String("lblPosizione"))
            && child->geometry().right() >= room.width()) {
            FitToScreen(window);
            return;
        }

    // Made inside the panel first, so the controls never leave the window:
    // their tab order stays as it was.
    QScrollArea* scroll = makeFitScroll(panel);
    QWidget* content = scroll->widget();
    QList<QWidget*> decorations;
    for (QWidget* child : children) {
        if (child == info || child->isWindow())
            continue;
        if (child->y() >= top) {
            const QPoint at = child->pos() - QPoint(0, top);
            child->setParent(content);  // keeps its hidden state
            child->move(at);
        } else if (!qobject_cast<ClickLabel*>(child) && child->objectName() != QLatin1String("lblPosizione")
                   && !child->isHidden() && child->geometry().right() >= room.width()) {
            decorations.append(child);
        }
    }
    content->setMinimumSize(designed.width(), info->y() - top);
    keepFocusInView(scroll);

    // The panel takes what the window has, up to its designed size and room
    // for the scroll bars, centred.
    const int bar = window->style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, scroll);
    panel->setMinimumSize(0, 0);
    panel->setMaximumSize(designed + QSize(bar, bar));
    layout->setAlignment(panel, Qt::Alignment());
    layout->setContentsMargins(0, 0, 0, 0);
    new CardPanelFit(panel, scroll, info, top, qMax(0, designed.height() - info->y() - info->height()),
                     decorations);
    window->setMinimumSize(0, 0);
    window->resize(window->size().boundedTo(room));
}

namespace {

class EnterPressesButtons : public QObject {
public:
    using QObject::QObject;
    bool eventFilter(QObject* watched, QEvent* e) override
    {
        if (e->type() != QEvent::KeyPress)
            return false;
        const auto* k = static_cast<QKeyEvent*>(e);
        if ((k->key() != Qt::Key_Return && k->key() != Qt::Key_Enter)
            || (k->modifiers() & ~Qt::KeypadModifier) != Qt::NoModifier)
            return false;
        auto* button = qobject_cast<QPushButton*>(watched);
        if (!button || !button->hasFocus() || !button->isEnabled() || !button->isVisible())
            return false;
        if (k->isAutoRepeat())
            return true;
        button->click();
        return true;
    }
};

}  // namespace

void InstallEnterPressesButtons()
{
    static const QString name = QStringLiteral("EnterPressesButtons");
    QCoreApplication* app = QCoreApplication::instance();
    if (!app || app->findChild<QObject*>(name, Qt::FindDirectChildrenOnly))
        return;
    auto* filter = new EnterPressesButtons(app);
    filter->setObjectName(name);
    app->installEventFilter(filter);
}

void PaintGradient(QWidget* window, const QColor& top, const QColor& bottom)
{
    QPainter p(window);
    QLinearGradient g(0, 0, 0, window->height());
    g.setColorAt(0, top);
    g.setColorAt(1, bottom);
    p.fillRect(window->rect(), g);
}

