// Reading the settings file and the password file whatever has been put in
// their place: a file as large as is read, a larger one, a huge one, an
// endless device, a pipe with no writer, a folder. Each figure is the median
// of the runs; a refused file counts like a read one.
#include <QDir>
#include <QFile>
#include <cstdio>
#include <functional>
#include <sys/stat.h>
#include <unistd.h>

#include "Bench.h"
#include "app/PasswordStore.h"
#include "core/IniFile.h"
#include "protocol/ProtocolSettings.h"

namespace {

struct Planted {
    const char* what;
    std::function<void(const QString& path)> plant;
};

void writeBytes(const QString& path, const QByteArray& bytes)
{
    QFile f(path);
    f.open(QIODevice::WriteOnly | QIODevice::Truncate);
    f.write(bytes);
}

// Distinct section headers up to `size` bytes: the shape that made the old
// parse quadratic.
QByteArray headers(qint64 size)
{
    QByteArray b("[Numerazione Protocollo]\nInizio=7\n");
    for (int i = 0; b.size() < size; ++i)
        b += "[s" + QByteArray::number(i) + "]\n";
    b.truncate(size);
    return b;
}

void removeAny(const QString& path)
{
    QFileInfo fi(path);
    if (fi.isDir() && !fi.isSymLink())
        QDir(path).removeRecursively();
    else
        QFile::remove(path);
}

const Planted kPlanted[] = {
    {"ordinary file", [](const QString& p) { writeBytes(p, "[Numerazione Protocollo]\nInizio=7\n"); }},
    {"64 KiB of section headers", [](const QString& p) { writeBytes(p, headers(IniFile::kMaxFileBytes)); }},
    {"215 KB of 32,000 section headers", [](const QString& p) { writeBytes(p, headers(215 * 1000)); }},
    {"100 MB of lines",
     [](const QString& p) {
         QFile f(p);
         f.open(QIODevice::WriteOnly | QIODevice::Truncate);
         const QByteArray block = QByteArray("chiave=valore\n").repeated(1 << 16);
         while (f.size() < 100LL * 1000 * 1000)
             f.write(block);
     }},
    {"symbolic link to /dev/zero", [](const QString& p) { QFile::link(QStringLiteral("/dev/zero"), p); }},
    {"pipe with no writer", [](const QString& p) { ::mkfifo(QFile::encodeName(p).constData(), 0666); }},
    {"folder", [](const QString& p) { QDir().mkdir(p); }},
};

double timeRead(int runs, const std::function<void()>& read)
{
    return MedianMs(runs, [&] {
        try {
            read();
        } catch (...) {
        }
    });
}

}  // namespace

VL_BENCH(settings_read)
{
    const QString ini = args.workDir + QStringLiteral("/Varlendo.ini");
    const QString pw = args.workDir + QStringLiteral("/unins000.dll");
    std::printf("%-36s %14s %14s\n", "in place of the file", "Varlendo.ini", "unins000.dll");
    for (const Planted& p : kPlanted) {
        removeAny(ini);
        removeAny(pw);
        p.plant(ini);
        p.plant(pw);
        const double a = timeRead(args.runs, [&] { (void)ReadNumbering(ini); });
        const double b = timeRead(args.runs, [&] { (void)IniFile(pw).read("Accesso", "Valore"); });
        std::printf("%-36s %11.3f ms %11.3f ms\n", p.what, a, b);
        std::fflush(stdout);
    }
    removeAny(ini);
    removeAny(pw);
}
