// The client search against SQLite doing the same work: the same filter, the
// same lines, the same order. Also a plain read of the archive file, how long
// the search keeps the archive's shared lock, and the cost of filling the
// search window's list with the lines.
#include <QApplication>
#include <QFile>
#include <QListView>
#include <QWidget>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <vector>
#include <fcntl.h>
#include <sqlite3.h>
#include <unistd.h>

#include "Bench.h"
#include "clients/ClientLists.h"
#include "clients/ClientRecord.h"
#include "clients/TrovaClienti.h"
#include "core/Env.h"
#include "ui/ListWindow.h"
#include "core/RecordArchive.h"
#include "ui/SearchWindow.h"

namespace {

// Writes a client archive into the work folder, copies it into SQLite and checks that both
// searches return the same list before anything is timed. SearchClients is given no path, so a
// BenchFolder set in Env leads it to that archive; it has to be set before the first path is asked
// for and taken out again before it is destroyed. The filtered and the full search are then
// measured on both sides, together with their memory and the time the lock is held. Last, the full
// list is put into a real search window to time its layout and painting apart.
class BenchFolder : public ProgramFolder {
public:
    QString dir;
    QString path() const override { return dir + QLatin1Char('/'); }
};

// The peak resident memory since the last reset, in KiB (Linux).
void ResetPeakRss()
{
    // Writing 5 to this file makes the kernel set the peak back to the memory in use now. If it
    // cannot be opened, the old peak stays.
    QFile f(QStringLiteral("/proc/self/clear_refs"));
    if (f.open(QIODevice::WriteOnly))
        f.write("5");
}
// Finds the line that starts with the key and returns its number: "VmRSS:   5120 kB" gives 5120.
// The key must include the colon, which is cut off along with it. Returns -1 if the file cannot be
// opened or has no such line.
long ProcStatusKiB(const char* key)
{
    QFile f(QStringLiteral("/proc/self/status"));
    if (!f.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray& line : f.readAll().split('\n'))
        if (line.startsWith(key))
            return line.mid(qstrlen(key)).trimmed().split(' ').first().toLong();
    return -1;
}

const char* kColumns[] = {"cognome", "nome", "codfisc", "zona", "recapito", "note"};
const int kFields[] = {Client::Cognome, Client::Nome, Client::CodFisc, Client::Zona, Client::Recapito, Client::Note};

// Every field of every client as a text column, like the archive holds it.
void BuildDatabase(sqlite3* db, const QString& archivePath)
{
    const RecordLayout& L = ClientLayout();
    // The record number is SQLite's row id, so the table has no separate index and each search
    // reads all of it, like ours.
    QString create = QStringLiteral("CREATE TABLE clienti (id INTEGER PRIMARY KEY");
    QString insert = QStringLiteral("INSERT INTO clienti VALUES (?");
    for (int f = 0; f < L.fieldCount(); ++f) {
        create += QStringLiteral(", %1 TEXT").arg(QString::fromLatin1(L.field(f).name).toLower());
        insert += QStringLiteral(", ?");
    }
    create += QStringLiteral(")");
    insert += QStringLiteral(")");
    SqliteCheck(sqlite3_exec(db, create.toUtf8().constData(), nullptr, nullptr, nullptr), db, "create");
    // One transaction for all rows, to avoid a commit after each insert.
    SqliteCheck(sqlite3_exec(db, "BEGIN", nullptr, nullptr, nullptr), db, "begin");
    sqlite3_stmt* st = nullptr;
    SqliteCheck(sqlite3_prepare_v2(db, insert.toUtf8().constData(), -1, &st, nullptr), db, "prepare insert");
    RecordArchive a(archivePath, L.size(), RecordArchive::Access::Read);
    a.forEach([&](int n, const char* rec) {
        // Parameter 1 is the record number, so field f is bound to parameter f + 2.
        sqlite3_bind_int(st, 1, n);
        const QStringList v = L.decode(rec);
        for (int f = 0; f < v.size(); ++f) {
            const QByteArray u = v[f].toUtf8();
            // SQLite copies the bytes, as u ends with this pass of the loop while the insert runs
            // after it.
            sqlite3_bind_text(st, f + 2, u.constData(), int(u.size()), SQLITE_TRANSIENT);
        }
        SqliteCheck(sqlite3_step(st), db, "insert");
        sqlite3_reset(st);
        return true;
    });
    sqlite3_finalize(st);
    SqliteCheck(sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr), db, "commit");
}

// Appends as many spaces as the width and cuts the result to it, so every value fills its column
// exactly, whether shorter or longer. For recapito and 14, a number of 10 characters gets 4
// spaces.
QString Padded(const char* column, int width)
{
    return QStringLiteral("substr(%1 || '%2', 1, %3)").arg(QLatin1String(column), QString(width, QLatin1Char(' '))).arg(width);
}

// The client line built by SQL, filtered by LIKE, ordered by our collation.
ListEntries SqliteSearch(sqlite3* db, const QString& surnameFilter)
{
    // Surname and name share one column of 28 characters: they are joined first and then filled up
    // or cut together.
    QString sql = QStringLiteral("SELECT id, substr(cognome || ' ' || nome || '%1', 1, 28)").arg(QString(28, QLatin1Char(' ')));
    sql += QStringLiteral(" || '  C.F. ' || ") + Padded("codfisc", 16);
    sql += QStringLiteral(" || '  Ditta: ' || ") + Padded("zona", 28);
    sql += QStringLiteral(" || '  Tel. ' || ") + Padded("recapito", 14);
    // The note comes last and keeps its full length, since no column after it has to line up.
    sql += QStringLiteral(" || '  Note: ' || note AS line FROM clienti");
    // Without a filter the statement has no parameter ?1, so the binding below depends on the same
    // condition.
    if (!surnameFilter.isEmpty())
        sql += QStringLiteral(" WHERE cognome LIKE ?1");
    // Equal lines follow their record number, so the order is definite and Same can compare by
    // position.
    sql += QStringLiteral(" ORDER BY line COLLATE vlfold, id");
    sqlite3_stmt* st = nullptr;
    SqliteCheck(sqlite3_prepare_v2(db, sql.toUtf8().constData(), -1, &st, nullptr), db, "prepare select");
    // Declared outside the condition because SQLite keeps only a pointer to it, which must stay
    // good until the last row has been read.
    QByteArray pattern;
    if (!surnameFilter.isEmpty()) {
        pattern = "%" + surnameFilter.toUtf8() + "%";
        sqlite3_bind_text(st, 1, pattern.constData(), int(pattern.size()), SQLITE_STATIC);
    }
    ListEntries out;
    int rc;
    while ((rc = sqlite3_step(st)) == SQLITE_ROW) {
        const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(st, 1));
        // The text is copied out of SQLite's buffer, which the next step may overwrite. Its length
        // is asked for after the text itself, as fetching may convert the value.
        out.append({QString::fromUtf8(text, sqlite3_column_bytes(st, 1)), sqlite3_column_int(st, 0)});
    }
    SqliteCheck(rc, db, "select");
    sqlite3_finalize(st);
    return out;
}

// Reads the whole file in pieces of 128 KiB and only counts the bytes. Its time is what the search
// and lock times are divided by. The buffer is static, so calls must not overlap.
qint64 PlainRead(const QString& path)
{
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_CLOEXEC);
    static char buffer[128 * 1024];
    qint64 total = 0;
    ssize_t got;
    while ((got = ::read(fd, buffer, sizeof buffer)) > 0)
        total += got;
    ::close(fd);
    return total;
}

// True only if both lists have the same lines and record numbers in the same order. The number
// matters because two clients can have identical lines.
bool Same(const ListEntries& a, const ListEntries& b)
{
    if (a.size() != b.size())
        return false;
    for (qsizetype i = 0; i < a.size(); ++i)
        if (a[i].line != b[i].line || a[i].record != b[i].record)
            return false;
    return true;
}

}  // namespace

VL_BENCH(search)
{
    BenchFolder folder;
    folder.dir = args.workDir;
    Env::setProgramFolder(&folder);
    // The short cases get more runs: their medians steady only over many.
    const int runs = qMax(args.runs, 9);
    const int shortRuns = qMax(args.runs, 31);
    const QStringList filter = {QStringLiteral("ross")};
    const QStringList none;
    std::printf("Medians of %d runs (%d with a filter), files in the page cache. SQLite default: its default page cache (2 MiB);\n"
                "SQLite cached: the whole database in its own page cache, sorting in memory.\n", runs, shortRuns);
    std::printf("%8s  %-14s %9s %9s %9s %9s %10s %10s %8s\n", "records", "case", "ours ms", "sql dflt",
                "sql cache", "read ms", "ours/dflt", "ours/cache", "ours/rd");
    for (const QString& size : args.sizes) {
        const int n = size.toInt();
        // The path is asked of Env, so the archive is written in the folder set above.
        const QString path = Env::programFile(ClientLayout().fileName());
        WriteClients(path, n);
        const QString dbPath = args.workDir + QStringLiteral("/clienti_%1.db").arg(n);
        // A leftover database would already hold the table, and creating it again would fail.
        QFile::remove(dbPath);
        sqlite3* db = nullptr;
        SqliteCheck(sqlite3_open(dbPath.toUtf8().constData(), &db), db, "open");
        sqlite3_exec(db, "PRAGMA journal_mode=OFF; PRAGMA synchronous=OFF", nullptr, nullptr, nullptr);
        // Needed before the first search is prepared, since its ORDER BY names this collation.
        sqlite3_create_collation(db, "vlfold", SQLITE_UTF8, nullptr, FoldCollation);
        BuildDatabase(db, path);

        // Warm both files into the page cache and check both give the same list.
        const ListEntries oursFilter = SearchClients(filter).entries;
        const ListEntries oursAll = SearchClients(none).entries;
        const bool sameFilter = Same(oursFilter, SqliteSearch(db, QStringLiteral("ross")));
        const bool sameAll = Same(oursAll, SqliteSearch(db, QString()));
        PlainRead(path);

        const double readMs = MedianMs(shortRuns, [&] { PlainRead(path); });
        // The peak is reset and the present use noted just before the searches, so the memory
        // needed to build the database does not count as theirs.
        ResetPeakRss();
        const long rssBeforeOurs = ProcStatusKiB("VmRSS:");
        // How long each search kept the archive's shared lock (what another
        // workstation's save waits for), beside the whole search.
        std::vector<double> heldFilter;
        std::vector<double> heldAll;
        // Takes the figure of the latest lock, so it is called straight after each search, before
        // another use of the archive can replace it.
        auto held = [](std::vector<double>& out) {
            out.push_back(std::chrono::duration<double, std::milli>(RecordArchive::lastLockHeld()).count());
        };
        const double oursFilterMs = MedianMs(shortRuns, [&] {
            SearchClients(filter);
            held(heldFilter);
        });
        const double oursAllMs = MedianMs(runs, [&] {
            SearchClients(none);
            held(heldAll);
        });
        const long peakOurs = ProcStatusKiB("VmHWM:") - rssBeforeOurs;
        // The vector is taken by value, so sorting leaves the collected figures as they were. It
        // must not be empty.
        auto median = [](std::vector<double> v) {
            std::sort(v.begin(), v.end());
            return v[v.size() / 2];
        };
        const double heldFilterMs = median(heldFilter);
        const double heldAllMs = median(heldAll);

        // The same steps as for our search. This must be measured before the cache is enlarged
        // below, or the peak would include that cache.
        ResetPeakRss();
        const long rssBeforeSql = ProcStatusKiB("VmRSS:");
        const double sqlFilterMs = MedianMs(shortRuns, [&] { SqliteSearch(db, QStringLiteral("ross")); });
        const double sqlAllMs = MedianMs(runs, [&] { SqliteSearch(db, QString()); });
        const long peakSql = ProcStatusKiB("VmHWM:") - rssBeforeSql;

        // The negative size means KiB, here 1 GiB, and temporary data for sorting stays in memory.
        // The untimed full search that follows loads the table into the cache.
        sqlite3_exec(db, "PRAGMA cache_size=-1048576; PRAGMA temp_store=MEMORY", nullptr, nullptr, nullptr);
        SqliteSearch(db, QString());
        const double sqlCachedFilterMs = MedianMs(shortRuns, [&] { SqliteSearch(db, QStringLiteral("ross")); });
        const double sqlCachedAllMs = MedianMs(runs, [&] { SqliteSearch(db, QString()); });

        // Filling the search window's list with every line (the largest list).
        TfrmTrovaClienti window;
        window.show();
        // The list is laid out and painted as a user would see it only when its panel is showing,
        // so the start panel is swapped for it.
        window.findChild<QWidget*>(QStringLiteral("panAvvio"))->hide();
        window.findChild<QWidget*>(QStringLiteral("panContainer"))->show();
        // Handles the pending show and layout events now, so that they do not fall into the first
        // timed run.
        QApplication::processEvents();
        ListWindowModel* list = window.model()->list();
        // Timed apart: the lines into the list with the view laid out, and
        // the painting of its visible lines that follows.
        std::vector<double> fills;
        std::vector<double> paints;
        auto since = [](std::chrono::steady_clock::time_point t) {
            return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t).count();
        };
        for (int r = 0; r < runs; ++r) {
            // Each run starts from an empty list with no events waiting, so no run pays for
            // removing the lines of the one before.
            list->clear();
            QApplication::processEvents();
            auto t0 = std::chrono::steady_clock::now();
            list->setEntries(oursAll);
            // A view normally puts its layout off until later. Forcing it here counts that work as
            // filling and keeps it out of the painting time.
            list->list()->doItemsLayout();
            fills.push_back(since(t0));
            t0 = std::chrono::steady_clock::now();
            // repaint paints at once, where update would only ask for it; the events handled next
            // are part of the time too.
            list->list()->viewport()->repaint();
            QApplication::processEvents();
            paints.push_back(since(t0));
        }
        std::sort(fills.begin(), fills.end());
        std::sort(paints.begin(), paints.end());
        const double fillMs = fills[fills.size() / 2];
        const double paintMs = paints[paints.size() / 2];
        window.close();

        // Takes n and the read time from the enclosing loop. In the first two ratios a value below
        // 1 means ours is faster; the third tells how many plain reads a search costs.
        auto row = [&](const char* what, double ours, double dflt, double cached, qsizetype listed, bool same) {
            std::printf("%8d  %-14s %9.1f %9.1f %9.1f %9.1f %10.2f %10.2f %8.2f  (%lld listed, same list as SQLite: %s)\n",
                        n, what, ours, dflt, cached, readMs, ours / dflt, ours / cached, ours / readMs,
                        qlonglong(listed), same ? "yes" : "NO");
        };
        row("ross in Cognome", oursFilterMs, sqlFilterMs, sqlCachedFilterMs, oursFilter.size(), sameFilter);
        row("no filter", oursAllMs, sqlAllMs, sqlCachedAllMs, oursAll.size(), sameAll);
        // The lock time is set against a plain read as well as shown beside the whole search,
        // which tells how much of the work is done after the archive has been released.
        std::printf("%8d  shared lock held: %.1f ms with the filter (%.2f of the read), %.1f ms without"
                    " (%.2f of the read); whole search %.1f and %.1f ms (%.2f and %.2f of the read)\n",
                    n, heldFilterMs, heldFilterMs / readMs, heldAllMs, heldAllMs / readMs, oursFilterMs, oursAllMs,
                    oursFilterMs / readMs, oursAllMs / readMs);
        std::printf("%8d  filling the list with %lld lines: %.1f ms (%.2f of the search without filter);"
                    " painting its visible lines: %.1f ms (together %.2f)\n",
                    n, qlonglong(oursAll.size()), fillMs, fillMs / oursAllMs, paintMs, (fillMs + paintMs) / oursAllMs);
        // The first two figures are increases over the memory in use before each group of
        // searches; the last is for the whole process.
        std::printf("%8d  peak memory above the start: ours %ld KiB, SQLite default %ld KiB;"
                    " archive %lld KiB, database %lld KiB; process peak %ld KiB\n",
                    n, peakOurs, peakSql, qlonglong(QFile(path).size() / 1024), qlonglong(QFile(dbPath).size() / 1024),
                    PeakRssKiB());
        std::fflush(stdout);
        // The connection is closed before its file is deleted.
        sqlite3_close(db);
        QFile::remove(dbPath);
    }
    // folder is a local object, so Env must drop its pointer before the function returns.
    Env::setProgramFolder(nullptr);
}
