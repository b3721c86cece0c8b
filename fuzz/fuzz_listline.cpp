// The list lines and the search filters over any record: the line built from
// the bytes equals the one built from the decoded fields, and the filter that
// works on the bytes agrees with the rule on the decoded field.
#include <cstdint>
#include <cstdlib>

#include "clients/ClientLists.h"
#include "clients/ClientRecord.h"
#include "core/TextRoutines.h"

namespace {

QString lineFromValues(const LineFormat& format, const QStringList& values)
{
    QString line;
    for (const LinePart& part : format) {
        // Each field trimmed, joined by one blank; the join itself is not trimmed.
        QStringList texts;
        for (int f : part.fields)
            texts << values.value(f);
        const QString text = texts.join(QLatin1Char(' '));
        line += part.before + (part.width > 0 ? PadCut(text, part.width) : text);
    }
    return line;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const RecordLayout& L = ClientLayout();
    if (size < 2)
        return 0;
    // The first bytes choose a filter field and its typed text; the rest is the record.
    const int filterIndex = data[0] % ClientSearchFilters().size();
    const int keyLength = data[1] % 8;
    const size_t head = 2 + size_t(keyLength);
    if (size < head)
        return 0;
    const QString typed = QString::fromLatin1(reinterpret_cast<const char*>(data + 2), keyLength);
    QByteArray record(reinterpret_cast<const char*>(data + head), int(qMin(size - head, size_t(L.size()))));
    record.resize(L.size(), '\0');
    const QStringList values = L.decode(record.constData());

    for (const LineFormat* format : {&ClientLineFormat(), &InstalmentLineFormat()})
        if (BuildListLine(*format, L, record.constData()) != lineFromValues(*format, values))
            std::abort();

    const int field = ClientSearchFilters().at(filterIndex).field;
    const RecordFilter filter(L, {{field, typed}});
    const bool expected = !FilterFilled(typed) || ContainsFolded(values.at(field), typed);
    if (filter.matches(record.constData()) != expected)
        std::abort();

    const QString a = values.at(Client::Cognome), b = values.at(Client::Note);
    if ((CompareListText(a, b) < 0) != (CompareListText(b, a) > 0))
        std::abort();
    return 0;
}
