// The fields a command needs of every record of an archive, copied into
// memory under one shared lock that is released before anything is built
// from them: lines, filters, sorting and totals are made afterwards, so a long
// list here never keeps another workstation's save waiting.
//
// Only each field's length byte and text are kept, not the unused rest of its
// capacity, so the copy is a small part of the file.
#pragma once

#include <QString>
#include <QVector>
#include <functional>
#include <memory>
#include <vector>

#include "core/RecordLayout.h"

class RecordArchive;

class ArchiveCopy {
public:
    // Opens the archive (creating it empty when absent), copies `fields` of
    // every record (every field when the list is empty) and closes it again.
    // A large archive may be read in `parts` parts at once, each by a thread
    // of its own (never more parts than records). Throws ArchiveError
    // (ArchiveBusy when another workstation kept it locked) when it cannot be
    // opened or read.
    ArchiveCopy(const QString& path, const RecordLayout& layout, const QVector<int>& fields, int parts = 1);
    ArchiveCopy(const ArchiveCopy&) = delete;
    ArchiveCopy& operator=(const ArchiveCopy&) = delete;

    int count() const { return int(m_records.size()); }
    int recordSize() const { return m_size; }

    // Visits records first..last (1-based) as whole records of the layout's
    // size: the copied fields in their places (their bytes past the length
    // are not the archive's: they are never read), every other field empty.
    // Return false to stop. Several threads may visit at once.
    void forEach(int first, int last, const std::function<bool(int, const char*)>& visit) const;
    void forEach(const std::function<bool(int, const char*)>& visit) const { forEach(1, count(), visit); }
    // The same in two steps, so records left out cost little: `test` sees
    // each record with only `testFields` in place (it reads nothing else);
    // `visit` sees the records that passed with every copied field in place.
    void forEachPassing(const QVector<int>& testFields, const std::function<bool(const char*)>& test,
                        const std::function<void(int, const char*)>& visit) const;

private:
    void copyRange(const RecordArchive& archive, int from, int to, qsizetype mostPerRecord, qsizetype segmentSize,
                   std::vector<std::unique_ptr<char[]>>& segments);

    struct Slot {
        int offset;    // of the field's length byte in the record
        int capacity;
        int field;
    };
    QVector<Slot> m_slots;  // in record order
    int m_size = 0;
    std::vector<std::unique_ptr<char[]>> m_segments;
    std::vector<const char*> m_records;  // where each record's copied bytes begin
};
