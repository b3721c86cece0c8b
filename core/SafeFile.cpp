#include "core/SafeFile.h"

#include <csignal>
#include <fcntl.h>

namespace {
int g_writesUntilFailure = 0;  // 0: no planted fault
bool g_failCommit = false;
int g_writesUntilStop = 0;  // 0: no planted stop
qint64 g_keepBeforeStop = 0;
}  // namespace

namespace FileFaults {

void beforeWrite()
{
    if (g_writesUntilFailure > 0 && --g_writesUntilFailure == 0)
        throw FileWriteError("planted write failure");
}

void beforeCommit()
{
    if (g_failCommit) {
        g_failCommit = false;
        throw FileWriteError("planted commit failure");
    }
}

void failOnWrite(int n) { g_writesUntilFailure = n; }
void failOnCommit() { g_failCommit = true; }

void reset()
{
    g_writesUntilFailure = 0;
    g_failCommit = false;
    g_writesUntilStop = 0;
    g_keepBeforeStop = 0;
}

void stopDuringWrite(int n, qint64 keep)
{
    g_writesUntilStop = n;
    g_keepBeforeStop = keep;
}

qint64 bytesBeforeStop(qint64 size)
{
    if (g_writesUntilStop > 0 && --g_writesUntilStop == 0)
        return qBound(qint64(0), g_keepBeforeStop, size);
    return -1;
}

}  // namespace FileFaults

void IgnoreFileSizeSignal()
{
    struct sigaction ignore {};
    ignore.sa_handler = SIG_IGN;
    sigemptyset(&ignore.sa_mask);
    ::sigaction(SIGXFSZ, &ignore, nullptr);
}

SafeFileWriter::SafeFileWriter(const QString& path) : m_file(path)
{
    if (!m_file.open(QIODevice::WriteOnly))
        throw FileWriteError("cannot open " + path.toStdString());
}

void SafeFileWriter::write(const QByteArray& bytes)
{
    FileFaults::beforeWrite();
    if (m_file.write(bytes) != bytes.size() || !m_file.flush())
        throw FileWriteError("write failed");
    // Start putting what is written on disk now, so the flush at commit
    // waits only for the tail of a large file.
    const qint64 end = m_file.pos();
    ::sync_file_range(m_file.handle(), end - bytes.size(), bytes.size(), SYNC_FILE_RANGE_WRITE);
}

void SafeFileWriter::commit()
{
    FileFaults::beforeCommit();
    if (!m_file.commit())
        throw FileWriteError("commit failed");
}

void WriteFileSafely(const QString& path, const QByteArray& content)
{
    SafeFileWriter w(path);
    w.write(content);
    w.commit();
}
