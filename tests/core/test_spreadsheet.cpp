/*
 * Checks the HTML table that SpreadsheetWriter saves under an .xls name, byte for byte, and what
 * stays on disk when writing fails. The helpers build the expected bytes from a head, cells and a
 * tail, and the tests compare these with the file read back. A writer is constructed with path,
 * sheet name and columns, then fed through addRow and closed with finish, in that order. The
 * failure tests arm FileFaults first, then expect FileWriteError and the old content unchanged.
 */
#include <QDir>
#include <QFile>
#include <QTest>

#include "TestSupport.h"
#include "core/SafeFile.h"
#include "core/Spreadsheet.h"

namespace {

// The sheet name goes in as it is, without escaping, so callers pass names that are already plain
// Windows-1252 bytes. The literals hold no line break, since the comparison is exact.
QByteArray head(const QByteArray& sheet)
{
    return "<html xmlns:o=\"urn:schemas-microsoft-com:office:office\" "
           "xmlns:x=\"urn:schemas-microsoft-com:office:excel\" xmlns=\"http://www.w3.org/TR/REC-html40\">"
           "<head><meta http-equiv=\"Content-Type\" content=\"text/html; charset=windows-1252\">"
           "<!--[if gte mso 9]><xml><x:ExcelWorkbook><x:ExcelWorksheets><x:ExcelWorksheet><x:Name>"
           + sheet
           + "</x:Name><x:WorksheetOptions><x:Selected/><x:Panes><x:Pane><x:Number>1</x:Number>"
             "<x:ActiveRow>3</x:ActiveRow></x:Pane></x:Panes><x:ProtectContents>False</x:ProtectContents>"
             "<x:ProtectObjects>False</x:ProtectObjects><x:ProtectScenarios>False</x:ProtectScenarios>"
             "</x:WorksheetOptions></x:ExcelWorksheet></x:ExcelWorksheets></x:ExcelWorkbook></xml>"
             "<![endif]--></head><body><table x:str>";
}

const QByteArray kTail = "</table></body></html>";

// Takes bytes that are already escaped and encoded; a test that passed raw text with & or < here
// would expect the wrong file.
QByteArray cell(const QByteArray& text)
{
    return "<td style=\"text-align: left;\" sdnum=\"1040;0;@\">" + text + "</td>";
}

// A file that cannot be opened gives a marker instead of empty bytes, so a failed comparison tells
// a missing file from an empty one.
QByteArray readAll(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
}

// Rows are numbered from 0, so the last of 40000 reads "Cliente 39999". A FileWriteError passes
// through to the caller, and the writer is destroyed on the way out.
void writeSheet(const QString& path, int rows)
{
    SpreadsheetWriter w(path, QStringLiteral("Foglio"), {{QStringLiteral("Nome"), 200}, {QStringLiteral("Note"), 300}});
    for (int i = 0; i < rows; ++i)
        w.addRow(QStringList{QStringLiteral("Cliente %1").arg(i), QStringLiteral("Nota abbastanza lunga %1").arg(i)});
    w.finish();
}

}  // namespace

class TestSpreadsheet : public QObject {
    Q_OBJECT
private slots:
    void writesThePiecesInOrderOnOneLine()
    {
        TestEnv env;
        const QString path = env.file("Prova.xls");
        SpreadsheetWriter w(path, QStringLiteral("Foglio di prova"),
                            {{QStringLiteral("Nome"), 200}, {QStringLiteral("Citt\u00E0"), 250}});
        // Blanks around the text are dropped and the euro sign becomes the single byte 0x80.
        w.addRow(QStringList{QStringLiteral("  Rossi  "), QStringLiteral("\u20AC 10")});
        // Null strings still give two cells, so the row keeps its place and its columns.
        w.addRow(QStringList{QString(), QString()});
        w.addRow(QStringList{QStringLiteral("solo uno")});  // a missing cell is empty
        w.finish();
        // The header row comes from the columns given to the constructor, not from addRow, and
        // carries the widths as given.
        const QByteArray expected = head("Foglio di prova")
            + "<tr><td style=\"text-align: left; font-weight: bold;\" width=200>Nome</td>"
              "<td style=\"text-align: left; font-weight: bold;\" width=250>Citt\xE0</td></tr>"
            + "<tr>" + cell("Rossi") + cell("\x80 10") + "</tr>"
            + "<tr>" + cell("") + cell("") + "</tr>"
            + "<tr>" + cell("solo uno") + cell("") + "</tr>" + kTail;
        QCOMPARE(readAll(path), expected);
    }

    void cellTextIsEscaped_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QByteArray>("bytes");
        QTest::newRow("ampersand") << "Rossi & figli" << QByteArray("Rossi &amp; figli");
        QTest::newRow("markup") << "</td><b>" << QByteArray("&lt;/td&gt;&lt;b&gt;");
        QTest::newRow("quotes") << "detto \"il Rosso\" l'amico" << QByteArray("detto &quot;il Rosso&quot; l'amico");
        // CR and LF are written as separate numeric references, so "\r\n" becomes two of them and
        // a lone "\n" one.
        QTest::newRow("line breaks") << "riga 1\r\nriga 2\nriga 3" << QByteArray("riga 1&#13;&#10;riga 2&#10;riga 3");
        QTest::newRow("accents") << QStringLiteral("\u00E0\u00E8\u00EC\u00F2\u00F9") << QByteArray("\xE0\xE8\xEC\xF2\xF9");
        QTest::newRow("cp1252 high") << QStringLiteral("\u20AC\u0152\u2019") << QByteArray("\x80\x8C\x92");
        QTest::newRow("cyrillic") << QStringLiteral("\u0416uk") << QByteArray("&#1046;uk");
        // The two UTF-16 units of U+1F600 must give one reference, 128512, not one for each half.
        QTest::newRow("outside the BMP") << QStringLiteral("a\U0001F600b") << QByteArray("a&#128512;b");
        // A surrogate without its partner names no character, so it is written as U+FFFD, which is
        // 65533.
        QTest::newRow("half a pair") << QString(QChar(0xD800)) + QLatin1String("x") << QByteArray("&#65533;x");
        // Trimming has to come before escaping: afterwards the final CR and LF would already be
        // references and would stay.
        QTest::newRow("trimmed") << " \t pad \r\n" << QByteArray("pad");
        QTest::newRow("inner blanks kept") << "a  b" << QByteArray("a  b");
    }

    void cellTextIsEscaped()
    {
        QFETCH(QString, text);
        QFETCH(QByteArray, bytes);
        QCOMPARE(SheetCellBytes(text), bytes);
    }

    void fileHoldsNoLineBreak()
    {
        TestEnv env;
        const QString path = env.file("Prova.xls");
        SpreadsheetWriter w(path, QStringLiteral("Foglio"), {{QStringLiteral("A"), 10}});
        // Covers CRLF, a lone CR and a lone LF in one cell.
        w.addRow(QStringList{QStringLiteral("uno\r\ndue\rtre\nquattro")});
        w.finish();
        const QByteArray bytes = readAll(path);
        QVERIFY(!bytes.contains('\r'));
        QVERIFY(!bytes.contains('\n'));
        QVERIFY(bytes.contains(cell("uno&#13;&#10;due&#13;tre&#10;quattro")));
    }

    void largeFileIsWholeAndWrittenInChunks()
    {
        TestEnv env;
        const QString path = env.file("Grande.xls");
        writeSheet(path, 40000);
        const QByteArray bytes = readAll(path);
        // A row takes about 150 bytes, so 40000 rows give some 6 MB, well over the 3 MiB asked for
        // here.
        QVERIFY(bytes.size() > 3 * (1 << 20));
        // 40000 data rows and the header row.
        QCOMPARE(bytes.count("<tr>"), qsizetype(40001));
        QVERIFY(bytes.startsWith(head("Foglio")));
        QVERIFY(bytes.endsWith(cell("Cliente 39999") + cell("Nota abbastanza lunga 39999") + "</tr>" + kTail));
    }

    void failureLeavesTheOldFile_data()
    {
        QTest::addColumn<int>("failWrite");
        QTest::addColumn<bool>("failCommit");
        QTest::addColumn<int>("rows");
        // failWrite is the number of the write that fails, counted from 1; 0 leaves writing alone,
        // as in the commit row.
        QTest::newRow("only write") << 1 << false << 10;
        QTest::newRow("second chunk of a large file") << 2 << false << 40000;
        // Needs a sheet that takes at least three writes. With fewer the fault would not fire and
        // the test would fail at threw.
        QTest::newRow("last chunk of a large file") << 3 << false << 40000;
        QTest::newRow("commit") << 0 << true << 10;
    }

    // The checks run after the catch, when unwinding has already destroyed the writer, so they see
    // the folder as its destructor leaves it. Hidden files are listed too, because a temporary
    // file may have a dotted name.
    void failureLeavesTheOldFile()
    {
        QFETCH(int, failWrite);
        QFETCH(bool, failCommit);
        QFETCH(int, rows);
        TestEnv env;
        const QByteArray old = "vecchio contenuto \x80";
        env.writeFile("Prova.xls", old);
        if (failWrite)
            FileFaults::failOnWrite(failWrite);
        if (failCommit)
            FileFaults::failOnCommit();
        bool threw = false;
        try {
            writeSheet(env.file("Prova.xls"), rows);
        } catch (const FileWriteError&) {
            threw = true;
        }
        QVERIFY(threw);
        QCOMPARE(env.readFile("Prova.xls"), old);
        // No temporary file is left beside it.
        QCOMPARE(QDir(env.folder()).entryList(QDir::Files | QDir::Hidden), QStringList{"Prova.xls"});
    }

    // A directory of the same name cannot be replaced by the file: the writer must report it as a
    // write failure and leave the directory there.
    void directoryInTheWayIsAFailure()
    {
        TestEnv env;
        QVERIFY(QDir(env.folder()).mkdir("Prova.xls"));
        bool threw = false;
        try {
            writeSheet(env.file("Prova.xls"), 3);
        } catch (const FileWriteError&) {
            threw = true;
        }
        QVERIFY(threw);
        QVERIFY(QFileInfo(env.file("Prova.xls")).isDir());
    }
};

QTEST_MAIN(TestSpreadsheet)
#include "test_spreadsheet.moc"
