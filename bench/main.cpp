/*
 * Runs the benchmark cases by name and provides what they share: a timer, a memory reading, a
 * generator for client archives and two SQLite helpers. Each BenchRegistrar puts its function into
 * one map, and main walks that map in name order, handing every selected case the same BenchArgs
 * with one temporary folder. The folder lives as long as main, so a case can find files that an
 * earlier one left there. Started with the child flag, the program skips all of this and becomes a
 * single start-up measurement.
 */
#include <QApplication>
#include <QFile>
#include <QTemporaryDir>
#include <QTextStream>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <map>
#include <random>
#include <sys/resource.h>
#include <vector>
#include <sqlite3.h>

#include "Bench.h"
#include "clients/ClientRecord.h"
#include "core/RecordArchive.h"

namespace {
std::map<std::string, BenchFn>& registry()
{
    // Built on the first call, so a registrar constructed during static initialisation finds the
    // map ready whatever the order of the source files.
    static std::map<std::string, BenchFn> r;
    return r;
}
}  // namespace

BenchRegistrar::BenchRegistrar(const char* name, BenchFn fn)
{
    // Names must be unique: a second registration under the same name replaces the first without a
    // message.
    registry()[name] = fn;
}

// Times each run separately and returns the middle value, so one slow run does not shift the
// result. For an even count it takes the upper of the two middle values: with 4 runs, index 2, the
// third fastest. The precondition is runs >= 1, as the index needs an element.
double MedianMs(int runs, const std::function<void()>& work)
{
    std::vector<double> ms;
    for (int i = 0; i < runs; ++i) {
        const auto t0 = std::chrono::steady_clock::now();
        work();
        const auto t1 = std::chrono::steady_clock::now();
        ms.push_back(std::chrono::duration<double, std::milli>(t1 - t0).count());
    }
    std::sort(ms.begin(), ms.end());
    return ms[ms.size() / 2];
}

long PeakRssKiB()
{
    struct rusage ru {};
    getrusage(RUSAGE_SELF, &ru);
    // On Linux this is in KiB and is the high-water mark of the process, which never falls. A case
    // therefore also sees the peak of the cases run before it.
    return ru.ru_maxrss;
}

// Writes n made-up client records. The generator depends only on the seed, so the same n and seed
// give the same records and runs can be compared.
void WriteClients(const QString& path, int n, unsigned seed)
{
    static const char* surnames[] = {"Rossi", "Russo", "Ferrari", "Esposito", "Bianchi", "Romano", "Colombo",
                                     "Ricci", "Marino", "Greco", "Bruno", "Gallo", "Conti", "De Luca",
                                     "Mancini", "Costa", "Giordano", "Rizzo", "Lombardi", "Moretti", "Grossi",
                                     "Barbieri", "Fontana", "Santoro", "Mariani", "Rinaldi", "Caruso", "Ferrara"};
    static const char* names[] = {"Mario", "Luca", "Giulia", "Francesca", "Marco", "Alessandro", "Sara",
                                  "Chiara", "Paolo", "Anna", "Giovanni", "Elena", "Davide", "Laura"};
    static const char* towns[] = {"Milano", "Roma", "Torino", "Napoli", "Bologna", "Firenze", "Forlì", "Bari"};
    std::mt19937 rng(seed);
    auto pick = [&](auto& arr) { return QString::fromUtf8(arr[rng() % (sizeof arr / sizeof arr[0])]); };
    const RecordLayout& L = ClientLayout();
    QFile::remove(path);
    RecordArchive a(path, L.size(), RecordArchive::Access::Write);
    QByteArray all;
    for (int i = 0; i < n; ++i) {
        QStringList v;
        for (int f = 0; f < L.fieldCount(); ++f)
            v << QString();
        v[Client::Cognome] = pick(surnames);
        v[Client::Nome] = pick(names);
        // Padding to two digits (7 becomes "07") keeps the code at 16 characters: 6 + 2 + 8.
        v[Client::CodFisc] = QStringLiteral("RSSMRA%1A01F205X").arg(rng() % 100, 2, 10, QLatin1Char('0'));
        v[Client::ComuneRes] = pick(towns);
        v[Client::Indirizzo] = QStringLiteral("Via Roma %1").arg(rng() % 200);
        v[Client::Recapito] = QStringLiteral("33%1").arg(rng() % 100000000);
        v[Client::Email] = QStringLiteral("cliente%1@esempio.it").arg(i);
        v[Client::Iva] = QStringLiteral("%1").arg(rng() % 100000000000ULL, 11, 10, QLatin1Char('0'));
        v[Client::Zona] = QStringLiteral("Ditta %1 s.r.l.").arg(pick(surnames));
        v[Client::Codice] = QStringLiteral("C%1").arg(i);
        v[Client::Categoria] = (rng() % 2) ? QStringLiteral("Privato") : QStringLiteral("Azienda");
        v[Client::Note] = QStringLiteral("Cliente dal %1, pratiche ordinarie").arg(1990 + rng() % 35);
        v[Client::Decorrenza] = QStringLiteral("01/01/2025");
        v[Client::Scadenza] = QStringLiteral("%1/06/2025").arg(1 + rng() % 28, 2, 10, QLatin1Char('0'));
        v[Client::Preavviso] = QString::number(rng() % 30);
        v[Client::Totale] = QStringLiteral("1200,00");
        v[Client::Rata] = QStringLiteral("100,00");
        all += L.encode(v);
        // Flushes once the buffer passes 4 MiB, so memory stays bounded for a large n; the append
        // after the loop writes the remainder.
        if (all.size() > (4 << 20)) {
            QFile f(path);
            f.open(QIODevice::Append);
            f.write(all);
            all.clear();
        }
    }
    a.close();
    QFile f(path);
    f.open(QIODevice::Append);
    f.write(all);
}

// SQLITE_ROW and SQLITE_DONE are normal results of a step, so they pass like SQLITE_OK; anything
// else ends the whole program.
void SqliteCheck(int rc, sqlite3* db, const char* what)
{
    if (rc != SQLITE_OK && rc != SQLITE_DONE && rc != SQLITE_ROW) {
        std::fprintf(stderr, "sqlite %s: %s\n", what, sqlite3_errmsg(db));
        std::exit(1);
    }
}

// SQLite collation callback: lengths are in bytes and the text is not zero-terminated. Only a-z is
// folded, to upper case; other bytes compare by unsigned value. If the common part is equal the
// shorter text comes first: "rossi" against "ROSSINI" matches for 5 bytes and gives -1.
int FoldCollation(void*, int na, const void* a, int nb, const void* b)
{
    const auto* pa = static_cast<const unsigned char*>(a);
    const auto* pb = static_cast<const unsigned char*>(b);
    const int n = na < nb ? na : nb;
    for (int i = 0; i < n; ++i) {
        unsigned char ca = pa[i], cb = pb[i];
        if (ca == cb)
            continue;
        if (ca >= 'a' && ca <= 'z')
            ca -= 32;
        if (cb >= 'a' && cb <= 'z')
            cb -= 32;
        if (ca != cb)
            return ca < cb ? -1 : 1;
    }
    return na == nb ? 0 : (na < nb ? -1 : 1);
}

int StartupChild(int argc, char** argv);

int main(int argc, char** argv)
{
    // A start-up measurement runs this program again as a child.
    if (argc > 2 && qstrcmp(argv[1], "--startup-child") == 0) {
        // The platform must be chosen before StartupChild creates its QApplication; a value
        // already set by the user is kept.
        if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
            qputenv("QT_QPA_PLATFORM", "offscreen");
        return StartupChild(argc, argv);
    }
    // Some cases measure a window too; no display is needed for that.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    BenchArgs args;
    args.sizes = {QStringLiteral("10000"), QStringLiteral("100000")};
    QStringList only;
    // Arguments are the names of the cases to run; with none, all of them run.
    for (int i = 1; i < argc; ++i)
        only << QString::fromLocal8Bit(argv[i]);
    QTemporaryDir dir;
    args.workDir = dir.path();
    for (const auto& [name, fn] : registry()) {
        if (!only.isEmpty() && !only.contains(QString::fromStdString(name)))
            continue;
        std::printf("== %s\n", name.c_str());
        // Flushed so that the heading is visible while a long case is still running, even when the
        // output is piped.
        std::fflush(stdout);
        fn(args);
    }
    return 0;
}
