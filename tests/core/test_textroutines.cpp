/*
 * Checks the text helpers: amounts with a decimal comma, exact totals, rounding, string cutting,
 * dates and the Windows-1252 code page. Most tests come in pairs, where a _data slot fills a table
 * of rows and the slot of the same name runs once for each row. The amount tests share one format:
 * a comma before the decimals, at least two of them and at most four. No state passes from one
 * test to another.
 */
#include <QTest>

#include "core/AmountTotal.h"
#include "core/Cp1252.h"
#include "core/TextRoutines.h"

class TestTextRoutines : public QObject {
    Q_OBJECT
private slots:
    void normalizeAmount_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("expected");
        // Text that is not an amount gives "0,00" and no error; so do empty text, two commas and a
        // point.
        QTest::newRow("empty") << "" << "0,00";
        QTest::newRow("blanks") << "   " << "0,00";
        QTest::newRow("whole") << "7" << "7,00";
        QTest::newRow("one decimal") << "7,5" << "7,50";
        QTest::newRow("leading zeros") << "0007,10" << "7,10";
        QTest::newRow("three decimals kept") << "12,345" << "12,345";
        // The fifth decimal decides: 3,14159 goes up to 3,1416.
        QTest::newRow("rounded to four") << "3,14159" << "3,1416";
        // Rounds to 3,0000, then zeros after the second decimal are dropped, which leaves 3,00.
        QTest::newRow("carry into units") << "2,99999" << "3,00";
        // A half in the fifth decimal goes up, judged on the decimal digits as typed.
        QTest::newRow("exact half up") << "12,34565" << "12,3457";
        QTest::newRow("two commas") << "1,2,3" << "0,00";
        QTest::newRow("negative") << "-1,5" << "-1,50";
        // Rounds to zero, and zero must lose its sign, or "-0,00" would appear.
        QTest::newRow("negative zero") << "-0,00001" << "0,00";
        QTest::newRow("point is not a separator") << "7.5" << "0,00";
        QTest::newRow("comma only") << "," << "0,00";
        QTest::newRow("leading comma") << ",5" << "0,50";
        QTest::newRow("letters") << "12a" << "0,00";
        // The carry runs through every digit and adds one in front: 999,99995 becomes 1000,00.
        QTest::newRow("carry to new digit") << "999,99995" << "1000,00";
        // Twenty significant digits, more than a double can hold, so a detour through floating
        // point would change the last ones.
        QTest::newRow("long exact") << "123456789012345678,12" << "123456789012345678,12";
    }
    void normalizeAmount()
    {
        QFETCH(QString, typed);
        QFETCH(QString, expected);
        QCOMPARE(NormalizeAmount(typed), expected);
        // A normalized amount must normalize to itself, as a field may be normalized again after
        // it has been rewritten.
        QCOMPARE(NormalizeAmount(NormalizeAmount(typed)), expected);
    }

    void amountTotalIsExact_data()
    {
        QTest::addColumn<QStringList>("amounts");
        QTest::addColumn<QString>("total");
        QTest::newRow("none") << QStringList() << "0,00";
        // Ten times 0.1 added up in doubles ends just below 1; the decimal sum must be exactly
        // 1,00.
        QTest::newRow("ten times 0,10") << QStringList(10, "0,10") << "1,00";
        QTest::newRow("0,10 and 0,20") << QStringList{"0,10", "0,20"} << "0,30";
        QTest::newRow("three large") << QStringList(3, "999999999,99") << "2999999999,97";
        QTest::newRow("mixed forms") << QStringList{"100,00", "50,5", " 12 "} << "162,50";
        // 0,00004 twice is 0,00008, shown as 0,0001. Rounding each amount to four decimals first
        // would give 0,00.
        QTest::newRow("rounded once at the end") << QStringList{"0,00004", "0,00004"} << "0,0001";
        QTest::newRow("negative") << QStringList{"10", "-2,5"} << "7,50";
        // The total is 999999999999999 times 1000, eighteen digits before the comma, and none may
        // be lost.
        QTest::newRow("fifteen digits") << QStringList(1000, "999999999999999") << "999999999999999000,00";
    }
    void amountTotalIsExact()
    {
        QFETCH(QStringList, amounts);
        QFETCH(QString, total);
        AmountTotal t;
        for (const QString& a : amounts)
            QVERIFY(t.add(a));
        QCOMPARE(t.text(), total);
        QCOMPARE(t.count(), int(amounts.size()));
    }

    // A refused amount must leave both the sum and the count as they were. Unlike NormalizeAmount,
    // which turns empty or malformed text into "0,00", add() reports it by returning false.
    void amountTotalRefusesWhatDoesNotConvert()
    {
        AmountTotal t;
        QVERIFY(t.add("1,5"));
        for (const char* bad : {"", "1.5", "abc", "1,2,3", "12 euro"})
            QVERIFY(!t.add(QString::fromLatin1(bad)));
        // Nothing but digits, yet refused: a number this large must return false and not wrap
        // round into the total.
        QVERIFY(!t.add(QString(40, '9')));
        QCOMPARE(t.text(), QString("1,50"));
        QCOMPARE(t.count(), 1);
    }

    void amountTotalsJoinExactly()
    {
        // Two parts of one sum, kept apart below the fourth decimal, give the
        // same total as one running sum.
        AmountTotal a, b, whole;
        for (const char* x : {"0,00005", "999999999,99", "-3"}) {
            QVERIFY(a.add(QString::fromLatin1(x)));
            QVERIFY(whole.add(QString::fromLatin1(x)));
        }
        for (const char* x : {"0,00005", "0,10"}) {
            QVERIFY(b.add(QString::fromLatin1(x)));
            QVERIFY(whole.add(QString::fromLatin1(x)));
        }
        // The parts are 999999996,99005 and 0,10005, which make 999999997,0901. Joining them after
        // rounding each to four decimals would give 999999997,0902. The counts add up as well, 3
        // and 2.
        QVERIFY(a.add(b));
        QCOMPARE(a.text(), whole.text());
        QCOMPARE(a.text(), QString("999999997,0901"));
        QCOMPARE(a.count(), 5);
    }

    void rounder_data()
    {
        QTest::addColumn<double>("v");
        QTest::addColumn<int>("d");
        QTest::addColumn<double>("expected");
        QTest::newRow("half up") << 2.5 << 0 << 3.0;
        QTest::newRow("2.375") << 2.375 << 2 << 2.38;
        // The double nearest to 1.005 lies slightly below it, so plain scaling and rounding could
        // give 1.00; the expected result follows the decimal reading.
        QTest::newRow("decimal half held below") << 1.005 << 2 << 1.01;
        QTest::newRow("negative away from zero") << -2.4 << 0 << -2.0;
        // Halves go away from zero on both sides: 2.5 gives 3 and -2.5 gives -3.
        QTest::newRow("negative half") << -2.5 << 0 << -3.0;
        // A negative number of decimals rounds to whole units, not to tens, which would give 10
        // here.
        QTest::newRow("factor one") << 7.25 << -1 << 7.0;
        QTest::newRow("tiny") << 0.00005 << 4 << 0.0001;
    }
    void rounder()
    {
        QFETCH(double, v);
        QFETCH(int, d);
        QFETCH(double, expected);
        // QCOMPARE on doubles allows a tiny relative difference, so the last bits of the result
        // are not tested.
        QCOMPARE(Rounder(v, d), expected);
    }

    void routines()
    {
        // Empty text counts as a number, so a caller that needs a digit has to test for emptiness
        // itself.
        QVERIFY(IsStrANumber(""));
        QVERIFY(IsStrANumber("0123"));
        QVERIFY(!IsStrANumber("12 3"));
        QVERIFY(!IsStrANumber("-1"));
        QVERIFY(!IsStrANumber(QStringLiteral("١٢")));  // non-ASCII digits are not digits
        QCOMPARE(RightStr("abc", 5), QString("abc"));
        QCOMPARE(LeftStr("abc", 0), QString());
        // Positions start at 1: from the fifth character on only "ef" is left, and a length that
        // is too long is cut at the end. A start past the end gives empty text.
        QCOMPARE(MidStr("abcdef", 5, 4), QString("ef"));
        QCOMPARE(MidStr("abcdef", 7, 1), QString());
        QCOMPARE(Trim(QStringLiteral("  abc\t")), QString("abc"));
        // Control characters are trimmed like blanks, while the blank between the letters stays.
        QCOMPARE(Trim(QStringLiteral("\x01 a b \x1f")), QString("a b"));
        // Case changes for ASCII letters only, so the accented ones keep theirs.
        QCOMPARE(UpperAscii(QStringLiteral("àbc")), QStringLiteral("àBC"));
        QCOMPARE(LowerAscii(QStringLiteral("ÈRCOLI")), QStringLiteral("Èrcoli"));
        // The result has exactly the length asked for, filled with blanks on the right or cut.
        QCOMPARE(PadCut("abc", 5), QString("abc  "));
        QCOMPARE(PadCut("abcdef", 3), QString("abc"));
    }

    void dates_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("valid");
        QTest::newRow("leap day") << "29/02/2016" << true;
        QTest::newRow("no leap day") << "29/02/2015" << false;
        QTest::newRow("31 april") << "31/04/2014" << false;
        // Day and month may have one digit, but the year needs four, as the next row shows.
        QTest::newRow("one digit parts") << "5/3/2014" << true;
        QTest::newRow("two digit year") << "05/03/14" << false;
        QTest::newRow("blank inside") << "05/03/ 2014" << false;
        QTest::newRow("dashes") << "05-03-2014" << false;
        QTest::newRow("empty") << "" << false;
        QTest::newRow("year zero") << "01/01/0000" << false;
    }
    void dates()
    {
        QFETCH(QString, text);
        QFETCH(bool, valid);
        QCOMPARE(IsDate(text), valid);
    }

    void dateText()
    {
        QCOMPARE(DateToText(QDate(2014, 3, 5)), QString("05/03/2014"));
        // Reading accepts the short form, while writing fills up with zeros, so text may come back
        // longer than it was typed.
        QCOMPARE(TextToDate("5/3/2014"), QDate(2014, 3, 5));
        QCOMPARE(TimeToText(QTime(16, 5, 9)), QString("16:05:09"));
    }

    void codepage()
    {
        QCOMPARE(Cp1252::encode(QStringLiteral("Sì")), QByteArray("\x53\xEC"));
        QCOMPARE(Cp1252::encode(QStringLiteral("€")), QByteArray("\x80"));
        // One question mark per character: the emoji takes two UTF-16 units and still gives a
        // single "?".
        QCOMPARE(Cp1252::encode(QStringLiteral("Ж😀")), QByteArray("??"));
        QCOMPARE(Cp1252::decode(QByteArray("\x80\x81\xE0")), QStringLiteral("€\u0081à"));
        // Each of the 256 byte values must survive decoding and encoding. This holds for the
        // undefined ones, such as 0x81, because they decode to the code point of the same number.
        for (int b = 0; b < 256; ++b) {
            const QByteArray one(1, char(b));
            QCOMPARE(Cp1252::encode(Cp1252::decode(one)), one);
        }
        QVERIFY(!Cp1252::canEncode(QStringLiteral("Ж")));
        QVERIFY(Cp1252::canEncode(QStringLiteral("Città €")));
    }

    void firstCharacterTheCodePageLacks_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("first");
        QTest::newRow("Italian and the euro") << QStringLiteral("Città più € “ok” œ") << QString();
        QTest::newRow("empty") << QString() << QString();
        QTest::newRow("Polish name") << QStringLiteral("Wiśniewski Łukasz") << QStringLiteral("ś");
        QTest::newRow("at the start") << QStringLiteral("Łódź") << QStringLiteral("Ł");
        // The whole surrogate pair comes back, not its first half, and the Ж after it is not
        // reported.
        QTest::newRow("beyond 16 bits, whole") << QStringLiteral("Nota 😀 Ж") << QStringLiteral("😀");
        QTest::newRow("a byte Windows-1252 leaves undefined keeps its own code")
            << QStringLiteral("a\u0081b") << QString();
    }
    void firstCharacterTheCodePageLacks()
    {
        QFETCH(QString, text);
        QFETCH(QString, first);
        QCOMPARE(Cp1252::firstUnencodable(text), first);
        // canEncode and firstUnencodable must agree: text can be encoded exactly when no offending
        // character is found.
        QCOMPARE(Cp1252::canEncode(text), first.isEmpty());
    }
};

QTEST_GUILESS_MAIN(TestTextRoutines)
#include "test_textroutines.moc"
