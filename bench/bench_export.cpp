// The client export without its window: the archive read in blocks, the
// exported fields decoded, the spreadsheet written in large chunks, against
// SQLite giving the same rows as the sqlite3 shell's HTML mode does.
#include <QApplication>
#include <QDialog>
#include <QElapsedTimer>
#include <QFile>
#include <QVector>
#include <cstdio>
#include <cstring>
#include <malloc.h>
#include <sqlite3.h>
#include <unistd.h>

#include "Bench.h"
#include "clients/ClientExport.h"
#include "clients/ExpClienti.h"
#include "core/Env.h"
#include "core/Spreadsheet.h"
#include "ui/Seams.h"

namespace {

// Rows go straight from the scan to the writer, one callback for each, so no list of all the rows
// is built here.
void exportOurs(const ExportSpec& table, const QString& out)
{
    SpreadsheetWriter writer(out, table.sheetName, table.sheetColumns());
    ScanExportRows(table, nullptr, [&](int, const QVector<QString>& cells) { writer.addRow(cells); });
    writer.finish();
}

// The same rows in a SQLite table of 25 text columns.
void buildDatabase(const ExportSpec& table, const QString& dbPath)
{
    // A file left from before would already hold the table, and CREATE TABLE would fail on it.
    QFile::remove(dbPath);
    sqlite3* db = nullptr;
    sqlite3_open(QFile::encodeName(dbPath).constData(), &db);
    QByteArray create = "CREATE TABLE clienti(";
    QByteArray insert = "INSERT INTO clienti VALUES(";
    // Both statements grow together so that columns and placeholders match in number: three
    // columns give "c0 TEXT,c1 TEXT,c2 TEXT" and "?,?,?".
    for (int c = 0; c < table.columns.size(); ++c) {
        create += (c ? ",c" : "c") + QByteArray::number(c) + " TEXT";
        insert += c ? ",?" : "?";
    }
    create += ")";
    insert += ")";
    sqlite3_exec(db, create.constData(), nullptr, nullptr, nullptr);
    // One transaction around all the inserts; otherwise SQLite would commit, and sync, after each
    // row.
    sqlite3_exec(db, "BEGIN", nullptr, nullptr, nullptr);
    sqlite3_stmt* st = nullptr;
    sqlite3_prepare_v2(db, insert.constData(), -1, &st, nullptr);
    ScanExportRows(table, nullptr, [&](int, const QVector<QString>& cells) {
        for (int c = 0; c < cells.size(); ++c) {
            const QByteArray utf8 = cells[c].toUtf8();
            // Parameters count from 1, hence c + 1. SQLITE_TRANSIENT makes SQLite take its own
            // copy, needed because utf8 is gone before the step below.
            sqlite3_bind_text(st, c + 1, utf8.constData(), int(utf8.size()), SQLITE_TRANSIENT);
        }
        sqlite3_step(st);
        sqlite3_reset(st);
    });
    sqlite3_finalize(st);
    sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);
    sqlite3_close(db);
}

// As the shell's output_html_string: runs of plain bytes in one write.
void htmlString(FILE* out, const unsigned char* z)
{
    // Start of the plain bytes not written yet. For a<b the loop writes "a", then "&lt;", moves
    // run to "b", and the write after the loop puts out "b".
    const unsigned char* run = z;
    for (; *z; ++z) {
        const char* entity = nullptr;
        switch (*z) {
        case '<': entity = "&lt;"; break;
        case '&': entity = "&amp;"; break;
        case '>': entity = "&gt;"; break;
        case '"': entity = "&quot;"; break;
        case '\'': entity = "&#39;"; break;
        // Goes on with the for loop, not just out of the switch, so a plain byte only lengthens
        // the run.
        default: continue;
        }
        std::fwrite(run, 1, size_t(z - run), out);
        std::fputs(entity, out);
        run = z + 1;
    }
    std::fwrite(run, 1, size_t(z - run), out);
}

// `durable`: the file is flushed to disk before it counts as written, as
// the program's own export does.
void exportSqlite(const QString& dbPath, const QString& out, int columns, bool durable)
{
    sqlite3* db = nullptr;
    sqlite3_open_v2(QFile::encodeName(dbPath).constData(), &db, SQLITE_OPEN_READONLY, nullptr);
    sqlite3_stmt* st = nullptr;
    sqlite3_prepare_v2(db, "SELECT * FROM clienti", -1, &st, nullptr);
    FILE* f = std::fopen(QFile::encodeName(out).constData(), "wb");
    // Static because the stream uses it until fclose, and 1 MiB is a lot for the stack. setvbuf
    // must come before the first write.
    static char buffer[1 << 20];
    std::setvbuf(f, buffer, _IOFBF, sizeof buffer);
    while (sqlite3_step(st) == SQLITE_ROW) {
        std::fputs("<TR>", f);
        for (int c = 0; c < columns; ++c) {
            std::fputs("<TD>", f);
            const unsigned char* z = sqlite3_column_text(st, c);
            // SQLite returns a null pointer for a NULL value, which htmlString would dereference;
            // it becomes an empty cell.
            htmlString(f, z ? z : reinterpret_cast<const unsigned char*>(""));
            std::fputs("</TD>\n", f);
        }
        std::fputs("</TR>\n", f);
    }
    if (durable) {
        // Order matters: fflush hands the buffered bytes to the system, and only then can
        // fdatasync put them on disk.
        std::fflush(f);
        ::fdatasync(fileno(f));
    }
    std::fclose(f);
    sqlite3_finalize(st);
    sqlite3_close(db);
}

qint64 fileSize(const QString& path) { return QFile(path).size(); }

}  // namespace

// For each size, both exports start from the same generated clients. Building the archive and the
// database is left out of the timings.
VL_BENCH(export_clients)
{
    for (const QString& size : args.sizes) {
        const int n = size.toInt();
        const QString archive = args.workDir + QStringLiteral("/Clienti_%1.dak").arg(n);
        const QString db = args.workDir + QStringLiteral("/clienti_%1.db").arg(n);
        const QString ours = args.workDir + QStringLiteral("/Clienti_%1.xls").arg(n);
        const QString theirs = args.workDir + QStringLiteral("/clienti_%1.html").arg(n);
        WriteClients(archive, n);
        ExportSpec table = ClientExportSpec();
        // Points this copy of the specification at the generated archive, so that the scans read
        // it.
        table.archivePath = [archive] { return archive; };
        buildDatabase(table, db);
        const int columns = int(table.columns.size());

        exportOurs(table, ours);  // warm the page cache for both
        exportSqlite(db, theirs, columns, false);
        // Reads and decodes the rows without writing a file, to show how much of the export time
        // is reading.
        const double fillMs = MedianMs(args.runs, [&] {
            qsizetype chars = 0;
            ScanExportRows(table, nullptr, [&](int, const QVector<QString>& cells) { chars += cells[0].size(); });
        });
        const double oursMs = MedianMs(args.runs, [&] { exportOurs(table, ours); });
        const double sqliteMs = MedianMs(args.runs, [&] { exportSqlite(db, theirs, columns, false); });
        const double durableMs = MedianMs(args.runs, [&] { exportSqlite(db, theirs, columns, true); });
        // The ratio is our time over SQLite's: 50 ms against 100 ms prints 0.50x, so below 1 the
        // program's export is faster.
        std::printf("%7d clients: Varlendo %7.1f ms (fill alone %.1f ms, file %lld bytes)\n"
                    "                SQLite HTML %7.1f ms (file %lld bytes)   ratio %.2fx\n"
                    "                SQLite HTML flushed to disk %7.1f ms   ratio %.2fx\n",
                    n, oursMs, fillMs, static_cast<long long>(fileSize(ours)), sqliteMs,
                    static_cast<long long>(fileSize(theirs)), oursMs / sqliteMs, durableMs, oursMs / durableMs);
        std::fflush(stdout);
        QFile::remove(archive);
        QFile::remove(db);
        QFile::remove(ours);
        QFile::remove(theirs);
    }
    // The peak belongs to the whole process: it covers every size run above, and building the
    // databases too.
    std::printf("peak memory %ld KiB\n", PeakRssKiB());
}

// The client export window on a large archive: the time to open it (the grid
// filled), the memory the open window holds, and the export written from the
// grid, which reads the texts again from the archive as it goes.
namespace {

// Says yes only to a confirmation that is the first message since shown was last zero. Messages of
// other kinds count too, so one that comes first uses up the yes.
class AnswerYesThenNo : public Messages {
public:
    int shown = 0;
    bool show(Kind kind, const QString&, QWidget*) override
    {
        ++shown;
        return kind == Confirm && shown == 1;
    }
};

// Takes the number from a line such as "VmRSS:   5120 kB", here 5120, or gives -1 when the file
// cannot be opened or has no such line.
long ResidentKiB()
{
    QFile f(QStringLiteral("/proc/self/status"));
    if (!f.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray& line : f.readAll().split('\n'))
        if (line.startsWith("VmRSS:"))
            return line.mid(6).trimmed().split(' ').first().toLong();
    return -1;
}

class ExportBenchFolder : public ProgramFolder {
public:
    QString dir;
    QString path() const override { return dir + QLatin1Char('/'); }
};

}  // namespace

VL_BENCH(export_window)
{
    ExportBenchFolder folder;
    folder.dir = args.workDir;
    Env::setProgramFolder(&folder);
    AnswerYesThenNo messages;
    Seams::setMessages(&messages);
    for (const QString& size : args.sizes) {
        const int n = size.toInt();
        WriteClients(Env::programFile(QStringLiteral("Clienti.dak")), n);
        malloc_trim(0);  // what the writing above freed is not counted
        const long before = ResidentKiB();
        QElapsedTimer open;
        open.start();
        auto* w = new TfrmExpClienti(nullptr);
        w->show();
        const double openMs = open.nsecsElapsed() / 1e6;
        // Handles the events still waiting, such as paints, before memory is read; their time is
        // not in openMs.
        QApplication::processEvents();
        const long held = ResidentKiB() - before;
        // Starts the count again for each size; without this the next export's first question
        // would be answered no.
        messages.shown = 0;
        QElapsedTimer write;
        write.start();
        w->cmdEsportaClick();
        const double writeMs = write.nsecsElapsed() / 1e6;
        std::printf("%7d clients: window open with the grid filled %7.1f ms, memory held %ld KiB; "
                    "export from the grid %7.1f ms (file %lld bytes)\n",
                    n, openMs, held, writeMs,
                    static_cast<long long>(QFile(Env::programFile(QStringLiteral("Clienti.xls"))).size()));
        std::fflush(stdout);
        delete w;
        QFile::remove(Env::programFile(QStringLiteral("Clienti.dak")));
        QFile::remove(Env::programFile(QStringLiteral("Clienti.xls")));
    }
    // Both settings are taken back before the local objects they point to are destroyed.
    Seams::setMessages(nullptr);
    Env::setProgramFolder(nullptr);
}
