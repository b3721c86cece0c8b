// The window set: created once at start in a fixed order, owning the global
// instances that windows write into. The first window created is the main
// window and the only one shown at start.
#pragma once

#include <QHash>
#include <QString>
#include <QStringList>
#include <QVector>

#include "ui/WindowSet.h"

class QObject;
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
    // The program shows the password window as soon as it exists and creates
    // the rest of the set, in the same order, right after it is on screen
    // (before any input is handled); tests create the whole set at once.
    enum class Creation { AllAtOnce, FirstShownFirst };

    explicit Shell(Creation creation = Creation::AllAtOnce);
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

    // Shows the main window; with FirstShownFirst, the rest of the set is
    // created once it has been painted.
    void start();
    // Creates every window not created yet, in table order.
    void createRest();
    bool complete() const { return m_complete; }
    // Ends the event loop at once; nothing is written, nothing is asked.
    void endProgram();
    bool ended() const { return m_ended; }

private:
    void create(const WindowSpec& row);

    QHash<QString, QWidget*> m_windows;
    bool m_complete = false;
    bool m_creating = false;
    QObject* m_trigger = nullptr;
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

// Run at start, before the window set: the program keeps every file in the
// folder of its executable, and never works in another. False, after telling
// the user, when that folder cannot be found.
bool ProgramFolderFound();
