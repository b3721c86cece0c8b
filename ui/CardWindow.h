// What every card window shares: it opens maximised and fitted to the
// screen, its show handler runs each time the program shows it (never when
// the desktop restores it from minimised), closing it brings the launcher
// back, and it paints its background.
#pragma once

#include <QColor>
#include <QWidget>

#include "ui/WindowLook.h"

class CardWindow : public QWidget {
    Q_OBJECT
protected:
    explicit CardWindow(QWidget* parent, QColor top = kCardTop, QColor bottom = kCardBottom);
    // After setupUi.
    void installCard();

    // Each program show: the card starts afresh.
    virtual void FormShow() = 0;
    // Before the launcher comes back; nothing is saved on leaving.
    virtual void FormClose() {}

    // A control's text, trimmed.
    QString text(const char* control) const;

    void showEvent(QShowEvent* e) override;
    void closeEvent(QCloseEvent* e) override;
    void paintEvent(QPaintEvent* e) override;

private:
    QColor m_top;
    QColor m_bottom;
};
