// The window set as the work areas see it: a window of the set by its class
// name, showing a persistent window, and going back to the launcher. The
// program's start provides it; tests provide their own.
#pragma once

#include <QString>

class QWidget;

class WindowSet {
public:
    virtual ~WindowSet() = default;
    // The global instance of a window class, or nullptr when it does not exist.
    virtual QWidget* window(const QString& className) const = 0;
    // The launcher, or nullptr.
    virtual QWidget* launcher() const = 0;
};

// Installing nullptr leaves the program without a window set.
void SetWindowSet(WindowSet* set);
WindowSet* CurrentWindowSet();

// The window of that class in the current set, or nullptr.
QWidget* FindWindow(const QString& className);

// Shows a persistent window as the program does (its show handler runs) and
// brings it to the front.
void ShowWindow(QWidget* window);

// Every work area's main window calls this when it closes.
void ShowLauncher();
