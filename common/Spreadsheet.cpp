/*
 * Writes a table as HTML with Excel markup in the windows-1252 character set. The constructor
 * queues the head and title row, addRow adds the data rows, and finish closes the table and
 * commits, in that order. Output gathers in m_buffer, with m_used counting the filled bytes, until
 * flush passes it to m_file. The writer and the two free functions share encodeInto, and each
 * reserves worst-case room before calling it.
 */
#include "common/Spreadsheet.h"

#include <cstring>

#include "common/Cp1252.h"

namespace {

// Written in large pieces: a 100,000-row export is a few hundred writes.
constexpr qsizetype kChunk = qsizetype(1) << 20;

// The longest form one UTF-16 unit can take: "&#1114111;" (a whole pair
// counts as one unit here, which only overestimates).
constexpr qsizetype kMaxPerUnit = 10;

// Plain ASCII bytes pass unchanged; the others need an entity.
struct AsciiTable {
    bool plain[128];
    // Must agree with the switch in encodeInto: a character marked false here without a case there
    // would vanish from the output.
    constexpr AsciiTable() : plain()
    {
        for (int i = 0; i < 128; ++i)
            plain[i] = true;
        plain[int('&')] = false;
        plain[int('<')] = false;
        plain[int('>')] = false;
        plain[int('"')] = false;
        plain[13] = false;
        plain[10] = false;
    }
};
constexpr AsciiTable kAscii;

char* putLiteral(char* p, const char* s)
{
    const size_t n = std::strlen(s);
    std::memcpy(p, s, n);
    return p + n;
}

// Digits are produced lowest first and then copied backwards: 937 is collected as 7, 3, 9 and
// written as "&#937;". The do loop gives 0 one digit as well.
char* putEntity(char* p, char32_t cp)
{
    char digits[12];
    int n = 0;
    do {
        digits[n++] = char('0' + cp % 10);
        cp /= 10;
    } while (cp);
    *p++ = '&';
    *p++ = '#';
    while (n)
        *p++ = digits[--n];
    *p++ = ';';
    return p;
}

// Writes units [b, e) of the text at p; there is room for kMaxPerUnit bytes per unit.
char* encodeInto(char* p, const QChar* b, const QChar* e)
{
    for (const QChar* it = b; it != e; ++it) {
        const char16_t u = it->unicode();
        if (u < 0x80) {
            if (kAscii.plain[u]) {
                *p++ = char(u);
                continue;
            }
            switch (u) {
            case '&': p = putLiteral(p, "&amp;"); break;
            case '<': p = putLiteral(p, "&lt;"); break;
            case '>': p = putLiteral(p, "&gt;"); break;
            case '"': p = putLiteral(p, "&quot;"); break;
            case 13: p = putLiteral(p, "&#13;"); break;
            case 10: p = putLiteral(p, "&#10;"); break;
            }
            continue;
        }
        // In this range windows-1252 uses the code point itself as the byte, so no lookup is
        // needed: "à" (U+00E0) is written as 0xE0.
        if (u >= 0xA0 && u <= 0xFF) {
            *p++ = char(u);
            continue;
        }
        char32_t cp = u;
        if (QChar::isHighSurrogate(u)) {
            // The end is tested first, so a high surrogate in last place never causes a read past
            // the text.
            if (it + 1 != e && QChar::isLowSurrogate(it[1].unicode())) {
                cp = QChar::surrogateToUcs4(u, it[1].unicode());
                // Steps over the second half, which would otherwise be met again on its own and
                // written as U+FFFD.
                ++it;
            } else {
                cp = 0xFFFD;  // half a pair is no character at all
            }
        } else if (QChar::isLowSurrogate(u)) {
            cp = 0xFFFD;
        }
        // A negative result means the character set has no byte for this character, which then
        // goes out as a numeric entity.
        const int b1252 = Cp1252::byteFor(cp);
        if (b1252 >= 0)
            *p++ = char(b1252);
        else
            p = putEntity(p, cp);
    }
    return p;
}

// Narrows the range without copying the text. Spaces, tabs, line breaks and other codes up to 32
// go; a no-break space (160) stays. Blank text ends with b equal to e, which gives an empty cell.
void trimmedRange(const QString& text, const QChar*& b, const QChar*& e)
{
    b = text.constData();
    e = b + text.size();
    while (b < e && b->unicode() <= 32)
        ++b;
    while (e > b && (e - 1)->unicode() <= 32)
        --e;
}

// The sheet name goes between kHead1 and kHead2. The charset declared here has to match the bytes
// that encodeInto writes.
const char kHead1[] =
    "<html xmlns:o=\"urn:schemas-microsoft-com:office:office\" "
    "xmlns:x=\"urn:schemas-microsoft-com:office:excel\" "
    "xmlns=\"http://www.w3.org/TR/REC-html40\">"
    "<head>"
    "<meta http-equiv=\"Content-Type\" content=\"text/html; charset=windows-1252\">"
    "<!--[if gte mso 9]><xml>"
    "<x:ExcelWorkbook><x:ExcelWorksheets><x:ExcelWorksheet>"
    "<x:Name>";
const char kHead2[] =
    "</x:Name>"
    "<x:WorksheetOptions><x:Selected/><x:Panes><x:Pane><x:Number>1</x:Number>"
    "<x:ActiveRow>3</x:ActiveRow></x:Pane></x:Panes>"
    "<x:ProtectContents>False</x:ProtectContents><x:ProtectObjects>False</x:ProtectObjects>"
    "<x:ProtectScenarios>False</x:ProtectScenarios>"
    "</x:WorksheetOptions></x:ExcelWorksheet></x:ExcelWorksheets></x:ExcelWorkbook>"
    "</xml><![endif]-->"
    "</head><body><table x:str>";
// Left open on purpose: the constructor adds the width and the closing ">".
const char kTitleCell[] = "<td style=\"text-align: left; font-weight: bold;\" width=";
const char kCell[] = "<td style=\"text-align: left;\">";
const char kCellEnd[] = "</td>";
const char kRow[] = "<tr>";
const char kRowEnd[] = "</tr>";
const char kTail[] = "</table></body></html>";

}  // namespace

// Appends without trimming. The array first grows to the worst case and is then cut back: "a&b"
// reserves 30 bytes and keeps 7.
void AppendSheetText(QByteArray& out, const QString& text)
{
    const qsizetype used = out.size();
    out.resize(used + text.size() * kMaxPerUnit);
    // The data pointer is taken after the resize, which may have moved the storage.
    char* end = encodeInto(out.data() + used, text.constData(), text.constData() + text.size());
    out.resize(end - out.constData());
}

// Unlike AppendSheetText, this drops the blanks at both ends, as addRow does for its cells.
QByteArray SheetCellBytes(const QString& text)
{
    const QChar* b;
    const QChar* e;
    trimmedRange(text, b, e);
    QByteArray out((e - b) * kMaxPerUnit, Qt::Uninitialized);
    char* end = encodeInto(out.data(), b, e);
    out.resize(end - out.constData());
    return out;
}

SpreadsheetWriter::SpreadsheetWriter(const QString& path, const QString& sheetName,
                                     const QVector<SheetColumn>& columns)
    : m_file(path), m_columns(int(columns.size()))
{
    // The 64 KB above kChunk let a row run past the flush mark in addRow without forcing a flush
    // halfway through it.
    m_buffer.resize(kChunk + 64 * 1024);
    put(kHead1);
    putText(sheetName, false);
    put(kHead2);
    put(kRow);
    for (const SheetColumn& c : columns) {
        put(kTitleCell);
        put(QByteArray::number(c.width).constData());
        put(">");
        putText(c.title, false);
        put(kCellEnd);
    }
    put(kRowEnd);
}

// Flushing comes first because it empties the buffer; the buffer then grows only for a single
// piece larger than its whole size. Both put functions call this before they take a pointer into
// the buffer, since growing can move it.
void SpreadsheetWriter::ensure(qsizetype extra)
{
    if (m_used + extra <= m_buffer.size())
        return;
    flush();
    if (extra > m_buffer.size())
        m_buffer.resize(extra);
}

void SpreadsheetWriter::put(const char* text)
{
    const qsizetype n = qsizetype(std::strlen(text));
    ensure(n);
    std::memcpy(m_buffer.data() + m_used, text, size_t(n));
    m_used += n;
}

void SpreadsheetWriter::putText(const QString& text, bool trim)
{
    const QChar* b = text.constData();
    const QChar* e = b + text.size();
    if (trim)
        trimmedRange(text, b, e);
    // Reserves ten bytes per character, so a flush can come earlier than the encoded length alone
    // would need.
    ensure((e - b) * kMaxPerUnit);
    char* end = encodeInto(m_buffer.data() + m_used, b, e);
    m_used = end - m_buffer.constData();
}

// Each row gets exactly m_columns cells, so it lines up with the titles: missing cells are written
// empty and surplus ones are ignored.
void SpreadsheetWriter::addRow(const QString* cells, int count)
{
    put(kRow);
    for (int i = 0; i < m_columns; ++i) {
        put(kCell);
        if (i < count)
            putText(cells[i], true);
        put(kCellEnd);
    }
    put(kRowEnd);
    if (m_used >= kChunk)
        flush();
}

void SpreadsheetWriter::flush()
{
    if (m_used == 0)
        return;
    // fromRawData wraps the buffer without copying it, so the write must be done with these bytes
    // before the buffer is filled again.
    m_file.write(QByteArray::fromRawData(m_buffer.constData(), m_used));
    m_used = 0;
}

// To be called once, after the last row: the closing tags have to leave the buffer before the
// commit.
void SpreadsheetWriter::finish()
{
    put(kTail);
    flush();
    m_file.commit();
}
