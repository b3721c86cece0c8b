#include "core/IniFile.h"

#include <QFile>
#include <QStringDecoder>
#include <QStringEncoder>
#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "core/Cp1252.h"
#include "core/FileLock.h"
#include "core/SafeFile.h"
#include "core/TextRoutines.h"

namespace {

bool sameName(const QString& a, const QString& b)
{
    return UpperAscii(a) == UpperAscii(b);
}

// O_NONBLOCK: a pipe planted under the name opens at once instead of waiting
// for a writer that never comes; it is then refused as no regular file.
// O_NOFOLLOW: a symbolic link planted under the name, dangling or not, is
// refused, so no file elsewhere is read or created as this one.
int openNoWait(const QByteArray& native, int flags)
{
    int fd;
    do {
        fd = ::open(native.constData(), flags | O_NONBLOCK | O_CLOEXEC | O_NOFOLLOW, 0666);
    } while (fd < 0 && errno == EINTR);
    return fd;
}

struct FdCloser {
    int fd;
    ~FdCloser() { close(); }
    void close()
    {
        if (fd >= 0)
            ::close(fd);
        fd = -1;
    }
};

// A file an update created and could not write is not left behind empty:
// removed while its lock is still held, when it is still the file under the
// name and nobody wrote to it (a workstation waiting for its lock then finds
// the name gone and starts again).
void removeIfStillEmpty(const QByteArray& native, int fd, bool created)
{
    if (!created)
        return;
    struct stat own {}, named {};
    if (::fstat(fd, &own) == 0 && own.st_size == 0 && ::lstat(native.constData(), &named) == 0
        && named.st_dev == own.st_dev && named.st_ino == own.st_ino)
        (void)::unlink(native.constData());
}

// The content of an open regular file, at most IniFile::kMaxFileBytes.
QByteArray readCapped(int fd)
{
    struct stat st {};
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode))
        throw IniReadError("not a regular file");
    QByteArray bytes(IniFile::kMaxFileBytes + 1, Qt::Uninitialized);
    qint64 done = 0;
    while (done < bytes.size()) {
        const ssize_t got = ::pread(fd, bytes.data() + done, size_t(bytes.size() - done), off_t(done));
        if (got < 0 && errno == EINTR)
            continue;
        if (got < 0)
            throw IniReadError("cannot read");
        if (got == 0)
            break;
        done += got;
    }
    if (done > IniFile::kMaxFileBytes)
        throw IniReadError("file too large");
    bytes.truncate(done);
    return bytes;
}

QString decodeText(const QByteArray& bytes, IniFile::Encoding* encoding)
{
    const auto starts = [&bytes](std::initializer_list<unsigned char> mark) {
        if (bytes.size() < qsizetype(mark.size()))
            return false;
        qsizetype i = 0;
        for (unsigned char m : mark)
            if (static_cast<unsigned char>(bytes.at(i++)) != m)
                return false;
        return true;
    };
    const auto decodeWith = [](QStringConverter::Encoding e, QByteArrayView data) {
        QStringDecoder d(e, QStringConverter::Flag::ConvertInitialBom);
        return QString(d.decode(data));
    };
    if (starts({0xEF, 0xBB, 0xBF})) {
        *encoding = IniFile::Encoding::Utf8;
        return decodeWith(QStringConverter::Utf8, QByteArrayView(bytes).sliced(3));
    }
    if (starts({0xFF, 0xFE})) {
        *encoding = IniFile::Encoding::Utf16LE;
        return decodeWith(QStringConverter::Utf16LE, QByteArrayView(bytes).sliced(2));
    }
    if (starts({0xFE, 0xFF})) {
        *encoding = IniFile::Encoding::Utf16BE;
        return decodeWith(QStringConverter::Utf16BE, QByteArrayView(bytes).sliced(2));
    }
    *encoding = IniFile::Encoding::Utf8;
    QStringDecoder utf8(QStringConverter::Utf8, QStringConverter::Flag::ConvertInitialBom);
    QString text = utf8.decode(bytes);
    if (!utf8.hasError())
        return text;
    // Not UTF-8: a file saved by an older editor in the Windows code page.
    // Read it as such so no character is lost; it is written back as UTF-8.
    return Cp1252::decode(bytes);
}

}  // namespace

IniFile::IniFile(const QString& path) : m_path(path)
{
    const int fd = openNoWait(QFile::encodeName(path), O_RDONLY);
    if (fd < 0) {
        if (errno == ENOENT)
            return;
        throw IniReadError("cannot open " + path.toStdString());
    }
    FdCloser closer{fd};
    parse(readCapped(fd));
}

void IniFile::update(const QString& path, const std::function<void(IniFile&)>& change)
{
    using FileLock::SteadyClock;
    const QByteArray native = QFile::encodeName(path);
    const auto deadline = SteadyClock::now() + FileLock::kLockWait;
    for (;;) {
        // Read and write: an exclusive fcntl lock needs a file open for
        // writing. A missing file is created, and known to be this update's own.
        bool created = false;
        int fd = openNoWait(native, O_RDWR);
        if (fd < 0 && errno == ENOENT) {
            fd = openNoWait(native, O_RDWR | O_CREAT | O_EXCL);
            created = fd >= 0;
            if (fd < 0 && errno == EEXIST && SteadyClock::now() < deadline)
                continue;  // another workstation made it meanwhile
        }
        if (fd < 0)
            throw FileWriteError("cannot open " + path.toStdString());
        FdCloser closer{fd};
        struct stat locked {};
        if (::fstat(fd, &locked) != 0 || !S_ISREG(locked.st_mode))
            throw IniReadError("not a regular file");
        switch (FileLock::tryLockWhole(fd, F_WRLCK, deadline)) {
        case FileLock::Lock::Taken:
            break;
        case FileLock::Lock::Busy:
            throw IniBusyError("settings file locked elsewhere");
        case FileLock::Lock::Failed:
            throw FileWriteError("settings file cannot be locked");
        }
        // The workstation that held the lock may have put a new file in
        // place meanwhile; the lock taken is then on the old one, which
        // nobody reads any more. Start again on the file now there.
        struct stat current {};
        if (::lstat(native.constData(), &current) != 0 || current.st_dev != locked.st_dev
            || current.st_ino != locked.st_ino) {
            if (SteadyClock::now() >= deadline)
                throw IniBusyError("settings file locked elsewhere");
            continue;
        }
        try {
            IniFile ini;
            ini.m_path = path;
            ini.parse(readCapped(fd));
            change(ini);
            // Renamed over the locked file. The lock goes once the new file
            // is in place, and no later: not after the folder's flush, which
            // a workstation waiting for it has no need to wait for.
            ini.writeOut([&closer] { closer.close(); });
        } catch (...) {
            removeIfStillEmpty(native, closer.fd, created);
            throw;
        }
        return;
    }
}

IniFile IniFile::fromBytes(const QByteArray& bytes)
{
    IniFile ini;
    ini.parse(bytes);
    return ini;
}

void IniFile::parse(const QByteArray& bytes)
{
    m_sections.clear();
    m_index.clear();
    const QString text = decodeText(bytes, &m_encoding);
    const QStringView all(text);
    Section* current = nullptr;
    // One pass over the text; a line ends at CR, LF or CR LF.
    qsizetype start = 0;
    while (start < all.size()) {
        qsizetype end = start;
        while (end < all.size() && all.at(end) != QLatin1Char('\r') && all.at(end) != QLatin1Char('\n'))
            ++end;
        const QStringView line = TrimView(all.sliced(start, end - start));
        start = end + 1;
        if (end + 1 < all.size() && all.at(end) == QLatin1Char('\r') && all.at(end + 1) == QLatin1Char('\n'))
            ++start;
        if (line.isEmpty() || line.startsWith(QLatin1Char(';')))
            continue;
        if (line.size() >= 2 && line.startsWith(QLatin1Char('[')) && line.endsWith(QLatin1Char(']'))) {
            const QString name = TrimView(line.sliced(1, line.size() - 2)).toString();
            current = &sectionNamed(name);
            continue;
        }
        if (!current)
            continue;  // before the first section
        Line l;
        const qsizetype eq = line.indexOf(QLatin1Char('='));
        if (eq >= 0) {
            l.entry = true;
            l.key = TrimView(line.first(eq)).toString();
            l.value = TrimView(line.sliced(eq + 1)).toString();
        } else {
            l.text = line.toString();
        }
        current->lines.append(std::move(l));
    }
}

// Sections are found through an index of folded names, so a file of many
// sections never compares each header with every section before it.
const IniFile::Section* IniFile::findSection(const QString& name) const
{
    const auto it = m_index.find(UpperAscii(name));
    return it == m_index.end() ? nullptr : &m_sections.at(it->second);
}

IniFile::Section& IniFile::sectionNamed(const QString& name)
{
    QString folded = UpperAscii(name);
    const auto it = m_index.lower_bound(folded);
    if (it != m_index.end() && it->first == folded)
        return m_sections[it->second];
    m_index.emplace_hint(it, std::move(folded), m_sections.size());
    m_sections.append(Section{name, {}});
    return m_sections.last();
}

QString IniFile::read(const QString& section, const QString& key, const QString& defaultValue) const
{
    const Section* s = findSection(section);
    if (!s)
        return defaultValue;
    const QString wanted = UpperAscii(key);
    for (const Line& l : s->lines)
        if (l.entry && UpperAscii(l.key) == wanted)
            return l.value;
    return defaultValue;
}

void IniFile::write(const QString& section, const QString& key, const QString& value)
{
    QString v = value;
    v.replace(QLatin1Char('\r'), QLatin1Char(' '));
    v.replace(QLatin1Char('\n'), QLatin1Char(' '));
    Section* s = &sectionNamed(section);
    for (Line& l : s->lines) {
        if (l.entry && sameName(l.key, key)) {
            l.value = v;
            return;
        }
    }
    Line l;
    l.entry = true;
    l.key = key;
    l.value = v;
    s->lines.append(l);
}

QByteArray IniFile::writtenForm() const
{
    QString text;
    for (const Section& s : m_sections) {
        text += QLatin1Char('[') + s.name + QLatin1String("]\n");
        for (const Line& l : s.lines) {
            if (l.entry)
                text += l.key + QLatin1Char('=') + l.value + QLatin1Char('\n');
            else
                text += l.text + QLatin1Char('\n');
        }
        text += QLatin1Char('\n');
    }
    switch (m_encoding) {
    case Encoding::Utf16LE: {
        QStringEncoder enc(QStringConverter::Utf16LE);
        return QByteArray("\xFF\xFE", 2) + QByteArray(enc.encode(text));
    }
    case Encoding::Utf16BE: {
        QStringEncoder enc(QStringConverter::Utf16BE);
        return QByteArray("\xFE\xFF", 2) + QByteArray(enc.encode(text));
    }
    case Encoding::Utf8:
        break;
    }
    return QByteArray("\xEF\xBB\xBF", 3) + text.toUtf8();
}

void IniFile::release()
{
    writeOut({});
}

void IniFile::writeOut(const std::function<void()>& renamed) const
{
    const QByteArray bytes = writtenForm();
    // Never leave a file that would not be read back.
    if (bytes.size() > kMaxFileBytes)
        throw FileWriteError("settings would exceed the size read back");
    SafeFileWriter w(m_path);
    w.write(bytes);
    w.commit(renamed);
}
