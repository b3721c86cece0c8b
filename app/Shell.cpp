#include "app/Shell.h"

#include <QCoreApplication>
#include <QWidget>

namespace {
Shell* g_shell = nullptr;
}

Shell::Shell()
{
    g_shell = this;
    SetWindowSet(this);
    for (const WindowSpec& row : WindowTable()) {
        if (!row.create)
            continue;
        QWidget* w = row.create();
        m_windows.insert(QString::fromLatin1(row.className), w);
        m_order.append(QString::fromLatin1(row.className));
        m_owned.append(w);
    }
}

Shell::~Shell()
{
    for (auto it = m_owned.rbegin(); it != m_owned.rend(); ++it)
        delete *it;
    for (const WindowSpec& row : WindowTable())
        if (row.forget)
            row.forget();
    if (g_shell == this)
        g_shell = nullptr;
    if (CurrentWindowSet() == this)
        SetWindowSet(nullptr);
}

Shell* Shell::instance()
{
    return g_shell;
}

QWidget* Shell::window(const QString& className) const
{
    return m_windows.value(className, nullptr);
}

void Shell::setStandIn(const QString& className, QWidget* window)
{
    m_windows.insert(className, window);
}

void Shell::start()
{
    if (!m_order.isEmpty())
        ShowWindow(m_windows.value(m_order.first()));
}

void Shell::endProgram()
{
    m_ended = true;
    QCoreApplication::exit(0);
}

QWidget* Shell::launcher() const
{
    return window(QStringLiteral("TfrmAvvio"));
}
