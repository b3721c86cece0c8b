/*
 * Keeps one global pointer to the current window set, not owned here; while it is null, lookups
 * give nullptr and ShowLauncher does nothing.
 */
#include "ui/WindowSet.h"

#include <QWidget>

namespace {
WindowSet* g_set = nullptr;
}

void SetWindowSet(WindowSet* set)
{
    g_set = set;
}

WindowSet* CurrentWindowSet()
{
    return g_set;
}

QWidget* FindWindow(const QString& className)
{
    return g_set ? g_set->window(className) : nullptr;
}

void ShowWindow(QWidget* window)
{
    if (!window)
        return;
    window->show();
    window->raise();
    window->activateWindow();
}

void ShowLauncher()
{
    if (g_set)
        ShowWindow(g_set->launcher());
}
