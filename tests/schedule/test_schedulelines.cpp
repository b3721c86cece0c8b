// The schedule archive as lists, without windows: the list line, the flag
// lists, the sort key and the selections of the dated lists.
#include <QDir>

#include "ScheduleTestSupport.h"
#include "core/ExportTable.h"
#include "core/ListLines.h"
#include "schedule/ScheduleHelp.h"
#include "schedule/ScheduleLists.h"

namespace {

// Records are built in memory or written as small year archives, then passed to the schedule's own
// functions, and the results are compared with fixed texts, offsets and orders. The single-record
// tests hand raw bytes to the line, flag and key functions. The list tests go through files in a
// TestEnv folder, which the export specs find by the year of the date they are given, so the
// environment must exist before a spec is used. The column and help tests need no archive.
const RecordLayout& L = ScheduleLayout();

// Gives the bytes of an archive holding one record, which is the record itself. Callers pass
// constData() on, so the array must outlive that call; most of them keep it in a named variable.
QByteArray record(const Fields& f)
{
    return ArchiveBuilder(L).add(f).bytes();
}

// The Data column of the rows an export shows, in grid order.
QStringList shownDates(const ExportSpec& table, QVector<int>* numbers = nullptr)
{
    // Works in two steps, like an export: the rows are selected and sorted first, then the cells
    // are read by record number. Keeping the records in row order is what keeps the dates in grid
    // order. Row numbers are appended to the caller's vector, so a vector used twice has to be
    // cleared in between.
    const ExportRows rows = CollectExportRows(table);
    QVector<int> records;
    for (const ExportRow& r : rows.rows) {
        records << r.record;
        if (numbers)
            *numbers << r.number;
    }
    QStringList out;
    for (const QVector<QString>& cells : ReadExportCells(table, records))
        out << cells[0] + " " + cells[1];
    return out;
}

}  // namespace

class TestScheduleLines : public QObject {
    Q_OBJECT
private slots:
    void layoutIs2318BytesAt25Fields()
    {
        QCOMPARE(L.size(), 2318);
        QCOMPARE(L.fieldCount(), 25);
        // Each offset also fixes the size of the field before it: Data at 19 and OreApp at 30 make
        // Data 11 bytes. The last field, at 2315, has the 3 bytes left up to 2318. A shifted
        // offset would misread archives already on disk.
        const struct {
            const char* name;
            int offset;
        } at[] = {{"Giorno", 0},      {"Mese", 3},        {"Anno", 14},       {"Data", 19},       {"OreApp", 30},
                  {"MinutiApp", 33},  {"Ora", 36},        {"Avviso", 42},     {"Cliente", 46},    {"CodFisc", 97},
                  {"Recapito", 114},  {"ID", 165},        {"Tipologia", 186}, {"Descrizione", 237},
                  {"Uffici", 488},    {"Requisiti", 739}, {"Documenti", 990}, {"Persona", 1241},
                  {"Dettagli", 1292}, {"Pagamento", 1543}, {"Costo", 1794},   {"Spese", 1810},
                  {"Note", 2061},     {"DaConfermare", 2312}, {"Effettuata", 2315}};
        for (const auto& a : at)
            QCOMPARE(L.offset(L.indexOf(a.name)), a.offset);
        // Case and outer blanks do not count, but the whole name must match: a text that merely
        // begins like a month gives 0, the answer for no month.
        QCOMPARE(ScheduleMonthNumber(" MARZO "), 3);
        QCOMPARE(ScheduleMonthNumber("Marzolino"), 0);
        QCOMPARE(ScheduleMonthLower(12), QString("dicembre"));
    }

    void listLineHasFixedColumnsUpToTheTariff()
    {
        // Fifty letters go into a column of 35, so the reason is cut. The client's 12 characters
        // are padded with 18 blanks to 30 and the ID's 6 with 14 to 20. The tariff comes last, is
        // trimmed and gets no padding: 106 + 6 + 20 + 4 + 4 = 140 characters.
        const QByteArray r = record(Appointment(
            "07/03/2024", "09:30",
            {{"Dettagli", QString(50, 'R')}, {"Cliente", "Rossi Mario1"}, {"ID", "SRV-01"}, {"Costo", " 0,00 "}}));
        const QString line = BuildListLine(ScheduleLineFormat(), L, r.constData());
        const QString expected = QString(35, 'R') + "  Data: 07/03/2024  Ora: 09:30  Cliente: Rossi Mario1"
            + QString(18, ' ') + "  ID: SRV-01" + QString(14, ' ') + "  € 0,00";
        QCOMPARE(line, expected);
        QCOMPARE(line.size(), 140);
        QCOMPARE(line.indexOf("  ID: "), 35 + 8 + 10 + 7 + 5 + 11 + 30);
    }

    void flagListsByTheirExactTexts()
    {
        // The payment lists look at Effettuata alone and the confirmation list at DaConfermare
        // alone. The match is exact in case, accent and blanks, so a record with "sì" or an empty
        // text is in neither payment list. "Sì" with "No" puts one record in two lists.
        const struct {
            const char* daConfermare;
            const char* effettuata;
            bool toMake, made, toConfirm;
        } cases[] = {
            {"No", "No", true, false, false},   {"Sì", "Sì", false, true, true}, {"Sì", "No", true, false, true},
            {" No ", "sì", false, false, false}, {"", "", false, false, false},  {"si", "NO", false, false, false},
        };
        for (const auto& c : cases) {
            const QByteArray r = record({{"DaConfermare", QString::fromUtf8(c.daConfermare)},
                                         {"Effettuata", QString::fromUtf8(c.effettuata)}});
            QCOMPARE(FlagListAccepts(FlagList::PaymentsToMake, r.constData()), c.toMake);
            QCOMPARE(FlagListAccepts(FlagList::PaymentsMade, r.constData()), c.made);
            QCOMPARE(FlagListAccepts(FlagList::ToConfirm, r.constData()), c.toConfirm);
        }
    }

    void flagListIsSortedByTheLine()
    {
        TestEnv env;
        const QString path = env.file("2024.sca");
        ArchiveBuilder(L)
            .add(Appointment("10/01/2024", "09:00", {{"Dettagli", "Saldo"}}))
            .add(Appointment("02/05/2024", "09:00", {{"Dettagli", "saldo"}}))
            .add(Appointment("02/05/2024", "08:00", {{"Dettagli", "Acconto"}, {"Effettuata", "Sì"}}))
            .add(Appointment("01/01/2024", "08:00", {{"Dettagli", "Zeta"}}))
            .writeTo(path);
        // Record 3 is marked as paid and drops out. Records 1 and 2 tie on the reason, and "02/05"
        // sorts before "10/01" as text although January comes first in the year.
        const Listing l = ListByFlag(path, FlagList::PaymentsToMake);
        QStringList order;
        for (const ListEntry& e : l.entries)
            order << QString::number(e.record);
        // Reasons that differ in case sort together; then the date text, which begins with the day.
        QCOMPARE(order, QStringList({"2", "1", "4"}));
        QCOMPARE(ListByFlag(path, FlagList::PaymentsMade).entries.size(), 1);
        QCOMPARE(ListByFlag(path, FlagList::ToConfirm).entries.size(), 0);
        // Asking for a year that has no archive is not an error: the list is empty, and the call
        // leaves a new file behind.
        QCOMPARE(ListByFlag(env.file("2030.sca"), FlagList::ToConfirm).entries.size(), 0);
        QVERIFY(QFile::exists(env.file("2030.sca")));
    }

    void sortKeyIsMonthDayHourMinute()
    {
        QCOMPARE(ScheduleSortKey(L, record(Appointment("05/03/2024", "09:30")).constData()), QString("03050930"));
        // From the stored texts as they are, without the year.
        const QByteArray odd = record({{"Data", "5/3/2024"}, {"Giorno", "05"}, {"OreApp", "9"}, {"MinutiApp", "30"}});
        // The month is cut from the fourth and fifth characters of Data, here "/2" out of
        // "5/3/2024". Giorno, OreApp and MinutiApp follow without padding, so "/2", "05", "9" and
        // "30" give a key of seven characters instead of eight.
        QCOMPARE(ScheduleSortKey(L, odd.constData()), QString("/205930"));
    }

    void datedListsSelectAndSort()
    {
        TestEnv env;
        ArchiveBuilder(L)
            .add(Appointment("15/03/2025", "10:00", {{"Avviso", "70"}}))   // 1
            .add(Appointment("02/01/2025", "09:00", {{"Avviso", "1"}}))    // 2
            .add(Appointment("15/03/2025", "08:30", {{"Avviso", "0"}}))    // 3
            .add(Appointment("20/05/2025", "18:00", {{"Avviso", "0"}}))    // 4: today
            .add(Appointment("19/05/2025", "18:00", {{"Avviso", "30"}}))   // 5: yesterday
            .add(Appointment("30/05/2025", "07:00", {{"Avviso", "10"}}))   // 6: in ten days
            .add(Appointment("30/05/2025", "07:05", {{"Avviso", "9"}}))    // 7: not yet
            .add(Appointment("20/05/2025", "09:00", {{"Avviso", "x"}}))    // 8: damaged
            .add(Appointment("18/03/2025", "11:00", {{"Anno", "2024"}}))   // 9: another year's month
            .add(Appointment("01/06/2025", "08:00", {{"Mese", "GIUGNO"}, {"Avviso", "12"}}))  // 10
            .writeTo(env.file("2025.sca"));
        ArchiveBuilder(L)
            .add(Appointment("02/01/2026", "08:00", {{"Avviso", "300"}}))
            .writeTo(env.file("2026.sca"));

        QVector<int> numbers;
        // A record is imminent when its date is today or later and no further away than its Avviso
        // in days. With today at 20/05, record 10 on 01/06 is 12 days away and has 12, so it
        // counts; record 7 is 10 days away with 9 and does not. An Avviso that is not a number
        // drops the record.
        QCOMPARE(shownDates(ImminentExportSpec(env.clock.day), &numbers),
                 QStringList({"20/05/2025 18:00", "30/05/2025 07:00", "01/06/2025 08:00"}));
        QCOMPARE(numbers, QVector<int>({1, 2, 3}));  // ordinals among the selected, in archive order
        numbers.clear();
        // Record 1 is the first selected and record 3 the second, so they get 1 and 2 before the
        // sort puts 08:30 on top. Record 9 has 2025 in Data but 2024 in Anno, and Anno keeps it
        // out.
        QCOMPARE(shownDates(MonthExportSpec(QDate(2025, 3, 1)), &numbers),
                 QStringList({"15/03/2025 08:30", "15/03/2025 10:00"}));
        QCOMPARE(numbers, QVector<int>({2, 1}));
        // Any day of the month selects the whole month, and a month name in capitals still
        // matches.
        QCOMPARE(shownDates(MonthExportSpec(QDate(2025, 6, 30))), QStringList({"01/06/2025 08:00"}));
        QCOMPARE(shownDates(DayExportSpec(QDate(2025, 5, 30))), QStringList({"30/05/2025 07:00", "30/05/2025 07:05"}));
        QCOMPARE(shownDates(DayExportSpec(QDate(2025, 1, 2))), QStringList({"02/01/2025 09:00"}));
        // December of 2025: next January's dates are not announced, whatever their notice.
        QCOMPARE(shownDates(ImminentExportSpec(QDate(2025, 12, 31))), QStringList());
        QCOMPARE(shownDates(ImminentExportSpec(QDate(2026, 1, 1))), QStringList({"02/01/2026 08:00"}));
        // The day and month lists read the calendar date's own year.
        QCOMPARE(shownDates(DayExportSpec(QDate(2026, 1, 2))), QStringList({"02/01/2026 08:00"}));
        // A dated list creates the archive of a missing year too, just as the flag lists do.
        QCOMPARE(CollectExportRows(DayExportSpec(QDate(2031, 1, 2))).recordCount, 0);
        QVERIFY(QFile::exists(env.file("2031.sca")));
    }

    void exportColumns()
    {
        const ExportSpec dated = DayExportSpec(QDate(2025, 5, 20));
        QCOMPARE(dated.fileName, QString("Scadenze_Giornaliere.xls"));
        QCOMPARE(dated.sheetName, QString("Scadenze del giorno"));
        QCOMPARE(ImminentExportSpec(QDate(2025, 5, 20)).fileName, QString("Scadenze_Imminenti.xls"));
        QCOMPARE(ImminentExportSpec(QDate(2025, 5, 20)).sheetName, QString("Scadenze imminenti"));
        QCOMPARE(MonthExportSpec(QDate(2025, 5, 20)).fileName, QString("Scadenze_Mensili.xls"));
        QCOMPARE(MonthExportSpec(QDate(2025, 5, 20)).sheetName, QString("Scadenze del mese"));
        const QStringList titles = {"Data scadenza",       "Ora appuntamento",  "Cognome e nome Cliente",
                                    "Codice fiscale",      "Recapito preferenziale", "Codice ID servizio",
                                    "Tipologia",           "Descrizione",       "Uffici interessati",
                                    "Requisiti necessari", "Documenti richiesti", "Persona addetta",
                                    "Causale scadenza",    "Modalità di pagamento", "Tariffa ordinaria",
                                    "Spese accessorie",    "Appuntamento da confermare", "Pagamento effettuato",
                                    "Note",                "Codice univoco"};
        const QVector<int> widths = {150, 150, 250, 200, 250, 200, 250, 300, 300, 300,
                                     300, 250, 300, 300, 200, 300, 250, 250, 300, 150};
        QCOMPARE(dated.columns.size(), 20);
        for (int c = 0; c < 20; ++c) {
            QCOMPARE(QString::fromUtf8(dated.columns[c].title), titles[c]);
            QCOMPARE(QString::fromUtf8(dated.columns[c].gridHeader), titles[c]);
            // The grid has a number column in front, so index c here is grid column c + 1. Index
            // 18, the notes, stays read-only between two columns that take typing.
            QCOMPARE(dated.columns[c].width, widths[c]);
            // Payment to flags (grid columns 14 to 18) and the key take typing.
            QCOMPARE(dated.columns[c].readOnly, !(c >= 13 && c <= 17) && c != 19);
        }
        QCOMPARE(dated.sortColumn, 19);
        const ExportSpec year = YearExportSpec("/x/2024.sca");
        QCOMPARE(year.fileName, QString("Scadenze_e_Appuntamenti.xls"));
        QCOMPARE(year.sheetName, QString("Scadenze e appuntamenti"));
        QCOMPARE(year.columns.size(), 19);
        // The yearly export lacks the key column and so has nothing to sort by: -1 leaves the rows
        // in archive order, numbered by their record. Its 19 columns are otherwise titled like the
        // first 19 of the dated lists.
        QCOMPARE(year.sortColumn, -1);
        QCOMPARE(year.numbering, ExportSpec::Numbering::RecordNumber);
        for (int c = 0; c < 19; ++c)
            QCOMPARE(QString::fromUtf8(year.columns[c].title), titles[c]);
    }

    void helpTexts()
    {
        const struct {
            HelpTopic topic;
            const char* title;
            int paragraphs;
        } cases[] = {
            {HelpTexts::ScheduleWindow(), "Applicazione Scadenze e Appuntamenti.", 9},
            {HelpTexts::ScheduleDatedLists(), "Visualizzazione scadenze e appuntamenti.", 5},
            {HelpTexts::ScheduleExport(), "Esportazione archivio scadenze e appuntamenti in Microsoft Excel.", 3},
        };
        // Splitting a text and joining it again must give back the same text, so no blank line or
        // ending may get lost on the way.
        for (const auto& c : cases) {
            QCOMPARE(c.topic.title, QString::fromUtf8(c.title));
            const QStringList p = HelpTexts::Paragraphs(c.topic.text);
            QCOMPARE(p.size(), c.paragraphs);
            QCOMPARE(HelpTexts::JoinParagraphs(p), c.topic.text);
        }
    }
};

QTEST_MAIN(TestScheduleLines)
#include "test_schedulelines.moc"
