/*
 * Builds the windows listed in WindowTable() and answers lookups by class name. The constructor
 * makes them all, or stops after the first; then start() shows that one and its first paint queues
 * createRest(), unless a window() call for a name not yet there has run it sooner. m_windows
 * serves the lookups, m_order tells which rows are done, and m_owned holds what the destructor
 * deletes.
 */
#include "app/Shell.h"

#include <QCoreApplication>
#include <QEvent>
#include <QPointer>
#include <QWidget>

#include "core/Env.h"
#include "ui/Seams.h"

namespace {
Shell* g_shell = nullptr;

// Waits for the first window's first paint, then asks for the rest of the
// set on the next turn of the event loop, after the paint is on screen.
class AfterFirstPaint : public QObject {
public:
    AfterFirstPaint(QWidget* window, std::function<void()> then)
        : QObject(window), m_then(std::move(then))
    {
        window->installEventFilter(this);
    }
    bool eventFilter(QObject* watched, QEvent* e) override
    {
        if (e->type() == QEvent::Paint && !m_posted) {
            m_posted = true;
            watched->removeEventFilter(this);
            // Queued on this object, a child of the window: if the window is deleted first, the
            // call is dropped.
            QMetaObject::invokeMethod(this, m_then, Qt::QueuedConnection);
        }
        return false;
    }

private:
    std::function<void()> m_then;
    bool m_posted = false;
};

}  // namespace

Shell::Shell(Creation creation)
{
    g_shell = this;
    SetWindowSet(this);
    for (const WindowSpec& row : WindowTable()) {
        if (!row.create)
            continue;
        create(row);
        if (creation == Creation::FirstShownFirst)
            return;
    }
    m_complete = true;
}

void Shell::create(const WindowSpec& row)
{
    QWidget* w = row.create();
    m_windows.insert(QString::fromLatin1(row.className), w);
    m_order.append(QString::fromLatin1(row.className));
    m_owned.append(w);
}

void Shell::createRest()
{
    // While m_creating is set, a window constructor that looks up a later row gets nullptr and no
    // nested run starts.
    if (m_complete || m_creating)
        return;
    m_creating = true;
    for (const WindowSpec& row : WindowTable())
        if (row.create && !m_order.contains(QLatin1String(row.className)))
            create(row);
    m_creating = false;
    m_complete = true;
}

Shell::~Shell()
{
    for (auto it = m_owned.rbegin(); it != m_owned.rend(); ++it)
        delete *it;
    for (const WindowSpec& row : WindowTable())
        if (row.forget)
            row.forget();
    // Cleared only if still ours, so a newer shell stays registered.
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
    // Asked for a window before the set is complete: complete it first.
    if (!m_complete && !m_creating && !m_windows.contains(className))
        const_cast<Shell*>(this)->createRest();
    return m_windows.value(className, nullptr);
}

void Shell::setStandIn(const QString& className, QWidget* window)
{
    m_windows.insert(className, window);
}

void Shell::start()
{
    if (m_order.isEmpty())
        return;
    QWidget* first = m_windows.value(m_order.first());
    // The first window owns the trigger, and the test on m_trigger keeps a second start() from
    // installing another.
    if (!m_complete && !m_trigger)
        m_trigger = new AfterFirstPaint(first, [this] { createRest(); });
    ShowWindow(first);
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

bool ProgramFolderFound()
{
    if (!Env::programFolder().path().isEmpty())
        return true;
    msgPlain(QStringLiteral("Attenzione: non \u00E8 stato possibile individuare la cartella in cui \u00E8 installato "
                            "il programma, che ne contiene gli archivi. Il programma verr\u00E0 chiuso."));
    return false;
}
