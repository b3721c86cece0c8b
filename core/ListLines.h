// What every list and search window shares, as tables: the fixed-width list
// line built from a record, the order of the lines, the filters of a search,
// the reading of an archive into a sorted list, and find next.
#pragma once

#include <QString>
#include <QVector>
#include <functional>

#include "core/RecordLayout.h"

// One column of a list line: a text in front of it, then the record fields
// (each trimmed, joined by one blank), padded with blanks and cut to exactly
// `width` characters, or, with width 0, the trimmed text as it is.
struct LinePart {
    QString before;
    QVector<int> fields;
    int width = 0;
};
using LineFormat = QVector<LinePart>;

// The line straight from the record's bytes: only the fields of the format
// are decoded.
QString BuildListLine(const LineFormat& format, const RecordLayout& layout, const char* record);

struct ListEntry {
    QString line;
    int record = 0;  // the archive record the line came from (1-based)
};
using ListEntries = QVector<ListEntry>;

// The list order: character by character by code, with 'a'..'z' folded onto
// 'A'..'Z' (nothing else folds); a text that begins a longer one comes first.
int CompareListText(const QString& a, const QString& b);
inline bool ListTextLess(const QString& a, const QString& b) { return CompareListText(a, b) < 0; }
// Sorts by the line; equal lines keep archive order.
void SortListEntries(ListEntries& entries);

// A filter takes part when its text, trimmed, is not empty.
bool FilterFilled(const QString& typed);
// The typed key, ASCII lower-cased but otherwise as typed, occurs in the
// text, ASCII lower-cased. An empty key occurs nowhere.
bool ContainsFolded(const QString& text, const QString& typedKey);

// The filters of one search over one layout: every filled filter must hit
// its field; with no filter filled every record passes. Works on the
// record's bytes, so a record that does not pass costs no decoding.
class RecordFilter {
public:
    struct Condition {
        int field;
        QString typed;  // the edit's text as typed
    };
    RecordFilter(const RecordLayout& layout, const QVector<Condition>& conditions);
    int filledCount() const { return int(m_needles.size()); }
    bool matches(const char* record) const;
    // The fields the filled filters look in.
    QVector<int> fields() const;

private:
    struct Needle {
        int field;
        int offset;
        int capacity;
        QByteArray lower;  // Windows-1252, ASCII lower-cased
        bool impossible;   // holds a character no field can hold
    };
    QVector<Needle> m_needles;
};

// One filter of a search window: its edit, the label above it and the field
// it looks in.
struct SearchFilterDef {
    const char* edit;
    QString label;
    int field;
};

// What a list makes of one record.
enum class Verdict { Skip, List, Damaged };

struct Listing {
    ListEntries entries;  // sorted
    int damaged = 0;      // records skipped because a value did not convert
};

// Opens the archive (creating it empty when absent), copies the fields of
// the line and `chooseFields` of every record under one shared lock and
// releases it; then keeps the lines of the records `choose` lists, and sorts
// them. `choose` sees only those fields (every other one is empty). Throws
// ArchiveError (ArchiveBusy when another workstation kept the archive
// locked) when it cannot be opened or read.
Listing ListArchive(const QString& path, const RecordLayout& layout, const LineFormat& line,
                    const QVector<int>& chooseFields, const std::function<Verdict(const char* record)>& choose);

// The records whose fields hold every filled filter, as sorted lines.
// Throws ArchiveError.
Listing SearchArchive(const QString& path, const RecordLayout& layout,
                      const QVector<RecordFilter::Condition>& conditions, const LineFormat& line);

// The key each kind of list window remembers between two "Trova" clicks.
QString& RememberedFindKey(const QString& windowKind);

// Find next over the list in its order. Returns -1 for an empty list (the
// caller tells the user), otherwise the index to select: the next hit, or the
// selection as it was (the first item when nothing was selected) when there
// is none. Updates the remembered key.
int FindNextIndex(const ListEntries& list, int selected, const QString& typed, QString& remembered);
