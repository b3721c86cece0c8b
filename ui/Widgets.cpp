/*
 * Draws label pictures on demand, makes labels act as buttons, and adds helpers around buttons,
 * calendars and named controls. A path given to PictureLabel waits until the label is visible,
 * then ensurePicture draws it once; ClickLabel adds mouse signals on top. The press watcher and
 * the calendar connection belong to the widget they serve and go away with it. ControlText and
 * SetControlText find a control by object name and try the same types in the same order.
 */
#include "ui/Widgets.h"

#include <QAbstractButton>
#include <QCalendarWidget>
#include <QCheckBox>
#include <QKeyEvent>
#include <QTimer>
#include <QComboBox>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QPixmap>
#include <QSvgRenderer>
#include <QPlainTextEdit>
#include <QTextEdit>

PictureLabel::PictureLabel(QWidget* parent) : QLabel(parent) {}

void PictureLabel::setPicture(const QString& path)
{
    m_picture = path;
    m_drawn = false;
    if (isVisible())
        ensurePicture();
}

void PictureLabel::ensurePicture()
{
    if (m_drawn || m_picture.isEmpty())
        return;
    // Set before drawing, so a file that cannot be loaded is not tried again at every show;
    // setPicture clears it.
    m_drawn = true;
    // A drawing is rendered straight at the size it is shown, which costs
    // far less than rendering it at its own size and scaling the result.
    if (hasScaledContents() && m_picture.endsWith(QLatin1String(".svg")) && !size().isEmpty()) {
        QSvgRenderer drawing(m_picture);
        if (drawing.isValid()) {
            const qreal ratio = devicePixelRatioF();
            // In device pixels: a 100x50 label at ratio 2 gets a 200x100 pixmap. With the ratio
            // set on the pixmap the painter still works in label units, so the drawing's rectangle
            // is the plain label size.
            QPixmap pm(size() * ratio);
            pm.setDevicePixelRatio(ratio);
            pm.fill(Qt::transparent);
            QPainter painter(&pm);
            drawing.render(&painter, QRectF(QPointF(0, 0), QSizeF(size())));
            painter.end();
            setPixmap(pm);
            return;
        }
    }
    // Also the way out for an SVG that is invalid, not scaled to the label, or met while the label
    // has no size.
    setPixmap(QPixmap(m_picture));
}

void PictureLabel::showEvent(QShowEvent* e)
{
    ensurePicture();
    QLabel::showEvent(e);
}

ClickLabel::ClickLabel(QWidget* parent) : PictureLabel(parent)
{
    // Without tracking, moves arrive only while a button is held, and hovered would miss a plain
    // pass of the mouse.
    setMouseTracking(true);
    setCursor(Qt::PointingHandCursor);
    setFocusPolicy(Qt::NoFocus);
}

void ClickLabel::mousePressEvent(QMouseEvent* e)
{
    if (e->button() == Qt::LeftButton) {
        m_down = true;
        emit pressed();
    }
    PictureLabel::mousePressEvent(e);
}

void ClickLabel::mouseReleaseEvent(QMouseEvent* e)
{
    if (e->button() == Qt::LeftButton) {
        // Cleared before the signals go out; the copy decides the click. A press here let go
        // outside the label gives released but no clicked.
        const bool wasDown = m_down;
        m_down = false;
        emit released();
        if (wasDown && rect().contains(e->position().toPoint()) && isEnabled())
            emit clicked();
    }
    PictureLabel::mouseReleaseEvent(e);
}

void ClickLabel::mouseMoveEvent(QMouseEvent* e)
{
    emit hovered();
    PictureLabel::mouseMoveEvent(e);
}

namespace {

// Decides through a zero timer after the release, because the filter sees the event before the
// button does and cannot yet know whether a click follows.
class PressWatcher : public QObject {
public:
    PressWatcher(QAbstractButton* button, std::function<void()> ended)
        : QObject(button), m_button(button), m_ended(std::move(ended))
    {
        // The button emits clicked while it handles the release that ends the
        // press, before anything queued from here runs.
        connect(button, &QAbstractButton::clicked, this, [this] { m_clicked = true; });
        button->installEventFilter(this);
    }

    bool eventFilter(QObject*, QEvent* e) override
    {
        switch (e->type()) {
        case QEvent::MouseButtonRelease:
            settleLater();
            break;
        case QEvent::FocusOut:
            // Only a press cut short; the clicked work may move the focus itself.
            if (m_button->isDown())
                settleLater();
            break;
        case QEvent::KeyRelease:
            if (!static_cast<QKeyEvent*>(e)->isAutoRepeat())
                settleLater();
            break;
        default:
            break;
        }
        return false;
    }

private:
    void settleLater()
    {
        // Forgets the click of an earlier press; a click from the one now ending sets it again
        // before the timer fires.
        m_clicked = false;
        QTimer::singleShot(0, this, [this] {
            if (!m_clicked && !m_button->isDown())
                m_ended();
        });
    }

    QAbstractButton* m_button;
    std::function<void()> m_ended;
    bool m_clicked = false;
};

}  // namespace

void OnPressWithoutClick(QAbstractButton* button, std::function<void()> ended)
{
    if (button && ended)
        new PressWatcher(button, std::move(ended));
}

void FollowShownMonth(QCalendarWidget* calendar)
{
    if (!calendar)
        return;
    QObject::connect(calendar, &QCalendarWidget::currentPageChanged, calendar, [calendar](int year, int month) {
        const QDate selected = calendar->selectedDate();
        if (selected.year() == year && selected.month() == month)
            return;
        // 31 January turned to February 2023 gives qMin(31, 28) = 28; going on to March keeps 28,
        // as the day comes from the current selection.
        const int last = QDate(year, month, 1).daysInMonth();
        calendar->setSelectedDate(QDate(year, month, qMin(selected.day(), last)));
    });
}

QString ControlText(const QWidget* form, const QString& name)
{
    if (!form)
        return QString();
    // Searches nested children too. A missing control is null, fails each cast and gives the same
    // empty string as an empty control.
    QObject* o = form->findChild<QObject*>(name);
    if (auto* e = qobject_cast<QLineEdit*>(o))
        return e->text();
    if (auto* c = qobject_cast<QComboBox*>(o))
        return c->currentText();
    if (auto* l = qobject_cast<QLabel*>(o))
        return l->text();
    if (auto* p = qobject_cast<QPlainTextEdit*>(o))
        return p->toPlainText();
    if (auto* t = qobject_cast<QTextEdit*>(o))
        return t->toPlainText();
    return QString();
}

bool SetControlText(QWidget* form, const QString& name, const QString& text)
{
    if (!form)
        return false;
    QObject* o = form->findChild<QObject*>(name);
    if (auto* e = qobject_cast<QLineEdit*>(o)) {
        e->setText(text);
        e->setCursorPosition(0);  // a long text shows its beginning
        return true;
    }
    if (auto* c = qobject_cast<QComboBox*>(o)) {
        if (!c->isEditable()) {
            // A drop-down shows only its items: the text selects one, or none.
            c->setCurrentIndex(c->findText(text, Qt::MatchExactly | Qt::MatchCaseSensitive));
            // True says the control exists, not that the text was found among its items.
            return true;
        }
        // Goes first: dropping the item also clears the edit text.
        c->setCurrentIndex(-1);
        c->setEditText(text);
        if (c->lineEdit())
            c->lineEdit()->setCursorPosition(0);
        return true;
    }
    if (auto* l = qobject_cast<QLabel*>(o)) {
        l->setTextFormat(Qt::PlainText);  // a stored text is never markup
        l->setText(text);
        return true;
    }
    if (auto* p = qobject_cast<QPlainTextEdit*>(o)) {
        p->setPlainText(text);
        return true;
    }
    if (auto* t = qobject_cast<QTextEdit*>(o)) {
        t->setPlainText(text);
        return true;
    }
    return false;
}
