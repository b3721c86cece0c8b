#include "fees/FeeSummary.h"

#include <QFileInfo>
#include <thread>
#include <vector>

#include "core/AmountTotal.h"
#include "core/ArchiveCopy.h"
#include "core/InParts.h"
#include "core/TextRoutines.h"
#include "services/ServiceLists.h"
#include "services/ServiceRecord.h"

namespace {

constexpr int kMaxParts = 4;

const QString kLfCr = QStringLiteral("\n\r\n\r");

QString composeDate(const QString& day, const QString& month, const QString& year)
{
    const int m = MonthNumber(month);
    if (m == 0)
        return QString();
    return Trim(day) + QLatin1Char('/') + QString::number(m).rightJustified(2, QLatin1Char('0'))
        + QLatin1Char('/') + Trim(year);
}

FeeRangeCheck fail(FeeRangeCheck c, const QString& message, bool plain, const char* focus)
{
    c.ok = false;
    c.message = message;
    c.plain = plain;
    c.focus = focus;
    return c;
}

inline int ymd(const QDate& d)
{
    return d.year() * 10000 + d.month() * 100 + d.day();
}

inline bool digit(unsigned char c)
{
    return c >= '0' && c <= '9';
}

// The request date of a record as yyyymmdd, straight from its bytes, with the
// rules of TextToDate: "d/m/yyyy", day and month of one or two digits, a
// four-digit year, an existing day. False when it does not convert.
bool requestDate(const char* record, int offset, int capacity, int* out)
{
    const QByteArrayView text = FixedText::trimmedBytes(record + offset, capacity);
    const auto* b = reinterpret_cast<const unsigned char*>(text.data());
    const unsigned char* e = b + text.size();
    int part[3] = {0, 0, 0};
    int digits[3] = {0, 0, 0};
    int k = 0;
    for (; b < e; ++b) {
        if (*b == '/') {
            if (++k > 2)
                return false;
        } else if (digit(*b)) {
            if (++digits[k] > 4)
                return false;
            part[k] = part[k] * 10 + (*b - '0');
        } else {
            return false;
        }
    }
    if (k != 2 || digits[0] < 1 || digits[0] > 2 || digits[1] < 1 || digits[1] > 2 || digits[2] != 4)
        return false;
    const int d = part[0], m = part[1], y = part[2];
    if (y < 1 || !QDate::isValid(y, m, d))
        return false;
    *out = y * 10000 + m * 100 + d;
    return true;
}

// Chooses the services of one summary, record by record, and sums their tariffs.
class FeeSelection {
public:
    explicit FeeSelection(const FeeRequest& request)
        : m_layout(ServiceLayout()),
          m_filter(m_layout, {{Service::CodFisc, request.taxCode}, {Service::Tipologia, request.type}}),
          m_start(ymd(request.start)),
          m_end(ymd(request.end)),
          m_dateOffset(m_layout.offset(Service::DataRic)),
          m_dateCapacity(m_layout.field(Service::DataRic).capacity)
    {
        m_summary.filled = m_filter.filledCount();
        m_summary.interval = QStringLiteral("Dal   ") + DateToText(request.start) + QStringLiteral("   al   ")
            + DateToText(request.end);
    }

    void visit(int number, const char* record)
    {
        if (!m_filter.matches(record))
            return;
        int date = 0;
        if (!requestDate(record, m_dateOffset, m_dateCapacity, &date)) {
            ++m_summary.skipped;
            return;
        }
        if (date < m_start || date > m_end)
            return;
        // A tariff that is not a number is left out of lines and total alike,
        // so the total always matches the lines shown.
        if (!m_total.add(m_layout.decodeField(record, Service::Tariffa))) {
            ++m_summary.skipped;
            return;
        }
        m_summary.entries.append({BuildListLine(ServiceLineFormat(), m_layout, record), number});
    }

    void skip() { ++m_summary.skipped; }

    // Takes the choices of a later part of the archive.
    void merge(FeeSelection& later)
    {
        m_summary.skipped += later.m_summary.skipped;
        if (!m_total.add(later.m_total)) {
            // Beyond any real sum; the lines still match the total shown.
            m_summary.skipped += int(later.m_summary.entries.size());
            return;
        }
        m_summary.entries += std::move(later.m_summary.entries);
    }

    FeeSummary finish()
    {
        SortListEntries(m_summary.entries);
        m_summary.total = m_total.text();
        return std::move(m_summary);
    }

private:
    const RecordLayout& m_layout;
    RecordFilter m_filter;
    int m_start;
    int m_end;
    int m_dateOffset;
    int m_dateCapacity;
    AmountTotal m_total;
    FeeSummary m_summary;
};

}  // namespace

const QStringList& MonthNames()
{
    static const QStringList names = {
        QStringLiteral("Gennaio"), QStringLiteral("Febbraio"), QStringLiteral("Marzo"),
        QStringLiteral("Aprile"),  QStringLiteral("Maggio"),   QStringLiteral("Giugno"),
        QStringLiteral("Luglio"),  QStringLiteral("Agosto"),   QStringLiteral("Settembre"),
        QStringLiteral("Ottobre"), QStringLiteral("Novembre"), QStringLiteral("Dicembre"),
    };
    return names;
}

int MonthNumber(const QString& name)
{
    const QString wanted = LowerAscii(Trim(name));
    const QStringList& names = MonthNames();
    for (int i = 0; i < names.size(); ++i)
        if (wanted == LowerAscii(names[i]))
            return i + 1;
    return 0;
}

FeeRangeCheck CheckFeeRange(const FeeRangeInput& in)
{
    FeeRangeCheck c;
    // The year names the archive file: four digits and nothing else.
    if (in.year.size() != 4 || !IsStrANumber(in.year))
        return fail(c, QStringLiteral("Attenzione: indicare l'anno solare utilizzando quattro cifre."), false,
                    "txtAnno");
    const QString pick = QStringLiteral(" selezionandolo dall'elenco a cascata.");
    if (Trim(in.startDay).isEmpty())
        return fail(c, QStringLiteral("Attenzione: indicare il giorno di inizio intervallo") + pick, false,
                    "txtGiornoInizio");
    if (Trim(in.startMonth).isEmpty())
        return fail(c, QStringLiteral("Attenzione: indicare il mese di inizio intervallo") + pick, false,
                    "txtMeseInizio");
    if (Trim(in.endDay).isEmpty())
        return fail(c, QStringLiteral("Attenzione: indicare il giorno di fine intervallo") + pick, false,
                    "txtGiornoFine");
    if (Trim(in.endMonth).isEmpty())
        return fail(c, QStringLiteral("Attenzione: indicare il mese di fine intervallo") + pick, false,
                    "txtMeseFine");
    const QString valid = QStringLiteral("Per poter visualizzare il riepilogo \u00E8 necessario indicare una data valida.");
    c.startText = composeDate(in.startDay, in.startMonth, in.year);
    c.start = TextToDate(c.startText);
    if (!c.start.isValid())
        return fail(c, QStringLiteral("Attenzione: la data ") + c.startText
                           + QStringLiteral(" di inizio intervallo non esiste.") + kLfCr + valid,
                    true, "txtGiornoInizio");
    c.endText = composeDate(in.endDay, in.endMonth, in.year);
    c.end = TextToDate(c.endText);
    if (!c.end.isValid())
        return fail(c, QStringLiteral("Attenzione: la data ") + c.endText
                           + QStringLiteral(" di fine intervallo non esiste.") + kLfCr + valid,
                    true, "txtGiornoFine");
    if (c.start > c.end)
        return fail(c, QStringLiteral("Attenzione: la data di fine intervallo (") + c.endText
                           + QStringLiteral(") non pu\u00F2 essere anteriore a quella di inizio intervallo (")
                           + c.startText + QStringLiteral(").") + kLfCr
                           + QStringLiteral("Per poter visualizzare il riepilogo \u00E8 necessario indicare un "
                                            "intervallo di tempo valido."),
                    true, nullptr);
    c.ok = true;
    return c;
}

FeeSummary SummariseFees(const FeeRequest& request, const QVector<QByteArray>& records)
{
    FeeSelection selection(request);
    const int size = ServiceLayout().size();
    for (int i = 0; i < records.size(); ++i)
        if (records[i].size() == size)
            selection.visit(i + 1, records[i].constData());
        else
            selection.skip();
    return selection.finish();
}

int FeeReadParts()
{
    return qBound(1, int(std::thread::hardware_concurrency()), kMaxParts);
}

FeeSummary SummariseFeeArchive(const QString& path, const FeeRequest& request, int wantedParts, int recordsPerPart,
                               const std::function<void()>& whileChoosing)
{
    // A large archive is read in a few parts at once, each part chosen and
    // summed on its own, then joined in archive order: the same lines and
    // total as reading it in one go, in a fraction of the time. Only what the
    // selection, the total and the lines read is copied under the lock
    // (the file's size tells how many parts to read it in); everything else
    // is done after it is released, on the count read under the lock.
    const int perPart = qMax(1, recordsPerPart);
    const qint64 likely = QFileInfo(path).size() / ServiceLayout().size();
    QVector<int> fields = {Service::CodFisc, Service::Tipologia, Service::DataRic, Service::Tariffa};
    for (const LinePart& part : ServiceLineFormat())
        fields += part.fields;
    const ArchiveCopy archive(path, ServiceLayout(), fields, int(qMax(qint64(1), qMin(qint64(wantedParts), likely / perPart))));
    const int count = archive.count();
    const int parts = qMax(1, qMin(wantedParts, count / perPart));
    std::vector<FeeSelection> selections(static_cast<size_t>(parts), FeeSelection(request));
    RunInParts(parts, [&](int part) {
        const int first = int(qint64(count) * part / parts) + 1;
        const int last = int(qint64(count) * (part + 1) / parts);
        FeeSelection& selection = selections[size_t(part)];
        if (part == 0 && whileChoosing)
            whileChoosing();
        archive.forEach(first, last, [&](int number, const char* record) {
            selection.visit(number, record);
            return true;
        });
    });
    for (int part = 1; part < parts; ++part)
        selections[0].merge(selections[size_t(part)]);
    return selections[0].finish();
}

QString SkippedFeesText(int skipped)
{
    if (skipped <= 0)
        return QString();
    if (skipped == 1)
        return QStringLiteral("Attenzione: 1 scheda non \u00E8 stata inclusa nel riepilogo perch\u00E9 la data di "
                              "richiesta o la tariffa indicate non sono valide.");
    return QStringLiteral("Attenzione: ") + QString::number(skipped)
        + QStringLiteral(" schede non sono state incluse nel riepilogo perch\u00E9 la data di richiesta o la "
                         "tariffa indicate non sono valide.");
}
