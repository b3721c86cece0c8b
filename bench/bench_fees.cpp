// The fee summary over one year's service archive against SQLite computing
// the same lines and their SUM over the same rows: one tax code, a range of
// three months. SQLite holds every field of every service in an index-free
// table (the archive has no index either), the request date as yyyy-mm-dd
// and the tariff as whole cents, so its sum is exact.
#include <QFile>
#include <QStringList>
#include <cstdio>
#include <random>
#include <sqlite3.h>

#include "Bench.h"
#include "core/RecordArchive.h"
#include "core/TextRoutines.h"
#include "fees/FeeSummary.h"
#include "services/ServiceRecord.h"

namespace {

// Writes a year of generated services to an archive, copies them through the archive reader into
// an SQLite table, and runs one fee query on both sides. WriteServices hands back the clients so
// that the benchmark can filter on a tax code known to be in the file. BuildDatabase reads that
// same file, so the archive must be written first, and SqliteFees names a collation that must be
// registered on the connection before it runs. Both results are compared once, outside the timing,
// with CentsText bringing SQLite's integer sum into the form of our total. The timed runs then
// repeat the same queries and drop their results.
struct Client {
    QString name;
    QString taxCode;
    QString firm;
    QString vat;
};

// n services of 2025 for 400 clients, seeded so every run writes the same
// file; returns the clients.
QVector<Client> WriteServices(const QString& path, int n, unsigned seed = 7)
{
    static const char* surnames[] = {"Rossi", "Russo", "Ferrari", "Esposito", "Bianchi", "Romano", "Colombo",
                                     "Ricci", "Marino", "Greco", "Bruno", "Gallo", "Conti", "De Luca",
                                     "Mancini", "Costa", "Giordano", "Rizzo", "Lombardi", "Moretti"};
    static const char* names[] = {"Mario", "Luca", "Giulia", "Francesca", "Marco", "Alessandro", "Sara",
                                  "Chiara", "Paolo", "Anna", "Giovanni", "Elena", "Davide", "Laura"};
    static const char* types[] = {"Consulenza", "Consulenza fiscale", "Dichiarazione dei redditi",
                                  "Pratica edilizia", "Successione", "Contabilità ordinaria",
                                  "Contabilità semplificata", "Busta paga", "Visura catastale", "Contenzioso"};
    static const char* descriptions[] = {
        "Parere scritto su questione tributaria", "Compilazione e invio del modello 730",
        "Redazione della dichiarazione di successione", "Tenuta dei registri IVA del trimestre",
        "Elaborazione cedolini del mese", "Presentazione SCIA al Comune", "Visura e planimetria",
        "Assistenza in commissione tributaria", "Ravvedimento operoso", "Consulenza del lavoro"};
    static const char* offices[] = {"Agenzia delle Entrate", "INPS", "Comune", "Catasto", "Camera di Commercio"};
    // The standard fixes the number sequence of mt19937 for a given seed. The values are reduced
    // with a plain modulo, because the results of the library's distributions may differ between
    // implementations.
    std::mt19937 rng(seed);
    // Taking the array by reference keeps its size in the type, which the element count needs; a
    // pointer would give a wrong count. The texts are decoded as UTF-8 because some hold accented
    // letters.
    auto pick = [&](auto& arr) { return QString::fromUtf8(arr[rng() % (sizeof arr / sizeof arr[0])]); };
    QVector<Client> clients;
    for (int c = 0; c < 400; ++c) {
        Client k;
        k.name = pick(surnames) + QLatin1Char(' ') + pick(names);
        // Three letters, five digits and a fixed tail of eight make 16 characters, the width the
        // fee line gives the tax code. The client number makes every code distinct, so a filter on
        // a whole code selects one client. A space among the first three letters is dropped and
        // made up with X: client 17 named "De Luca Anna" gets DEX00017A01F205X.
        k.taxCode = QStringLiteral("%1%2A01F205X").arg(UpperAscii(k.name.left(3)).remove(QLatin1Char(' ')).leftJustified(3, QLatin1Char('X')))
                        .arg(c, 5, 10, QLatin1Char('0'));
        k.firm = QStringLiteral("Studio %1 s.r.l.").arg(pick(surnames));
        k.vat = QStringLiteral("%1").arg(rng() % 100000000000ULL, 11, 10, QLatin1Char('0'));
        clients << k;
    }
    const RecordLayout& L = ServiceLayout();
    QFile::remove(path);
    QFile f(path);
    f.open(QIODevice::WriteOnly);
    QByteArray block;
    const QDate first(2025, 1, 1);
    for (int i = 0; i < n; ++i) {
        // The list starts with an empty text for each field of the layout, so the assignments by
        // field index below are in range whatever the order of the fields.
        QStringList v;
        for (int k = 0; k < L.fieldCount(); ++k)
            v << QString();
        const Client& k = clients[int(rng() % clients.size())];
        using namespace Service;
        v[ID] = QStringLiteral("SRV-%1").arg(i + 1, 6, 10, QLatin1Char('0'));
        v[Tipologia] = pick(types);
        v[Descrizione] = pick(descriptions);
        // From 1000 to 200999 cents, that is 10,00 to 2009,99.
        const unsigned cents = 1000 + rng() % 200000;
        // The cents take two digits, so 1205 becomes 12,05. BuildDatabase reads the part after the
        // comma as a number of cents and would take both 12,5 and 12,05 for 1205.
        v[Tariffa] = QStringLiteral("%1,%2").arg(cents / 100).arg(cents % 100, 2, 10, QLatin1Char('0'));
        // At most 364 days after 1 January, so every request date stays within 2025.
        const QDate asked = first.addDays(rng() % 365);
        v[DataRic] = DateToText(asked);
        // About two services in three get this date, 0 to 29 days after the request, so it can run
        // into January of the next year; the others leave it empty.
        v[DataEsp] = (rng() % 3) ? DateToText(asked.addDays(rng() % 30)) : QString();
        v[Pagamento] = QStringLiteral("Bonifico bancario a 30 giorni data fattura");
        v[Cliente] = k.name;
        v[CodFisc] = k.taxCode;
        v[Ditta] = k.firm;
        v[Iva] = k.vat;
        v[Stato] = QStringLiteral("Pratica avviata, in attesa di riscontro");
        v[Uffici] = pick(offices);
        v[Documenti] = QStringLiteral("Ricevuta di presentazione, copia della pratica");
        v[Questioni] = (rng() % 4) ? QString() : QStringLiteral("Manca la delega firmata dal Cliente");
        v[Note] = QStringLiteral("Cliente contattato telefonicamente");
        v[Copia] = QStringLiteral("/home/studio/fatture/2025/fattura_%1.pdf").arg(i + 1);
        v[Pagato] = YesNoFlag::text(rng() % 2);
        block += L.encode(v);
        // Records collect in memory and go out in pieces of a little over 4 MiB, which keeps both
        // the number of writes and the memory small for large n. The remainder is written after
        // the loop.
        if (block.size() > (4 << 20)) {
            f.write(block);
            block.clear();
        }
    }
    f.write(block);
    f.close();
    return clients;
}

// Every field of every service in an index-free table, dates as yyyy-mm-dd
// and tariffs as whole cents.
void BuildDatabase(sqlite3* db, const QString& archivePath)
{
    const RecordLayout& L = ServiceLayout();
    // An INTEGER PRIMARY KEY is SQLite's own row id, so this column adds no separate index. It
    // holds the archive's record number, while the service's own ID field becomes the ordinary
    // text column id.
    QString create = QStringLiteral("CREATE TABLE servizi (num INTEGER PRIMARY KEY");
    QString insert = QStringLiteral("INSERT INTO servizi VALUES (?");
    for (int f = 0; f < L.fieldCount(); ++f) {
        const bool cents = f == Service::Tariffa;
        // Columns are named after the layout's fields in lower case, and SqliteFees relies on
        // those names. A renamed field must be renamed in its SQL too.
        create += QStringLiteral(", %1 %2").arg(QString::fromLatin1(L.field(f).name).toLower(),
                                               cents ? QStringLiteral("INTEGER") : QStringLiteral("TEXT"));
        insert += QStringLiteral(", ?");
    }
    create += QStringLiteral(")");
    insert += QStringLiteral(")");
    SqliteCheck(sqlite3_exec(db, create.toUtf8().constData(), nullptr, nullptr, nullptr), db, "create");
    // One transaction around all the inserts; otherwise SQLite would commit after each row.
    SqliteCheck(sqlite3_exec(db, "BEGIN", nullptr, nullptr, nullptr), db, "begin");
    sqlite3_stmt* st = nullptr;
    SqliteCheck(sqlite3_prepare_v2(db, insert.toUtf8().constData(), -1, &st, nullptr), db, "prepare insert");
    RecordArchive a(archivePath, L.size(), RecordArchive::Access::Read);
    // The record number goes into the first parameter, which moves field f to parameter f + 2.
    // SqliteFees returns this number so that Same can compare it with the record of our entry.
    a.forEach([&](int n, const char* rec) {
        sqlite3_bind_int(st, 1, n);
        const QStringList v = L.decode(rec);
        for (int f = 0; f < v.size(); ++f) {
            if (f == Service::Tariffa) {
                // 12,05 splits into 12 and 05 and gives 12 * 100 + 5 = 1205. Without a comma,
                // value(1) yields an empty text, which counts as 0 cents; parts[0] always exists,
                // even for an empty tariff.
                const QStringList parts = v[f].split(QLatin1Char(','));
                sqlite3_bind_int64(st, f + 2, parts[0].toLongLong() * 100 + parts.value(1).toLongLong());
                continue;
            }
            QString text = v[f];
            // Only the request date is turned round, since the query compares it as text and
            // year-first dates sort in calendar order. The other date field is stored as the
            // archive gives it.
            if (f == Service::DataRic) {
                const QDate d = TextToDate(text);
                text = QStringLiteral("%1-%2-%3").arg(d.year(), 4, 10, QLatin1Char('0'))
                           .arg(d.month(), 2, 10, QLatin1Char('0')).arg(d.day(), 2, 10, QLatin1Char('0'));
            }
            const QByteArray u = text.toUtf8();
            // SQLite must take its own copy, because u is gone at the end of this pass, before the
            // row is inserted. An empty field is bound as an empty text and not as NULL, which
            // would turn the whole concatenated line into NULL.
            sqlite3_bind_text(st, f + 2, u.constData(), int(u.size()), SQLITE_TRANSIENT);
        }
        SqliteCheck(sqlite3_step(st), db, "insert");
        // The statement can take new values only after a reset. Old bindings survive it, but each
        // row binds its parameters again.
        sqlite3_reset(st);
        return true;
    });
    sqlite3_finalize(st);
    SqliteCheck(sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr), db, "commit");
}

// Builds the SQL for a fixed-width column: as many spaces as the width are appended and the result
// is cut to the width, so short values are filled up and long ones shortened. For codfisc and 16
// it appends 16 spaces and keeps the first 16 characters. SQLite's substr counts characters in
// text, so an accented letter takes one place.
QString Padded(const char* column, int width)
{
    return QStringLiteral("substr(%1 || '%2', 1, %3)").arg(QLatin1String(column), QString(width, QLatin1Char(' '))).arg(width);
}

// The counterpart of our summary: the lines in list order and the exact sum in cents, which stays
// 0 when no row matches.
struct SqlSummary {
    ListEntries entries;
    qint64 cents = 0;
};

// The fee lines built by SQL over the rows the filter and the range select,
// their total over the same rows as a window SUM, in our list order.
SqlSummary SqliteFees(sqlite3* db, const QString& taxCode, const QString& from, const QString& to)
{
    // This text must match the line of our fee list character for character, labels and gaps
    // included, or Same reports a difference.
    QString sql = QStringLiteral("SELECT num, 'ID: ' || substr(id || '%1', 1, 20)").arg(QString(20, QLatin1Char(' ')));
    sql += QStringLiteral(" || '  ' || ") + Padded("descrizione", 35);
    // Puts the stored date back into the order of the list: 2025-02-01 is shown as 01/02/2025.
    sql += QStringLiteral(" || '  Data: ' || substr(dataric, 9, 2) || '/' || substr(dataric, 6, 2) || '/' || substr(dataric, 1, 4)");
    sql += QStringLiteral(" || '  ' || ") + Padded("cliente", 28);
    sql += QStringLiteral(" || '  CF: ' || ") + Padded("codfisc", 16);
    // The printf turns 1205 into 12,05. An empty OVER () makes the sum span all selected rows, so
    // each row carries the full total. BETWEEN includes both end dates. The record number decides
    // between equal lines, which gives one definite order for a comparison by position.
    sql += QStringLiteral(" || '  Tariffa: \u20AC ' || printf('%d,%02d', tariffa / 100, tariffa % 100) AS line,"
                          " SUM(tariffa) OVER () FROM servizi"
                          " WHERE codfisc LIKE ?1 AND dataric BETWEEN ?2 AND ?3"
                          " ORDER BY line COLLATE vlfold, num");
    sqlite3_stmt* st = nullptr;
    SqliteCheck(sqlite3_prepare_v2(db, sql.toUtf8().constData(), -1, &st, nullptr), db, "prepare select");
    // LIKE with a percent sign at both ends finds the code anywhere in the field, and ignores the
    // case of ASCII letters.
    const QByteArray pattern = "%" + taxCode.toUtf8() + "%";
    const QByteArray a = from.toUtf8(), b = to.toUtf8();
    // SQLite keeps only the pointers here, so pattern, a and b must live unchanged until the
    // statement is finalized.
    sqlite3_bind_text(st, 1, pattern.constData(), int(pattern.size()), SQLITE_STATIC);
    sqlite3_bind_text(st, 2, a.constData(), int(a.size()), SQLITE_STATIC);
    sqlite3_bind_text(st, 3, b.constData(), int(b.size()), SQLITE_STATIC);
    SqlSummary out;
    int rc;
    while ((rc = sqlite3_step(st)) == SQLITE_ROW) {
        // The text is fetched before its byte count, the order SQLite asks for, as fetching may
        // convert the value. The pointer is good only until the next step, so the line is copied
        // at once.
        const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(st, 1));
        out.entries.append({QString::fromUtf8(text, sqlite3_column_bytes(st, 1)), sqlite3_column_int(st, 0)});
        // Overwritten on each row with the same total, so the last row is as good as the first.
        out.cents = sqlite3_column_int64(st, 2);
    }
    // The loop also ends on an error, so the last code is checked before the result is used.
    SqliteCheck(rc, db, "select");
    sqlite3_finalize(st);
    return out;
}

// 1205 gives 12,05 and 5 gives 0,05, with no thousands separator. It expects an amount that is not
// negative.
QString CentsText(qint64 cents)
{
    return QStringLiteral("%1,%2").arg(cents / 100).arg(cents % 100, 2, 10, QLatin1Char('0'));
}

// Compares by position, so a different order counts as a difference. The record number is checked
// too, since two services may show the same line.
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

VL_BENCH(fees)
{
    // At least 15 runs, even if fewer are asked for.
    const int runs = qMax(args.runs, 15);
    std::printf("Medians of %d runs, files in the page cache. One tax code, 01/02/2025 to 30/04/2025.\n"
                "SQLite default: its default page cache; SQLite cached: the whole database in its own cache.\n",
                runs);
    std::printf("Ours: the archive read in parts at once (up to four); one part: read in one go.\n");
    std::printf("%8s %9s %9s %9s %9s %10s %10s  %s\n", "services", "ours ms", "one part", "sql dflt", "sql cache",
                "ours/dflt", "ours/cache", "lines and total");
    for (const QString& size : args.sizes) {
        const int n = size.toInt();
        const QString path = args.workDir + QStringLiteral("/2025.ser");
        const QVector<Client> clients = WriteServices(path, n);
        const QString dbPath = args.workDir + QStringLiteral("/servizi_%1.db").arg(n);
        // A database left by an interrupted run would make CREATE TABLE fail.
        QFile::remove(dbPath);
        sqlite3* db = nullptr;
        SqliteCheck(sqlite3_open(dbPath.toUtf8().constData(), &db), db, "open");
        // No journal and no waiting for the disk, which only shortens the filling of the table;
        // the timed statements just read.
        sqlite3_exec(db, "PRAGMA journal_mode=OFF; PRAGMA synchronous=OFF", nullptr, nullptr, nullptr);
        // Must be registered before a statement that names vlfold is prepared, as SQLite looks the
        // collation up at that point.
        sqlite3_create_collation(db, "vlfold", SQLITE_UTF8, nullptr, FoldCollation);
        BuildDatabase(db, path);

        // Any fixed client would do. With the fixed seed it is the same one in every run, and 17
        // is well inside the 400.
        const QString taxCode = clients[17].taxCode;
        // The same range is written again as text in each SqliteFees call below, so the two must
        // be changed together.
        const FeeRequest request{taxCode, QString(), QDate(2025, 2, 1), QDate(2025, 4, 30)};
        // These first calls are not timed. They supply the results to compare and bring both files
        // into the page cache.
        const FeeSummary ours = SummariseFeeArchive(path, request, FeeReadParts());
        const SqlSummary sql = SqliteFees(db, taxCode, QStringLiteral("2025-02-01"), QStringLiteral("2025-04-30"));
        const bool sameLines = Same(ours.entries, sql.entries);
        const bool sameTotal = ours.total == CentsText(sql.cents);

        const double oursMs = MedianMs(runs, [&] { SummariseFeeArchive(path, request, FeeReadParts()); });
        const double onePartMs = MedianMs(runs, [&] { SummariseFeeArchive(path, request, 1); });
        const double sqlMs = MedianMs(runs, [&] {
            SqliteFees(db, taxCode, QStringLiteral("2025-02-01"), QStringLiteral("2025-04-30"));
        });
        // A negative size is in KiB, so this allows 1 GiB. It must follow the measurement with the
        // default cache, and the untimed query after it fills the new cache before the timing
        // starts.
        sqlite3_exec(db, "PRAGMA cache_size=-1048576", nullptr, nullptr, nullptr);
        SqliteFees(db, taxCode, QStringLiteral("2025-02-01"), QStringLiteral("2025-04-30"));
        const double cachedMs = MedianMs(runs, [&] {
            SqliteFees(db, taxCode, QStringLiteral("2025-02-01"), QStringLiteral("2025-04-30"));
        });
        // A ratio below 1 means ours is faster. The file sizes are read here because both files
        // are deleted just below.
        std::printf("%8d %9.1f %9.1f %9.1f %9.1f %10.2f %10.2f  %lld lines, total %s (SQLite %s): same lines %s, same total %s;"
                    " archive %lld KiB, database %lld KiB\n",
                    n, oursMs, onePartMs, sqlMs, cachedMs, oursMs / sqlMs, oursMs / cachedMs, qlonglong(ours.entries.size()),
                    qPrintable(ours.total), qPrintable(CentsText(sql.cents)), sameLines ? "yes" : "NO",
                    sameTotal ? "yes" : "NO", qlonglong(QFile(path).size() / 1024),
                    qlonglong(QFile(dbPath).size() / 1024));
        std::fflush(stdout);
        sqlite3_close(db);
        QFile::remove(dbPath);
        QFile::remove(path);
    }
}
