// The INI text form of the password file and of "Varlendo.ini": the whole
// file is read at open and written back whole, through a temporary file, at
// release. Our own class because QSettings writes a different form.
#pragma once

#include <QByteArray>
#include <QString>
#include <QVector>
#include <stdexcept>

class IniReadError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

class IniFile {
public:
    enum class Encoding { Utf8, Utf16LE, Utf16BE };

    // Reads the whole file. A missing file gives an empty image; a file that
    // exists but cannot be read throws IniReadError.
    explicit IniFile(const QString& path);

    // Section and key are matched with ASCII letters folded.
    QString read(const QString& section, const QString& key, const QString& defaultValue = QString()) const;
    // Replaces the first entry of that key or adds one at the end of its
    // section; a missing section is added at the end. A line break inside the
    // value would split the entry, so CR and LF become blanks.
    void write(const QString& section, const QString& key, const QString& value);

    // Writes the whole image back in the written form, whether or not anything
    // changed (the file is created when missing). Throws FileWriteError; a
    // failed write leaves the old file whole.
    void release();

    // The bytes release() writes.
    QByteArray writtenForm() const;

    // The form of a text read from bytes (exposed for the tests of the parser).
    static IniFile fromBytes(const QByteArray& bytes);

    Encoding encoding() const { return m_encoding; }
    QString path() const { return m_path; }

private:
    IniFile() = default;
    void parse(const QByteArray& bytes);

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
    Section* findSection(const QString& name);
    const Section* findSection(const QString& name) const;

    QString m_path;
    Encoding m_encoding = Encoding::Utf8;
    QVector<Section> m_sections;
};
