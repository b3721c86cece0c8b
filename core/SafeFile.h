// Writing files so that a failure never leaves half a file: settings, the
// password file and exports go to a temporary file renamed over the old one
// only when complete. Every write of the program (archives included) passes
// through FileFaults, which tests use to make the Nth write or a commit fail.
#pragma once

#include <QByteArray>
#include <QString>
#include <functional>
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
// Test controls for the writer's two ways of making its temporary: refuse
// unnamed temporaries, as many network shares do, or look for the open
// files' names in `folder` in place of /proc/self/fd/, as on a system
// without /proc (a folder that does not exist). Either way the writer
// names its temporary from the start.
void refuseUnnamedTemporaries();
void hideProcessFiles(const QByteArray& folder);
// Test control: the next commit, once its temporary has a name and just
// before the rename, runs `hold` with that name: a flush that took long.
void holdBeforeRename(std::function<void(const QByteArray& temporary)> hold);
void beforeRename(const QByteArray& temporary);
// Test control: the next commit, once the new file holds its name and just
// before the folder's flush, runs `hold` with that name: a folder flush that
// took long.
void holdAfterRename(std::function<void(const QByteArray& name)> hold);
void afterRename(const QByteArray& name);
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

// Writes a file of a folder as a regular file of that folder, never through
// a link: the content goes to a temporary file in the same folder, which only
// when complete is flushed, named "<name>.~varlendo-tmp.XXXXXX" (where the
// file system allows, it has no name before) and renamed over the name. A
// symbolic link in place of the name (dangling or not), or anything else that
// is no regular file, is refused, so nothing outside the folder is ever
// changed or created; the folder itself may be reached through links.
//
// Several users share the folder: the new file keeps the old one's
// permission bits, its group and, written as root, its owner, where this
// user may set them; a new file gets 0666 less the umask. A writer destroyed
// before its commit removes its temporary and leaves the old file as it was.
// The writer holds a lock on its temporary until the rename, so however
// long a write takes, no other writer takes its temporary for a leftover;
// it lets go at the rename, when the temporary has become the file itself.
// Temporaries of that form that killed writes of the same file left behind
// (held by nobody, and unchanged for over a minute) are removed when the
// writer starts; nothing else beside the file is ever touched.
class SafeFileWriter {
public:
    explicit SafeFileWriter(const QString& path);  // throws when it cannot be opened
    ~SafeFileWriter();
    SafeFileWriter(const SafeFileWriter&) = delete;
    SafeFileWriter& operator=(const SafeFileWriter&) = delete;
    void write(const QByteArray& bytes);           // throws on failure
    // Renames over the old file, then flushes the folder; throws on failure.
    // `renamed` runs once the new file holds the name, before the folder's
    // flush: where a caller lets go of what it locked for the write.
    void commit(const std::function<void()>& renamed = {});
private:
    void discard();

    int m_folder = -1;  // the folder, opened once: the temporary and the rename stay in it
    int m_fd = -1;      // the temporary
    QByteArray m_name;  // the file's own name, in the folder
    QByteArray m_temp;  // the temporary's name; empty while it has none, and once renamed
    qint64 m_written = 0;
};

// Convenience: the whole content at once.
void WriteFileSafely(const QString& path, const QByteArray& content);
