// Test doubles for every seam and a fixture that gives each test a fresh
// program folder, a fixed clock and recording stand-ins.
#pragma once

class QAbstractItemView;

#include <QByteArray>
#include <QDate>
#include <QDialog>
#include <QQueue>
#include <QStringList>
#include <QTemporaryDir>
#include <QTime>
#include <QVector>
#include <functional>

#include "core/Env.h"
#include "core/RecordLayout.h"
#include "ui/Seams.h"

class FixedClock : public Clock {
public:
    QDate day{2025, 5, 20};
    QTime time{16, 5, 9};
    QDate today() const override { return day; }
    QTime now() const override { return time; }
};

class TempProgramFolder : public ProgramFolder {
public:
    QTemporaryDir dir;
    QString path() const override { return dir.path() + QLatin1Char('/'); }
};

class RecordingOpener : public Opener {
public:
    QStringList opened;
    void open(const QString& argument) override { opened << argument; }
};

class RecordingMessages : public Messages {
public:
    struct Shown {
        Kind kind;
        QString text;
    };
    QVector<Shown> shown;
    QQueue<bool> answers;  // for confirmations; Yes when empty
    std::function<void(const Shown&)> onShow;
    bool show(Kind kind, const QString& text, QWidget*) override
    {
        shown.append({kind, text});
        if (onShow)
            onShow(shown.last());
        if (kind != Confirm)
            return false;
        return answers.isEmpty() ? true : answers.dequeue();
    }
    QString lastText() const { return shown.isEmpty() ? QString() : shown.last().text; }
    Kind lastKind() const { return shown.isEmpty() ? Plain : shown.last().kind; }
    void clear() { shown.clear(); }
};

// Runs per-use windows without blocking: shows the window, lets the test act
// on it through the next queued handler, then closes it as a user would.
class RecordingModal : public ModalRunner {
public:
    using Handler = std::function<void(QDialog*)>;
    QStringList ran;  // class names, in order
    QQueue<Handler> handlers;
    void expect(Handler h) { handlers.enqueue(std::move(h)); }
    void run(QDialog* window) override;
};

class ScriptedFiles : public FileChooser {
public:
    QQueue<FileChoice> choices;  // Cancelled when empty
    QStringList titles;
    QStringList filters;
    FileChoice openFile(QWidget*, const QString& title, const QString& filter) override;
};

class ScriptedPrint : public PrintDialog {
public:
    bool cancel = false;
    QString pdfPath;  // where confirmed prints go; a temporary file when empty
    int calls = 0;
    int lastPageCount = 0;
    std::unique_ptr<QPrinter> choose(QWidget*, int pageCount) override;
};

class RecordingSound : public SoundPlayer {
public:
    QStringList played;
    int stops = 0;
    void play(const QString& path) override { played << path; }
    void stop() override { ++stops; }
};

// Installs every double for the lifetime of the object.
class TestEnv {
public:
    TestEnv();
    ~TestEnv();

    QString folder() const { return programFolder.path(); }
    QString file(const QString& name) const { return folder() + name; }
    QByteArray readFile(const QString& name) const;
    void writeFile(const QString& name, const QByteArray& bytes) const;

    FixedClock clock;
    TempProgramFolder programFolder;
    RecordingOpener opener;
    RecordingMessages messages;
    RecordingModal modal;
    ScriptedFiles files;
    ScriptedPrint print;
    RecordingSound sound;
};

// Builds archives byte by byte, so tests can plant damaged records.
class ArchiveBuilder {
public:
    explicit ArchiveBuilder(const RecordLayout& layout) : m_layout(layout) {}
    // A record from name=value pairs (field names of the layout).
    ArchiveBuilder& add(const QList<QPair<QString, QString>>& fields);
    ArchiveBuilder& addRaw(const QByteArray& bytes);
    QByteArray bytes() const { return m_bytes; }
    void writeTo(const QString& path) const;

private:
    const RecordLayout& m_layout;
    QByteArray m_bytes;
};

// Shows a window and makes it the active one, so focus and typing work offscreen.
// How long a test waits for what must happen (a window shown, a child
// process done, a file written): a ceiling only a broken program reaches, so
// a slow or busy machine never fails a test by being slow.
constexpr int kEventWaitMs = 120000;

bool ShowActive(QWidget* window);

// Types text into a widget key by key, as a keyboard would, accented and
// non-Latin characters included (QTest::keyClicks takes ASCII only).
void TypeText(QWidget* widget, const QString& text);

// A grid (any item view over a table model) as the user sees it.
int GridRows(const QAbstractItemView* grid);
int GridColumns(const QAbstractItemView* grid);
QString GridText(const QAbstractItemView* grid, int row, int column);
// Every row's texts of columns `from`..last, in grid order.
QList<QStringList> GridTexts(const QAbstractItemView* grid, int from = 1);
// Types into a grid cell the way a user does: select it, type (any
// character, as a keyboard would), then Enter unless told otherwise.
void TypeInGrid(QAbstractItemView* grid, int row, int column, const QString& text, bool enter = true);
