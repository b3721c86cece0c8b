// Small widgets the windows are made of, and helpers that reach a window's
// controls by their object names (the names the hand-over tables use).
#pragma once

#include <QLabel>
#include <QString>
#include <functional>

class QAbstractButton;
class QCalendarWidget;

// A label showing a picture (a resource or file path) that is drawn only
// when the label is first shown, so creating a window renders no artwork.
class PictureLabel : public QLabel {
    Q_OBJECT
    Q_PROPERTY(QString picture READ picture WRITE setPicture)
public:
    explicit PictureLabel(QWidget* parent = nullptr);

    QString picture() const { return m_picture; }
    // Drawn at the next show (at once when the label is already visible).
    void setPicture(const QString& path);
    // Draws the picture now, if it is not drawn yet.
    void ensurePicture();

protected:
    void showEvent(QShowEvent* e) override;

private:
    QString m_picture;
    bool m_drawn = false;
};

// A picture or text that acts as a button: clicked, pressed and released
// like a link, and a hover signal for the description line.
class ClickLabel : public PictureLabel {
    Q_OBJECT
public:
    explicit ClickLabel(QWidget* parent = nullptr);

signals:
    void clicked();
    void pressed();
    void released();
    void hovered();

protected:
    void mousePressEvent(QMouseEvent* e) override;
    void mouseReleaseEvent(QMouseEvent* e) override;
    void mouseMoveEvent(QMouseEvent* e) override;

private:
    bool m_down = false;
};

// Runs `ended` when a press on the button ends without a click: released
// away from it, or the key or the focus lost while it was down. What the
// press showed (a "please wait" label) then does not stay on screen with
// nothing running. After a click the clicked work does its own tidying.
void OnPressWithoutClick(QAbstractButton* button, std::function<void()> ended);

// Every calendar of the program hands over the day it shows selected: when
// the month on screen changes (arrows, month menu, year), the selection moves
// to the same day of that month, or to its last day when it has fewer.
void FollowShownMonth(QCalendarWidget* calendar);

// The text of a named control (edit, combo edit, label, memo); empty when absent.
QString ControlText(const QWidget* form, const QString& name);
// Sets the text of a named control, whole (never cut by a maximum length).
// Returns false when the form has no such control.
bool SetControlText(QWidget* form, const QString& name, const QString& text);

template <class T>
T* Control(const QWidget* form, const char* name)
{
    return form ? form->findChild<T*>(QString::fromLatin1(name)) : nullptr;
}
