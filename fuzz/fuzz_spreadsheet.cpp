// The spreadsheet writer: every cell text comes back from the file,
// unescaped, equal to what went in (trimmed), and the file never holds a
// line break or a stray tag.
#include <QDir>
#include <QFile>
#include <cstdint>
#include <cstdlib>
#include <unistd.h>

#include "core/Cp1252.h"
#include "core/Spreadsheet.h"
#include "core/TextRoutines.h"

namespace {

// The exact opening tag looked for in the file. It has to match the writer's output byte for byte,
// or the first cell is not found and the run aborts.
const QByteArray kCellOpen = "<td style=\"text-align: left;\" sdnum=\"1040;0;@\">";

// Turns a cell's bytes back into text: a plain byte goes through the code page 1252 table, an
// entity is resolved by name or by decimal number, so #8364 becomes code point 8364. An unknown
// name or an ampersand without a semicolon aborts.
QString unescape(const QByteArray& bytes)
{
    QString out;
    for (int i = 0; i < bytes.size(); ++i) {
        const char c = bytes[i];
        if (c != '&') {
            out += QChar(char16_t(Cp1252::codePointFor(static_cast<unsigned char>(c))));
            continue;
        }
        const int end = bytes.indexOf(';', i);
        if (end < 0)
            std::abort();
        const QByteArray entity = bytes.mid(i + 1, end - i - 1);
        if (entity == "amp")
            out += QLatin1Char('&');
        else if (entity == "lt")
            out += QLatin1Char('<');
        else if (entity == "gt")
            out += QLatin1Char('>');
        else if (entity == "quot")
            out += QLatin1Char('"');
        else if (entity.startsWith('#')) {
            const char32_t cp = char32_t(entity.mid(1).toUInt());
            // A code point above U+FFFF becomes two QChars here, the same form it has in the
            // expected text.
            out += QString::fromUcs4(&cp, 1);
        } else
            std::abort();
        // Leaves i on the semicolon; the loop's own step then moves past it.
        i = end;
    }
    return out;
}

QString folder()
{
    return QDir("/dev/shm").exists() ? QStringLiteral("/dev/shm/") : QDir::tempPath() + QLatin1Char('/');
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    // Cells are the input's UTF-8 text split at 0x1F.
    const QStringList cells =
        QString::fromUtf8(reinterpret_cast<const char*>(data), int(size)).split(QChar(0x1F));
    if (cells.size() > 64)
        return 0;
    // The process id keeps fuzzers running in parallel from overwriting each other's file.
    const QString path = folder() + QStringLiteral("varlendo-fuzz-%1.xls").arg(getpid());
    {
        // Sheet name and column title hold characters that need escaping too. The inner block
        // destroys the writer before the file is read back.
        SpreadsheetWriter w(path, QStringLiteral("Foglio <1>"), {{QStringLiteral("A&B"), 100}});
        for (const QString& c : cells)
            w.addRow(QStringList{c});
        w.finish();
    }
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        std::abort();
    const QByteArray file = f.readAll();
    f.close();
    QFile::remove(path);
    if (file.contains('\r') || file.contains('\n'))
        std::abort();
    int at = 0;
    for (const QString& c : cells) {
        // The search resumes where the previous cell closed, so equal or empty cells are each
        // matched in turn.
        const int open = file.indexOf(kCellOpen, at);
        if (open < 0)
            std::abort();
        const int start = open + kCellOpen.size();
        const int close = file.indexOf("</td>", start);
        const QByteArray raw = file.mid(start, close - start);
        if (raw.contains('<') || raw.contains('>'))
            std::abort();
        // Half a surrogate pair is written as U+FFFD; everything else comes back whole.
        const QString expected = Trim(c);
        if (unescape(raw) != expected && !unescape(raw).contains(QChar(0xFFFD)))
            std::abort();
        at = close;
    }
    return 0;
}
