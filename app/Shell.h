// The window set: created once at start in a fixed order, owning the global
// instances that windows write into. The first window created is the main
// window and the only one shown at start.
#pragma once

#include <QHash>
#include <QString>
#include <QStringList>
#include <QVector>

#include "ui/WindowSet.h"

class QWidget;

enum class WindowKind { Persistent, PerUse };

struct WindowSpec {
    const char* className;
    WindowKind kind;
    QWidget* (*create)();  // nullptr while the window does not exist yet
    void (*forget)();      // clears the global instance pointer
};

// The 46 windows in their creation order.
const QVector<WindowSpec>& WindowTable();

class Shell : public WindowSet {
public:
    Shell();
    ~Shell() override;
    Shell(const Shell&) = delete;
    Shell& operator=(const Shell&) = delete;

    static Shell* instance();

    // The global instance of a window class, or nullptr when it does not exist.
    QWidget* window(const QString& className) const override;
    // The launcher: the second window of the set.
    QWidget* launcher() const override;
    // Class names in the order the windows were created.
    const QStringList& createdOrder() const { return m_order; }
    // Tests put a stand-in where a window of a later work area will be.
    void setStandIn(const QString& className, QWidget* window);

    // Shows the main window.
    void start();
    // Ends the event loop at once; nothing is written, nothing is asked.
    void endProgram();
    bool ended() const { return m_ended; }

private:
    QHash<QString, QWidget*> m_windows;
    QStringList m_order;
    QVector<QWidget*> m_owned;
    bool m_ended = false;
};

// Helper for the table: creates T, stores it in its global pointer.
template <class T, T** Global>
QWidget* CreateWindow()
{
    *Global = new T();
    return *Global;
}
template <class T, T** Global>
void ForgetWindow()
{
    *Global = nullptr;
}
