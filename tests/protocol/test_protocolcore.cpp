// The protocol register without windows: the record bytes, the proposed
// numbers, the start-number rule, the settings file, the search line and
// the summary's choice.
#include <QDir>
#include <QFile>
#include <QTest>

#include "TestSupport.h"
#include "core/IniFile.h"
#include "core/ListLines.h"
#include "core/SafeFile.h"
#include "core/TextRoutines.h"
#include "protocol/ProtocolHelp.h"
#include "protocol/ProtocolLists.h"
#include "protocol/ProtocolRecord.h"
#include "protocol/ProtocolSettings.h"

namespace {

// Checks the parts of the register that need no window. Values go in as a list indexed by the
// Protocol constants, and encode turns them into a fixed record of 3403 bytes; decoding, the
// search line and the summary's choice then work from such bytes. The number, year and
// start-number rules are checked on plain arguments, with a data table where there are many cases.
// The settings tests work on real files in a TestEnv folder and compare them byte for byte.
QStringList emptyValues()
{
    QStringList v;
    // One empty entry for each field, so that a test can assign v[Protocol::Oggetto] and the like
    // by index without running past the end of the list.
    for (int i = 0; i < ProtocolLayout().fieldCount(); ++i)
        v << QString();
    return v;
}

QByteArray utf8(const char* text)
{
    // The settings file is written with a UTF-8 byte order mark, so each expected text begins with
    // these three bytes.
    return QByteArray("\xEF\xBB\xBF") + text;
}

}  // namespace

class TestProtocolCore : public QObject {
    Q_OBJECT
private slots:
    void recordLayoutMatchesTheArchive()
    {
        const RecordLayout& L = ProtocolLayout();
        // The last field, Desc03, starts at 3152 and takes one length byte and 250 characters:
        // 3152 + 251 = 3403. Any other size would put every record after the first in the wrong
        // place.
        QCOMPARE(L.size(), 3403);
        QCOMPARE(L.fieldCount(), 25);
        // Offsets of the fields where the register's files have them.
        const QList<QPair<int, int>> offsets = {
            {Protocol::Numero, 0},        {Protocol::TipoPosta, 17},    {Protocol::DataReg, 38},
            {Protocol::Ufficio, 49},      {Protocol::Operatore, 100},   {Protocol::Categoria, 151},
            {Protocol::Collocazione, 202}, {Protocol::Oggetto, 323},    {Protocol::DataSpe, 574},
            {Protocol::DataRic, 585},     {Protocol::Formato, 596},     {Protocol::Pagine, 647},
            {Protocol::Riferimenti, 660}, {Protocol::Note, 911},        {Protocol::Mittente, 1162},
            {Protocol::RecapitoMit, 1283}, {Protocol::Destinatario, 1404}, {Protocol::RecapitoDes, 1525},
            {Protocol::Copia, 1646},      {Protocol::File01, 1897},     {Protocol::File02, 2148},
            {Protocol::File03, 2399},     {Protocol::Desc01, 2650},     {Protocol::Desc02, 2901},
            {Protocol::Desc03, 3152}};
        // The step to the next offset is a field's length byte plus its capacity: Numero fills 0
        // to 16 for 16 characters, Pagine 647 to 659 for 12. A change in one capacity moves all
        // the fields behind it and misreads existing archives.
        for (const auto& o : offsets)
            QCOMPARE(L.offset(o.first), o.second);
        // The post type is stored as text like the other fields but shown as a group of three
        // option buttons.
        QCOMPARE(L.field(Protocol::TipoPosta).kind, FieldKind::Radio);
        QCOMPARE(L.field(Protocol::TipoPosta).choiceCount, 3);
    }

    void recordBytes()
    {
        QStringList v = emptyValues();
        v[Protocol::Numero] = "12/2025";
        v[Protocol::TipoPosta] = "In entrata";
        v[Protocol::DataReg] = "03/03/2025";
        v[Protocol::Oggetto] = QStringLiteral("Richiesta d'accesso \u20AC");
        v[Protocol::Copia] = QString(300, 'p');  // longer than the field: cut
        const QByteArray r = ProtocolLayout().encode(v);
        QCOMPARE(r.size(), 3403);
        // Length byte 7, seven characters and the first zero behind them make 9 bytes. The literal
        // is split so that the digits do not join the hex escape, and the size is given so that
        // the zero counts.
        QCOMPARE(r.mid(0, 9), QByteArray("\x07" "12/2025\0", 9));
        QCOMPARE(r.mid(17, 11), QByteArray("\x0A" "In entrata"));
        QCOMPARE(r.mid(38, 11), QByteArray("\x0A" "03/03/2025"));
        // The text has 21 characters, hence 0x15. The euro sign takes the single byte 0x80, as in
        // code page 1252, so one character is one byte in the record.
        QCOMPARE(r.mid(323, 22), QByteArray("\x15" "Richiesta d'accesso \x80"));
        // The 300 characters are cut to 250, and the length byte says so. The cast is needed
        // because a signed char would read 250 as -6.
        QCOMPARE(quint8(r.at(1646)), quint8(250));
        QCOMPARE(r.mid(1647, 250), QByteArray(250, 'p'));
        // File01 follows Copia directly. Its length byte is still zero, so the text that was too
        // long did not run into it.
        QCOMPARE(r.at(1897), '\0');
        // Bytes after each text are zero.
        QCOMPARE(r.mid(9, 8), QByteArray(8, '\0'));
        QCOMPARE(ProtocolLayout().decode(r.constData())[Protocol::Oggetto], v[Protocol::Oggetto]);
    }

    void proposedNumbers_data()
    {
        QTest::addColumn<QString>("start");
        QTest::addColumn<QString>("flag");
        QTest::addColumn<int>("records");
        QTest::addColumn<int>("year");
        QTest::addColumn<QString>("number");
        QTest::newRow("no settings") << "" << "" << 0 << 2025 << "1";
        QTest::newRow("after three saves") << "" << "" << 3 << 2025 << "4";
        QTest::newRow("start 100, year") << "100" << QStringLiteral("S\u00EC") << 2 << 2025 << "102/2025";
        // The year is the one passed in, that of the archive, so the same settings give 102/2024
        // here.
        QTest::newRow("archive of 2024") << "100" << QStringLiteral("S\u00EC") << 2 << 2024 << "102/2024";
        QTest::newRow("start 25, year, 3 records") << "25" << QStringLiteral("S\u00EC") << 3 << 2025 << "28/2025";
        QTest::newRow("flag No") << "7" << "No" << 0 << 2025 << "7";
        QTest::newRow("flag lower case") << "7" << QStringLiteral("s\u00EC") << 0 << 2025 << "7";
        // Blanks around the flag are taken off before it is compared, while its case, as the row
        // above shows, must match.
        QTest::newRow("flag with blanks") << "7" << QStringLiteral(" S\u00EC ") << 0 << 2025 << "7/2025";
        // A start of blanks counts as 1, so five records give 6.
        QTest::newRow("blank start") << "   " << "" << 5 << 2025 << "6";
        QTest::newRow("start 0 counts as 1") << "0" << "" << 0 << 2025 << "1";
        QTest::newRow("leading zeros") << "007" << "" << 1 << 2025 << "8";
    }
    void proposedNumbers()
    {
        QFETCH(QString, start);
        QFETCH(QString, flag);
        QFETCH(int, records);
        QFETCH(int, year);
        QFETCH(QString, number);
        QString out;
        QVERIFY(ProposedNumber({start, flag}, records, year, &out));
        QCOMPARE(out, number);
    }

    void startThatIsNoWholeNumberFails()
    {
        // Nothing is rounded or mended here: "12,5" fails, while NormalizeStartNumber makes 13 of
        // it. The last value is made of digits only but is larger than a 32-bit int can hold.
        for (const QString& bad : {QStringLiteral("abc"), QStringLiteral("12,5"), QStringLiteral("-3"),
                                   QStringLiteral("1 2"), QStringLiteral("9999999999")}) {
            // The text set beforehand shows that a failing call leaves the caller's string as it
            // was.
            QString out = "untouched";
            QVERIFY2(!ProposedNumber({bad, QString()}, 0, 2025, &out), qPrintable(bad));
            QCOMPARE(out, QString("untouched"));
        }
    }

    void archiveYear()
    {
        const QDate today(2025, 5, 20);
        // The file's base name is the year. A name that is no year, or an empty path, falls back
        // to the year of `today`, as the last two checks show.
        QCOMPARE(ArchiveYear("/programma/2024.prt", today), 2024);
        QCOMPARE(ArchiveYear(" /programma/1999.prt ", today), 1999);
        QCOMPARE(ArchiveYear("/programma/archivio.prt", today), 2025);
        QCOMPARE(ArchiveYear("", today), 2025);
    }

    void startNumberNormalised_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("shown");
        QTest::newRow("empty") << "" << "1";
        QTest::newRow("blanks") << "  " << "1";
        QTest::newRow("leading zeros") << "00012" << "12";
        QTest::newRow("007") << "007" << "7";
        QTest::newRow("zero") << "0" << "1";
        QTest::newRow("plain") << "25" << "25";
        // The decimal sign is a comma and a half goes up, so 12,5 gives 13.
        QTest::newRow("half up") << "12,5" << "13";
        // Rounding is done once, on the whole fraction. Going by way of 12,5 would wrongly end at
        // 13.
        QTest::newRow("below half") << "12,49" << "12";
        // Rounding up can add a digit, from 99 to 100.
        QTest::newRow("carry") << "99,5" << "100";
        QTest::newRow("not a number") << "12a" << "1";
        QTest::newRow("negative") << "-5" << "1";
        // These 21 digits are beyond a 64-bit integer and beyond the precision of a double, and
        // still come back unchanged.
        QTest::newRow("long") << "123456789012345678901" << "123456789012345678901";
    }
    void startNumberNormalised()
    {
        QFETCH(QString, typed);
        QFETCH(QString, shown);
        QCOMPARE(NormalizeStartNumber(typed), shown);
    }

    void settingsFileBytes()
    {
        TestEnv env;
        const QString path = ProtocolSettingsPath();
        QCOMPARE(path, env.file("Varlendo.ini"));
        // Only reading: nothing comes into being.
        const NumberingSettings none = ReadNumbering(path);
        QCOMPARE(none.start, QString());
        QCOMPARE(none.yearFlag, QString());
        QVERIFY(!QFile::exists(path));

        // The blanks around the start are dropped before writing, and `false` is stored as "No",
        // not by leaving the key out.
        WriteNumbering(path, " 1 ", false);
        QCOMPARE(env.readFile("Varlendo.ini"), utf8("[Numerazione Protocollo]\nInizio=1\nIndicazione Anno Solare=No\n\n"));
        WriteNumbering(path, "25", true);
        // Empty values still write their keys. The new section goes behind the existing one, whose
        // keys stay as they are.
        WriteOfficeOperator(path, {QString(), QString()});
        const QByteArray both = utf8("[Numerazione Protocollo]\nInizio=25\nIndicazione Anno Solare=S\xC3\xAC\n\n"
                                     "[Protocollo Documenti]\nUfficio=\nOperatore=\n\n");
        QCOMPARE(env.readFile("Varlendo.ini"), both);
        // This replaces the two empty values. The blanks around the office are cut off, and the
        // accented letter has to survive the way through UTF-8 and back.
        WriteOfficeOperator(path, {QStringLiteral(" Segreteria "), QStringLiteral("Nicol\u00F2")});
        const OfficeOperator back = ReadOfficeOperator(path);
        QCOMPARE(back.office, QString("Segreteria"));
        QCOMPARE(back.operatorName, QStringLiteral("Nicol\u00F2"));
        const NumberingSettings n = ReadNumbering(path);
        QCOMPARE(n.start, QString("25"));
        QCOMPARE(n.yearFlag, QStringLiteral("S\u00EC"));
    }

    void writingRewritesTheFileInItsWrittenForm()
    {
        TestEnv env;
        // A file as someone might edit it by hand: no byte order mark, Windows line ends, a
        // comment, blanks around the equals signs and names in small letters.
        env.writeFile("Varlendo.ini", "; impostazioni\r\n[numerazione protocollo]\r\n  inizio =  40 \r\n"
                                      "Indicazione Anno Solare = S\xC3\xAC\r\n\r\n[Altro]\r\nchiave=valore\r\n");
        const NumberingSettings s = ReadNumbering(ProtocolSettingsPath());
        // The section and the key are found although their case differs from the written form, and
        // the blanks around 40 are not part of the value.
        QCOMPARE(s.start, QString("40"));
        QCOMPARE(s.yearFlag, QStringLiteral("S\u00EC"));
        WriteOfficeOperator(ProtocolSettingsPath(), {"Segreteria", "Rossi"});
        // Writing one section rewrites the whole file. The comment, the carriage returns and the
        // extra blanks are gone, while the names keep their case, the foreign section [Altro]
        // stays and the new section comes last.
        QCOMPARE(env.readFile("Varlendo.ini"),
                 utf8("[numerazione protocollo]\ninizio=40\nIndicazione Anno Solare=S\xC3\xAC\n\n[Altro]\nchiave=valore\n\n"
                      "[Protocollo Documenti]\nUfficio=Segreteria\nOperatore=Rossi\n\n"));
    }

    void unwritableSettingsThrow()
    {
        TestEnv env;
        QVERIFY(QDir(env.folder()).mkdir("Varlendo.ini"));
        bool threw = false;
        try {
            // The folder in the file's place makes the write fail. The failure must reach the
            // caller as an exception, whatever its type, so that a window can report it.
            WriteOfficeOperator(ProtocolSettingsPath(), {"a", "b"});
        } catch (...) {
            threw = true;
        }
        QVERIFY(threw);
    }

    void searchLine()
    {
        QStringList v = emptyValues();
        v[Protocol::Numero] = "12/2025";
        v[Protocol::DataReg] = "03/03/2025";
        v[Protocol::TipoPosta] = "In entrata";
        v[Protocol::Oggetto] = QStringLiteral("Richiesta di accesso agli atti del procedimento n. 45");
        v[Protocol::Mittente] = QStringLiteral("Studio Legale Bianchi e Associati");
        v[Protocol::Destinatario] = QStringLiteral("Ufficio Tecnico");
        const QByteArray r = ProtocolLayout().encode(v);
        const QString line = BuildListLine(ProtocolLineFormat(), ProtocolLayout(), r.constData());
        // Each part but the last has a fixed width. The subject takes 37 places with its gap, so
        // the text ends after "del", and the sender takes 26, so "Associati" is left out.
        QCOMPARE(line, QStringLiteral("Prot. n. 12/2025         Data: 03/03/2025  Posta: In entrata  "
                                      "Richiesta di accesso agli atti del   Da: Studio Legale Bianchi e   "
                                      "A: Ufficio Tecnico"));
        // The parts before the addressee take 132 characters and the addressee is not padded, so
        // its 15 characters make 147.
        QCOMPARE(line.size(), 147);
        // With a twelve-character addressee the line is 144 characters.
        v[Protocol::Destinatario] = QStringLiteral("Comune Forl\u00EC");
        v[Protocol::Oggetto] = "Breve";
        v[Protocol::Mittente] = QString();
        v[Protocol::TipoPosta] = "Interna";
        const QByteArray r2 = ProtocolLayout().encode(v);
        const QString line2 = BuildListLine(ProtocolLineFormat(), ProtocolLayout(), r2.constData());
        // The empty sender and the short subject still fill their columns: 132 + 12 = 144.
        QCOMPARE(line2.size(), 144);
        QVERIFY(line2.endsWith(QStringLiteral("  A: Comune Forl\u00EC")));
        // "Interna" has seven characters in a column of ten, so three blanks of padding and two of
        // gap follow it.
        QVERIFY(line2.contains(QStringLiteral("  Posta: Interna     Breve")));
    }

    void summaryChoice()
    {
        // RegisteredBetween gives back a test to be called with a record's bytes. Both days belong
        // to the range.
        const auto inMarch = RegisteredBetween(QDate(2025, 3, 1), QDate(2025, 3, 31));
        const auto oneDay = RegisteredBetween(QDate(2025, 3, 10), QDate(2025, 3, 10));
        const auto record = [](const QString& date) {
            QStringList v = emptyValues();
            v[Protocol::DataReg] = date;
            return ProtocolLayout().encode(v);
        };
        // A date without leading zeros counts. A day that does not exist, an empty field and a
        // plain word are left out without an error, and the year has to match as well as the day
        // and month.
        const QList<QPair<QString, bool>> march = {
            {"01/03/2025", true}, {"31/03/2025", true}, {"28/02/2025", false}, {"01/04/2025", false},
            {"1/3/2025", true},   {"10/03/2025", true}, {"31/02/2025", false}, {"", false},
            {"marzo", false},     {"10/03/2024", false}};
        // The encoded record is a temporary that lives until the end of this statement, so its
        // pointer is valid during the call.
        for (const auto& c : march)
            QVERIFY2(inMarch(record(c.first).constData()) == c.second, qPrintable(c.first));
        QVERIFY(oneDay(record("10/03/2025").constData()));
        QVERIFY(!oneDay(record("11/03/2025").constData()));
    }

    void helpTexts()
    {
        const QList<QPair<HelpTopic, int>> topics = {{HelpTexts::ProtocolRegister(), 8},
                                                     {HelpTexts::ProtocolSummary(), 3},
                                                     {HelpTexts::ProtocolExport(), 3}};
        for (const auto& t : topics) {
            QCOMPARE(HelpTexts::Paragraphs(t.first.text).size(), t.second);
            // A text with line breaks must have at least one empty line made of two CR LF pairs,
            // the break between two paragraphs.
            QVERIFY(!t.first.text.contains(QLatin1Char('\n')) || t.first.text.contains("\r\n\r\n"));
        }
        QCOMPARE(HelpTexts::ProtocolRegister().title, QString("Applicazione Protocollo Documenti."));
        QCOMPARE(HelpTexts::ProtocolSummary().title, QString("Riepilogo protocollo per intervallo di tempo."));
        QCOMPARE(HelpTexts::ProtocolExport().title, QString("Esportazione protocollo documenti in Microsoft Excel."));
    }

    void exportSpec()
    {
        // The archive's path is passed as a function and not as a string, so it can be asked for
        // when it is needed.
        const ExportSpec s = ProtocolExportSpec([] { return QStringLiteral("/x/2025.prt"); });
        QCOMPARE(s.fileName, QString("Protocollo.xls"));
        QCOMPARE(s.sheetName, QString("Protocollo Documenti"));
        QCOMPARE(s.archiveFile(), QString("/x/2025.prt"));
        // 18 of the record's 25 fields are exported; the digital copy and the three attachments
        // with their descriptions are not. The loop below relies on this count.
        QCOMPARE(s.columns.size(), 18);
        const QList<QPair<QString, int>> titles = {
            {"N. protocollo", 200}, {"Tipologia posta", 250}, {"Data registrazione", 200}, {"Ufficio", 250},
            {"Operatore", 250}, {"Categoria", 250}, {"Collocazione documento cartaceo", 300}, {"Oggetto", 300},
            {"Data spedizione", 200}, {"Data ricezione", 200}, {"Formato", 250}, {"N. pagine", 200},
            {"Riferimenti", 300}, {"Note", 300}, {"Mittente", 250}, {"Recapito mittente", 250},
            {"Destinatario", 250}, {"Recapito destinatario", 250}};
        // The grid has widths of its own: the number column is 180 here and 200 in the sheet, the
        // notes 350 and 300.
        const QList<int> gridWidths = {180, 250, 150, 250, 250, 250, 300, 300, 180, 180, 250, 180, 300, 350,
                                       250, 250, 250, 250};
        for (int i = 0; i < 18; ++i) {
            QCOMPARE(QString::fromUtf8(s.columns[i].title), titles[i].first);
            QCOMPARE(s.columns[i].width, titles[i].second);
            QCOMPARE(QString::fromUtf8(s.columns[i].gridHeader), titles[i].first);
            QCOMPARE(s.columns[i].gridWidth, gridWidths[i]);
            QVERIFY(s.columns[i].readOnly);
        }
    }
};

QTEST_MAIN(TestProtocolCore)
#include "test_protocolcore.moc"
