// The schedule archive as lists: the reminder's scan, the line of the search
// and of the payment and confirmation lists, the search filters, and the
// selections and columns of the dated lists and the exports.
#pragma once

#include <QDate>
#include <QString>
#include <QVector>

#include "core/ExportTable.h"
#include "core/ListLines.h"

// A due date is imminent from `notice` days before it up to its own day,
// both included.
bool Imminent(const QDate& due, int notice, const QDate& today);

// What one record says about today: its Data and Avviso (from the bytes,
// trimmed) decide; a date or notice that does not convert makes it damaged.
enum class Imminence { Imminent, NotImminent, Damaged };
Imminence RecordImminence(const char* record, const QDate& today);

// The reminder over one archive: imminent dates present, none, or the
// archive could not be read. Damaged records are counted and skipped.
struct ReminderScan {
    enum Result { None, Present, Unreadable } result = None;
    int imminent = 0;
    int damaged = 0;
};
// Opens the archive (an absent one is created empty) and reads every record.
ReminderScan ScanReminder(const QString& archivePath, const QDate& today);
// What the user is told about the records the reminder could not check
// (empty for none).
QString SkippedReminderText(int damaged);

// Reason 35, date 10, time 5, client 30, service code 20, tariff.
const LineFormat& ScheduleLineFormat();
// The ten filters of the schedule search, in Enter order.
const QVector<SearchFilterDef>& ScheduleSearchFilters();

// The payment and confirmation lists: which flag, and the text it must hold.
enum class FlagList { PaymentsToMake, PaymentsMade, ToConfirm };
bool FlagListAccepts(FlagList list, const char* record);
// The records of the archive the list accepts, as sorted lines. Throws ArchiveError.
Listing ListByFlag(const QString& archivePath, FlagList list);

// Month, day, hour and minute of a record: the dated lists' order.
QString ScheduleSortKey(const RecordLayout& layout, const char* record);

// The dated lists and their exports.
ExportSpec ImminentExportSpec(const QDate& today);
ExportSpec DayExportSpec(const QDate& day);
ExportSpec MonthExportSpec(const QDate& day);
// The whole year open in the schedule window, in archive order.
ExportSpec YearExportSpec(const QString& archivePath);
