// The information sheet: one A4 portrait page, title, 24 rows of caption and
// value, the date and time of printing at the foot.
#include <QFile>
#include <QTest>

#include "ReportChecks.h"
#include "TestSupport.h"
#include "ui/InfoSheet.h"

namespace {

// Pads the number to two digits, so row 3 gives "03"; the template's item names (txtCampo03) and
// the captions use the same form.
QString Num(int row) { return QStringLiteral("%1").arg(row, 2, 10, QLatin1Char('0')); }

// Both variants carry all the captions; with filled false only the values are empty. Row 7 filled
// gives "Campo 07:" and "Valore 07 àè €", whose accents and euro sign take the text beyond ASCII.
InfoSheet Sheet(bool filled)
{
    InfoSheet s;
    s.title = QStringLiteral("SCHEDA INFORMATIVA CLIENTE");
    // Row numbers count from 1 but s.rows from 0, so row 24 is s.rows[23] in the tests below.
    for (int row = 1; row <= InfoSheetRows; ++row)
        s.rows << InfoRow{QStringLiteral("Campo %1:").arg(Num(row)),
                          filled ? QStringLiteral("Valore %1 \u00E0\u00E8 \u20AC").arg(Num(row)) : QString()};
    return s;
}

// A fixed moment, so it matches only a report prepared while the program's clock reads 16:05:09 on
// 20/05/2025. The tests set no time themselves; each creates its TestEnv before preparing
// anything.
const QString kFooter = QStringLiteral("Stampa eseguita in data 20/05/2025 alle ore 16:05:09");

}  // namespace

class TestReportSheet : public QObject {
    Q_OBJECT
private slots:
    void onePortraitPageWithEveryRowInPlace_data()
    {
        QTest::addColumn<bool>("filled");
        QTest::newRow("empty card") << false;
        QTest::newRow("filled card") << true;
    }
    void onePortraitPageWithEveryRowInPlace()
    {
        QFETCH(bool, filled);
        TestEnv env;
        const Report r = PrepareInfoSheet(Sheet(filled));
        // Comes before first(), which must not be called on an empty list: a failed QCOMPARE
        // leaves the test.
        QCOMPARE(r.prepared().size(), 1);
        const PreparedPage& p = r.prepared().first();
        QCOMPARE(p.paper, QSizeF(210, 297));
        QCOMPARE(p.orientation, QPageLayout::Portrait);
        // Positions on the paper: the 10 mm margin plus the template's place.
        QCOMPARE(p.item(QStringLiteral("imgLogo"))->rect, QRectF(13, 13, 17, 13));
        QCOMPARE(p.item(QStringLiteral("txtTitolo"))->rect, QRectF(33, 13, 165, 9));
        QCOMPARE(p.item(QStringLiteral("txtTitolo"))->text(), QStringLiteral("SCHEDA INFORMATIVA CLIENTE"));
        QCOMPARE(p.item(QStringLiteral("linSepara01"))->rect, QRectF(33, 26, 165, 0));
        for (int row = 1; row <= InfoSheetRows; ++row) {
            // 10 mm margin, 24 mm down to the first row, then 10 mm per row: row 1 starts at 34,
            // row 24 at 264 and ends at 270, above the line at 275.
            const double top = 10 + 24 + 10 * (row - 1);
            const ReportObject* caption = p.item(QStringLiteral("titCampo") + Num(row));
            const ReportObject* value = p.item(QStringLiteral("txtCampo") + Num(row));
            // A name the template lacks ends the test here, before the pointers are used.
            QVERIFY(caption && value);
            QCOMPARE(caption->rect, QRectF(13, top, 52, 6));
            // The value runs from 70 to 198 mm, the same right edge as the title (33 + 165) and
            // the separators (13 + 185).
            QCOMPARE(value->rect, QRectF(70, top, 128, 6));
            QCOMPARE(caption->text(), QStringLiteral("Campo %1:").arg(Num(row)));
            QCOMPARE(value->text(), filled ? QStringLiteral("Valore %1 \u00E0\u00E8 \u20AC").arg(Num(row)) : QString());
            QCOMPARE(caption->fontPt, 9.0);
            QCOMPARE(value->fontPt, 10.0);
            QVERIFY(!value->wordWrap);
        }
        QCOMPARE(p.item(QStringLiteral("linSepara02"))->rect, QRectF(13, 275, 185, 0));
        QCOMPARE(p.item(QStringLiteral("txtCalce"))->rect, QRectF(13, 279, 185, 6));
        QCOMPARE(p.item(QStringLiteral("txtCalce"))->text(), kFooter);
    }

    void theTemplateHasItsOwnLogoAndCodeCanSetAnother()
    {
        TestEnv env;
        const Report own = PrepareInfoSheet(Sheet(true));
        const QString logo = own.prepared().first().item(QStringLiteral("imgLogo"))->picture;
        QVERIFY(QFile::exists(logo));
        // Ink in the logo's rectangle shows that the picture is really drawn, not just named in
        // the model.
        QVERIFY(Ink(RenderPage(own, 0), QRectF(13, 13, 17, 13)) > 0);

        InfoSheet s = Sheet(true);
        s.logo = QStringLiteral(":/art/scadenze.svg");
        const Report other = PrepareInfoSheet(s);
        QCOMPARE(other.prepared().first().item(QStringLiteral("imgLogo"))->picture, s.logo);
    }

    void aLongValueIsClippedNotWrapped()
    {
        TestEnv env;
        InfoSheet s = Sheet(true);
        // At 250 letters the 128 mm box would hold the text only if a W were about half a
        // millimetre wide, so it must overflow at 10 pt.
        const QString note = QString(250, QLatin1Char('W'));
        s.rows[23].value = note;
        const Report r = PrepareInfoSheet(s);
        const ReportObject* value = r.prepared().first().item(QStringLiteral("txtCampo24"));
        QCOMPARE(value->lines, QStringList{note});  // one line, whole in the model
        QCOMPARE(value->rect, QRectF(70, 264, 128, 6));
        const QImage page = RenderPage(r, 0);
        QVERIFY(Ink(page, QRectF(190, 264, 8, 6)) > 0);                 // reaches the right edge
        // Starts 0.2 mm past the box's edge at 198, leaving room for pixels on the border, and
        // runs to the paper's edge at 210.
        QCOMPARE(Ink(page, QRectF(198.2, 262, 210 - 198.2, 10)), 0);     // nothing past it
        // Covers 270.2 to 274.7 mm and so stops short of the separator at 275, whose ink would be
        // counted too.
        QCOMPARE(Ink(page, QRectF(70, 270.2, 128, 4.5)), 0);             // no second line below
    }

    void aValueWithLineBreaksStaysOnOneLine()
    {
        TestEnv env;
        InfoSheet s = Sheet(true);
        // The CR LF pair must become one space, not two, and leave a single entry in lines.
        s.rows[23].value = QStringLiteral("prima riga\r\nseconda riga");
        const Report r = PrepareInfoSheet(s);
        QCOMPARE(r.prepared().first().item(QStringLiteral("txtCampo24"))->lines,
                 QStringList{QStringLiteral("prima riga seconda riga")});
    }

    void moreThanTwentyFourRowsIsRefused()
    {
        TestEnv env;
        InfoSheet s = Sheet(true);
        s.rows << InfoRow{QStringLiteral("Troppo:"), QStringLiteral("x")};
        // Sheet already fills every row, so the extra one is the 25th. The exception must come
        // from preparing the report, before any rendering.
        QVERIFY_THROWS_EXCEPTION(ReportError, PrepareInfoSheet(s));
    }

    void thePdfHasOneA4PageThatReadsBack()
    {
        TestEnv env;
        const QString path = env.file(QStringLiteral("scheda.pdf"));
        PrepareInfoSheet(Sheet(true)).renderPdf(path);
        const QVector<QSizeF> sizes = PdfPageSizes(path);
        QCOMPARE(sizes.size(), 1);
        QVERIFY(IsA4(sizes.first(), false));
        // Placed after the page checks, so these still run where the tool is absent and only the
        // text checks are skipped.
        if (!HasPdfToText())
            QSKIP("pdftotext is not installed");
        const QString text = PdfText(path);
        QVERIFY(text.contains(QStringLiteral("SCHEDA INFORMATIVA CLIENTE")));
        QVERIFY(text.contains(QStringLiteral("Campo 01:")));
        QVERIFY(text.contains(QStringLiteral("Campo 24:")));
        QVERIFY(text.contains(QStringLiteral("Valore 17 \u00E0\u00E8 \u20AC")));
        QVERIFY(text.contains(kFooter));
        // Rows come out in order from top to bottom.
        QVERIFY(text.indexOf(QStringLiteral("Valore 01")) < text.indexOf(QStringLiteral("Valore 02")));
        QVERIFY(text.indexOf(QStringLiteral("Valore 23")) < text.indexOf(QStringLiteral("Valore 24")));
    }

    void printingThroughTheDialog()
    {
        TestEnv env;
        env.print.pdfPath = env.file(QStringLiteral("scheda.pdf"));
        // The cancelled run goes first, on the same path: after a successful print the file would
        // exist and its absence could no longer be checked.
        env.print.cancel = true;
        QVERIFY(!PrintInfoSheet(nullptr, Sheet(true)));
        QVERIFY(!QFile::exists(env.print.pdfPath));
        env.print.cancel = false;
        QVERIFY(PrintInfoSheet(nullptr, Sheet(true)));
        QCOMPARE(env.print.lastPageCount, 1);
        const QVector<QSizeF> sizes = PdfPageSizes(env.print.pdfPath);
        QCOMPARE(sizes.size(), 1);
        QVERIFY(IsA4(sizes.first(), false));
        QVERIFY(env.messages.shown.isEmpty());  // no message of our own afterwards
    }
};

QTEST_MAIN(TestReportSheet)
#include "test_report_sheet.moc"
