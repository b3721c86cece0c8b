/*
 * Checks how client records are filtered, laid out as list lines, sorted, searched again by key
 * and picked by due date. Most tests build a record in memory and hand its bytes to the function
 * under test; the last two go through an archive file in a test folder. Cases with many inputs sit
 * in a function ending in _data, whose rows Qt Test feeds one at a time to the function of the
 * same name without that ending. Expected lines and record numbers are written out by hand, except
 * in the large sort test, which computes its order with a second sort.
 */
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QTest>

#include "TestSupport.h"
#include "clients/ClientLists.h"
#include "clients/ClientRecord.h"
#include "core/ListLines.h"
#include "core/TextRoutines.h"

Q_DECLARE_METATYPE(ListEntries)

namespace {

// Callers pass constData() of the result as the start of a record, so the returned array must stay
// alive, and hold one record, while the pointer is used.
QByteArray ClientBytes(const QList<QPair<QString, QString>>& fields)
{
    return ArchiveBuilder(ClientLayout()).add(fields).bytes();
}

ListEntries Entries(const QStringList& lines)
{
    ListEntries out;
    // Record numbers count from 1 while list indexes count from 0: the first line gets record 1.
    for (int i = 0; i < lines.size(); ++i)
        out.append({lines[i], i + 1});
    return out;
}

// Drops the record numbers so that an order can be compared as plain text; tests that care about
// ties check the numbers separately.
QStringList Lines(const ListEntries& entries)
{
    QStringList out;
    for (const ListEntry& e : entries)
        out << e.line;
    return out;
}

}  // namespace

class TestLists : public QObject {
    Q_OBJECT
private slots:
    // One rule, two readers: the text form (find next) and the byte form
    // (archive filters) must agree on every case.
    void filterRule_data()
    {
        QTest::addColumn<QString>("field");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<bool>("filled");
        // For a row that is not filled, this value is not used: the text search is skipped and the
        // record is expected to pass.
        QTest::addColumn<bool>("hits");
        QTest::newRow("lower in mixed") << "Grossi" << "ross" << true << true;
        QTest::newRow("lower at start") << "Rossi" << "ross" << true << true;
        QTest::newRow("upper typed") << "Grossi" << "ROSS" << true << true;
        QTest::newRow("not there") << "Russo" << "ross" << true << false;
        // Folding covers ASCII letters alone, so U+00C8 and U+00E8 stay different although they
        // are one letter in two cases. The next row shows that the same accented capital still
        // matches itself.
        QTest::newRow("accent folds not") << "\u00C8rcoli" << "\u00E8r" << true << false;
        QTest::newRow("accent same case") << "\u00C8rcoli" << "\u00C8R" << true << true;
        // The typed text has six characters and the field five. The byte form must stop at the
        // stored length, or whatever lies behind the text in the field could pass for the blank.
        QTest::newRow("trailing blank, field ends") << "Rossi" << "rossi " << true << false;
        QTest::newRow("trailing blank, blank follows") << "Rossi Bianchi" << "rossi " << true << true;
        QTest::newRow("leading blank kept") << "De Rossi" << " rossi" << true << true;
        QTest::newRow("leading blank at field start") << "Rossi" << " rossi" << true << false;
        QTest::newRow("whole field") << "Rossi" << "rossi" << true << true;
        QTest::newRow("longer than field") << "Ros" << "rossi" << true << false;
        // Blanks count when they stand beside other characters, as in the rows above, but blanks
        // alone leave the filter unfilled.
        QTest::newRow("blanks only") << "Rossi" << "   " << false << false;
        QTest::newRow("empty") << "Rossi" << "" << false << false;
        QTest::newRow("euro sign") << "Rata \u20AC 100" << "\u20AC 1" << true << true;
        // Not in the code page: stored as '?', and a typed one finds no '?'.
        QTest::newRow("outside code page") << "Wa?\u0119sa" << "a\u0142" << true << false;
    }
    void filterRule()
    {
        QFETCH(QString, field);
        QFETCH(QString, typed);
        QFETCH(bool, filled);
        QFETCH(bool, hits);
        QCOMPARE(FilterFilled(typed), filled);
        // What the text search returns for an unfilled text is left open here, so a caller has to
        // ask FilterFilled first.
        if (filled)
            QCOMPARE(ContainsFolded(field, typed), hits);
        const QByteArray record = ClientBytes({{"Cognome", field}});
        const RecordFilter filter(ClientLayout(), {{Client::Cognome, typed}});
        QCOMPARE(filter.filledCount(), filled ? 1 : 0);
        // An unfilled filter takes no part: the record passes.
        QCOMPARE(filter.matches(record.constData()), filled ? hits : true);
    }

    void everyFilledFilterMustHit()
    {
        // Both records contain "ross" in the surname, but "grs" is found in GRSNNA and not in
        // RSSMRA. The second record therefore fails on one filter out of two, which shows that a
        // single hit is not enough.
        const QByteArray grossi = ClientBytes({{"Cognome", "Grossi"}, {"Nome", "Anna"}, {"CodFisc", "GRSNNA"}});
        const QByteArray rossi = ClientBytes({{"Cognome", "Rossi"}, {"Nome", "Mario"}, {"CodFisc", "RSSMRA"}});
        const RecordFilter both(ClientLayout(), {{Client::Cognome, "ross"}, {Client::CodFisc, "grs"}});
        QCOMPARE(both.filledCount(), 2);
        QVERIFY(both.matches(grossi.constData()));
        QVERIFY(!both.matches(rossi.constData()));
        // A blank and an empty filter both drop out, and with no filter left the record passes.
        const RecordFilter none(ClientLayout(), {{Client::Cognome, " "}, {Client::Nome, ""}});
        QCOMPARE(none.filledCount(), 0);
        QVERIFY(none.matches(rossi.constData()));
    }

    void damagedLengthByteReadsAsCapacity()
    {
        // Length byte 200 in a 16-character field: the 16 characters count.
        QByteArray record = ClientBytes({{"CodFisc", "RSSMRA80A01H501U"}, {"Iva", "12345678901"}});
        // The field's offset is that of its length byte, with the text after it. Where char is
        // signed this value reads as -56, so a reader must take the byte as unsigned before it
        // limits it to the capacity.
        record[ClientLayout().offset(Client::CodFisc)] = char(200);
        // The typed text is the last four characters of the field, so it is found only if the
        // search reaches the sixteenth.
        QVERIFY(RecordFilter(ClientLayout(), {{Client::CodFisc, "501u"}}).matches(record.constData()));
        const LineFormat cf = {{QString(), {Client::CodFisc}, 0}};
        QCOMPARE(BuildListLine(cf, ClientLayout(), record.constData()), QString("RSSMRA80A01H501U"));
    }

    void clientLine()
    {
        const QByteArray record = ClientBytes({{"Cognome", "Rossi"},
                                               {"Nome", "Mario"},
                                               {"CodFisc", "RSSMRA80A01H501U"},
                                               {"Zona", "Ferramenta Rossi s.n.c."},
                                               {"Recapito", "333 1234567"},
                                               {"Note", "Cliente storico"},
                                               {"Email", "mario@esempio.it"}});
        const QString line = BuildListLine(ClientLineFormat(), ClientLayout(), record.constData());
        // The parts add up to the size checked below: 28 for the name, 7 + 16 for the tax code, 9
        // + 28 for the firm, 7 + 14 for the telephone and 8 + 15 for the note. The note comes last
        // and is not padded. The e-mail is filled in the record but has no place in the line.
        const QString expected = QStringLiteral("Rossi Mario                 "
                                                "  C.F. RSSMRA80A01H501U"
                                                "  Ditta: Ferramenta Rossi s.n.c.     "
                                                "  Tel. 333 1234567   "
                                                "  Note: Cliente storico");
        QCOMPARE(line.size(), 132);
        QCOMPARE(line, expected);
    }

    void clientLineCutsAndKeepsWhatTheCodePageHolds()
    {
        QByteArray record = ClientBytes({{"Cognome", "Abbondanzieri Bartolomucci"},
                                         {"Nome", "Niccol\u00F2"},
                                         {"CodFisc", ""},
                                         {"Zona", "Caff\u00E8 \u201CAl Duomo\u201D \u20AC"},
                                         {"Note", "  "}});
        const QString line = BuildListLine(ClientLineFormat(), ClientLayout(), record.constData());
        // The surname takes 26 characters and the blank after it one, which leaves a single place
        // of the 28 for the name: "N". The empty tax code still takes its 16 places, so the
        // columns after it do not move.
        QVERIFY(line.startsWith(QStringLiteral("Abbondanzieri Bartolomucci N  C.F. ") + QString(16, QLatin1Char(' '))
                                + QStringLiteral("  Ditta: Caff\u00E8 \u201CAl Duomo\u201D \u20AC")));
        // The note holds two blanks, and they must not reach the line: with them it would end in
        // three blanks after the colon.
        QVERIFY(line.endsWith(QStringLiteral("  Note: ")));
        // Without surname and name the line begins with 28 blanks.
        const QByteArray empty = ClientBytes({{"CodFisc", "X"}});
        // The blank between surname and name counts within the 28, so it does not push the next
        // column along when both are empty.
        QVERIFY(BuildListLine(ClientLineFormat(), ClientLayout(), empty.constData())
                    .startsWith(QString(28, QLatin1Char(' ')) + QStringLiteral("  C.F. X ")));
    }

    void instalmentLine()
    {
        const QByteArray record = ClientBytes({{"Cognome", "Bianchi"},
                                               {"Nome", "Anna"},
                                               {"Recapito", "051 22 33 44 55"},
                                               {"Scadenza", "20/05/2025"},
                                               {"Rata", "150,00"},
                                               {"Acquisto", "Lavatrice"}});
        // The telephone gets 12 places here against 14 in the client line, so "051 22 33 44 55"
        // loses its last group.
        QCOMPARE(BuildListLine(InstalmentLineFormat(), ClientLayout(), record.constData()),
                 QStringLiteral("Bianchi Anna                  "
                                "  Tel. 051 22 33 44"
                                "  Scad. 20/05/2025"
                                "  Rata: \u20AC 150,00         "
                                "  Acquisto: Lavatrice"));
    }

    void listOrder()
    {
        ListEntries list = Entries({"rossi", "_Zeta", "Rossini", "[Nota]", "ROSSI", "\u00C8rcoli", "Ross", "Zorzi",
                                    "abate", "Rossi", "Abate"});
        SortListEntries(list);
        // Letters fold; '[' and '_' come after 'Z' and accented letters after
        // them; a text that begins a longer one first; equal texts in archive order.
        QCOMPARE(Lines(list), QStringList({"abate", "Abate", "Ross", "rossi", "ROSSI", "Rossi", "Rossini", "Zorzi",
                                           "[Nota]", "_Zeta", "\u00C8rcoli"}));
        // Abate was entered eleventh and abate ninth, so the tie keeps 9 before 11. The three
        // spellings of rossi likewise stay in the order 1, 5, 10, whatever their case.
        QCOMPARE(list[1].record, 11);
        QCOMPARE(list[3].record, 1);
        QCOMPARE(list[4].record, 5);
        QCOMPARE(list[5].record, 10);
        QVERIFY(CompareListText("a", "B") < 0);
        // This pins the direction of folding. As capitals, 'Z' (90) comes before '_' (95); folded
        // to small letters, 'z' (122) would come after it and the result would turn round.
        QVERIFY(CompareListText("Zz", "z_") < 0);
        QCOMPARE(CompareListText("ROSSI mario", "rossi MARIO"), 0);
    }

    // Many lines that share long beginnings, differ in case, end early or
    // hold characters far from ASCII: the same order as comparing them one
    // pair at a time, equal lines in archive order.
    void listOrderOfManyLines()
    {
        // A fixed seed gives the same lines on each run, so a failure can be repeated.
        QRandomGenerator rng(24);
        // U+FFFF is the highest 16-bit value, so a sort that used it to mark the end of a text
        // would misplace these lines. The empty piece and the short ones produce many equal lines
        // and many that begin a longer one.
        const QStringList pieces = {"Rossi Mario    ", "ROSSI mario    ", "Rossi Maria", "rossi", "Ros",
                                    "  C.F. RSSMRA0", "1A01", "\u20AC 10,00", "\u0152", "\uFFFF", "\uFFFE",
                                    "z", "_", "", "\u00E8", "Note: x"};
        ListEntries list;
        for (int i = 1; i <= 3000; ++i) {
            QString line;
            // Gives 0 to 6 pieces; with 0 the line is empty.
            const int parts = int(rng.bounded(7));
            for (int k = 0; k < parts; ++k)
                line += pieces[int(rng.bounded(pieces.size()))];
            list.append({line, i});
        }
        ListEntries expected = list;
        // A stable sort leaves equal lines in the order they were added, which is rising record
        // order. It uses CompareListText itself, so this test ties SortListEntries to that
        // comparison but cannot show that the comparison is right; listOrder does that.
        std::stable_sort(expected.begin(), expected.end(), [](const ListEntry& x, const ListEntry& y) {
            return CompareListText(x.line, y.line) < 0;
        });
        SortListEntries(list);
        // Comes before the loop because the loop indexes both lists up to the size of one.
        QCOMPARE(list.size(), expected.size());
        for (qsizetype i = 0; i < list.size(); ++i) {
            QCOMPARE(list[i].line, expected[i].line);
            QCOMPARE(list[i].record, expected[i].record);
        }
    }

    void findNext_data()
    {
        // The list, in list order, and the steps: typed key, selection before
        // (-1 none), selection expected after.
        QTest::addColumn<QString>("steps");
        QTest::newRow("repeated key walks and wraps") << "rossi,-1,0;rossi,0,2;rossi,2,3;rossi,3,0";
        QTest::newRow("new key restarts at top") << "rossi,-1,0;rossi,0,2;beta,2,1;rossi,1,0";
        QTest::newRow("new key tests the first line first") << "x,3,3;alfa,3,0";
        // The search for a repeated key goes all the way round and tests the selected line last,
        // so a sole hit is found again.
        QTest::newRow("key only in selected line keeps it") << "beta,-1,1;beta,1,1;beta,1,1";
        QTest::newRow("not found keeps selection") << "zzz,2,2;zzz,2,2";
        QTest::newRow("not found selects first when none") << "zzz,-1,0";
        QTest::newRow("empty key never hits") << ",-1,0;,2,2";
        QTest::newRow("case of ASCII letters ignored") << "GAMMA,-1,2";
        QTest::newRow("trailing blank as typed") << "rossi ,-1,0;rossi ,0,0";
    }
    void findNext()
    {
        QFETCH(QString, steps);
        const ListEntries list = Entries({"Alfa rossi", "Beta", "Gamma ROSSI", "Delta Rossi."});
        // Lives across the steps of a row, since the key left by one step decides whether the next
        // one is a repeat.
        QString remembered;
        for (const QString& step : steps.split(QLatin1Char(';'))) {
            // Empty parts are kept by split, so a step such as ",2,2" still yields three parts,
            // the first an empty key.
            const QStringList p = step.split(QLatin1Char(','));
            QCOMPARE(FindNextIndex(list, p[1].toInt(), p[0], remembered), p[2].toInt());
            // The key is stored in small letters even when nothing was found, so typing it again
            // in another case is a repeat.
            QCOMPARE(remembered, LowerAscii(p[0]));
        }
    }

    void findNextEmptyListAndKeysPerKind()
    {
        QString remembered = "old";
        QCOMPARE(FindNextIndex(ListEntries(), -1, "x", remembered), -1);
        // The call gives access to the stored key itself, so it can be assigned to. Both keys are
        // set before either is read; a single shared store would return "due" for both.
        RememberedFindKey("TfrmA") = "uno";
        RememberedFindKey("TfrmB") = "due";
        QCOMPARE(RememberedFindKey("TfrmA"), QString("uno"));
        QCOMPARE(RememberedFindKey("TfrmB"), QString("due"));
    }

    void instalmentRule_data()
    {
        QTest::addColumn<QDate>("today");
        QTest::addColumn<QString>("due");
        QTest::addColumn<QString>("notice");
        QTest::addColumn<bool>("valid");
        QTest::addColumn<bool>("listed");
        // An instalment is listed from the due date less the notice days: 20 May less 10 is 10
        // May, the first day that counts. There is no last day, so an overdue one stays listed.
        QTest::newRow("10 days, first day") << QDate(2025, 5, 10) << "20/05/2025" << "10" << true << true;
        QTest::newRow("10 days, day before") << QDate(2025, 5, 9) << "20/05/2025" << "10" << true << false;
        QTest::newRow("10 days, due day") << QDate(2025, 5, 20) << "20/05/2025" << "10" << true << true;
        QTest::newRow("overdue") << QDate(2026, 1, 1) << "20/05/2025" << "10" << true << true;
        QTest::newRow("notice 0, due day") << QDate(2025, 5, 20) << "20/05/2025" << "0" << true << true;
        QTest::newRow("notice 0, day before") << QDate(2025, 5, 19) << "20/05/2025" << "0" << true << false;
        QTest::newRow("notice 999, first day") << QDate(2025, 5, 20).addDays(-999) << "20/05/2025" << "999" << true << true;
        QTest::newRow("notice 999, day before") << QDate(2025, 5, 20).addDays(-1000) << "20/05/2025" << "999" << true
                                                << false;
        QTest::newRow("29 February, notice 1") << QDate(2028, 2, 28) << "29/02/2028" << "1" << true << true;
        QTest::newRow("29 February, two days before") << QDate(2028, 2, 27) << "29/02/2028" << "1" << true << false;
        // 5 January less 10 days is 26 December of the year before, so the count has to be made on
        // whole dates.
        QTest::newRow("year change, first day") << QDate(2025, 12, 26) << "05/01/2026" << "10" << true << true;
        QTest::newRow("year change, day before") << QDate(2025, 12, 25) << "05/01/2026" << "10" << true << false;
        QTest::newRow("one-digit day and month") << QDate(2025, 5, 5) << "5/5/2025" << "0" << true << true;
        QTest::newRow("no such day") << QDate(2025, 5, 20) << "29/02/2025" << "0" << false << false;
        QTest::newRow("not a date") << QDate(2025, 5, 20) << "" << "0" << false << false;
        // The whole text must be a number; a leading digit is not enough.
        QTest::newRow("notice not a number") << QDate(2025, 5, 20) << "20/05/2025" << "1a" << false << false;
        QTest::newRow("notice empty") << QDate(2025, 5, 20) << "20/05/2025" << "" << false << false;
        QTest::newRow("notice negative") << QDate(2025, 5, 20) << "20/05/2025" << "-1" << false << false;
    }
    void instalmentRule()
    {
        QFETCH(QDate, today);
        QFETCH(QString, due);
        QFETCH(QString, notice);
        QFETCH(bool, valid);
        QFETCH(bool, listed);
        // Starts as the opposite of what is expected, so the test fails if InstalmentDue leaves it
        // unset.
        bool ok = !valid;
        QCOMPARE(InstalmentDue(due, notice, today, &ok), listed);
        QCOMPARE(ok, valid);
    }

    void archiveListingSortsAndSkipsDamaged()
    {
        TestEnv env;
        ArchiveBuilder(ClientLayout())
            .add({{"Cognome", "Verdi"}, {"Scadenza", "20/05/2025"}, {"Preavviso", "0"}})
            .add({{"Cognome", "Bianchi"}, {"Scadenza", "31/04/2025"}, {"Preavviso", "0"}})
            .add({{"Cognome", "Neri"}, {"Scadenza", "21/05/2025"}, {"Preavviso", "0"}})
            .add({{"Cognome", "Azzurri"}, {"Scadenza", "01/05/2025"}, {"Preavviso", "x"}})
            .add({{"Cognome", "Rossi"}, {"Scadenza", "01/05/2025"}, {"Preavviso", "3"}})
            .addRaw(QByteArray(100, 'x'))  // a trailing partial record is not a record
            .writeTo(env.file("Clienti.dak"));
        // The call takes no date, and the result below fits just one current day, 20 May 2025:
        // Verdi is due that day with notice 0, and Neri a day later is not yet listed.
        const Listing due = InstalmentsDue();
        // Bianchi has a 31 April and Azzurri a notice that is no number. Neri is merely not due
        // and the partial record is not counted, so neither adds to this.
        QCOMPARE(due.damaged, 2);
        QCOMPARE(due.entries.size(), 2);
        QVERIFY(due.entries[0].line.startsWith("Rossi "));
        // Skipped records keep their place in the count: Rossi is fifth in the archive though
        // first in the list.
        QCOMPARE(due.entries[0].record, 5);
        QVERIFY(due.entries[1].line.startsWith("Verdi "));
        QCOMPARE(due.entries[1].record, 1);
    }

    void absentArchiveIsCreatedEmpty()
    {
        TestEnv env;
        QVERIFY(!QFile::exists(env.file("Clienti.dak")));
        // An empty filter list asks for all clients. The search itself creates the missing file,
        // with no bytes in it, so an archive without records has no header.
        QCOMPARE(SearchClients({}).entries.size(), 0);
        QVERIFY(QFile::exists(env.file("Clienti.dak")));
        QCOMPARE(QFileInfo(env.file("Clienti.dak")).size(), 0);
    }
};

// Supplies main and runs the private slots. The class is declared in a source file, so the moc
// output has to be included after it.
QTEST_MAIN(TestLists)
#include "test_lists.moc"
