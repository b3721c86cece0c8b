/*
 * Decides which records of a year's schedule archive belong to the reminder, the flag lists and
 * the exports, and describes how they are laid out. The reminder and the imminent export share
 * imminenceOn, which reads date and notice straight from the record bytes and turns to the
 * trimming parsers for other spellings, so both judge a record alike. The flag lists compare
 * trimmed bytes as well, while the day and month selections and the sort key go through
 * decodeField. The export functions return an ExportSpec whose lambdas outlive the call, so these
 * capture their values by copy.
 */
#include "schedule/ScheduleLists.h"

#include "core/ArchiveCopy.h"
#include "core/TextRoutines.h"
#include "schedule/ScheduleRecord.h"

using namespace Schedule;

namespace {

// A half-open range: b is the first byte, e one past the last, and b == e means empty. It points
// into the record and owns nothing, so it is valid only as long as the record's bytes.
struct Bytes {
    const unsigned char* b;
    const unsigned char* e;
};

// Where Data and Avviso begin in every record (their length bytes).
constexpr int kDataOffset = 19;
// Each field takes its capacity plus one length byte. Giorno 3, Mese 11 and Anno 5 put Data at 19;
// Data 11, OreApp 3, MinutiApp 3 and Ora 6 put Avviso at 42. A changed width or order among these
// fields in ScheduleLayout must be carried over to both constants.
constexpr int kAvvisoOffset = 42;

// A field's bytes without the codes 0..32 at either end (the trimmed text:
// no byte of that range stands for anything else in Windows-1252).
inline Bytes fieldBytes(const char* record, int field)
{
    const RecordLayout& L = ScheduleLayout();
    const auto* p = reinterpret_cast<const unsigned char*>(record) + L.offset(field);
    int len = p[0];
    // A length byte above the capacity is cut to it, so a damaged record cannot stretch the range
    // into the next field. For Avviso this also limits a notice to three digits.
    if (len > L.field(field).capacity)
        len = L.field(field).capacity;
    Bytes t{p + 1, p + 1 + len};
    while (t.b < t.e && *t.b <= 32)
        ++t.b;
    // In a field of blanks only, the first loop has already moved b to e, so this one does not run
    // and the range is empty.
    while (t.e > t.b && t.e[-1] <= 32)
        --t.e;
    return t;
}

inline bool digit(unsigned char c)
{
    return c >= '0' && c <= '9';
}

// The digits from b on (b stops at the first other byte), between minLen and maxLen of them.
bool number(const unsigned char*& b, const unsigned char* e, int minLen, int maxLen, int& out)
{
    int n = 0;
    out = 0;
    while (b < e && digit(*b)) {
        // The count is tested before the digit is added, so out takes in at most maxLen digits.
        // The largest limit in use is 9, and 999999999 still fits an int.
        if (++n > maxLen)
            return false;
        out = out * 10 + (*b - '0');
        ++b;
    }
    return n >= minLen;
}

inline bool leap(int y)
{
    return (y % 4 == 0 && y % 100 != 0) || y % 400 == 0;
}

// Day d of month m (1..12) of year y, counted from the start of year 1.
inline qint64 dayNumber(int y, int m, int d)
{
    static const int before[] = {0, 31, 59, 90, 120, 151, 181, 212, 243, 273, 304, 334};
    const qint64 p = y - 1;
    // The leap days of the p full years before y are added by the 4/100/400 rule, then the days of
    // this year. For 1 March 2024: 2023 * 365 + 505 - 20 + 5 + 59 + 1 + 1 = 738946, one more than
    // 29 February.
    return p * 365 + p / 4 - p / 100 + p / 400 + before[m - 1] + (m > 2 && leap(y) ? 1 : 0) + d;
}

inline bool validDay(int y, int m, int d)
{
    static const int lengths[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    // The month is checked before it indexes lengths, so the order of the tests matters. 29/2/2024
    // passes and 29/2/2023 does not.
    return y >= 1 && m >= 1 && m <= 12 && d >= 1 && d <= lengths[m - 1] + (m == 2 && leap(y) ? 1 : 0);
}

// The same dates TextToDate accepts ("d/m/yyyy", an existing day).
bool dateBytes(Bytes t, int& y, int& m, int& d)
{
    const unsigned char* p = t.b;
    // The end is tested before p is read, so a text that stops after the day is refused without
    // reading past it. "5/3/2024" passes; "5/3/24" fails because the year must have exactly four
    // digits.
    if (!number(p, t.e, 1, 2, d) || p == t.e || *p++ != '/')
        return false;
    if (!number(p, t.e, 1, 2, m) || p == t.e || *p++ != '/')
        return false;
    if (!number(p, t.e, 4, 4, y) || p != t.e)
        return false;
    return validDay(y, m, d);
}

// ParseWholeNumber on the trimmed bytes.
bool noticeBytes(Bytes t, int& notice)
{
    const unsigned char* p = t.b;
    // An empty notice is refused rather than taken as 0, and the last test refuses digits followed
    // by anything else, such as "5x".
    return t.b != t.e && number(p, t.e, 1, 9, notice) && p == t.e;
}

// Today as the scan compares it: its day number and its date.
struct Today {
    // Worked out once per scan, so that the loop over the records converts only their own dates.
    // It must be built from a valid date, because dayNumber uses the month as a table index.
    qint64 day;
    int y, m, d;
    explicit Today(const QDate& t) : day(dayNumber(t.year(), t.month(), t.day())), y(t.year()), m(t.month()), d(t.day()) {}
};

// Date and notice are both converted before anything is compared, so a record with an unusable
// notice counts as damaged even when its date is long past.
Imminence imminenceOn(const char* record, const Today& today)
{
    using namespace Schedule;
    int y = 0, m = 0, d = 0, notice = 0;
    // The date as the card writes it, "dd/mm/yyyy", read straight; any other
    // form goes the long way.
    const auto* data = reinterpret_cast<const unsigned char*>(record) + kDataOffset;
    const unsigned char* s = data + 1;
    if (data[0] == 10 && s[2] == '/' && s[5] == '/' && digit(s[0]) && digit(s[1]) && digit(s[3]) && digit(s[4])
        && digit(s[6]) && digit(s[7]) && digit(s[8]) && digit(s[9])) {
        d = (s[0] - '0') * 10 + (s[1] - '0');
        m = (s[3] - '0') * 10 + (s[4] - '0');
        y = (s[6] - '0') * 1000 + (s[7] - '0') * 100 + (s[8] - '0') * 10 + (s[9] - '0');
        // A date of the right shape that the calendar lacks, such as 31/04/2024, is damaged at
        // once. The long way ends in the same validDay test and would say the same.
        if (!validDay(y, m, d))
            return Imminence::Damaged;
    } else if (!dateBytes(fieldBytes(record, Data), y, m, d)) {
        return Imminence::Damaged;
    }
    const auto* avviso = reinterpret_cast<const unsigned char*>(record) + kAvvisoOffset;
    // Only as many digits are tested as the length byte announces: "15" has length 2 and gives 1,
    // then 1 * 10 + 5 = 15. A notice with a blank in it, such as " 7", goes to noticeBytes, which
    // trims it to 7.
    if (avviso[0] >= 1 && avviso[0] <= 3 && digit(avviso[1]) && (avviso[0] < 2 || digit(avviso[2]))
        && (avviso[0] < 3 || digit(avviso[3]))) {
        notice = avviso[1] - '0';
        for (int i = 2; i <= avviso[0]; ++i)
            notice = notice * 10 + (avviso[i] - '0');
    } else if (!noticeBytes(fieldBytes(record, Avviso), notice)) {
        return Imminence::Damaged;
    }
    // Before today, or more than the longest notice ahead: no day count needed.
    if (y < today.y || (y == today.y && (m < today.m || (m == today.m && d < today.d))))
        return Imminence::NotImminent;
    // Avviso holds three digits, so a notice is at most 999 days. A date four calendar years on is
    // at least 1096 days away, even from 31 December to 1 January. A wider Avviso would need a
    // larger limit here.
    if (y > today.y + 3)
        return Imminence::NotImminent;
    // Past dates have already returned, so the difference is 0 or more. A date due today gives 0
    // and is imminent even with a notice of 0.
    return dayNumber(y, m, d) - today.day <= notice ? Imminence::Imminent : Imminence::NotImminent;
}

// Exact match after trimming, with upper and lower case distinct. The lengths are compared first,
// so std::equal never reads beyond the end of cp1252.
bool fieldIs(const char* record, int field, const char* cp1252)
{
    const Bytes t = fieldBytes(record, field);
    const qsizetype n = qstrlen(cp1252);
    return t.e - t.b == n && std::equal(t.b, t.e, reinterpret_cast<const unsigned char*>(cp1252));
}

const char* const kYes = "S\xEC";  // "Sì" in Windows-1252
const char* const kNo = "No";

// A column value taken from a record field, with no function; the sort key's column in datedSpec
// is the reverse case.
ExportValue field(int f) { return ExportValue{f, -1, nullptr}; }

// name, grid header, grid width, read-only, exported title, exported width, value
QVector<ExportColumn> recordColumns()
{
    // The order here is the order of the exported columns, not that of the record: Data and Ora
    // lead, and Note follows the two flags. Giorno, Mese, Anno, OreApp, MinutiApp and Avviso have
    // no column of their own.
    return {
        {"colData", "Data scadenza", 110, true, "Data scadenza", 150, field(Data)},
        {"colOraApp", "Ora appuntamento", 120, true, "Ora appuntamento", 150, field(Ora)},
        {"colCliente", "Cognome e nome Cliente", 220, true, "Cognome e nome Cliente", 250, field(Cliente)},
        {"colCodFisc", "Codice fiscale", 150, true, "Codice fiscale", 200, field(CodFisc)},
        {"colRecapito", "Recapito preferenziale", 180, true, "Recapito preferenziale", 250, field(Recapito)},
        {"colID", "Codice ID servizio", 140, true, "Codice ID servizio", 200, field(ID)},
        {"colTipologia", "Tipologia", 200, true, "Tipologia", 250, field(Tipologia)},
        {"colDescrizione", "Descrizione", 250, true, "Descrizione", 300, field(Descrizione)},
        {"colUffici", "Uffici interessati", 250, true, "Uffici interessati", 300, field(Uffici)},
        {"colRequisiti", "Requisiti necessari", 250, true, "Requisiti necessari", 300, field(Requisiti)},
        {"colDocumenti", "Documenti richiesti", 250, true, "Documenti richiesti", 300, field(Documenti)},
        {"colPersona", "Persona addetta", 180, true, "Persona addetta", 250, field(Persona)},
        {"colDettagli", "Causale scadenza", 250, true, "Causale scadenza", 300, field(Dettagli)},
        {"colPagamento", "Modalità di pagamento", 250, false, "Modalità di pagamento", 300, field(Pagamento)},
        {"colCosto", "Tariffa ordinaria", 130, false, "Tariffa ordinaria", 200, field(Costo)},
        {"colSpese", "Spese accessorie", 250, false, "Spese accessorie", 300, field(Spese)},
        {"colDaConfermare", "Appuntamento da confermare", 190, false, "Appuntamento da confermare", 250,
         field(DaConfermare)},
        {"colEffettuata", "Pagamento effettuato", 160, false, "Pagamento effettuato", 250, field(Effettuata)},
        {"colNote", "Note", 250, true, "Note", 300, field(Note)},
    };
}

// The common part of the imminent, day and month exports; each caller adds its own select to pick
// the records.
ExportSpec datedSpec(const QString& fileName, const QString& sheetName, const QString& year)
{
    ExportSpec s;
    s.fileName = fileName;
    s.sheetName = sheetName;
    s.layout = &ScheduleLayout();
    s.archivePath = [year] { return ScheduleArchivePath(year); };
    s.columns = recordColumns();
    s.columns.append({"colCodice", "Codice univoco", 120, false, "Codice univoco", 150,
                      ExportValue{-1, -1, &ScheduleSortKey}});
    s.numbering = ExportSpec::Numbering::Running;
    // The sort key was appended last, so its index is the size less one: 19 of 20 columns. A
    // column appended after it must not come before this line.
    s.sortColumn = int(s.columns.size()) - 1;
    return s;
}

QString yearOf(const QDate& d)
{
    // Padded to four digits, so that year 987 becomes "0987"; the result serves both as archive
    // name and for comparison with the four-character Anno.
    return QString::number(d.year()).rightJustified(4, QLatin1Char('0'));
}

}  // namespace

bool Imminent(const QDate& due, int notice, const QDate& today)
{
    // The rule of imminenceOn for dates already converted; an invalid date is not imminent. With a
    // notice of 5, a date due on the 10th is imminent from the 5th to the 10th.
    return due.isValid() && today.isValid() && today <= due && today.daysTo(due) <= notice;
}

// Prepares today's day number anew on each call, so a loop over many records should build one
// Today and call imminenceOn, as ScanReminder does.
Imminence RecordImminence(const char* record, const QDate& today)
{
    return imminenceOn(record, Today(today));
}

ReminderScan ScanReminder(const QString& archivePath, const QDate& today)
{
    ReminderScan scan;
    const Today day(today);
    try {
        // Only the date and the notice are read under the lock.
        const ArchiveCopy archive(archivePath, ScheduleLayout(), {Data, Avviso});
        archive.forEach([&](int, const char* record) {
            switch (imminenceOn(record, day)) {
            case Imminence::Imminent:
                ++scan.imminent;
                break;
            case Imminence::Damaged:
                ++scan.damaged;
                break;
            case Imminence::NotImminent:
                break;
            }
            return true;
        });
    } catch (...) {
        // Any failure while opening or reading ends here, so the caller gets a result and no
        // exception. The counts may then cover only part of the archive.
        scan.result = ReminderScan::Unreadable;
        return scan;
    }
    // Damaged records do not change the result: None can come with damaged above 0, so the caller
    // has to look at that count as well.
    scan.result = scan.imminent > 0 ? ReminderScan::Present : ReminderScan::None;
    return scan;
}

// Singular and plural are separate sentences because verbs and articles change with the number,
// not just the noun.
QString SkippedReminderText(int damaged)
{
    if (damaged <= 0)
        return QString();
    if (damaged == 1)
        return QStringLiteral("Attenzione: 1 scheda dell'archivio delle scadenze dell'anno in corso non \u00E8 stata "
                              "controllata perch\u00E9 la data di scadenza o i giorni di preavviso indicati non sono "
                              "validi: un'eventuale scadenza imminente in questa scheda non \u00E8 segnalata.");
    return QStringLiteral("Attenzione: ") + QString::number(damaged)
        + QStringLiteral(" schede dell'archivio delle scadenze dell'anno in corso non sono state controllate "
                         "perch\u00E9 la data di scadenza o i giorni di preavviso indicati non sono validi: le "
                         "eventuali scadenze imminenti in queste schede non sono segnalate.");
}

// Built on the first call and kept until the program ends, so the reference stays valid. Costo,
// the last part, is the only one given 0 instead of a width.
const LineFormat& ScheduleLineFormat()
{
    static const LineFormat format = {
        {QString(), {Dettagli}, 35},
        {QStringLiteral("  Data: "), {Data}, 10},
        {QStringLiteral("  Ora: "), {Ora}, 5},
        {QStringLiteral("  Cliente: "), {Cliente}, 30},
        {QStringLiteral("  ID: "), {ID}, 20},
        {QStringLiteral("  \u20AC "), {Costo}, 0},
    };
    return format;
}

const QVector<SearchFilterDef>& ScheduleSearchFilters()
{
    static const QVector<SearchFilterDef> filters = {
        {"txtData", QStringLiteral("Data scadenza (gg/mm/aaaa):"), Data},
        {"txtOra", QStringLiteral("Ora appuntamento (HH:MM):"), Ora},
        {"txtCliente", QStringLiteral("Cognome e nome Cliente:"), Cliente},
        {"txtCodFisc", QStringLiteral("Codice fiscale Cliente:"), CodFisc},
        {"txtID", QStringLiteral("Codice ID servizio:"), ID},
        {"txtTipologia", QStringLiteral("Tipologia:"), Tipologia},
        {"txtDescrizione", QStringLiteral("Descrizione:"), Descrizione},
        {"txtPersona", QStringLiteral("Persona addetta:"), Persona},
        {"txtDettagli", QStringLiteral("Causale scadenza:"), Dettagli},
        {"txtNote", QStringLiteral("Note:"), Note},
    };
    return filters;
}

bool FlagListAccepts(FlagList list, const char* record)
{
    switch (list) {
    case FlagList::PaymentsToMake:
        // A record whose flag is empty, or holds any other text, is in neither of the two payment
        // lists.
        return fieldIs(record, Effettuata, kNo);
    case FlagList::PaymentsMade:
        return fieldIs(record, Effettuata, kYes);
    case FlagList::ToConfirm:
        return fieldIs(record, DaConfermare, kYes);
    }
    return false;
}

Listing ListByFlag(const QString& archivePath, FlagList list)
{
    // The two flags are named because FlagListAccepts reads them and the line format does not. A
    // new list that tests another field must add it here.
    return ListArchive(archivePath, ScheduleLayout(), ScheduleLineFormat(), {Effettuata, DaConfermare},
                       [list](const char* record) {
        return FlagListAccepts(list, record) ? Verdict::List : Verdict::Skip;
    });
}

QString ScheduleSortKey(const RecordLayout& layout, const char* record)
{
    // For 05/03/2024 at 09:30 the key is "03" + "05" + "09" + "30" = "03050930". Text order equals
    // time order only while each part has two digits. The year is left out, as a dated list reads
    // a single year's archive.
    return MidStr(layout.decodeField(record, Data), 4, 2) + layout.decodeField(record, Giorno)
        + layout.decodeField(record, OreApp) + layout.decodeField(record, MinutiApp);
}

// Reads only the archive of today's year, and leaves out damaged records without counting them,
// unlike ScanReminder.
ExportSpec ImminentExportSpec(const QDate& today)
{
    ExportSpec s = datedSpec(QStringLiteral("Scadenze_Imminenti.xls"), QStringLiteral("Scadenze imminenti"),
                             yearOf(today));
    const Today day(today);
    // A record whose date or notice does not convert is left out; the others still list.
    s.select = [day](const char* record) { return imminenceOn(record, day) == Imminence::Imminent; };
    return s;
}

ExportSpec DayExportSpec(const QDate& date)
{
    ExportSpec s = datedSpec(QStringLiteral("Scadenze_Giornaliere.xls"), QStringLiteral("Scadenze del giorno"),
                             yearOf(date));
    const QString text = DateToText(date);
    // Compares text, not dates, so a record is listed only if its Data is spelled as DateToText
    // writes it.
    s.select = [text](const char* record) { return ScheduleLayout().decodeField(record, Data) == text; };
    return s;
}

ExportSpec MonthExportSpec(const QDate& date)
{
    const QString year = yearOf(date);
    ExportSpec s = datedSpec(QStringLiteral("Scadenze_Mensili.xls"), QStringLiteral("Scadenze del mese"), year);
    const QString month = ScheduleMonthLower(date.month());
    s.select = [month, year](const char* record) {
        const RecordLayout& L = ScheduleLayout();
        // The month's name is compared with ASCII letters folded, so "Marzo" and "MARZO" both
        // match; the year must match exactly.
        return LowerAscii(L.decodeField(record, Mese)) == month && L.decodeField(record, Anno) == year;
    };
    return s;
}

// Sets neither select nor sort column, and numbers the rows by record instead of with a running
// count.
ExportSpec YearExportSpec(const QString& archivePath)
{
    ExportSpec s;
    s.fileName = QStringLiteral("Scadenze_e_Appuntamenti.xls");
    s.sheetName = QStringLiteral("Scadenze e appuntamenti");
    s.layout = &ScheduleLayout();
    s.archivePath = [archivePath] { return archivePath; };
    s.columns = recordColumns();
    s.numbering = ExportSpec::Numbering::RecordNumber;
    return s;
}
