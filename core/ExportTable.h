// What an export window is made of, as data: the file and sheet it writes,
// the archive it shows, and per column the grid's header, width and
// read-only flag, the exported title and width and where the value comes
// from. The window, the tests and the benchmark all read the archive and
// write the file through the functions below.
#pragma once

#include <QString>
#include <QVector>
#include <functional>

#include "core/RecordLayout.h"
#include "core/Spreadsheet.h"

// Where a column's text comes from: one field, two fields joined by a blank,
// or a function of the whole record; always trimmed.
struct ExportValue {
    int field = -1;
    int second = -1;
    QString (*compute)(const RecordLayout& layout, const char* record) = nullptr;
};

struct ExportColumn {
    const char* name;        // the grid column, e.g. "colCodFisc"
    const char* gridHeader;
    int gridWidth;
    bool readOnly;           // typing refused in the grid
    const char* title;       // exported title
    int width;               // exported width
    ExportValue value;
};

struct ExportSpec {
    QString fileName;                 // in the program folder, e.g. "Clienti.xls"
    QString sheetName;
    const RecordLayout* layout = nullptr;
    // The archive to show; the layout's own file in the program folder when empty.
    std::function<QString()> archivePath;
    QVector<ExportColumn> columns;    // the exported columns, grid columns 1..N
    // Only the records this accepts become rows (all of them when empty).
    std::function<bool(const char* record)> select;
    // Column 0: a running number of the selected records in archive order,
    // or each row's record number.
    enum class Numbering { Running, RecordNumber } numbering = Numbering::Running;
    // After the fill, the rows are put in order of this column's text (an
    // index into `columns`; -1 keeps archive order): a stable sort with the
    // list order's fixed comparison (CompareListText), whatever the locale.
    int sortColumn = -1;

    QString archiveFile() const;
    QVector<SheetColumn> sheetColumns() const;
};

// Copies what the columns and the selection need of every record under one
// shared lock and releases it, tells `opened` the record count, then hands
// over each selected record's cells (columns 1..N, trimmed), from the first
// record to the last. `cells` is reused between calls: copy what must
// outlive the call. Throws ArchiveError (ArchiveBusy when another
// workstation kept the archive locked) when it cannot be opened or read.
using ExportRowSink = std::function<void(int recordNumber, const QVector<QString>& cells)>;
void ScanExportRows(const ExportSpec& table, const std::function<void(int count)>& opened,
                    const ExportRowSink& sink);

// One row of an export grid: the record it shows and the number in column 0.
struct ExportRow {
    int record = 0;
    int number = 0;
};

// The rows an export shows: the selected records in archive order (or in
// the order of `sortColumn`), without their texts. `recordCount` is the
// archive's record count: an empty archive leaves a grid as it was.
struct ExportRows {
    QVector<ExportRow> rows;
    int recordCount = 0;
};
// The selection and the order are made after the lock is released. Throws
// ArchiveError when the archive cannot be opened or read.
ExportRows CollectExportRows(const ExportSpec& table);

// The cells (columns 1..N, trimmed) of the given records, read under one
// shared lock and made after it, in the order asked. Throws ArchiveError.
QVector<QVector<QString>> ReadExportCells(const ExportSpec& table, const QVector<int>& records);

// The value of one column for one record (trimmed).
QString ExportCellText(const ExportSpec& table, const ExportColumn& column, const char* record);
