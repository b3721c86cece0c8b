// Writing files so that a failure never leaves half a file: settings, the
// password file and exports go to a temporary file renamed over the old one
// only when complete. Every write of the program (archives included) passes
// through FileFaults, which tests use to make the Nth write or a commit fail.
#pragma once

#include <QByteArray>
#include <QSaveFile>
#include <QString>
#include <stdexcept>

class FileWriteError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

namespace FileFaults {
// Called before each write; throws FileWriteError when a planted fault fires.
void beforeWrite();
void beforeCommit();
// Test controls: fail the nth write from now (1 = the next one), or the next commit.
void failOnWrite(int n);
void failOnCommit();
void reset();
}  // namespace FileFaults

class SafeFileWriter {
public:
    explicit SafeFileWriter(const QString& path);  // throws when it cannot be opened
    void write(const QByteArray& bytes);           // throws on failure
    void commit();                                 // renames over the old file; throws on failure
private:
    QSaveFile m_file;
};

// Convenience: the whole content at once.
void WriteFileSafely(const QString& path, const QByteArray& content);
