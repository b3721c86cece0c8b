// Record layouts as data. Every field of every archive record is a FixedText:
// one length byte, then `capacity` bytes of Windows-1252 text. Loading,
// building, offsets and exports are all driven by these tables.
#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <QStringList>
#include <QVector>

namespace FixedText {
// Trims, converts to Windows-1252, keeps the first `capacity` bytes, zero-fills the rest.
void encode(const QString& text, int capacity, char* out);
// A length byte above the capacity reads as the capacity; the result is trimmed.
QString decode(const char* in, int capacity);

// The stored bytes of the field at `in`, codes 0 to 32 left out at both ends:
// what decode gives, before the code page. For readers of many records.
inline QByteArrayView trimmedBytes(const char* in, int capacity)
{
    const auto* p = reinterpret_cast<const unsigned char*>(in);
    const int len = p[0] > capacity ? capacity : p[0];
    const char* b = in + 1;
    const char* e = b + len;
    while (b < e && static_cast<unsigned char>(*b) <= 32)
        ++b;
    while (e > b && static_cast<unsigned char>(e[-1]) <= 32)
        --e;
    return QByteArrayView(b, e - b);
}
}  // namespace FixedText

namespace YesNoFlag {
QString text(bool ticked);  // "Sì" or "No"
// Only the exact text "Sì" ticks; anything else (empty or damaged) unticks.
bool isTicked(const QString& storedText);
}  // namespace YesNoFlag

// Text: an edit, combo box or label; Flag: a check box ("Sì"/"No");
// Radio: a group of radio buttons, one stored text per button.
enum class FieldKind { Text, Flag, Radio };

// One button of a radio field and the text the record stores for it (UTF-8).
struct RadioChoice {
    const char* control;
    const char* stored;
};

struct FieldDef {
    const char* name;
    int capacity;
    const char* control;  // the card control that shows the field (a radio field: its first button)
    const char* caption;  // the label above it
    FieldKind kind = FieldKind::Text;
    const RadioChoice* choices = nullptr;  // a radio field's buttons
    int choiceCount = 0;
};

class RecordLayout {
public:
    RecordLayout(QString fileName, std::initializer_list<FieldDef> fields);

    const QString& fileName() const { return m_fileName; }
    int size() const { return m_size; }
    int fieldCount() const { return int(m_fields.size()); }
    const FieldDef& field(int i) const { return m_fields[i]; }
    int offset(int i) const { return m_offsets[i]; }
    int indexOf(const QString& name) const;  // -1 when absent
    int indexOfControl(const QString& control) const;

    // One value per field in layout order; missing values are empty.
    QByteArray encode(const QStringList& values) const;
    QStringList decode(const char* record) const;
    QString decodeField(const char* record, int i) const;

private:
    QString m_fileName;
    QVector<FieldDef> m_fields;
    QVector<int> m_offsets;
    int m_size = 0;
};
