// The INI text form of the password file and of "Varlendo.ini". Reading never
// writes; a change is a read-modify-write of the whole file under an
// exclusive lock, written through a temporary file. Our own class because
// QSettings writes a different form.
#pragma once

#include <QByteArray>
#include <QString>
#include <QVector>
#include <functional>
#include <map>
#include <stdexcept>

#include "core/SafeFile.h"

class IniReadError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Thrown by IniFile::update when another workstation kept the file locked
// for the whole wait: nothing was written, and a later try may succeed.
class IniBusyError : public FileWriteError {
public:
    using FileWriteError::FileWriteError;
};

class IniFile {
public:
    enum class Encoding { Utf8, Utf16LE, Utf16BE };

    // Both files hold a few short entries; a larger file is not one of them
    // and is not read.
    static constexpr qint64 kMaxFileBytes = 64 * 1024;

    // Reads the file, never waiting: only a regular file (a pipe or a device
    // planted under the name is refused at once, and so is a symbolic link,
    // dangling or not), at most kMaxFileBytes. A missing file gives an empty
    // image; anything else that cannot be read throws IniReadError.
    explicit IniFile(const QString& path);

    // Section and key are matched with ASCII letters folded.
    QString read(const QString& section, const QString& key, const QString& defaultValue = QString()) const;
    // Replaces the first entry of that key or adds one at the end of its
    // section; a missing section is added at the end. A line break inside the
    // value would split the entry, so CR and LF become blanks.
    void write(const QString& section, const QString& key, const QString& value);

    // Writes the whole image to its path in the written form (the file is
    // created when missing). Throws FileWriteError, also when the written
    // form would be larger than is read back; a failed write leaves the old
    // file whole. No lock: for a file only one command at a time changes.
    void release();

    // Read-modify-write for a file that several workstations change: under an
    // exclusive fcntl lock on the file (waited for as the archives wait), the
    // current file is read as the constructor reads it, `change` edits the
    // image, and the whole file is written back through a temporary file
    // before the lock is let go, as soon as the new file holds the name. A
    // missing file is created (and removed again when the update fails); a
    // symbolic link in its place is refused. `change` may throw to give up:
    // nothing is written. Throws IniReadError when the file cannot be read,
    // IniBusyError when it stays locked elsewhere for the whole wait and
    // FileWriteError when it cannot be written; the old file then stays as
    // it was.
    static void update(const QString& path, const std::function<void(IniFile&)>& change);

    // The bytes release() writes.
    QByteArray writtenForm() const;

    // The form of a text read from bytes (exposed for the tests of the parser).
    static IniFile fromBytes(const QByteArray& bytes);

    Encoding encoding() const { return m_encoding; }
    QString path() const { return m_path; }

private:
    IniFile() = default;
    void parse(const QByteArray& bytes);
    // release(), with `renamed` run once the new file holds the name.
    void writeOut(const std::function<void()>& renamed) const;

    struct Line {
        bool entry = false;
        QString key;    // entries
        QString value;  // entries
        QString text;   // lines without '=', as read (trimmed)
    };
    struct Section {
        QString name;
        QVector<Line> lines;
    };
    const Section* findSection(const QString& name) const;
    // The section of that name, added at the end when there is none.
    Section& sectionNamed(const QString& name);

    QString m_path;
    Encoding m_encoding = Encoding::Utf8;
    QVector<Section> m_sections;        // in file order
    std::map<QString, qsizetype> m_index;  // folded name -> position in m_sections
};
