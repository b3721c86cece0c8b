// A file of fixed-size records with no header. Every command opens it, works
// and closes it; nothing is cached. Writers hold an exclusive fcntl lock on the
// whole file from open to close, readers a shared one, so workstations sharing
// the folder never interleave a record. A lock held elsewhere is waited for
// about two seconds at most, then the open fails with ArchiveBusy, so the user
// can be told that another workstation is using the archive.
//
// An update in place first puts the new record in a small journal beside the
// archive ("<archive>.jnl"), so a stop half-way (power cut, kill) can never
// leave a record half old and half new: whoever opens the archive next, a
// reader too, completes a whole journal or discards a damaged one, under the
// exclusive lock, before reading anything. The archive's own bytes are the
// same as without the journal.
#pragma once

#include <QByteArray>
#include <QString>
#include <chrono>
#include <functional>
#include <stdexcept>

class ArchiveError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// The archive stayed locked by another workstation for the whole wait.
class ArchiveBusy : public ArchiveError {
public:
    using ArchiveError::ArchiveError;
};

class RecordArchive {
public:
    enum class Access { Read, Write };

    // Opens the file, creating it empty when absent; an existing file that
    // cannot be opened for reading and writing throws (it is never re-created),
    // and so does a symbolic link in its place, dangling or not.
    RecordArchive(const QString& path, int recordSize, Access access);
    ~RecordArchive();
    RecordArchive(const RecordArchive&) = delete;
    RecordArchive& operator=(const RecordArchive&) = delete;

    int count() const;
    // n is 1-based; anything outside 1..count throws.
    QByteArray read(int n) const;
    void write(int n, const QByteArray& record);
    // Writes the record at count × size; returns its number.
    int append(const QByteArray& record);
    // Records 1..count in file order, read in large blocks. The callback gets
    // the record number and a pointer to recordSize bytes; return false to stop.
    void forEach(const std::function<bool(int, const char*)>& visit) const;
    // The same over records first..last only (1-based, within 1..count).
    // Several threads may read disjoint ranges of one open archive at once.
    void forEach(int first, int last, const std::function<bool(int, const char*)>& visit) const;
    // Records first..first+n-1 (1-based, within 1..count) into `out`, which
    // holds n × recordSize bytes.
    void readRecords(int first, int n, char* out) const;
    void close();

    int recordSize() const { return m_size; }

    // Where the journal of an archive lives: the archive's full file name
    // followed by ".jnl", so no two archives (nor any other file the program
    // writes) share one.
    static QString JournalPath(const QString& archivePath);

    // How long the archive this thread closed last had held its lock, from
    // the moment it was granted to the close. For the benchmark.
    static std::chrono::nanoseconds lastLockHeld();

private:
    void writeAt(qint64 offset, const QByteArray& record, bool* restored);
    void writeJournal(int n, const QByteArray& record);
    bool journalPresent() const;
    void finishJournal();

    QString m_path;
    QByteArray m_journal;  // native path
    int m_size;
    int m_fd = -1;
    std::chrono::steady_clock::time_point m_lockedAt;
};

// A card's record number label as a number: trimmed decimal digits, or throws.
int RecordNumberFromLabel(const QString& label);
