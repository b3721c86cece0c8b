#include "core/ExportTable.h"

#include <algorithm>

#include "core/ArchiveCopy.h"
#include "core/Cp1252.h"
#include "core/Env.h"
#include "core/ListLines.h"
#include "core/RecordArchive.h"
#include "core/TextRoutines.h"

namespace {

struct DecodeTable {
    char16_t unit[256];
    DecodeTable()
    {
        for (int b = 0; b < 256; ++b)
            unit[b] = char16_t(Cp1252::codePointFor(static_cast<unsigned char>(b)));
    }
};

const DecodeTable& decodeTable()
{
    static const DecodeTable table;
    return table;
}

// The trimmed bytes of a field: a length byte above the capacity reads as the capacity.
void fieldBytes(const RecordLayout& layout, const char* record, int field, const unsigned char*& b,
                const unsigned char*& e)
{
    const char* at = record + layout.offset(field);
    int len = static_cast<unsigned char>(at[0]);
    const int capacity = layout.field(field).capacity;
    if (len > capacity)
        len = capacity;
    b = reinterpret_cast<const unsigned char*>(at + 1);
    e = b + len;
    // Bytes 0..32 stand for code points 0..32, so trimming bytes trims the text.
    while (b < e && *b <= 32)
        ++b;
    while (e > b && *(e - 1) <= 32)
        --e;
}

// Appends the decoded bytes at position `at` of `out`, which has room for them.
void decodeInto(QChar* at, const unsigned char* b, const unsigned char* e)
{
    const char16_t* unit = decodeTable().unit;
    for (; b != e; ++b)
        *at++ = QChar(unit[*b]);
}

void fillCell(QString& out, const ExportSpec& table, const ExportColumn& column, const char* record)
{
    const RecordLayout& layout = *table.layout;
    const ExportValue& v = column.value;
    if (v.compute) {
        out = Trim(v.compute(layout, record));
        return;
    }
    if (v.field < 0) {
        out.clear();
        return;
    }
    const unsigned char *b1, *e1;
    fieldBytes(layout, record, v.field, b1, e1);
    if (v.second < 0) {
        out.resize(e1 - b1);
        decodeInto(out.data(), b1, e1);
        return;
    }
    const unsigned char *b2, *e2;
    fieldBytes(layout, record, v.second, b2, e2);
    // Both parts are trimmed already; the blank between them counts only
    // when both are present.
    const bool blank = b1 != e1 && b2 != e2;
    out.resize((e1 - b1) + (blank ? 1 : 0) + (e2 - b2));
    QChar* at = out.data();
    decodeInto(at, b1, e1);
    at += e1 - b1;
    if (blank)
        *at++ = QLatin1Char(' ');
    decodeInto(at, b2, e2);
}

// The fields the given columns are made of; none (every field) when a
// column or the selection computes from the whole record.
QVector<int> fieldsUsed(const ExportSpec& table, const QVector<const ExportColumn*>& columns)
{
    QVector<int> out;
    if (table.select)
        return out;
    for (const ExportColumn* c : columns) {
        if (c->value.compute)
            return {};
        if (c->value.field >= 0)
            out.append(c->value.field);
        if (c->value.second >= 0)
            out.append(c->value.second);
    }
    if (out.isEmpty())
        out.append(0);  // a record without any column still counts
    return out;
}

}  // namespace

QString ExportSpec::archiveFile() const
{
    if (archivePath)
        return archivePath();
    return Env::programFile(layout->fileName());
}

QVector<SheetColumn> ExportSpec::sheetColumns() const
{
    QVector<SheetColumn> out;
    out.reserve(columns.size());
    for (const ExportColumn& c : columns)
        out.append(SheetColumn{QString::fromUtf8(c.title), c.width});
    return out;
}

QString ExportCellText(const ExportSpec& table, const ExportColumn& column, const char* record)
{
    QString out;
    fillCell(out, table, column, record);
    return out;
}

void ScanExportRows(const ExportSpec& table, const std::function<void(int count)>& opened,
                    const ExportRowSink& sink)
{
    QVector<const ExportColumn*> all;
    for (const ExportColumn& c : table.columns)
        all.append(&c);
    // The lock is held only while the bytes are copied; the cells are made after.
    const ArchiveCopy copy(table.archiveFile(), *table.layout, fieldsUsed(table, all));
    if (opened)
        opened(copy.count());
    QVector<QString> cells(table.columns.size());
    copy.forEach([&](int n, const char* record) {
        if (table.select && !table.select(record))
            return true;
        for (int i = 0; i < table.columns.size(); ++i)
            fillCell(cells[i], table, table.columns[i], record);
        sink(n, cells);
        return true;
    });
}

ExportRows CollectExportRows(const ExportSpec& table)
{
    const RecordLayout& layout = *table.layout;
    ExportRows out;
    const bool sorted = table.sortColumn >= 0 && table.sortColumn < table.columns.size();
    const auto number = [&](int n, int ordinal) {
        return ExportRow{n, table.numbering == ExportSpec::Numbering::Running ? ordinal : n};
    };
    if (!table.select && !sorted) {
        // Every record in archive order: only the count is read.
        RecordArchive archive(table.archiveFile(), layout.size(), RecordArchive::Access::Read);
        out.recordCount = archive.count();
        archive.close();
        out.rows.reserve(out.recordCount);
        for (int n = 1; n <= out.recordCount; ++n)
            out.rows.append(number(n, n));
        return out;
    }
    QVector<const ExportColumn*> keyColumn;
    if (sorted)
        keyColumn.append(&table.columns[table.sortColumn]);
    // The lock is held only while the bytes are copied; selection and order come after.
    const ArchiveCopy copy(table.archiveFile(), layout, fieldsUsed(table, keyColumn));
    out.recordCount = copy.count();
    QVector<QString> keys;
    int ordinal = 0;
    copy.forEach([&](int n, const char* record) {
        if (table.select && !table.select(record))
            return true;
        ++ordinal;
        out.rows.append(number(n, ordinal));
        if (sorted)
            keys.append(ExportCellText(table, table.columns[table.sortColumn], record));
        return true;
    });
    if (sorted) {
        QVector<int> order(out.rows.size());
        for (int i = 0; i < order.size(); ++i)
            order[i] = i;
        std::stable_sort(order.begin(), order.end(),
                         [&](int a, int b) { return CompareListText(keys[a], keys[b]) < 0; });
        QVector<ExportRow> rows;
        rows.reserve(order.size());
        for (int i : order)
            rows.append(out.rows[i]);
        out.rows = std::move(rows);
    }
    return out;
}

QVector<QVector<QString>> ReadExportCells(const ExportSpec& table, const QVector<int>& records)
{
    const RecordLayout& layout = *table.layout;
    // The records are read whole under the lock; their cells are made after.
    QVector<QByteArray> read;
    read.reserve(records.size());
    {
        RecordArchive archive(table.archiveFile(), layout.size(), RecordArchive::Access::Read);
        for (int n : records)
            read.append(archive.read(n));
    }
    QVector<QVector<QString>> out;
    out.reserve(records.size());
    for (const QByteArray& record : read) {
        QVector<QString> cells(table.columns.size());
        for (int c = 0; c < cells.size(); ++c)
            fillCell(cells[c], table, table.columns[c], record.constData());
        out.append(std::move(cells));
    }
    return out;
}
