/*
 * Checks the routines that validate Italian VAT numbers, tax codes, credit card numbers and IBANs,
 * and the messages shown for them. Most kinds of number are tested on two levels: the bare
 * calculation, then the outcome function that picks the message box, the text and whether the
 * input window stays open. Rows come from the "_data" slots, and the outcome rows share one set of
 * columns and one comparison helper. The conversion and office tables are also compared entry by
 * entry with copies kept here. Nothing is carried from one test to the next, and no window or file
 * is needed.
 */
#include <QMap>
#include <QTest>
#include <utility>

#include "tools/Checks.h"

namespace {

// Ends the first sentence and leaves an empty line before the second. Messages are compared
// character by character, so CR LF may not become a bare LF.
const QString kCrLf2 = QStringLiteral("\r\n\r\n");

// A valid number gives this sentence plus one of two endings: the office caption with name and
// full stop, or kVatNoOffice. A number can be valid without a known office.
const QString kVatValid = QStringLiteral("Il numero di partita IVA digitato risulta VALIDO.") + kCrLf2;
const QString kVatOffice = QStringLiteral("E' stato rilasciato dall'Ufficio IVA del Comune di ");
const QString kVatNoOffice =
    QStringLiteral("Non \u00E8 stato possibile individuare l'Ufficio IVA che lo ha rilasciato.");
const QString kVatWrong = QStringLiteral("Attenzione: il numero di partita IVA digitato risulta ERRATO!") + kCrLf2
    + QStringLiteral("Non \u00E8 quindi possibile fornire informazioni relative all'Ufficio IVA che lo ha rilasciato.");
// A wrong length has its own message, apart from a wrong number. In the outcome tables it goes
// with a window that stays open, so the user can complete the entry.
const QString kVatLength =
    QStringLiteral("Attenzione: la partita IVA deve essere composta da 11 caratteri numerici.");

const QString kCfValid = QStringLiteral("Il codice fiscale digitato \u00E8 VALIDO.");
const QString kCfWrong = QStringLiteral("Attenzione: il codice fiscale digitato \u00E8 ERRATO.");
const QString kCfLength =
    QStringLiteral("Attenzione: il codice fiscale deve essere composto da 16 caratteri alfanumerici.");

const QString kCardEmpty = QStringLiteral(
    "Attenzione: immettere il numero di carta di credito prima di premere il pulsante di controllo.");
const QString kCardWrong = QStringLiteral("Attenzione: il numero digitato risulta ERRATO!") + kCrLf2
    + QStringLiteral("Non \u00E8 quindi possibile fornire informazioni relative al tipo di carta di credito.");

// The number is repeated as the user grouped it, so callers pass it with its inner blanks but
// without the outer ones.
QString cardValid(const QString& number, const QString& type)
{
    return QStringLiteral("Il numero di carta di credito ") + number + QStringLiteral(" risulta valido.") + kCrLf2
        + QStringLiteral("La carta di credito \u00E8 del tipo ") + type + QStringLiteral(".");
}

const QString kIbanValid = QStringLiteral("L'IBAN digitato \u00E8 VALIDO.");
const QString kIbanWrong = QStringLiteral("Attenzione: l'IBAN digitato \u00E8 ERRATO!");
const QString kIbanLength =
    QStringLiteral("Attenzione: l'IBAN deve essere composto da 27 caratteri alfanumerici.");

// The box column holds plain int, which test data can carry without registering the enum as a
// metatype; compareOutcome casts the result to match.
const int Warning = CheckOutcome::Warning;
const int Information = CheckOutcome::Information;

// Rows must stream their values in exactly this order. QFETCH finds columns by name, so a renamed
// column has to be renamed in compareOutcome and in the tests too.
void outcomeColumns()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("box");
    QTest::addColumn<QString>("message");
    QTest::addColumn<bool>("staysOpen");
}

// Fetches the expected columns of the current row itself, so it can be called just from tests
// whose data slot used outcomeColumns. The caller fetches "text".
void compareOutcome(const CheckOutcome& o)
{
    QFETCH(int, box);
    QFETCH(QString, message);
    QFETCH(bool, staysOpen);
    QCOMPARE(int(o.box), box);
    QCOMPARE(o.text, message);
    QCOMPARE(o.staysOpen, staysOpen);
}

}  // namespace

// Each section goes from the calculation to the outcome built on it, so when both fail the
// calculation is the place to look first.
class TestChecks : public QObject {
    Q_OBJECT
private slots:
    // --- VAT number ---

    void checkPIVA_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("valid");
        // Traced: the 1st, 3rd, 5th, 7th and 9th digits add up to 17; the even ones are doubled,
        // less 9 when above 9, and give 4 + 8 + 3 + 0 + 1 = 16. 17 + 16 + 7 = 40, a multiple of
        // ten, so the number is valid.
        QTest::newRow("Milano 1") << "12345670157" << true;
        QTest::newRow("Forli") << "00000000406" << true;
        // The sum is 0, which is a multiple of ten, so the check accepts it; there is no special
        // case for zeros.
        QTest::newRow("all zeros") << "00000000000" << true;
        QTest::newRow("check digit changed") << "12345670158" << false;
        // Swapping the first two digits changes which one is doubled: the sum becomes 39 and the
        // number fails.
        QTest::newRow("two digits swapped") << "21345670157" << false;
        QTest::newRow("ten digits") << "1234567015" << false;
        QTest::newRow("twelve digits") << "123456701570" << false;
        QTest::newRow("letter") << "1234567015A" << false;
        // This row and the next have eleven characters, so it is the character test that must turn
        // them down, not the length.
        QTest::newRow("blank inside") << "1234567 157" << false;
        QTest::newRow("sign") << "+1234567015" << false;
        QTest::newRow("empty") << "" << false;
        // Arabic-Indic digit three in place of "3": not an ASCII digit.
        QTest::newRow("non-ASCII digit") << QString::fromUtf8("12\u0663") + "45670157" << false;
    }
    void checkPIVA()
    {
        QFETCH(QString, text);
        QFETCH(bool, valid);
        QCOMPARE(CheckPIVA(text), valid);
    }

    void anySingleDigitChangeIsCaught()
    {
        // Doubling and taking off 9 sends the ten digits to ten different values, so changing one
        // digit moves the sum by 1 to 9 and never by a full ten. That is why all 99 altered
        // numbers must fail.
        const QString good = QStringLiteral("98765430404");
        QVERIFY(CheckPIVA(good));
        for (int i = 0; i < good.size(); ++i)
            for (char d = '0'; d <= '9'; ++d) {
                // Putting the same digit back would give the valid number again.
                if (good.at(i) == QLatin1Char(d))
                    continue;
                QString bad = good;
                bad[i] = QLatin1Char(d);
                QVERIFY2(!CheckPIVA(bad), qPrintable(bad));
            }
    }

    void vatOffice_data()
    {
        QTest::addColumn<QString>("code");
        QTest::addColumn<QString>("office");
        // Codes run from 001 to 102 and then 120 and 121. The rows below sit on both sides of each
        // edge: 000, 103, 119 and 122 have no office.
        QTest::newRow("001") << "001" << "Torino";
        QTest::newRow("015") << "015" << "Milano 1";
        QTest::newRow("040") << "040" << QStringLiteral("Forl\u00EC");
        QTest::newRow("066") << "066" << "Aquila";
        QTest::newRow("096") << "096" << "Monza (Milano 2)";
        QTest::newRow("099") << "099" << "Chiavari (Genova 2)";
        QTest::newRow("102") << "102" << "Napoli 2";
        QTest::newRow("120") << "120" << "Bologna 2";
        QTest::newRow("121") << "121" << "Napoli 2";
        QTest::newRow("000") << "000" << "";
        QTest::newRow("103") << "103" << "";
        QTest::newRow("119") << "119" << "";
        QTest::newRow("122") << "122" << "";
        QTest::newRow("999") << "999" << "";
        // The code is compared as three characters, so "15" is not taken for "015".
        QTest::newRow("two digits") << "15" << "";
        QTest::newRow("letter") << "01A" << "";
    }
    void vatOffice()
    {
        QFETCH(QString, code);
        QFETCH(QString, office);
        QCOMPARE(VatOfficeName(code), office);
    }

    void vatOfficeTableIsComplete()
    {
        // 102 codes in a row plus 120 and 121 make 104.
        QCOMPARE(VatOfficeCount(), 104);
        int named = 0;
        for (int n = 0; n <= 999; ++n)
            if (!VatOfficeName(QString::asprintf("%03d", n)).isEmpty())
                ++named;
        QCOMPARE(named, 104);
        // With 104 names in total and 1 to 102 all present, exactly two names are left for codes
        // outside that run.
        for (int n = 1; n <= 102; ++n)
            QVERIFY2(!VatOfficeName(QString::asprintf("%03d", n)).isEmpty(), qPrintable(QString::number(n)));
    }

    // The whole table, against a copy written out independently of the program's.
    void vatOfficeTableWhole()
    {
        const QString copy = QStringLiteral(
            "001 Torino; 002 Vercelli; 003 Novara; 004 Cuneo; 005 Asti; 006 Alessandria; 007 Aosta; 008 Imperia; "
            "009 Savona; 010 Genova 1; 011 La Spezia; 012 Varese; 013 Como; 014 Sondrio; 015 Milano 1; 016 Bergamo; "
            "017 Brescia 1; 018 Pavia; 019 Cremona; 020 Mantova; 021 Bolzano; 022 Trento; 023 Verona; 024 Vicenza; "
            "025 Belluno; 026 Treviso; 027 Venezia; 028 Padova; 029 Rovigo; 030 Udine; 031 Gorizia; 032 Trieste; "
            "033 Piacenza; 034 Parma; 035 Reggio Emilia; 036 Modena; 037 Bologna 1; 038 Ferrara; 039 Ravenna; "
            "040 Forl\u00EC; 041 Pesaro; 042 Ancona; 043 Macerata; 044 Ascoli Piceno; 045 Massa Carrara; 046 Lucca; "
            "047 Pistoia; 048 Firenze 1; 049 Livorno; 050 Pisa; 051 Arezzo; 052 Siena; 053 Grosseto; 054 Perugia; "
            "055 Terni; 056 Viterbo; 057 Rieti; 058 Roma 1; 059 Latina; 060 Frosinone; 061 Caserta; 062 Benevento; "
            "063 Napoli 1; 064 Avellino; 065 Salerno; 066 Aquila; 067 Teramo; 068 Pescara; 069 Chieti; "
            "070 Campobasso; 071 Foggia; 072 Bari; 073 Taranto; 074 Brindisi; 075 Lecce; 076 Potenza; 077 Matera; "
            "078 Cosenza; 079 Catanzaro; 080 Reggio Calabria; 081 Trapani; 082 Palermo; 083 Messina; 084 Agrigento; "
            "085 Caltanissetta; 086 Enna; 087 Catania; 088 Ragusa; 089 Siracusa; 090 Sassari; 091 Nuoro; "
            "092 Cagliari; 093 Pordenone; 094 Isernia; 095 Oristano; 096 Monza (Milano 2); 097 Prato (Firenze 2); "
            "098 Brescia 2; 099 Chiavari (Genova 2); 100 Roma 2; 101 Bologna 2; 102 Napoli 2; 120 Bologna 2; "
            "121 Napoli 2");
        QMap<QString, QString> offices;
        // The first three characters are the code; mid(4) also skips the blank, so "001 Torino"
        // gives "001" and "Torino".
        for (const QString& entry : copy.split(QStringLiteral("; ")))
            offices.insert(entry.left(3), entry.mid(4));
        // Inserting a code twice would overwrite the first entry, so the size also shows that the
        // copy holds no duplicate.
        QCOMPARE(offices.size(), 104);
        for (int n = 0; n <= 999; ++n) {
            const QString code = QString::asprintf("%03d", n);
            // For a code missing from the copy, value() gives an empty string, so the gaps are
            // checked as strictly as the names.
            QCOMPARE(VatOfficeName(code), offices.value(code));
        }
    }

    void vatOutcome_data()
    {
        outcomeColumns();
        // The office code is the 8th to 10th digit: 1234567 015 7 leads to office 015.
        QTest::newRow("Milano 1") << "12345670157" << Information << kVatValid + kVatOffice + "Milano 1." << false;
        QTest::newRow("Forli") << "00000000406" << Information
                               << kVatValid + kVatOffice + QStringLiteral("Forl\u00EC.") << false;
        QTest::newRow("Bologna 2 (120)") << "12345671205" << Information << kVatValid + kVatOffice + "Bologna 2."
                                         << false;
        // The check digit is right but no office has this code, so the box stays informative and
        // just the ending of the text changes.
        QTest::newRow("office 000") << "12345670009" << Information << kVatValid + kVatNoOffice << false;
        QTest::newRow("office 103") << "12345671031" << Information << kVatValid + kVatNoOffice << false;
        QTest::newRow("office 122") << "12345671221" << Information << kVatValid + kVatNoOffice << false;
        QTest::newRow("wrong check digit") << "12345670158" << Warning << kVatWrong << false;
        // Eleven characters pass the length test, so a letter is reported as a wrong number and
        // the window does not stay open.
        QTest::newRow("eleven with a letter") << "1234567015A" << Warning << kVatWrong << false;
        QTest::newRow("ten digits") << "1234567015" << Warning << kVatLength << true;
        QTest::newRow("twelve digits") << "123456701570" << Warning << kVatLength << true;
        QTest::newRow("empty") << "" << Warning << kVatLength << true;
    }
    void vatOutcome() { QFETCH(QString, text); compareOutcome(VatCheckOutcome(text)); }

    // --- Tax code ---

    void checkCF_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("valid");
        // Traced: the characters in odd places give 0 + 0 + 5 + 0 + 7 + 5 + 7 + 7 = 31, those in
        // even places 1 + 2 + 2 + 1 + 2 + 4 + 3 = 15. 46 leaves 20 when divided by 26, and
        // counting from A = 0 that is U.
        QTest::newRow("valid") << "BBBCCC11D22E333U" << true;
        QTest::newRow("well-known sample") << "RSSMRA80A01H501U" << true;
        QTest::newRow("second sample") << "MRORSS00A00A000U" << true;
        // An omocodic code has letters in place of some digits. They are weighed as the letters
        // they are, so the check letter differs from that of the code with digits.
        QTest::newRow("one digit omocodic") << "RSSMRA85T10A56NH" << true;
        QTest::newRow("all digits omocodic") << "RSSMRAURTMLARSNL" << true;
        // Only the check letter counts: a code of any structure passes.
        QTest::newRow("structure not examined") << "000000000000000I" << true;
        QTest::newRow("wrong check letter") << "BBBCCC11D22E333A" << false;
        QTest::newRow("check is a digit") << "BBBCCC11D22E3330" << false;
        // Small letters fail here but pass in the outcome test, so it is the outcome function that
        // has to turn the text into capitals first.
        QTest::newRow("lower case") << "bbbccc11d22e333u" << false;
        QTest::newRow("blank inside") << "BBB CC11D22E333U" << false;
        QTest::newRow("hyphen inside") << "BBB-CC11D22E333U" << false;
        QTest::newRow("colon inside") << "BBBCCC11D22E33:U" << false;
        QTest::newRow("accented letter") << QStringLiteral("\u00C0BBCCC11D22E333U") << false;
        QTest::newRow("fifteen") << "BBBCCC11D22E333" << false;
        QTest::newRow("seventeen") << "BBBCCC11D22E333UU" << false;
    }
    void checkCF()
    {
        QFETCH(QString, text);
        QFETCH(bool, valid);
        QCOMPARE(CheckCF(text), valid);
    }

    // The published conversion tables, written out here on their own.
    void taxCodeTablesWhole()
    {
        const QString odd = QStringLiteral(
            "0=1 1=0 2=5 3=7 4=9 5=13 6=15 7=17 8=19 9=21 "
            "A=1 B=0 C=5 D=7 E=9 F=13 G=15 H=17 I=19 J=21 K=2 L=4 M=18 N=20 O=11 P=3 Q=6 R=8 S=12 T=14 U=16 V=10 "
            "W=22 X=25 Y=24 Z=23");
        const QString even = QStringLiteral(
            "0=0 1=1 2=2 3=3 4=4 5=5 6=6 7=7 8=8 9=9 "
            "A=0 B=1 C=2 D=3 E=4 F=5 G=6 H=7 I=8 J=9 K=10 L=11 M=12 N=13 O=14 P=15 Q=16 R=17 S=18 T=19 U=20 "
            "V=21 W=22 X=23 Y=24 Z=25");
        // Runs both tables through the same checks by pairing each with a pointer to its
        // conversion function.
        for (const auto& [table, value] : {std::pair{odd, &TaxCodeOddValue}, std::pair{even, &TaxCodeEvenValue}}) {
            const QStringList pairs = table.split(QLatin1Char(' '));
            // Ten digits and 26 letters; a pair lost from the copy would otherwise go unnoticed.
            QCOMPARE(pairs.size(), 36);
            for (const QString& pair : pairs)
                QCOMPARE(value(pair.at(0)), pair.mid(2).toInt());
            // Characters outside 0-9 and A-Z must give -1, since 0 is a real value in both tables,
            // for example for B in odd places.
            for (QChar c : QStringLiteral("a z-/ \u00C0\u0661"))
                QCOMPARE(value(c), -1);
        }
    }

    void taxCodeOutcome_data()
    {
        outcomeColumns();
        QTest::newRow("valid") << "BBBCCC11D22E333U" << Information << kCfValid << false;
        // The same code as above in small letters: accepted here, although CheckCF refuses it.
        QTest::newRow("valid in lower case") << "bbbccc11d22e333u" << Information << kCfValid << false;
        QTest::newRow("omocodic") << "RSSMRA85T10A56NH" << Information << kCfValid << false;
        QTest::newRow("wrong check letter") << "BBBCCC11D22E333A" << Warning << kCfWrong << false;
        // Sixteen characters with a hyphen count as a wrong code, not as a wrong length, and the
        // window does not stay open.
        QTest::newRow("hyphen inside") << "BBB-CC11D22E333U" << Warning << kCfWrong << false;
        QTest::newRow("fifteen") << "BBBCCC11D22E333" << Warning << kCfLength << true;
        QTest::newRow("empty") << "" << Warning << kCfLength << true;
    }
    void taxCodeOutcome() { QFETCH(QString, text); compareOutcome(TaxCodeCheckOutcome(text)); }

    // --- Credit card ---

    void vc_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("result");
        // In the rows that pass the check digit, the expected number is the first digit less two:
        // 4 gives 2, 7 gives 5 and 0 gives -2. The rows that fail expect 0.
        QTest::newRow("Visa") << "4111111111111111" << 2;
        QTest::newRow("Visa, last digit changed") << "4111111111111112" << 0;
        QTest::newRow("MasterCard") << "5555555555554444" << 3;
        QTest::newRow("American Express") << "378282246310005" << 1;
        QTest::newRow("Discover") << "6011111111111117" << 4;
        QTest::newRow("Diner's Club") << "30569309025904" << 1;
        QTest::newRow("JCB") << "3530111333300000" << 1;
        QTest::newRow("first digit 7") << "7000000000000005" << 5;
        QTest::newRow("first digit 1") << "1000000000000008" << -1;
        // 3 doubled is 6, plus 4 makes 10, so even two digits pass; no minimum length is expected.
        QTest::newRow("two digits") << "34" << 1;
        QTest::newRow("one zero") << "0" << -2;
        QTest::newRow("blanks between groups") << "3714 4963 5398 431" << 1;
        QTest::newRow("hyphens between groups") << "4111-1111-1111-1111" << 2;
        QTest::newRow("twenty digits") << "41111111111111111115" << 2;
        QTest::newRow("21st digit ignored") << "411111111111111111157" << 2;
        // The twenty are characters, not digits: four groups and three blanks take 19, the next
        // blank is the 20th, and "9999" falls outside.
        QTest::newRow("digits after the 20th character ignored") << "4111 1111 1111 1111 9999" << 2;
        QTest::newRow("empty") << "" << 0;
        QTest::newRow("no digit") << "abc" << 0;
    }
    void vc()
    {
        QFETCH(QString, text);
        QFETCH(int, result);
        QCOMPARE(Vc(text), result);
    }

    // Every two-digit start of a number beginning with 3, and the other first digits.
    void cardTypesWhole()
    {
        // Numbers that start with 3 share the result 1, so the type has to come from the second
        // digit. 32 and 39 belong to no type and give an empty name.
        const QMap<QString, QString> three = {
            {"30", "Diner's Club / Carte Blanche"}, {"31", "JCB"}, {"32", ""},
            {"33", "JCB"}, {"34", "American Express"}, {"35", "JCB"},
            {"36", "Diner's Club / Carte Blanche"}, {"37", "American Express"},
            {"38", "Diner's Club / Carte Blanche"}, {"39", ""}};
        // The zeros merely fill up the number; its check digit plays no part in finding the name.
        for (auto it = three.cbegin(); it != three.cend(); ++it)
            QCOMPARE(CardTypeName(1, it.key() + QStringLiteral("0000000000")), it.value());
        // The number passed is the same for all of these, so the name must follow the result code:
        // 3 gives the name for 3 although the number starts with 4.
        const QMap<int, QString> others = {{-2, ""}, {-1, ""}, {0, ""},          {2, "Visa"}, {3, "MasterCard"},
                                           {4, "Discover"}, {5, ""}, {6, ""}, {7, ""}};
        for (auto it = others.cbegin(); it != others.cend(); ++it)
            QCOMPARE(CardTypeName(it.key(), QStringLiteral("4111111111111111")), it.value());
    }

    void cardOutcome_data()
    {
        outcomeColumns();
        QTest::newRow("Visa") << "4111111111111111" << Information << cardValid("4111111111111111", "Visa") << false;
        QTest::newRow("MasterCard") << "5555555555554444" << Information
                                    << cardValid("5555555555554444", "MasterCard") << false;
        QTest::newRow("American Express") << "378282246310005" << Information
                                          << cardValid("378282246310005", "American Express") << false;
        QTest::newRow("Discover") << "6011111111111117" << Information << cardValid("6011111111111117", "Discover")
                                  << false;
        QTest::newRow("Diner's Club") << "30569309025904" << Information
                                      << cardValid("30569309025904", "Diner's Club / Carte Blanche") << false;
        QTest::newRow("Diner's Club 36") << "3600000000000008" << Information
                                         << cardValid("3600000000000008", "Diner's Club / Carte Blanche") << false;
        QTest::newRow("JCB") << "3530111333300000" << Information << cardValid("3530111333300000", "JCB") << false;
        QTest::newRow("JCB 31") << "3100000000000003" << Information << cardValid("3100000000000003", "JCB")
                                << false;
        QTest::newRow("34 alone") << "34" << Information << cardValid("34", "American Express") << false;
        // The outer blanks are trimmed before the number goes into the message, while those
        // between the groups stay.
        QTest::newRow("blanks kept in the message")
            << "  3714 4963 5398 431 " << Information << cardValid("3714 4963 5398 431", "American Express") << false;
        // The check digit is right, 6 + 2 + 2 = 10, but 32 has no type name. A number without a
        // known type is reported as wrong, just like one with a bad check digit.
        QTest::newRow("prefix 32") << "3200000000000002" << Warning << kCardWrong << false;
        QTest::newRow("no known type (7)") << "7000000000000005" << Warning << kCardWrong << false;
        QTest::newRow("no known type (9)") << "9000000000000001" << Warning << kCardWrong << false;
        QTest::newRow("no known type (0)") << "0000000000000000" << Warning << kCardWrong << false;
        QTest::newRow("wrong check digit") << "4111111111111112" << Warning << kCardWrong << false;
        // Nothing entered, or blanks alone, asks for a number and keeps the window open; a wrong
        // number does not.
        QTest::newRow("empty") << "" << Warning << kCardEmpty << true;
        QTest::newRow("blanks only") << "   " << Warning << kCardEmpty << true;
    }
    void cardOutcome() { QFETCH(QString, text); compareOutcome(CardCheckOutcome(text)); }

    // --- IBAN ---

    void changeAlpha_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("result");
        // Capital letters become two digits counted from A = 10, so Z is 35.
        QTest::newRow("letters") << "AZ" << "1035";
        // I = 18, T = 29, then 95 as it stands, then X = 33.
        QTest::newRow("Italian start") << "IT95X" << "18299533";
        // Small letters and signs pass through, so text has to be in capitals before it comes
        // here.
        QTest::newRow("others unchanged") << "a+$ 9" << "a+$ 9";
    }
    void changeAlpha()
    {
        QFETCH(QString, text);
        QFETCH(QString, result);
        QCOMPARE(ChangeAlpha(text), result);
    }

    void calculateDigits_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("result");
        // The result is the remainder by 97 once the first four characters have been moved to the
        // end and the letters turned into digits; 1 means valid.
        QTest::newRow("valid") << "IT95X0123456789000000123456" << 1;
        // The last digit ends up six places from the right after the move, and 1000000 leaves 27
        // when divided by 97. One more there turns the remainder 1 into 28.
        QTest::newRow("last digit changed") << "IT95X0123456789000000123457" << 28;
        QTest::newRow("lower case") << "it95x0123456789000000123456" << 1;
        // The word "IBAN" in front is dropped before the calculation; what remains has 23
        // characters, so the length is not examined at this level.
        QTest::newRow("IBAN prefix removed") << "IBANIT27X012345678900000012" << 1;
        // A character that is neither letter nor digit gives 0, which can never be taken for the
        // valid remainder 1.
        QTest::newRow("plus sign") << "IT95X0123456789000000123+56" << 0;
        QTest::newRow("blank") << "IT95 X0123456789000000123456" << 0;
        QTest::newRow("empty") << "" << 0;
    }
    void calculateDigits()
    {
        QFETCH(QString, text);
        QFETCH(int, result);
        QCOMPARE(CalculateDigits(text), result);
    }

    void checkIBAN_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("valid");
        QTest::newRow("Italy") << "IT95X0123456789000000123456" << true;
        // The country is not restricted to Italy; the remainder decides.
        QTest::newRow("San Marino") << "SM86U0322509800000000270100" << true;
        // CalculateDigits gives 0 for a text with blanks, so CheckIBAN has to take them out before
        // it calls for the remainder.
        QTest::newRow("blanks removed") << "IT95 X012 3456 7890 0000 0123 456" << true;
        QTest::newRow("wrong check") << "IT96X0123456789000000123456" << false;
        QTest::newRow("dollar") << "IT95X01234567890000001234$6" << false;
        QTest::newRow("plus") << "IT95X0123456789000000123+56" << false;
        QTest::newRow("minus") << "IT95X0123456789000000123-56" << false;
    }
    void checkIBAN()
    {
        QFETCH(QString, text);
        QFETCH(bool, valid);
        QCOMPARE(CheckIBAN(text), valid);
    }

    void ibanOutcome_data()
    {
        outcomeColumns();
        QTest::newRow("Italy") << "IT95X0123456789000000123456" << Information << kIbanValid << false;
        QTest::newRow("lower case") << "it95x0123456789000000123456" << Information << kIbanValid << false;
        QTest::newRow("San Marino") << "SM86U0322509800000000270100" << Information << kIbanValid << false;
        // Trimming comes before the length test; otherwise the three outer blanks would make this
        // 30 characters.
        QTest::newRow("trimmed first") << "  IT95X0123456789000000123456 " << Information << kIbanValid << false;
        QTest::newRow("IBAN prefix") << "IBANIT27X012345678900000012" << Information << kIbanValid << false;
        // The length counts the blanks: a 23-character IBAN with four blanks passes.
        QTest::newRow("27 with blanks") << "IT27X012 3456 7890 0000 012" << Information << kIbanValid << false;
        QTest::newRow("last digit changed") << "IT95X0123456789000000123457" << Warning << kIbanWrong << false;
        QTest::newRow("dollar") << "IT95X01234567890000001234$6" << Warning << kIbanWrong << false;
        QTest::newRow("plus") << "IT95X0123456789000000123+56" << Warning << kIbanWrong << false;
        QTest::newRow("26 characters") << "IT95X012345678900000012345" << Warning << kIbanLength << true;
        // The 27 characters of the IBAN and six blanks make 33. CheckIBAN would accept this text,
        // but the length test comes first.
        QTest::newRow("grouped Italian IBAN is too long")
            << "IT95 X012 3456 7890 0000 0123 456" << Warning << kIbanLength << true;
        QTest::newRow("empty") << "" << Warning << kIbanLength << true;
    }
    void ibanOutcome() { QFETCH(QString, text); compareOutcome(IbanCheckOutcome(text)); }

    // --- The tax-code button's choice ---

    void taxCodeFieldRoute_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("vat");
        // Text made up of digits alone goes to the VAT check, and everything else to the tax-code
        // check.
        QTest::newRow("eleven digits") << "12345670157" << true;
        QTest::newRow("digits with blanks around") << " 12345670157 " << true;
        // The length plays no part in the choice: twelve digits still go to the VAT check, which
        // can then report the length.
        QTest::newRow("twelve digits") << "123456701570" << true;
        QTest::newRow("a letter") << "1234567015A" << false;
        QTest::newRow("tax code") << "BBBCCC11D22E333U" << false;
        // Empty text has no character that fails a digit test, so it needs its own condition to
        // come out false.
        QTest::newRow("empty") << "" << false;
        QTest::newRow("blanks") << "   " << false;
    }
    void taxCodeFieldRoute()
    {
        QFETCH(QString, text);
        QFETCH(bool, vat);
        QCOMPARE(TaxCodeFieldIsVatNumber(text), vat);
    }
};

// The routines work on strings and values alone, so the tests run without creating an application
// object.
QTEST_APPLESS_MAIN(TestChecks)
#include "test_checks.moc"
