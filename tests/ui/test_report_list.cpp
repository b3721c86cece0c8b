// The list report of the list windows: title, the list's lines in order over
// landscape pages, the date of printing at the end.
#include <QFile>
#include <QTest>

#include "ReportChecks.h"
#include "TestSupport.h"
#include "ui/ListReport.h"

namespace {

// Checks the list report that PrepareListReport lays out from a title and text lines, and that
// PrintListReport sends through the print dialog. ListLines numbers its lines, so a lost, repeated
// or misplaced one is noticed when the texts of all pages are joined and compared with the input.
// The tests go from the bare template to the prepared pages, the drawn image and the printed PDF,
// and include a cancelled dialog and a printer that cannot write.
QStringList ListLines(int n)
{
    QStringList lines;
    for (int i = 1; i <= n; ++i)
        lines << QStringLiteral("ROSSI MARIO %1          VIA ROMA %1        MILANO").arg(i, 3, 10, QLatin1Char('0'));
    return lines;
}

const QString kTitle = QStringLiteral("Riepilogo Clienti in archivio");

}  // namespace

class TestReportList : public QObject {
    Q_OBJECT
private slots:
    void templateHasTheListShape()
    {
        Report r;
        // The leading ":/" names a Qt resource, so the template is built into the program and no
        // file on disk is needed.
        r.load(QStringLiteral(":/frxReport.rpt"));
        QCOMPARE(r.name(), QStringLiteral("Riepilogo dati"));
        const ReportPage* page = r.findPage(QStringLiteral("Page"));
        QVERIFY(page);
        QCOMPARE(page->orientation, QPageLayout::Landscape);
        QCOMPARE(page->margins, QMarginsF(10, 10, 10, 10));
        QCOMPARE(r.findBand(QStringLiteral("ReportTitle"))->kind, ReportBand::Title);
        QVERIFY(r.findBand(QStringLiteral("MasterData"))->canSplit);
        const ReportObject* title = r.findObject(QStringLiteral("txtTitolo"));
        QCOMPARE(title->text(), QStringLiteral("Riepilogo"));
        // Rounded because the width need not be a whole number of millimetres.
        QCOMPARE(qRound(title->rect.width()), 273);
        const ReportObject* lines = r.findObject(QStringLiteral("txtRiepilogo"));
        QCOMPARE(lines->fontFamily, QStringLiteral("Courier New"));
        QCOMPARE(lines->fontPt, 8.0);
        QVERIFY(!lines->wordWrap);
        QVERIFY(QFontInfo(lines->font()).fixedPitch());
    }

    void sixtyLinesSplitOverLandscapePagesEachOnce()
    {
        TestEnv env;
        const QStringList lines = ListLines(60);
        const Report r = PrepareListReport(kTitle, lines);
        const auto& pages = r.prepared();
        // A line is 12.822 units, about 3.39 mm, so sixty need some 203 mm. The page has only 210
        // - 20 = 190 mm between its margins, even before the title.
        QVERIFY(pages.size() >= 2);
        QStringList printed;
        for (int i = 0; i < pages.size(); ++i) {
            const PreparedPage& p = pages[i];
            QCOMPARE(p.paper, QSizeF(297, 210));
            // itemsNamed returns every match, so this catches a title or footer printed twice on a
            // page as well as one on the wrong page.
            QCOMPARE(p.itemsNamed(QStringLiteral("txtTitolo")).size(), i == 0 ? 1 : 0);
            QCOMPARE(p.itemsNamed(QStringLiteral("txtPagina")).size(), i == pages.size() - 1 ? 1 : 0);
            for (const ReportObject* body : p.itemsNamed(QStringLiteral("txtRiepilogo"))) {
                QVERIFY(body->rect.top() >= 10 - 1e-6);
                QVERIFY(body->rect.bottom() <= 200 + 1e-6);  // inside the bottom margin
                printed << body->lines;
            }
        }
        // Equal lists mean that each line was printed once and in order across the page breaks.
        QCOMPARE(printed, lines);
        const PreparedPage& first = pages.first();
        QCOMPARE(first.item(QStringLiteral("txtTitolo"))->text(), kTitle);
        QCOMPARE(first.item(QStringLiteral("txtRiepilogo"))->lines.first(), lines.first());
        // The footer follows the last line, with the date of printing.
        const PreparedPage& last = pages.last();
        const ReportObject* footer = last.item(QStringLiteral("txtPagina"));
        QCOMPARE(footer->text(), QStringLiteral("Stampa eseguita in data 20/05/2025"));
        QVERIFY(footer->rect.top() > last.item(QStringLiteral("txtRiepilogo"))->rect.bottom());
        QCOMPARE(last.item(QStringLiteral("txtRiepilogo"))->lines.last(), lines.last());
    }

    void bandHeightFollowsTheLineCount_data()
    {
        QTest::addColumn<int>("count");
        QTest::newRow("empty list") << 0;
        QTest::newRow("one line") << 1;
        QTest::newRow("five lines") << 5;
        QTest::newRow("sixty lines") << 60;
    }
    void bandHeightFollowsTheLineCount()
    {
        QFETCH(int, count);
        TestEnv env;
        Report r = PrepareListReport(kTitle, ListLines(count));
        // The memo is exactly as high as its lines and the band 10 units higher. Five lines give
        // 64.11 and 74.11 units, and an empty list gives 0 and 10.
        QCOMPARE(r.findObject(QStringLiteral("txtRiepilogo"))->rect.height(), MmFromUnits(count * 12.822));
        QCOMPARE(r.findBand(QStringLiteral("MasterData"))->height, MmFromUnits(count * 12.822 + 10));
        // The sum below holds only when everything is on one page. For sixty lines the footer's
        // place depends on the split, so just the heights are checked.
        if (r.prepared().size() == 1) {
            // Title band (8 mm), then the data band, then the footer's memo.
            const PreparedPage& p = r.prepared().first();
            // The data starts at 18 mm: the 10 mm margin and the 8 mm title band.
            const double bandTop = 10 + MmFromUnits(30.2362);
            // The last term, 7.55906 units or 2 mm, is the distance of the footer's memo from the
            // top of its band.
            QCOMPARE(p.item(QStringLiteral("txtPagina"))->rect.top(),
                     bandTop + MmFromUnits(count * 12.822 + 10) + MmFromUnits(7.55906));
            QCOMPARE(p.item(QStringLiteral("txtRiepilogo"))->lines.size(), count);
        }
    }

    void aLongLineIsClippedAtTheMemoEdge()
    {
        TestEnv env;
        // A fixed-width character at 8 pt is about 1.7 mm wide, so 220 of them need around 370 mm,
        // against a memo of 273.
        const QString longLine = QString(220, QLatin1Char('X'));
        const Report r = PrepareListReport(kTitle, {longLine, QStringLiteral("breve")});
        const ReportObject* body = r.prepared().first().item(QStringLiteral("txtRiepilogo"));
        QCOMPARE(body->lines, (QStringList{longLine, QStringLiteral("breve")}));
        const QImage page = RenderPage(r, 0);
        const double right = body->rect.right();
        const double top = body->rect.top();
        // The height of one line separates the long line from the short one in the picture. The
        // last check starts 30 mm in, well past "breve", which takes about 9 mm, so ink there
        // could only be the rest of the long line.
        const double pitch = MmFromUnits(12.822);
        QVERIFY(Ink(page, QRectF(right - 5, top, 5, pitch)) > 0);       // runs to the edge
        QCOMPARE(Ink(page, QRectF(right + 0.2, top, 297 - right, pitch * 2)), 0);  // nothing beyond
        // The second line is the short one, not the rest of the first.
        QCOMPARE(Ink(page, QRectF(body->rect.left() + 30, top + pitch, right - body->rect.left() - 30, pitch)), 0);
    }

    void printingGoesThroughTheDialog()
    {
        TestEnv env;
        env.print.pdfPath = env.file(QStringLiteral("lista.pdf"));
        env.print.cancel = true;
        QVERIFY(!PrintListReport(nullptr, kTitle, ListLines(60)));
        QVERIFY(!QFile::exists(env.print.pdfPath));
        env.print.cancel = false;
        QVERIFY(PrintListReport(nullptr, kTitle, ListLines(60)));
        // The cancelled call counts too, since the dialog was asked both times.
        QCOMPARE(env.print.calls, 2);
        const QVector<QSizeF> sizes = PdfPageSizes(env.print.pdfPath);
        // The page count announced to the dialog must agree with the pages really written.
        QCOMPARE(sizes.size(), env.print.lastPageCount);
        QVERIFY(sizes.size() >= 2);
        for (const QSizeF& s : sizes)
            QVERIFY(IsA4(s, true));
        if (HasPdfToText()) {
            const QString text = PdfText(env.print.pdfPath);
            QVERIFY(text.contains(kTitle));
            QVERIFY(text.contains(QStringLiteral("ROSSI MARIO 060")));
            QVERIFY(text.contains(QStringLiteral("Stampa eseguita in data 20/05/2025")));
        }
    }

    void aPrinterFailureReachesTheCallersGuard()
    {
        TestEnv env;
        env.print.pdfPath = env.file(QStringLiteral("assente/lista.pdf"));
        // PrintListReport has to let the error through. If it caught the error the guard would not
        // return false, and if it also showed a message of its own there would be two.
        QVERIFY(!RunGuarded(QStringLiteral("stampa"), [] { PrintListReport(nullptr, kTitle, ListLines(3)); }));
        QCOMPARE(env.messages.lastKind(), Messages::Plain);
        QCOMPARE(env.messages.shown.size(), 1);
    }
};

QTEST_MAIN(TestReportList)
#include "test_report_list.moc"
