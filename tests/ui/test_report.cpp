// The report engine: reading templates, names, laying bands out over pages,
// printing through the print-dialog seam and writing PDF files.
#include <QFile>
#include <QPrinter>
#include <QTest>

#include "ReportChecks.h"
#include "TestSupport.h"
#include "ui/Report.h"

namespace {

// Checks the report engine from template to finished page: loading or rejecting JSON templates,
// changing objects by name, laying bands out, and sending the pages to a printer or a PDF file.
// Many tests start from Bands, which loads the fixture, fills its data band and prepares it, and
// then read positions and lines from the prepared pages. Tests that print set the dialog's path or
// answer before calling print, and afterwards look at the file it wrote. Checks of the text inside
// a PDF run only when HasPdfToText allows it.
const QString kBands = QStringLiteral(VARLENDO_TEST_DATA "/report/bands.rpt");

// Numbers are padded to three digits, so 50 lines run from "riga 001" to "riga 050" and, up to
// 999, no line's text is contained in another's. Zero gives an empty list.
QStringList Numbered(int n)
{
    QStringList lines;
    for (int i = 1; i <= n; ++i)
        lines << QStringLiteral("riga %1").arg(i, 3, 10, QLatin1Char('0'));
    return lines;
}

// The fixture's master band filled with n lines of 5 mm.
Report Bands(int n)
{
    Report r;
    r.load(kBands);
    r.setLines(QStringLiteral("txtRighe"), Numbered(n));
    // The memo and the band that holds it are sized separately, and both heights must be set
    // before prepare, which lays the pages out from them. Fifty lines make both 250 mm high, far
    // more than one page holds.
    r.setHeight(QStringLiteral("txtRighe"), 5.0 * n);
    r.setHeight(QStringLiteral("Corpo"), 5.0 * n);
    r.prepare();
    return r;
}

// A print dialog that picks pages and copies as a user would.
class RangePrint : public PrintDialog {
public:
    QString path;
    int from = 0, to = 0, copies = 1;
    // Ignores the parent and the page count and answers at once with a PDF printer, which the
    // caller then owns. With from left at 0 no range is set, so the printer keeps its default of
    // printing all pages.
    std::unique_ptr<QPrinter> choose(QWidget*, int) override
    {
        auto p = std::make_unique<QPrinter>(QPrinter::HighResolution);
        p->setOutputFormat(QPrinter::PdfFormat);
        p->setOutputFileName(path);
        if (from > 0) {
            p->setPrintRange(QPrinter::PageRange);
            p->setFromTo(from, to);
        }
        p->setCopyCount(copies);
        return p;
    }
};

}  // namespace

class TestReport : public QObject {
    Q_OBJECT
private slots:
    // Each row spoils one thing: the syntax, the top-level type, a required part, or the type or
    // value of one field. The rows with objects or bands keep the page's name and paper valid, so
    // that the error can only come from the part under test.
    void malformedTemplateThrows_data()
    {
        QTest::addColumn<QByteArray>("json");
        QTest::newRow("not json") << QByteArray("{\"name\": \"x\", \"pages\": [");
        QTest::newRow("not an object") << QByteArray("[1, 2]");
        QTest::newRow("no pages") << QByteArray(R"({"name": "x", "pages": []})");
        QTest::newRow("no name") << QByteArray(R"({"pages": [{"name": "P", "paper": [210, 297]}]})");
        QTest::newRow("bad paper") << QByteArray(R"({"name": "x", "pages": [{"name": "P", "paper": [210]}]})");
        QTest::newRow("unknown kind") << QByteArray(
            R"({"name": "x", "pages": [{"name": "P", "paper": [210, 297], "objects": [{"name": "a", "kind": "chart", "rect": [0, 0, 1, 1]}]}]})");
        // The second coordinate is the string "0": text that looks like a number must be refused
        // as well.
        QTest::newRow("rect not numbers") << QByteArray(
            R"({"name": "x", "pages": [{"name": "P", "paper": [210, 297], "objects": [{"name": "a", "kind": "memo", "rect": [0, "0", 1, 1]}]}]})");
        QTest::newRow("unknown colour") << QByteArray(
            R"({"name": "x", "pages": [{"name": "P", "paper": [210, 297], "objects": [{"name": "a", "kind": "memo", "rect": [0, 0, 1, 1], "fill": "nocolour"}]}]})");
        QTest::newRow("band without height") << QByteArray(
            R"({"name": "x", "pages": [{"name": "P", "paper": [210, 297], "bands": [{"name": "B", "kind": "title"}]}]})");
        // One "a" sits directly on the page and the other inside a band. Objects are found by name
        // wherever they are, so a name has to be unique across both places.
        QTest::newRow("repeated name") << QByteArray(
            R"({"name": "x", "pages": [{"name": "P", "paper": [210, 297], "objects": [{"name": "a", "kind": "line", "rect": [0, 0, 1, 0]}],
                "bands": [{"name": "B", "kind": "title", "height": 5, "objects": [{"name": "a", "kind": "memo", "rect": [0, 0, 1, 1]}]}]}]})");
        QTest::newRow("unknown units") << QByteArray(R"({"name": "x", "units": "inch", "pages": [{"name": "P", "paper": [210, 297]}]})");
    }
    void malformedTemplateThrows()
    {
        QFETCH(QByteArray, json);
        TestEnv env;
        // load takes a path, so the bytes go through a file in the test's own folder first.
        env.writeFile(QStringLiteral("modello.rpt"), json);
        Report r;
        QVERIFY_THROWS_EXCEPTION(ReportError, r.load(env.file(QStringLiteral("modello.rpt"))));
    }

    void missingTemplateThrowsAndAFailedLoadKeepsTheOldOne()
    {
        TestEnv env;
        Report r;
        r.load(kBands);
        // Both the name and the bands of the first template must survive, so a failed load may not
        // leave the report emptied or half replaced.
        QVERIFY_THROWS_EXCEPTION(ReportError, r.load(env.file(QStringLiteral("assente.rpt"))));
        QCOMPARE(r.name(), QStringLiteral("Prova bande"));
        QVERIFY(r.findBand(QStringLiteral("Corpo")));
    }

    void findsPagesBandsAndObjectsByName()
    {
        Report r;
        r.load(kBands);
        QVERIFY(r.findPage(QStringLiteral("Pagina")));
        QCOMPARE(r.findBand(QStringLiteral("Corpo"))->kind, ReportBand::MasterData);
        QVERIFY(r.findBand(QStringLiteral("Corpo"))->canSplit);
        QCOMPARE(r.findObject(QStringLiteral("txtTesta"))->lines, QStringList{QStringLiteral("Testata")});  // in a band
        QCOMPARE(r.findObject(QStringLiteral("Divisore"))->kind, ReportObject::Line);                   // on the page
        QCOMPARE(r.findObject(QStringLiteral("Cornice"))->fill.isValid(), false);  // outline only
        // Each finder looks among its own kind only: "Corpo" is a band and "txtTesta" an object,
        // so neither is found as something else. A finder answers null for an unknown name, while
        // the setters below throw.
        QVERIFY(!r.findPage(QStringLiteral("Corpo")));
        QVERIFY(!r.findBand(QStringLiteral("txtTesta")));
        QVERIFY(!r.findObject(QStringLiteral("Assente")));
        QVERIFY_THROWS_EXCEPTION(ReportError, r.setText(QStringLiteral("Assente"), QStringLiteral("x")));
        // "Divisore" exists but is a line, which holds no text, so setText refuses the wrong kind
        // just as it refuses a missing name.
        QVERIFY_THROWS_EXCEPTION(ReportError, r.setText(QStringLiteral("Divisore"), QStringLiteral("x")));
        QVERIFY_THROWS_EXCEPTION(ReportError, r.setHeight(QStringLiteral("Assente"), 3));
        QVERIFY_THROWS_EXCEPTION(ReportError, r.setOrientation(QStringLiteral("Assente"), QPageLayout::Landscape));

        // The Windows line break has to count as one break and leave no carriage return behind in
        // "uno".
        r.setText(QStringLiteral("txtTesta"), QStringLiteral("uno\r\ndue"));
        QCOMPARE(r.findObject(QStringLiteral("txtTesta"))->lines, (QStringList{QStringLiteral("uno"), QStringLiteral("due")}));
        r.setHeight(QStringLiteral("Corpo"), 42);
        QCOMPARE(r.findBand(QStringLiteral("Corpo"))->height, 42.0);
        // setHeight accepts a band's name or an object's; for an object it changes the height of
        // its rect.
        r.setHeight(QStringLiteral("txtRighe"), 40);
        QCOMPARE(r.findObject(QStringLiteral("txtRighe"))->rect.height(), 40.0);
    }

    void splitsTheDataBandLineByLineWithFootersInPlace()
    {
        // 10 mm title, 8 mm page footer, 130 mm printable: 22 lines on the
        // first page, 24 on the next, the rest and the closing band last.
        const Report r = Bands(50);
        const auto& pages = r.prepared();
        QCOMPARE(pages.size(), 3);
        QStringList printed;
        QVector<int> perPage;
        for (const PreparedPage& p : pages) {
            QCOMPARE(p.paper, QSizeF(100, 150));
            QVERIFY(p.item(QStringLiteral("Filigrana")));  // page objects on every page
            const ReportObject* foot = p.item(QStringLiteral("txtPiede"));
            QVERIFY(foot);
            // The footer is held at the bottom of the page whatever the data above it: 150 mm of
            // paper less the 10 mm margin and its own 8 mm gives a top of 132.
            QCOMPARE(foot->rect, QRectF(10, 132, 80, 8));
            const ReportObject* body = p.item(QStringLiteral("txtRighe"));
            QVERIFY(body);
            // The data must end where the footer begins. The small tolerance absorbs rounding in
            // the added heights.
            QVERIFY(body->rect.bottom() <= 132 + 1e-6);
            // A split gives each page a copy of the memo cut to the lines it carries, not the full
            // 250 mm height.
            QCOMPARE(body->rect.height(), 5.0 * body->lines.size());
            printed << body->lines;
            perPage << body->lines.size();
        }
        // Joining the pages' lines must give back the input, which catches a line lost, repeated
        // or moved at a page break.
        QCOMPARE(printed, Numbered(50));
        // The first page has 130 - 10 - 8 = 112 mm for data, which is 22 whole lines of 5 mm. The
        // second has no title, so 122 mm take 24 lines, and 50 - 46 leaves 4.
        QCOMPARE(perPage, (QVector<int>{22, 24, 4}));
        QCOMPARE(pages[0].item(QStringLiteral("txtTesta"))->rect, QRectF(10, 10, 80, 10));
        QCOMPARE(pages[0].item(QStringLiteral("txtRighe"))->rect.top(), 20.0);
        QCOMPARE(pages[1].item(QStringLiteral("txtRighe"))->rect.top(), 10.0);
        QVERIFY(!pages[1].item(QStringLiteral("txtTesta")));
        QVERIFY(!pages[0].item(QStringLiteral("txtFine")));
        QVERIFY(!pages[1].item(QStringLiteral("txtFine")));
        // The closing band follows the data on the last page.
        QCOMPARE(pages[2].item(QStringLiteral("txtFine"))->rect, QRectF(10, 10 + 20 + 2, 80, 8));
    }

    void aBandThatCannotSplitMovesToAFreshPage()
    {
        // 22 + 24 + 23 lines fill three pages so that the 12 mm closing band
        // no longer fits: it goes whole to a page of its own.
        const Report r = Bands(69);
        // The third page offers 122 mm and its 23 lines use 115, which leaves 7 mm for a band of
        // 12.
        const auto& pages = r.prepared();
        QCOMPARE(pages.size(), 4);
        QCOMPARE(pages[2].item(QStringLiteral("txtRighe"))->lines.size(), 23);
        QVERIFY(!pages[3].item(QStringLiteral("txtRighe")));
        // The top of 12 is the 10 mm margin plus the memo's 2 mm offset inside its band.
        QCOMPARE(pages[3].item(QStringLiteral("txtFine"))->rect, QRectF(10, 12, 80, 8));
        QVERIFY(pages[3].item(QStringLiteral("txtPiede")));
    }

    void anEmptyDataBandStillPrintsTitleAndFooters()
    {
        // With no lines the memo and the data band are both 0 mm high, yet a page must still come
        // out.
        const Report r = Bands(0);
        QCOMPARE(r.prepared().size(), 1);
        const PreparedPage& p = r.prepared().first();
        QVERIFY(p.item(QStringLiteral("txtTesta")));
        QVERIFY(p.item(QStringLiteral("txtFine")));
        QVERIFY(p.item(QStringLiteral("txtPiede")));
    }

    void prepareDiscardsTheEarlierPages()
    {
        Report r = Bands(50);
        QCOMPARE(r.prepared().size(), 3);
        // Two lines of 5 mm need 10 mm, so the memo and the band shrink along with the text. If
        // prepare added to its earlier result there would be four pages instead of one.
        r.setLines(QStringLiteral("txtRighe"), Numbered(2));
        r.setHeight(QStringLiteral("txtRighe"), 10);
        r.setHeight(QStringLiteral("Corpo"), 10);
        QCOMPARE(r.prepare().size(), 1);
    }

    void orientationTurnsThePaper()
    {
        Report r;
        r.load(kBands);
        r.setOrientation(QStringLiteral("Pagina"), QPageLayout::Landscape);
        const PreparedPage p = r.prepare().first();
        // Turning the page swaps the 100 by 150 mm paper, and the layout has to follow: the footer
        // moves up to 100 - 10 - 8 = 82 mm.
        QCOMPARE(p.paper, QSizeF(150, 100));
        QCOMPARE(p.orientation, QPageLayout::Landscape);
        QCOMPARE(p.item(QStringLiteral("txtPiede"))->rect.top(), 100.0 - 10 - 8);
    }

    void templateFontsPrintWithInstalledLookAlikes()
    {
        // Named explicitly, so a print does not depend on fontconfig's guess.
        QCOMPARE(PrintFontFamily(QStringLiteral("Arial")), QStringLiteral("Liberation Sans"));
        QCOMPARE(PrintFontFamily(QStringLiteral("Verdana")), QStringLiteral("DejaVu Sans"));
        QCOMPARE(PrintFontFamily(QStringLiteral("Courier New")), QStringLiteral("Liberation Mono"));
        ReportObject mono;
        mono.fontFamily = QStringLiteral("Courier New");
        // QFontInfo tells which font was really matched, not which was asked for, so these checks
        // need the Liberation fonts to be installed.
        QVERIFY(QFontInfo(mono.font()).fixedPitch());
        QCOMPARE(QFontInfo(mono.font()).family(), QStringLiteral("Liberation Mono"));
        // An object whose family was never set must also end up with an installed font.
        ReportObject sans;
        QCOMPARE(QFontInfo(sans.font()).family(), QStringLiteral("Liberation Sans"));
    }

    void cancellingThePrintDialogPrintsNothing()
    {
        TestEnv env;
        env.print.cancel = true;
        env.print.pdfPath = env.file(QStringLiteral("stampa.pdf"));
        Report r = Bands(50);
        QVERIFY(!r.print());
        // Cancelling still means the dialog was shown once, and it was told the number of prepared
        // pages. No file may appear, so printing cannot begin before the answer.
        QCOMPARE(env.print.calls, 1);
        QCOMPARE(env.print.lastPageCount, 3);
        QVERIFY(!QFile::exists(env.print.pdfPath));
    }

    void confirmingPrintsEveryPreparedPage()
    {
        TestEnv env;
        env.print.pdfPath = env.file(QStringLiteral("stampa.pdf"));
        Report r = Bands(50);
        QVERIFY(r.print());
        const QVector<QSizeF> sizes = PdfPageSizes(env.print.pdfPath);
        QCOMPARE(sizes.size(), 3);
        // PDF sizes are in points, 72 to the inch: 100 mm is about 283.5, and rounding both sides
        // hides small differences in how the size is stored.
        QCOMPARE(qRound(sizes[0].width()), qRound(100 / 25.4 * 72));
        if (HasPdfToText()) {
            // pdftotext ends each page with a form feed, so splitting there gives one entry per
            // page.
            const QStringList pages = PdfText(env.print.pdfPath).split(QLatin1Char('\f'));
            QVERIFY(pages[0].contains(QStringLiteral("riga 001")));
            QVERIFY(pages[2].contains(QStringLiteral("riga 050")));
            QVERIFY(pages[2].contains(QStringLiteral("Fine")));
        }
    }

    void honoursThePageRangeAndTheCopies()
    {
        TestEnv env;
        RangePrint dialog;
        dialog.path = env.file(QStringLiteral("copie.pdf"));
        dialog.from = 2;
        dialog.to = 3;
        dialog.copies = 2;
        // From here print asks this dialog, not env.print, and receives its range and copy count
        // with the printer.
        Seams::setPrint(&dialog);
        Report r = Bands(50);
        QVERIFY(r.print());
        QCOMPARE(PdfPageSizes(dialog.path).size(), 4);  // pages 2 and 3, twice
        if (HasPdfToText()) {
            const QStringList pages = PdfText(dialog.path).split(QLatin1Char('\f'));
            QVERIFY(!pages[0].contains(QStringLiteral("Testata")));
            QVERIFY(pages[0].contains(QStringLiteral("riga 023")));
            QVERIFY(pages[1].contains(QStringLiteral("riga 050")));
            QVERIFY(pages[2].contains(QStringLiteral("riga 023")));  // collated
        }
    }

    void aPrinterThatCannotStartThrowsAndTheGuardReportsIt()
    {
        TestEnv env;
        // The folder does not exist, so the printer cannot open its output file.
        env.print.pdfPath = env.file(QStringLiteral("cartella-assente/stampa.pdf"));
        Report r = Bands(3);
        QVERIFY_THROWS_EXCEPTION(ReportError, r.print());
        // The direct call above throws without a message. RunGuarded turns the same error into
        // false and one plain message, which is why exactly one is counted.
        const bool done = RunGuarded(QStringLiteral("stampa"), [&] { r.print(); });
        QVERIFY(!done);
        QCOMPARE(env.messages.shown.size(), 1);
        QCOMPARE(env.messages.lastKind(), Messages::Plain);
        // The report is still there: a later print works.
        env.print.pdfPath = env.file(QStringLiteral("stampa.pdf"));
        // The prepared pages survive both failures, so the report prints without a new prepare.
        // Three lines fit on one page.
        QVERIFY(r.print());
        QCOMPARE(PdfPageSizes(env.print.pdfPath).size(), 1);
    }

    void pdfOverwritesAnOldFileAndAMissingFolderThrows()
    {
        TestEnv env;
        const QString path = env.file(QStringLiteral("bande.pdf"));
        // The old content is not a PDF, so counting three pages proves that the file was replaced
        // and not appended to.
        env.writeFile(QStringLiteral("bande.pdf"), "vecchio");
        Report r = Bands(50);
        r.renderPdf(path);
        QCOMPARE(PdfPageSizes(path).size(), 3);
        QVERIFY_THROWS_EXCEPTION(ReportError, r.renderPdf(env.file(QStringLiteral("assente/bande.pdf"))));
    }
};

QTEST_MAIN(TestReport)
#include "test_report.moc"
