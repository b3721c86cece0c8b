#include "core/Spreadsheet.h"

#include <condition_variable>
#include <cstring>
#include <exception>
#include <mutex>
#include <thread>

#include "core/Cp1252.h"

namespace {

// Written in large pieces: a 100,000-row export is a few hundred writes.
constexpr qsizetype kChunk = qsizetype(1) << 20;

// The longest form one UTF-16 unit can take: "&#1114111;" (a whole pair
// counts as one unit here, which only overestimates).
constexpr qsizetype kMaxPerUnit = 10;

// Plain ASCII bytes pass unchanged; the others need an entity.
struct AsciiTable {
    bool plain[128];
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
        if (u >= 0xA0 && u <= 0xFF) {
            *p++ = char(u);
            continue;
        }
        char32_t cp = u;
        if (QChar::isHighSurrogate(u)) {
            if (it + 1 != e && QChar::isLowSurrogate(it[1].unicode())) {
                cp = QChar::surrogateToUcs4(u, it[1].unicode());
                ++it;
            } else {
                cp = 0xFFFD;  // half a pair is no character at all
            }
        } else if (QChar::isLowSurrogate(u)) {
            cp = 0xFFFD;
        }
        const int b1252 = Cp1252::byteFor(cp);
        if (b1252 >= 0)
            *p++ = char(b1252);
        else
            p = putEntity(p, cp);
    }
    return p;
}

void trimmedRange(const QString& text, const QChar*& b, const QChar*& e)
{
    b = text.constData();
    e = b + text.size();
    while (b < e && b->unicode() <= 32)
        ++b;
    while (e > b && (e - 1)->unicode() <= 32)
        --e;
}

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
const char kTitleCell[] = "<td style=\"text-align: left; font-weight: bold;\" width=";
// A data cell in LibreOffice's text format: leading zeros stay and a cell
// beginning with "=" is never a formula (Excel already reads x:str).
const char kCell[] = "<td style=\"text-align: left;\" sdnum=\"1040;0;@\">";
const char kCellEnd[] = "</td>";
const char kRow[] = "<tr>";
const char kRowEnd[] = "</tr>";
const char kTail[] = "</table></body></html>";

}  // namespace

// One chunk is written to the file while the writer fills the next, so a
// large export spends its time encoding rather than waiting for the disk.
// A failed write is handed back to the writer at its next chunk or at the end.
class ChunkWriter {
public:
    explicit ChunkWriter(SafeFileWriter& file) : m_file(file), m_thread([this] { run(); }) {}

    ~ChunkWriter()
    {
        {
            std::lock_guard<std::mutex> lock(m_mutex);
            m_stop = true;
        }
        m_changed.notify_all();
        m_thread.join();
    }

    // Takes the first `used` bytes of `buffer` and gives back the buffer written before.
    void submit(QByteArray& buffer, qsizetype used)
    {
        std::unique_lock<std::mutex> lock(m_mutex);
        m_changed.wait(lock, [this] { return !m_busy; });
        if (m_error)
            std::rethrow_exception(m_error);
        m_pending.swap(buffer);
        m_pendingSize = used;
        m_busy = true;
        lock.unlock();
        m_changed.notify_all();
    }

    // Waits until every chunk is in the file.
    void drain()
    {
        std::unique_lock<std::mutex> lock(m_mutex);
        m_changed.wait(lock, [this] { return !m_busy; });
        if (m_error)
            std::rethrow_exception(m_error);
    }

private:
    void run()
    {
        std::unique_lock<std::mutex> lock(m_mutex);
        for (;;) {
            m_changed.wait(lock, [this] { return m_busy || m_stop; });
            if (!m_busy)
                return;
            lock.unlock();
            std::exception_ptr error;
            if (!m_failed) {
                try {
                    m_file.write(QByteArray::fromRawData(m_pending.constData(), m_pendingSize));
                } catch (...) {
                    error = std::current_exception();
                }
            }
            lock.lock();
            if (error) {
                m_error = error;
                m_failed = true;
            }
            m_busy = false;
            m_changed.notify_all();
        }
    }

    SafeFileWriter& m_file;
    std::mutex m_mutex;
    std::condition_variable m_changed;
    QByteArray m_pending;
    qsizetype m_pendingSize = 0;
    bool m_busy = false;
    bool m_stop = false;
    bool m_failed = false;  // touched by the worker only
    std::exception_ptr m_error;
    std::thread m_thread;
};

void AppendSheetText(QByteArray& out, const QString& text)
{
    const qsizetype used = out.size();
    out.resize(used + text.size() * kMaxPerUnit);
    char* end = encodeInto(out.data() + used, text.constData(), text.constData() + text.size());
    out.resize(end - out.constData());
}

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

template <size_t N>
static inline char* putFixed(char* p, const char (&text)[N])
{
    std::memcpy(p, text, N - 1);
    return p + (N - 1);
}

void SpreadsheetWriter::putText(const QString& text, bool trim)
{
    const QChar* b = text.constData();
    const QChar* e = b + text.size();
    if (trim)
        trimmedRange(text, b, e);
    ensure((e - b) * kMaxPerUnit);
    char* end = encodeInto(m_buffer.data() + m_used, b, e);
    m_used = end - m_buffer.constData();
}

void SpreadsheetWriter::addRow(const QString* cells, int count)
{
    // Room for the whole row first, then the pieces without further checks.
    const int used = qMin(count, m_columns);
    qsizetype room = qsizetype(sizeof kRow + sizeof kRowEnd)
                     + qsizetype(m_columns) * qsizetype(sizeof kCell + sizeof kCellEnd);
    for (int i = 0; i < used; ++i)
        room += cells[i].size() * kMaxPerUnit;
    ensure(room);
    char* p = m_buffer.data() + m_used;
    p = putFixed(p, kRow);
    for (int i = 0; i < m_columns; ++i) {
        p = putFixed(p, kCell);
        if (i < used) {
            const QChar* b;
            const QChar* e;
            trimmedRange(cells[i], b, e);
            p = encodeInto(p, b, e);
        }
        p = putFixed(p, kCellEnd);
    }
    p = putFixed(p, kRowEnd);
    m_used = p - m_buffer.constData();
    if (m_used >= kChunk)
        flush();
}

SpreadsheetWriter::~SpreadsheetWriter() = default;

void SpreadsheetWriter::flush()
{
    if (m_used == 0)
        return;
    const qsizetype capacity = m_buffer.size();
    if (!m_writer)
        m_writer = std::make_unique<ChunkWriter>(m_file);
    m_writer->submit(m_buffer, m_used);
    m_used = 0;
    if (m_buffer.size() < capacity)
        m_buffer.resize(capacity);
}

void SpreadsheetWriter::finish()
{
    put(kTail);
    if (m_writer) {
        flush();
        m_writer->drain();
    } else {
        // A small file is one write; no second thread for it.
        m_file.write(QByteArray::fromRawData(m_buffer.constData(), m_used));
        m_used = 0;
    }
    m_file.commit();
}
