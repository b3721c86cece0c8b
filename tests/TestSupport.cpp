/*
 * Carries out what the test doubles and helpers do beyond recording a call: running dialogs
 * without blocking, answering file and print choices, planting files and archives, and sending
 * keys to widgets. A TestEnv puts its own doubles behind the global Env and Seams hooks and takes
 * them out again when it ends, so it must outlive the code that uses them. The typing helpers send
 * real key events, which need a shown window with the focus, so ShowActive normally comes first.
 */
#include "TestSupport.h"

#include <QAbstractItemView>

#include <QCoreApplication>
#include <QFile>
#include <QApplication>
#include <QPrinter>
#include <QTest>

#include "core/SafeFile.h"
#include "ui/WindowLook.h"

void RecordingModal::run(QDialog* window)
{
    ran << QString::fromLatin1(window->metaObject()->className());
    window->show();
    QCoreApplication::processEvents();
    // With no handler queued the window is just shown and closed again.
    if (!handlers.isEmpty()) {
        // The handler leaves the queue before it runs, so a second dialog opened from inside it
        // gets the next handler and not the same one.
        Handler h = handlers.dequeue();
        h(window);
    }
    // A handler may already have closed the window, for example by pressing its OK button.
    if (window->isVisible())
        window->close();
}

FileChoice ScriptedFiles::openFile(QWidget*, const QString& title, const QString& filter)
{
    titles << title;
    filters << filter;
    if (choices.isEmpty())
        return FileChoice{FileChoice::Cancelled, QString()};
    return choices.dequeue();
}

// A null result stands for a cancelled dialog. Otherwise the caller owns a printer that writes a
// PDF, so no real printer is needed. The call and its page count are recorded in both cases.
std::unique_ptr<QPrinter> ScriptedPrint::choose(QWidget*, int pageCount)
{
    ++calls;
    lastPageCount = pageCount;
    if (cancel)
        return nullptr;
    auto printer = std::make_unique<QPrinter>(QPrinter::HighResolution);
    printer->setOutputFormat(QPrinter::PdfFormat);
    QString target = pdfPath;
    if (target.isEmpty())
        target = Env::programFile(QStringLiteral("stampa-test.pdf"));
    printer->setOutputFileName(target);
    return printer;
}

// The doubles are members and so are fully built before this body hands out their addresses.
TestEnv::TestEnv()
{
    Env::setClock(&clock);
    Env::setProgramFolder(&programFolder);
    Env::setOpener(&opener);
    Seams::setMessages(&messages);
    Seams::setModal(&modal);
    Seams::setFiles(&files);
    Seams::setPrint(&print);
    Seams::setSound(&sound);
    // File faults are global too. Clearing them here and in the destructor keeps one test's fault
    // out of the next.
    FileFaults::reset();
    // The program's own key rules, as main() installs them.
    InstallEnterPressesButtons();
}

// The hooks are cleared while the doubles still exist, since members are destroyed only after this
// body.
TestEnv::~TestEnv()
{
    FileFaults::reset();
    Env::setClock(nullptr);
    Env::setProgramFolder(nullptr);
    Env::setOpener(nullptr);
    Seams::setMessages(nullptr);
    Seams::setModal(nullptr);
    Seams::setFiles(nullptr);
    Seams::setPrint(nullptr);
    Seams::setSound(nullptr);
}

// A file that is missing or cannot be opened reads as empty, so a test that must tell it from an
// empty file has to check that it exists.
QByteArray TestEnv::readFile(const QString& name) const
{
    QFile f(file(name));
    if (!f.open(QIODevice::ReadOnly))
        return QByteArray();
    return f.readAll();
}

void TestEnv::writeFile(const QString& name, const QByteArray& bytes) const
{
    QFile f(file(name));
    if (f.open(QIODevice::WriteOnly | QIODevice::Truncate))
        f.write(bytes);
}

// Builds the record in layout order, whatever the order of the pairs. Fields not named are encoded
// as empty text, and a name given twice keeps its last value. Returning the builder lets calls be
// chained.
ArchiveBuilder& ArchiveBuilder::add(const QList<QPair<QString, QString>>& fields)
{
    QStringList values;
    for (int i = 0; i < m_layout.fieldCount(); ++i)
        values << QString();
    for (const auto& f : fields) {
        const int i = m_layout.indexOf(f.first);
        Q_ASSERT_X(i >= 0, "ArchiveBuilder", qPrintable(f.first));
        values[i] = f.second;
    }
    m_bytes += m_layout.encode(values);
    return *this;
}

// The bytes are appended without a check or padding, so the records after them start wherever
// these end.
ArchiveBuilder& ArchiveBuilder::addRaw(const QByteArray& bytes)
{
    m_bytes += bytes;
    return *this;
}

void ArchiveBuilder::writeTo(const QString& path) const
{
    QFile f(path);
    if (f.open(QIODevice::WriteOnly | QIODevice::Truncate))
        f.write(m_bytes);
}

// Returns false when the window has not become active within kEventWaitMs, so callers can verify
// it.
bool ShowActive(QWidget* window)
{
    window->show();
    window->activateWindow();
    QApplication::setActiveWindow(window);
    return QTest::qWaitForWindowActive(window, kEventWaitMs);
}

void TypeText(QWidget* widget, const QString& text)
{
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        // ASCII goes out as an ordinary key. Other characters have no key code here and travel as
        // the text of an unknown key.
        if (c.unicode() < 128) {
            QTest::keyClick(widget, char(c.unicode()));
            continue;
        }
        // A character beyond 16 bits arrives whole, as an input method sends it.
        QString typed(c);
        // U+1F600, for instance, is stored as D83D DE00 and goes out as one event with both units,
        // because half a pair is no character.
        if (c.isHighSurrogate() && i + 1 < text.size() && text.at(i + 1).isLowSurrogate())
            typed += text.at(++i);
        QTest::sendKeyEvent(QTest::Click, widget, Qt::Key_unknown, typed, Qt::NoModifier);
    }
}

int GridRows(const QAbstractItemView* grid)
{
    return grid->model()->rowCount();
}

int GridColumns(const QAbstractItemView* grid)
{
    return grid->model()->columnCount();
}

QString GridText(const QAbstractItemView* grid, int row, int column)
{
    return grid->model()->index(row, column).data(Qt::DisplayRole).toString();
}

// The default start at column 1 leaves out column 0. A start past the last column gives one empty
// list per row.
QList<QStringList> GridTexts(const QAbstractItemView* grid, int from)
{
    QList<QStringList> rows;
    for (int r = 0; r < GridRows(grid); ++r) {
        QStringList row;
        for (int c = from; c < GridColumns(grid); ++c)
            row << GridText(grid, r, c);
        rows << row;
    }
    return rows;
}

void TypeInGrid(QAbstractItemView* grid, int row, int column, const QString& text, bool enter)
{
    grid->setFocus();
    grid->setCurrentIndex(grid->model()->index(row, column));
    for (QChar c : text) {
        // The focus is looked up again for each character, because the first key can open a cell
        // editor that takes the focus and must receive the rest.
        QWidget* target = QApplication::focusWidget() ? QApplication::focusWidget() : grid;
        if (c.unicode() < 128)
            QTest::keyClicks(target, QString(c));
        else  // a key of another keyboard layout
            QTest::sendKeyEvent(QTest::Click, target, Qt::Key_unknown, QString(c), Qt::NoModifier);
    }
    if (enter) {
        // Enter goes to the open editor if there is one, which then hands its text to the grid.
        QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : grid, Qt::Key_Return);
        QCoreApplication::processEvents();  // the grid takes the text after the key
    }
}

