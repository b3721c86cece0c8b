/*
 * Turns a list of field texts into one fixed-size record and back. The constructor walks the field
 * table once to place the fields end to end; encoding and decoding then reach each field through
 * those offsets and leave its byte format to FixedText.
 */
#include "core/RecordLayout.h"

#include <cstring>

#include "core/Cp1252.h"
#include "core/TextRoutines.h"

namespace FixedText {

void encode(const QString& text, int capacity, char* out)
{
    QByteArray bytes = Cp1252::encode(Trim(text));
    if (bytes.size() > capacity)
        bytes.truncate(capacity);
    // The caller's buffer must hold capacity + 1 bytes, the extra one being the length.
    std::memset(out, 0, size_t(capacity) + 1);
    // One byte holds the length, so a capacity must not exceed 255: 256 would be stored as 0.
    out[0] = char(static_cast<unsigned char>(bytes.size()));
    std::memcpy(out + 1, bytes.constData(), size_t(bytes.size()));
}

QString decode(const char* in, int capacity)
{
    // Read as unsigned, or a length of 200 would become -56 where char is signed.
    int len = static_cast<unsigned char>(in[0]);
    if (len > capacity)
        len = capacity;
    return Trim(Cp1252::decode(in + 1, len));
}

}  // namespace FixedText

namespace YesNoFlag {

QString text(bool ticked)
{
    return ticked ? QStringLiteral("S\u00EC") : QStringLiteral("No");
}

bool isTicked(const QString& storedText)
{
    return Trim(storedText) == QStringLiteral("S\u00EC");
}

}  // namespace YesNoFlag

RecordLayout::RecordLayout(QString fileName, std::initializer_list<FieldDef> fields)
    : m_fileName(std::move(fileName)), m_fields(fields)
{
    m_offsets.reserve(m_fields.size());
    for (const FieldDef& f : m_fields) {
        // Capacities 10 and 5 give offsets 0 and 11 and a size of 17.
        m_offsets.append(m_size);
        m_size += f.capacity + 1;
    }
}

int RecordLayout::indexOf(const QString& name) const
{
    for (int i = 0; i < m_fields.size(); ++i)
        if (name == QLatin1String(m_fields[i].name))
            return i;
    return -1;
}

int RecordLayout::indexOfControl(const QString& control) const
{
    for (int i = 0; i < m_fields.size(); ++i)
        if (control == QLatin1String(m_fields[i].control))
            return i;
    return -1;
}

QByteArray RecordLayout::encode(const QStringList& values) const
{
    QByteArray record(m_size, '\0');
    // Values beyond the last field are ignored.
    for (int i = 0; i < m_fields.size(); ++i)
        FixedText::encode(i < values.size() ? values[i] : QString(), m_fields[i].capacity,
                          record.data() + m_offsets[i]);
    return record;
}

QStringList RecordLayout::decode(const char* record) const
{
    QStringList values;
    values.reserve(m_fields.size());
    for (int i = 0; i < m_fields.size(); ++i)
        values.append(decodeField(record, i));
    return values;
}

QString RecordLayout::decodeField(const char* record, int i) const
{
    return FixedText::decode(record + m_offsets[i], m_fields[i].capacity);
}
