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

// Stands for the program stopping dead (power cut, kill -9) in the middle of
// a write. Deliberately no std::exception, and the code that meets it runs no
// cleanup of its own: the files stay exactly as the stop left them.
struct SimulatedStop {};
// Test control: the nth archive or journal write from now keeps only its
// first `keep` bytes, then SimulatedStop is thrown.
void stopDuringWrite(int n, qint64 keep);
// Called before each archive or journal write of `size` bytes: how many bytes
// go out before a planted stop, or -1 when this write runs whole.
qint64 bytesBeforeStop(qint64 size);
}  // namespace FileFaults

// A write past the file-size limit (ulimit -f) would kill the program with
// SIGXFSZ, without a word; ignored, the write fails like any other and the
// program shows its own message. Called once at start.
void IgnoreFileSizeSignal();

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
