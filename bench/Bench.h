// The benchmark program: figures, never pass or fail. Each case registers
// itself with VL_BENCH and prints its own lines.
#pragma once

#include <QString>
#include <functional>

struct BenchArgs {
    QStringList sizes;  // the record counts to run, e.g. 10000 and 100000
    int runs = 5;       // median of this many
    QString workDir;    // a fresh temporary folder
};

using BenchFn = void (*)(const BenchArgs&);
struct BenchRegistrar {
    BenchRegistrar(const char* name, BenchFn fn);
};
#define VL_BENCH(name)                                         \
    static void name(const BenchArgs&);                        \
    static BenchRegistrar reg_##name(#name, name);             \
    static void name(const BenchArgs& args)

// Median wall time in milliseconds of `runs` calls.
double MedianMs(int runs, const std::function<void()>& work);
// Peak resident memory of the process so far, in KiB.
long PeakRssKiB();
// Writes n realistic clients (seeded, so every run writes the same file).
void WriteClients(const QString& path, int n, unsigned seed = 42);

struct sqlite3;
// Ends the program with SQLite's message when a call failed.
void SqliteCheck(int rc, sqlite3* db, const char* what);
// Our list order as an SQLite collation on UTF-8 bytes: byte order of UTF-8
// is code point order, with 'a'..'z' folded onto 'A'..'Z'; a prefix first.
int FoldCollation(void*, int na, const void* a, int nb, const void* b);

