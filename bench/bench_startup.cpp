// Start-up: from the application object to the password window on screen,
// with the whole window set created, against a bare Qt program that shows one
// dialog. Each start is a fresh process (this program run again with a
// child flag), so nothing is warm but the disk cache.
#include <QApplication>
#include <QDialog>
#include <QDir>
#include <QElapsedTimer>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>
#include <QProcess>
#include <QWindow>
#include <algorithm>
#include <chrono>
#include <optional>
#include <cstdio>
#include <vector>

#include "Bench.h"
#include "app/Password.h"
#include "app/Shell.h"
#include "core/Env.h"

namespace {

class ChildFolder : public ProgramFolder {
public:
    QString dir;
    QString path() const override { return dir + QLatin1Char('/'); }
};

// Runs events until the window is on screen.
void waitExposed(QWidget* w)
{
    for (int i = 0; i < 100000; ++i) {
        QApplication::processEvents(QEventLoop::AllEvents, 5);
        if (w->isVisible() && w->windowHandle() && w->windowHandle()->isExposed())
            return;
    }
}

std::vector<double> runChildren(const QString& mode, int runs, const QString& workDir,
                                std::vector<double>* whole = nullptr)
{
    std::vector<double> ms;
    for (int i = 0; i < runs; ++i) {
        QProcess p;
        p.setProgram(QCoreApplication::applicationFilePath());
        p.setArguments({QStringLiteral("--startup-child"), mode, workDir});
        p.start();
        p.waitForFinished(120000);
        const QStringList parts = QString::fromLatin1(p.readAllStandardOutput()).trimmed().split(QLatin1Char(' '));
        bool ok = false;
        const double v = parts.value(0).toDouble(&ok);
        if (ok)
            ms.push_back(v);
        if (whole && parts.size() > 1)
            whole->push_back(parts[1].toDouble());
    }
    std::sort(ms.begin(), ms.end());
    if (whole)
        std::sort(whole->begin(), whole->end());
    return ms;
}

struct FirstPaintDone : QObject {
    explicit FirstPaintDone(QWidget* w) { w->installEventFilter(this); }
    bool eventFilter(QObject*, QEvent* e) override
    {
        if (e->type() == QEvent::Paint && !posted) {
            posted = true;
            QMetaObject::invokeMethod(this, [this] { at = std::chrono::steady_clock::now(); }, Qt::QueuedConnection);
        }
        return false;
    }
    bool posted = false;
    std::optional<std::chrono::steady_clock::time_point> at;
};

double median(const std::vector<double>& v)
{
    return v.empty() ? 0 : v[v.size() / 2];
}

}  // namespace

// The child: argv = program --startup-child full|bare <folder>.
int StartupChild(int argc, char** argv)
{
    const auto t0 = std::chrono::steady_clock::now();
    QApplication app(argc, argv);
    app.setQuitOnLastWindowClosed(false);
    ChildFolder folder;
    folder.dir = argc > 3 ? QString::fromLocal8Bit(argv[3]) : QDir::tempPath();
    Env::setProgramFolder(&folder);
    const QString mode = QString::fromLatin1(argv[2]);
    double elapsed = 0;
    if (mode == QLatin1String("full")) {
        // As the program starts: the password window first, the rest of the
        // set once it is on screen.
        Shell shell(Shell::Creation::FirstShownFirst);
        shell.start();
        // The moment the first paint is over (this filter, installed last,
        // runs before the shell's and so queues its note first).
        FirstPaintDone done(frmPassword);
        waitExposed(frmPassword);
        while (!done.at)
            QApplication::processEvents(QEventLoop::AllEvents, 5);
        elapsed = std::chrono::duration<double, std::milli>(*done.at - t0).count();
        while (!shell.complete())
            QApplication::processEvents(QEventLoop::AllEvents, 5);
        const double all = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
        std::printf("%.3f %.3f\n", elapsed, all);
        Env::setProgramFolder(nullptr);
        return 0;
    } else {
        // A dialog as small programs show one: a text and a button.
        QDialog d;
        auto* layout = new QVBoxLayout(&d);
        layout->addWidget(new QLabel(QStringLiteral("Inserire la password:"), &d));
        layout->addWidget(new QLineEdit(&d));
        layout->addWidget(new QPushButton(QStringLiteral("OK"), &d));
        d.resize(400, 300);
        d.show();
        FirstPaintDone done(&d);
        waitExposed(&d);
        while (!done.at)
            QApplication::processEvents(QEventLoop::AllEvents, 5);
        elapsed = std::chrono::duration<double, std::milli>(*done.at - t0).count();
    }
    Env::setProgramFolder(nullptr);
    std::printf("%.3f\n", elapsed);
    return 0;
}

VL_BENCH(startup)
{
    const int runs = std::max(args.runs, 21);
    // One warm-up of each, so both find the libraries in the disk cache.
    runChildren(QStringLiteral("bare"), 1, args.workDir);
    runChildren(QStringLiteral("full"), 1, args.workDir);
    const std::vector<double> bare = runChildren(QStringLiteral("bare"), runs, args.workDir);
    std::vector<double> whole;
    const std::vector<double> full = runChildren(QStringLiteral("full"), runs, args.workDir, &whole);
    const double b = median(bare);
    const double f = median(full);
    std::printf("start-up to the password window (median of %d): %.1f ms; bare dialog %.1f ms; ratio %.2f\n",
                runs, f, b, b > 0 ? f / b : 0.0);
    std::printf("the whole window set created (median): %.1f ms after the application object\n", median(whole));
}
