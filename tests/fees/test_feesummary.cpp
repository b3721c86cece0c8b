/*
 * Tests the fee summary without its windows: the check of the chosen range, the filtering, sorting
 * and totalling of services, and the reading of a year's archive. Records built from field lists
 * go either straight to SummariseFees() or through a file to SummariseFeeArchive(), and both give
 * a FeeSummary whose lines, total and skipped count are compared. The in-memory result is also the
 * reference that reading in parts has to match. Cases that touch files each make their own
 * TestEnv.
 */
#include <QDir>
#include <QTest>

#include "ArchiveFaults.h"
#include "FeeFixtures.h"
#include "TestSupport.h"
#include "core/RecordArchive.h"
#include "core/TextRoutines.h"
#include "fees/FeeSummary.h"
#include "services/ServiceRecord.h"

namespace {

// Line feed comes before carriage return, twice. The messages are compared character by character,
// so the usual CR LF order would fail.
const QString kLfCr = QStringLiteral("\n\r\n\r");
const QString kValidDate = QStringLiteral("Per poter visualizzare il riepilogo \u00E8 necessario indicare una data valida.");

// Gives the bytes of a single record without writing a file. Fields left out of the list stay
// unset, which the cases for a missing date or tariff rely on.
QByteArray service(const ServiceFields& fields)
{
    return ArchiveBuilder(ServiceLayout()).add(fields).bytes();
}

// Takes the dates as dd/mm/yyyy text and converts them with TextToDate(), so callers must pass
// dates that exist; the filters go in exactly as given, blanks included.
FeeRequest request(const QString& taxCode, const QString& type, const QString& start, const QString& end)
{
    return {taxCode, type, TextToDate(start), TextToDate(end)};
}

QStringList ids(const FeeSummary& s)
{
    // Reads the IDs back from the finished lines, in their sorted order. A line starts with "ID:
    // ", four characters, so the ID column begins at offset 4 and is 20 wide; its padding is
    // trimmed.
    QStringList out;
    for (const ListEntry& e : s.entries)
        out << Trim(e.line.mid(4, 20));
    return out;
}

}  // namespace

// Qt Test runs each private slot as a test. A slot whose name ends in _data fills the table for
// the slot of the same name, which then runs once per row and reads its columns with QFETCH.
class TestFeeSummary : public QObject {
    Q_OBJECT
private slots:
    // Fixes which complaint wins when several apply: year, start day, start month, end day, end
    // month, then whether each date exists, and last the order of the two. The rows for missing
    // fields leave the later fields empty too, so a check moved forward would give another
    // message.
    void checksInOrder_data()
    {
        // The list order is also the argument order of CheckFeeRange() below.
        QTest::addColumn<QStringList>("fields");  // year, start day, start month, end day, end month
        QTest::addColumn<QString>("message");
        // True for the messages about dates that don't exist or are reversed, false for a wrong
        // year or a missing field. The window tests expect the Plain and Warning message kinds for
        // the same two groups.
        QTest::addColumn<bool>("plain");
        QTest::addColumn<QString>("focus");
        const QString pick = " selezionandolo dall'elenco a cascata.";
        QTest::newRow("three-digit year, all else missing")
            << QStringList{"202", "", "", "", ""}
            << "Attenzione: indicare l'anno solare utilizzando quattro cifre." << false << "txtAnno";
        // Four characters but only three digits, so a check of the length alone would accept it.
        QTest::newRow("year with a blank")
            << QStringList{"202 ", "01", "Marzo", "31", "Marzo"}
            << "Attenzione: indicare l'anno solare utilizzando quattro cifre." << false << "txtAnno";
        // Again four characters, none of them a digit. The year names the archive file, as in
        // 2025.ser, so text like this must be stopped before a path is built from it.
        QTest::newRow("year not digits")
            << QStringList{"../x", "01", "Marzo", "31", "Marzo"}
            << "Attenzione: indicare l'anno solare utilizzando quattro cifre." << false << "txtAnno";
        // A single blank counts as no choice, just like an empty field.
        QTest::newRow("start day") << QStringList{"2025", " ", "", "", ""}
                                   << "Attenzione: indicare il giorno di inizio intervallo" + pick << false
                                   << "txtGiornoInizio";
        QTest::newRow("start month") << QStringList{"2025", "01", "", "", ""}
                                     << "Attenzione: indicare il mese di inizio intervallo" + pick << false
                                     << "txtMeseInizio";
        QTest::newRow("end day") << QStringList{"2025", "01", "Marzo", "", ""}
                                 << "Attenzione: indicare il giorno di fine intervallo" + pick << false
                                 << "txtGiornoFine";
        QTest::newRow("end month") << QStringList{"2025", "01", "Marzo", "31", ""}
                                   << "Attenzione: indicare il mese di fine intervallo" + pick << false
                                   << "txtMeseFine";
        // The month name has become a number in the message: day 31 and Febbraio give 31/02/2025.
        // The end date is valid, so only the start can be the cause.
        QTest::newRow("31 February")
            << QStringList{"2025", "31", "Febbraio", "31", "Dicembre"}
            << "Attenzione: la data 31/02/2025 di inizio intervallo non esiste." + kLfCr + kValidDate << true
            << "txtGiornoInizio";
        // 2025 is not divisible by 4, so February ends on the 28th. The same day in 2024 is
        // accepted in validRanges.
        QTest::newRow("29 February of a common year")
            << QStringList{"2025", "29", "Febbraio", "31", "Dicembre"}
            << "Attenzione: la data 29/02/2025 di inizio intervallo non esiste." + kLfCr + kValidDate << true
            << "txtGiornoInizio";
        // The start, 1 April, exists, so the check goes on to the end date and the focus moves to
        // the end day instead.
        QTest::newRow("end 31 April")
            << QStringList{"2025", "01", "Aprile", "31", "Aprile"}
            << "Attenzione: la data 31/04/2025 di fine intervallo non esiste." + kLfCr + kValidDate << true
            << "txtGiornoFine";
        // Both dates exist and only their order is wrong. The message names the end date first,
        // and no single field is to blame, so the focus name is empty.
        QTest::newRow("reversed range")
            << QStringList{"2025", "10", "Marzo", "01", "Marzo"}
            << "Attenzione: la data di fine intervallo (01/03/2025) non pu\u00F2 essere anteriore a quella di "
               "inizio intervallo (10/03/2025)."
                   + kLfCr + "Per poter visualizzare il riepilogo \u00E8 necessario indicare un intervallo di tempo valido."
            << true << "";
    }
    void checksInOrder()
    {
        QFETCH(QStringList, fields);
        QFETCH(QString, message);
        QFETCH(bool, plain);
        QFETCH(QString, focus);
        // Braces fill the argument by position: year, start day, start month, end day, end month.
        const FeeRangeCheck c = CheckFeeRange({fields[0], fields[1], fields[2], fields[3], fields[4]});
        QVERIFY(!c.ok);
        QCOMPARE(c.message, message);
        QCOMPARE(c.plain, plain);
        // A null and an empty QString compare equal, so the reversed range passes whichever of the
        // two the conversion yields.
        QCOMPARE(QString::fromLatin1(c.focus), focus);
    }

    // Ranges that must be accepted, including those of a single day. The equal dates row writes
    // the second month as "marzo " to show that case and surrounding blanks don't matter.
    void validRanges_data()
    {
        QTest::addColumn<QStringList>("fields");
        QTest::addColumn<QString>("start");
        QTest::addColumn<QString>("end");
        QTest::newRow("29 February of a leap year") << QStringList{"2024", "29", "Febbraio", "29", "Febbraio"}
                                                    << "29/02/2024" << "29/02/2024";
        QTest::newRow("equal dates") << QStringList{"2025", "15", "Marzo", "15", "marzo "} << "15/03/2025"
                                     << "15/03/2025";
        QTest::newRow("whole year") << QStringList{"2025", "01", "Gennaio", "31", "Dicembre"} << "01/01/2025"
                                    << "31/12/2025";
    }
    void validRanges()
    {
        QFETCH(QStringList, fields);
        QFETCH(QString, start);
        QFETCH(QString, end);
        const FeeRangeCheck c = CheckFeeRange({fields[0], fields[1], fields[2], fields[3], fields[4]});
        // Prints the refusal text if a range is wrongly turned down, which tells at once which
        // check stopped it.
        QVERIFY2(c.ok, qPrintable(c.message));
        QCOMPARE(c.startText, start);
        QCOMPARE(c.endText, end);
        // The check returns each date both as text and as a value; converting the value back shows
        // that the two agree.
        QCOMPARE(DateToText(c.start), start);
        QCOMPARE(DateToText(c.end), end);
    }

    // Month numbers run from 1 to 12, and 0 means no such month. Case and outer blanks are
    // ignored, but an abbreviation such as "Dec" is not completed to a full name.
    void monthNames()
    {
        QCOMPARE(MonthNames().size(), 12);
        QCOMPARE(MonthNumber("Gennaio"), 1);
        QCOMPARE(MonthNumber(" SETTEMBRE "), 9);
        QCOMPARE(MonthNumber("dicembre"), 12);
        QCOMPARE(MonthNumber("Dec"), 0);
        QCOMPARE(MonthNumber(""), 0);
    }

    // Each row runs against the archive of WriteFiveServices(). March without filters gives 100,00
    // + 50,50 + 0,10 = 150,60; S04 on 1 April and S05 on 28 February fall just outside. The last
    // column counts the filters that hold more than blanks.
    void fiveServices_data()
    {
        QTest::addColumn<QString>("taxCode");
        QTest::addColumn<QString>("type");
        QTest::addColumn<QString>("start");
        QTest::addColumn<QString>("end");
        QTest::addColumn<QStringList>("listed");
        QTest::addColumn<QString>("total");
        QTest::addColumn<int>("filled");
        QTest::newRow("March, no filter") << "" << "" << "01/03/2025" << "31/03/2025"
                                          << QStringList{"S01", "S02", "S03"} << "150,60" << 0;
        // S03 is found although its code begins with "rss". S04 has a matching code as well, but
        // its date is 1 April.
        QTest::newRow("tax code RSS, any case") << "RSS" << "" << "01/03/2025" << "31/03/2025"
                                                << QStringList{"S01", "S03"} << "100,10" << 1;
        QTest::newRow("type consul") << "" << "consul" << "01/01/2025" << "31/03/2025"
                                     << QStringList{"S01", "S02"} << "150,50" << 1;
        // A service must pass both filters. RSS alone would give S01, S03 and S04, and consul
        // alone S01, S02 and S04; what they share is S01 and S04, 100,00 + 0,20.
        QTest::newRow("both filters") << "rss" << "CONSUL" << "01/01/2025" << "31/12/2025"
                                      << QStringList{"S01", "S04"} << "100,20" << 2;
        // Blanks alone don't make a filter, so the count is 0. The range is one day, and both of
        // its ends are included.
        QTest::newRow("blank filters take no part") << "  " << " " << "01/04/2025" << "01/04/2025"
                                                    << QStringList{"S04"} << "0,20" << 0;
        QTest::newRow("a single tariff 12") << "" << "" << "28/02/2025" << "28/02/2025" << QStringList{"S05"}
                                            << "12,00" << 0;
        QTest::newRow("whole year") << "" << "" << "01/01/2025" << "31/12/2025"
                                    << QStringList{"S01", "S02", "S03", "S04", "S05"} << "162,80" << 0;
        QTest::newRow("nothing in range") << "" << "" << "01/05/2025" << "31/12/2025" << QStringList{} << "0,00"
                                          << 0;
        // A filter with text in it is not trimmed: "RSS " occurs in none of the codes, so nothing
        // is listed, yet it still counts as one filled filter.
        QTest::newRow("filter as typed, trailing blank") << "RSS " << "" << "01/01/2025" << "31/12/2025"
                                                         << QStringList{} << "0,00" << 1;
    }
    void fiveServices()
    {
        QFETCH(QString, taxCode);
        QFETCH(QString, type);
        QFETCH(QString, start);
        QFETCH(QString, end);
        QFETCH(QStringList, listed);
        QFETCH(QString, total);
        QFETCH(int, filled);
        TestEnv env;
        WriteFiveServices(env.file("2025.ser"));
        const FeeSummary s = SummariseFeeArchive(env.file("2025.ser"), request(taxCode, type, start, end), 1);
        QCOMPARE(ids(s), listed);
        QCOMPARE(s.total, total);
        QCOMPARE(s.filled, filled);
        QCOMPARE(s.skipped, 0);
        QCOMPARE(s.interval, "Dal   " + start + "   al   " + end);
        // The IDs carry the position in the archive: for S03 the line reads "ID: S03", offset 5
        // gives "03", and the entry must point to record 3. Sorting and filtering must not
        // renumber the records.
        for (const ListEntry& e : s.entries)
            QCOMPARE(e.record, e.line.mid(5, 2).toInt());
    }

    // Pins the full layout of a line. The long description is cut after "dei", short values are
    // padded to their column, and the tariff loses the blanks stored around it.
    void feeLine()
    {
        const QByteArray record = service({{"ID", "CONS-001"}, {"Descrizione", "Consulenza per la dichiarazione dei redditi"},
                                           {"DataRic", "05/03/2025"}, {"Cliente", "Rossi Mario"},
                                           {"CodFisc", "RSSMRA80A01H501U"}, {"Tariffa", " 150,00 "}});
        const FeeSummary s = SummariseFees(request("", "", "01/03/2025", "31/03/2025"), {record});
        QCOMPARE(s.entries.size(), 1);
        const QString line = s.entries.first().line;
        QCOMPARE(line, QString("ID: CONS-001              Consulenza per la dichiarazione dei  Data: 05/03/2025  "
                               "Rossi Mario                   CF: RSSMRA80A01H501U  Tariffa: \u20AC 150,00"));
        // The part before the tariff label takes 133 characters, "Tariffa: " and the euro sign
        // with its blank add 11, and "150,00" adds 6. The tariff comes last, so the length follows
        // its digits.
        QCOMPARE(line.size(), 150);
    }

    // Lines are sorted without regard to case: by character code "B" would come before "a". Two
    // identical services stay two entries and are both summed, 1 + 10 + 1 + 10 = 22,00.
    void linesSortedAndDuplicatesCountTwice()
    {
        const ServiceFields same = {{"ID", "B"}, {"Tariffa", "10,00"}, {"DataRic", "02/01/2025"}};
        const QVector<QByteArray> records = {service({{"ID", "c"}, {"Tariffa", "1"}, {"DataRic", "1/1/2025"}}),
                                             service(same), service({{"ID", "a"}, {"Tariffa", "1"}, {"DataRic", "03/01/2025"}}),
                                             service(same)};
        const FeeSummary s = SummariseFees(request("", "", "01/01/2025", "31/01/2025"), records);
        QCOMPARE(ids(s), (QStringList{"a", "B", "B", "c"}));
        // Lines of equal text keep the order of the archive, so the two B entries point to records
        // 2 and 4, in that order.
        QCOMPARE(s.entries[1].record, 2);
        QCOMPARE(s.entries[2].record, 4);
        QCOMPARE(s.total, QString("22,00"));
    }

    // Sums must be decimal. Added as binary doubles, ten times 0,10 falls just short of 1, and
    // three times 999999999,99 goes beyond a 32-bit integer even before the decimals.
    void totalsAreExact_data()
    {
        QTest::addColumn<QStringList>("tariffs");
        QTest::addColumn<QString>("total");
        QTest::newRow("ten times 0,10") << QStringList(10, "0,10") << "1,00";
        QTest::newRow("three times 999999999,99") << QStringList(3, "999999999,99") << "2999999999,97";
        QTest::newRow("0,10 and 0,20") << QStringList{"0,10", "0,20"} << "0,30";
        QTest::newRow("100,00 and 50,5") << QStringList{"100,00", "50,5"} << "150,50";
        // Each tariff has five decimals. Rounding them to four before adding would give 0 or
        // 0,0002, so the sum has to come first. The total shows more than two decimals when it
        // needs them.
        QTest::newRow("four decimals") << QStringList{"0,00005", "0,00005"} << "0,0001";
    }
    void totalsAreExact()
    {
        QFETCH(QStringList, tariffs);
        QFETCH(QString, total);
        QVector<QByteArray> records;
        for (const QString& t : tariffs)
            records << service({{"ID", "X"}, {"Tariffa", t}, {"DataRic", "10/06/2025"}});
        const FeeSummary s = SummariseFees(request("", "", "10/06/2025", "10/06/2025"), records);
        QCOMPARE(s.entries.size(), tariffs.size());
        QCOMPARE(s.total, total);
    }

    // Follows the order in which a record is judged: the filters, its date, the range, then its
    // tariff. Only a record that gets as far as a conversion that fails is counted as skipped, so
    // the user is not warned about services that were not asked for.
    void unconvertibleValuesAreSkippedAndCounted()
    {
        const QVector<QByteArray> records = {
            service({{"ID", "ok"}, {"Tariffa", "10,00"}, {"DataRic", "10/06/2025"}, {"CodFisc", "RSS"}}),
            // Passes the filter, its date does not convert: counted.
            service({{"ID", "bad date"}, {"Tariffa", "1,00"}, {"DataRic", "31/06/2025"}, {"CodFisc", "RSS"}}),
            service({{"ID", "no date"}, {"Tariffa", "1,00"}, {"CodFisc", "RSS"}}),
            // In the range, its tariff does not convert: counted, and neither listed nor summed.
            service({{"ID", "bad tariff"}, {"Tariffa", "12.50"}, {"DataRic", "11/06/2025"}, {"CodFisc", "RSS"}}),
            service({{"ID", "empty tariff"}, {"DataRic", "11/06/2025"}, {"CodFisc", "RSS"}}),
            // Left out by the filter or the range before anything converts: not counted.
            service({{"ID", "other client"}, {"Tariffa", "x"}, {"DataRic", "xx"}, {"CodFisc", "BNC"}}),
            service({{"ID", "out of range"}, {"Tariffa", "x"}, {"DataRic", "01/07/2025"}, {"CodFisc", "RSS"}}),
            service({{"ID", "2 digit year"}, {"Tariffa", "1"}, {"DataRic", "10/06/25"}, {"CodFisc", "RSS"}}),
        };
        const FeeSummary s = SummariseFees(request("rss", "", "01/06/2025", "30/06/2025"), records);
        QCOMPARE(ids(s), QStringList{"ok"});
        QCOMPARE(s.total, QString("10,00"));
        // The five are the bad date, the missing date, the tariff with a point, the empty tariff
        // and the two-digit year. The other client and the July service add nothing, though their
        // tariffs are unreadable too.
        QCOMPARE(s.skipped, 5);
        QCOMPARE(SkippedFeesText(5),
                 QString("Attenzione: 5 schede non sono state incluse nel riepilogo perch\u00E9 la data di richiesta o la "
                         "tariffa indicate non sono valide."));
        QCOMPARE(SkippedFeesText(1),
                 QString("Attenzione: 1 scheda non \u00E8 stata inclusa nel riepilogo perch\u00E9 la data di richiesta o la "
                         "tariffa indicate non sono valide."));
        // With nothing skipped the text is empty, which lets a caller tell that there is nothing
        // to report.
        QCOMPARE(SkippedFeesText(0), QString());
    }

    // Three outcomes are possible: listed, skipped as unreadable, or neither. The row for another
    // year is the neither case, since 05/03/2024 is a good date outside the range. One-digit days
    // and months are accepted, three-digit ones are not.
    void requestDatesFollowTheDateRule_data()
    {
        QTest::addColumn<QString>("stored");
        QTest::addColumn<bool>("listed");
        QTest::addColumn<bool>("skipped");
        QTest::newRow("dd/mm/yyyy") << "05/03/2025" << true << false;
        QTest::newRow("d/m/yyyy") << "5/3/2025" << true << false;
        QTest::newRow("blanks around") << "  5/3/2025" << true << false;
        QTest::newRow("another year") << "05/03/2024" << false << false;
        QTest::newRow("three-digit day") << "005/3/2025" << false << true;
        QTest::newRow("dashes") << "05-03-2025" << false << true;
        QTest::newRow("extra part") << "5/3/2025/1" << false << true;
        QTest::newRow("empty day") << "/03/2025" << false << true;
        QTest::newRow("day zero") << "00/03/2025" << false << true;
    }
    void requestDatesFollowTheDateRule()
    {
        QFETCH(QString, stored);
        QFETCH(bool, listed);
        QFETCH(bool, skipped);
        // The record has only a tariff and a date. The tariff is valid, so any skip must come from
        // the date.
        const FeeSummary s = SummariseFees(request("", "", "01/01/2025", "31/12/2025"),
                                           {service({{"Tariffa", "1,00"}, {"DataRic", stored}})});
        QCOMPARE(s.entries.size(), listed ? 1 : 0);
        QCOMPARE(s.skipped, skipped ? 1 : 0);
        // The same verdict as the date rule of every other window.
        QCOMPARE(IsDate(Trim(stored)), listed || !skipped);
    }

    void readingInPartsGivesTheSameSummary()
    {
        // Lines of equal text from different parts, damaged records in several
        // parts, filters and a range: read in one, two or four parts of a few
        // records each, or in one go, the summary is the same.
        TestEnv env;
        // The same records go into the file and into a list in memory, so the file can be read in
        // parts while the list gives the expected result in one go.
        ArchiveBuilder b(ServiceLayout());
        QVector<QByteArray> records;
        // IDs repeat every seven records, so sorting has to bring together lines from far apart in
        // the file. Records 13, 26, 39 and 52 get a date that doesn't exist, and 17, 34 and 51 a
        // tariff that doesn't convert. The other dates run over days 1 to 28 of March.
        for (int i = 1; i <= 61; ++i) {
            const QString date = i % 13 == 0 ? QStringLiteral("31/02/2025")
                                             : QStringLiteral("%1/03/2025").arg(1 + i % 28, 2, 10, QLatin1Char('0'));
            const ServiceFields fields = {{"ID", QStringLiteral("S%1").arg(i % 7)}, {"Tipologia", "Consulenza"},
                                          {"Tariffa", i % 17 == 0 ? QStringLiteral("x") : QStringLiteral("%1,%2").arg(i).arg(i % 100)},
                                          {"DataRic", date}, {"CodFisc", i % 3 ? "RSSMRA80" : "BNCNNA70"}};
            b.add(fields);
            records << service(fields);
        }
        b.writeTo(env.file("2025.ser"));
        // The first request skips all seven damaged records. The second skips five, because 39 and
        // 51 are multiples of 3 and carry the other tax code, so the filter drops them first.
        for (const FeeRequest& r : {request("", "", "01/03/2025", "31/03/2025"), request("rss", "consul", "05/03/2025", "20/03/2025")}) {
            const FeeSummary whole = SummariseFees(r, records);
            // Without skipped records in the reference, comparing the counts below would prove
            // little.
            QVERIFY(whole.skipped > 0);
            // The pairs include uneven splits: four times 15 is 60, one short of the 61 records,
            // and 1000 is far more than there are. The leading std::pair gives the type for the
            // plain braces after it.
            for (const auto& [partCount, perPart] : {std::pair{1, 1}, {2, 1}, {4, 1}, {2, 5}, {4, 5}, {4, 15}, {4, 1000}}) {
                const FeeSummary parts = SummariseFeeArchive(env.file("2025.ser"), r, partCount, perPart);
                QCOMPARE(parts.entries.size(), whole.entries.size());
                for (int i = 0; i < whole.entries.size(); ++i) {
                    QCOMPARE(parts.entries[i].line, whole.entries[i].line);
                    // Record numbers must count from the start of the archive, not from the start
                    // of the part a record was read in.
                    QCOMPARE(parts.entries[i].record, whole.entries[i].record);
                }
                QCOMPARE(parts.total, whole.total);
                QCOMPARE(parts.skipped, whole.skipped);
                QCOMPARE(parts.interval, whole.interval);
            }
        }
    }

    // Another workstation saves a service while the summary chooses its
    // records: the summary holds no lock by then, and works on what it read.
    void anotherWorkstationSavesWhileTheSummaryChooses_data()
    {
        QTest::addColumn<int>("parts");
        QTest::newRow("one part") << 1;
        QTest::newRow("four parts") << 4;
    }
    // The callback runs once the records are read and saves a sixth service from another process.
    // The save succeeding shows that the archive is not locked at that point.
    void anotherWorkstationSavesWhileTheSummaryChooses()
    {
        QFETCH(int, parts);
        TestEnv env;
        const QString path = env.file("2025.ser");
        WriteFiveServices(path);
        const QByteArray added = service({{"ID", "S06"}, {"Tariffa", "1,00"}, {"DataRic", "02/03/2025"}});
        int calls = 0;
        bool saved = false;
        const FeeSummary s = SummariseFeeArchive(path, request("", "", "01/03/2025", "31/03/2025"), parts, 1, [&] {
            ++calls;
            saved = OtherProcessAppends(path, added);
        });
        // Once in all, not once for each part.
        QCOMPARE(calls, 1);
        QVERIFY(saved);
        // S06 is dated 2 March and would fit the range, so its absence shows that the summary kept
        // to the records it had already read.
        QCOMPARE(ids(s), (QStringList{"S01", "S02", "S03"}));
        QCOMPARE(s.total, QString("150,60"));
        // Six whole records: the save has reached the file, and the next summary lists S06.
        QCOMPARE(QFileInfo(path).size(), 6 * ServiceLayout().size());
        QCOMPARE(ids(SummariseFeeArchive(path, request("", "", "01/03/2025", "31/03/2025"), parts, 1)),
                 (QStringList{"S01", "S02", "S03", "S06"}));
    }

    // A year without an archive is not an error. The summary is empty with total 0,00, and a file
    // of zero bytes is left behind for later saves.
    void archiveAbsentIsCreatedEmpty()
    {
        TestEnv env;
        const FeeSummary s = SummariseFeeArchive(env.file("2030.ser"), request("", "", "01/01/2030", "31/12/2030"), 1);
        QVERIFY(s.entries.isEmpty());
        QCOMPARE(s.total, QString("0,00"));
        QVERIFY(QFile::exists(env.file("2030.ser")));
        QCOMPARE(QFileInfo(env.file("2030.ser")).size(), 0);
    }

    void archiveNotAccessibleThrows()
    {
        TestEnv env;
        // A folder that bears the archive's name can't be opened as a file, which forces the
        // failure without changing any permissions.
        QDir(env.folder()).mkdir("2025.ser");
        QVERIFY_THROWS_EXCEPTION(ArchiveError,
                                 SummariseFeeArchive(env.file("2025.ser"), request("", "", "01/01/2025", "31/12/2025"), 1));
    }
};

QTEST_MAIN(TestFeeSummary)
#include "test_feesummary.moc"
