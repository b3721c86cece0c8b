// Small widgets the windows are made of, and helpers that reach a window's
// controls by their object names (the names the hand-over tables use).
#pragma once

#include <QLabel>
#include <QString>

// A picture or text that acts as a button: clicked, pressed and released
// like a link, and a hover signal for the description line.
class ClickLabel : public QLabel {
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
