// The reminder's scan of a year's schedule (run every time the schedule
// window is shown) against a plain sequential read of the same file.
#include <QFile>
#include <algorithm>
#include <cstdio>
#include <vector>
#include <fcntl.h>
#include <random>
#include <unistd.h>

#include "Bench.h"
#include "core/RecordArchive.h"
#include "core/TextRoutines.h"
#include "schedule/ScheduleLists.h"
#include "schedule/ScheduleRecord.h"

namespace {

// n appointments spread over the year, with realistic texts; none due on
// `today`, so the scan reads to the end and finds nothing (its usual work).
void WriteAppointments(const QString& path, int n, const QDate& today)
{
    static const char* reasons[] = {"Saldo IMU", "Dichiarazione dei redditi", "Rinnovo contratto",
                                    "Versamento F24", "Appuntamento in studio", "Scadenza polizza"};
    std::mt19937 rng(7);
    const RecordLayout& L = ScheduleLayout();
    QFile::remove(path);
    QFile f(path);
    f.open(QIODevice::WriteOnly);
    QByteArray block;
    for (int i = 0; i < n; ++i) {
        // 0 to 364 days after 1 January of the year of today.
        QDate due = QDate(today.year(), 1, 1).addDays(qint64(rng() % 365));
        // Dates from today up to 40 days ahead are moved to between 1 and 30 days before today.
        // For 20 May that empties the stretch up to 29 June. Avviso gets at most 29 below, so the
        // gap is wider than the largest value written there.
        if (due >= today && due <= today.addDays(40))
            due = today.addDays(-1 - qint64(rng() % 30));
        QStringList v;
        for (int k = 0; k < L.fieldCount(); ++k)
            v << QString();
        const QString date = DateToText(due);
        // The date text has the day in its first two characters and the year from position 6. The
        // month comes from a list of names that starts at 0, hence the month less one.
        v[Schedule::Giorno] = date.left(2);
        v[Schedule::Mese] = ScheduleMonthNames().at(due.month() - 1);
        v[Schedule::Anno] = date.mid(6);
        v[Schedule::Data] = date;
        // Hours from 08 to 17, always two digits. Ora is built from this field, so it has to be
        // set first.
        v[Schedule::OreApp] = QStringLiteral("%1").arg(8 + rng() % 10, 2, 10, QLatin1Char('0'));
        v[Schedule::MinutiApp] = QStringLiteral("30");
        v[Schedule::Ora] = v[Schedule::OreApp] + QStringLiteral(":30");
        v[Schedule::Avviso] = QString::number(rng() % 30);
        v[Schedule::Cliente] = QStringLiteral("Cliente %1").arg(i);
        v[Schedule::Dettagli] = QString::fromUtf8(reasons[rng() % 6]);
        v[Schedule::Descrizione] = QStringLiteral("Pratica ordinaria numero %1 dello studio").arg(i);
        v[Schedule::Costo] = QStringLiteral("120,00");
        v[Schedule::DaConfermare] = QStringLiteral("No");
        v[Schedule::Effettuata] = QStringLiteral("No");
        block += L.encode(v);
        if (block.size() > (4 << 20)) {
            f.write(block);
            block.clear();
        }
    }
    // Writes what is left of the last block. The file is flushed and closed when f goes out of
    // scope, before the caller reads it.
    f.write(block);
}

// The yardstick for the scan: reads the file from start to end in pieces of 128 KiB and does
// nothing with the bytes but count them. The static buffer stays off the stack and is shared by
// all calls, so two reads must not run at once.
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

}  // namespace

VL_BENCH(reminder)
{
    // A fixed day, so the generated dates do not depend on when the benchmark is run.
    const QDate today(2025, 5, 20);
    const int runs = qMax(args.runs, 21);
    std::printf("Medians of %d runs, file in the page cache; goal: scan at most 1.2 times the plain read.\n", runs);
    std::printf("%8s %10s %9s %9s %8s  %s\n", "records", "file MiB", "read ms", "scan ms", "scan/rd", "result");
    for (const QString& size : args.sizes) {
        const int n = size.toInt();
        const QString path = args.workDir + QStringLiteral("/2025.sca");
        WriteAppointments(path, n, today);
        // This read and the scan after it are not timed; they bring the file into the page cache.
        PlainRead(path);
        ReminderScan scan = ScanReminder(path, today);
        // Interleaved, so both see the same state of the machine.
        std::vector<double> reads, scans;
        for (int r = 0; r < runs; ++r) {
            // Each call times a single pass, and the medians are taken below from the collected
            // figures.
            reads.push_back(MedianMs(1, [&] { PlainRead(path); }));
            scans.push_back(MedianMs(1, [&] { scan = ScanReminder(path, today); }));
        }
        std::sort(reads.begin(), reads.end());
        std::sort(scans.begin(), scans.end());
        // With 21 runs this is element 10, the middle one; an even number of runs takes the upper
        // of the two middle ones.
        const double readMs = reads[reads.size() / 2];
        const double scanMs = scans[scans.size() / 2];
        // The result and counts are printed beside the times because a scan that found something
        // or could not read the file would not have done the work meant to be measured. The
        // expected result is "none due".
        std::printf("%8d %10.1f %9.2f %9.2f %8.2f  %s (%d imminent, %d damaged)\n", n,
                    double(QFile(path).size()) / (1 << 20), readMs, scanMs, scanMs / readMs,
                    scan.result == ReminderScan::None ? "none due"
                                                      : (scan.result == ReminderScan::Present ? "present" : "UNREADABLE"),
                    scan.imminent, scan.damaged);
        std::fflush(stdout);
        QFile::remove(path);
    }
}
