// The fee summary without a window: the check of the filter window's year and
// date range, and the selection of the services requested in the range with
// their lines and the exact total of their tariffs.
#pragma once

#include <QByteArray>
#include <QDate>
#include <QString>
#include <QVector>
#include <functional>

#include "core/ListLines.h"

// ---- The filter window's checks ----

// The twelve month names ("Gennaio".."Dicembre"), as the month lists show them.
const QStringList& MonthNames();
// 1..12 for a month name (trimmed, ASCII letters folded); 0 for anything else.
int MonthNumber(const QString& name);

struct FeeRangeInput {
    QString year;  // the year edit as typed
    QString startDay;
    QString startMonth;
    QString endDay;
    QString endMonth;
};

struct FeeRangeCheck {
    bool ok = false;
    // The first check that failed: its message, whether it is a plain box
    // (otherwise a warning) and the control that gets the focus (none for
    // the order of the dates).
    QString message;
    bool plain = false;
    const char* focus = nullptr;
    // The composed dates as texts (empty when they could not be composed)
    // and as dates (valid when ok).
    QString startText;
    QString endText;
    QDate start;
    QDate end;
};

// The checks of "Visualizza riepilogo", in order: the year (exactly four
// digits), the four day and month fields, the two dates, their order.
FeeRangeCheck CheckFeeRange(const FeeRangeInput& input);

// ---- The summary ----

struct FeeRequest {
    QString taxCode;  // the tax-code filter as typed (filled when not blank)
    QString type;     // the service-type filter as typed
    QDate start;      // both ends included
    QDate end;
};

struct FeeSummary {
    ListEntries entries;  // the fee lines, in list order
    QString total;        // the exact sum of the listed tariffs, "0,00" for none
    QString interval;     // "Dal   dd/mm/yyyy   al   dd/mm/yyyy"
    int filled = 0;       // how many of the two filters were filled
    // Records that passed the filters but whose request date, or (within the
    // range) whose tariff, does not convert: left out of lines and total.
    int skipped = 0;
};

// The summary over the given service records (each ServiceLayout().size()
// bytes), numbered from 1 in the order given.
FeeSummary SummariseFees(const FeeRequest& request, const QVector<QByteArray>& records);
// The same over the archive at `path`, created empty when absent. Throws
// ArchiveError when it cannot be opened or read. The archive's lock is held
// only while its bytes are copied. The archive is read and gone through in
// `parts` parts at once, each of at least `recordsPerPart` records (fewer
// parts for a small archive). `whileChoosing`, when given, runs once as the
// records start being chosen (tests look at the archive's lock there).
constexpr int kFeeRecordsPerPart = 8000;
FeeSummary SummariseFeeArchive(const QString& path, const FeeRequest& request, int parts,
                               int recordsPerPart = kFeeRecordsPerPart,
                               const std::function<void()>& whileChoosing = {});
// How many parts this machine reads at once: one per processor, at most four.
int FeeReadParts();

// What the user is told about the skipped records (empty for none).
QString SkippedFeesText(int skipped);
