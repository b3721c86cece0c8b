// The document sheet: one A4 portrait page, a title bar, sixteen framed rows
// of caption and value, the date and time of printing in the footer bar.
#include <QFile>
#include <QTest>

#include "ReportChecks.h"
#include "TestSupport.h"
#include "protocol/StampaProtocollo.h"
#include "services/StampaServizio.h"
#include "tariffs/StampaTariffa.h"
#include "ui/DocumentPrint.h"

namespace {

// Checks the one-page sheet that PrepareDocumentSheet lays out from a DocumentSheet: where frames
// and texts stand, how values are trimmed, flattened and clipped, which sheets are refused, and
// what the PDF contains. Sheet builds a sample whose value function makes each text from the
// memo's name, using the two-digit numbers of Num, so that a value in the wrong row is noticed.
// Several tests replace that function or edit the rows first, because preparing the sheet is what
// reads them.
QString Num(int row) { return QStringLiteral("%1").arg(row, 2, 10, QLatin1Char('0')); }

DocumentSheet Sheet(bool filled)
{
    DocumentSheet s;
    s.reportName = QStringLiteral("Scheda Prova");
    s.title = QStringLiteral("SCHEDA DI PROVA");
    for (int row = 1; row <= DocumentSheetRows; ++row)
        s.rows << DocumentRow{QStringLiteral("Campo %1:").arg(Num(row)), QStringLiteral("txtCampo") + Num(row)};
    // The flag is captured by value because the function is called after Sheet has returned. The
    // last two characters of the memo's name are its row, so "txtCampo07" gives "  Valore 07 àè €
    // ", with blanks at both ends that the report must trim.
    s.value = [filled](const QString& memo) {
        return filled ? QStringLiteral("  Valore %1 \u00E0\u00E8 \u20AC ").arg(memo.right(2)) : QString();
    };
    return s;
}

// The date and time are fixed text, so this matches only while the clock the report reads is held
// at that moment.
const QString kFooter = QStringLiteral("Stampa eseguita in data 20/05/2025 alle ore 16:05:09");
constexpr double kLeft = 10;  // margin
constexpr double kTop = 10;

}  // namespace

class TestReportDocument : public QObject {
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
        Report r = PrepareDocumentSheet(Sheet(filled));
        QCOMPARE(r.name(), QString("Scheda Prova"));
        QCOMPARE(r.prepared().size(), 1);
        const PreparedPage& p = r.prepared().first();
        QCOMPARE(p.paper, QSizeF(210, 297));
        QCOMPARE(p.orientation, QPageLayout::Portrait);
        QCOMPARE(p.item("Shape1")->rect, QRectF(kLeft + 1, kTop + 1, 188, 5.8));
        QCOMPARE(p.item("titArcataSup")->rect, QRectF(kLeft + 2, kTop + 2, 185.8, 4.2));
        QCOMPARE(p.item("titArcataSup")->text(), QString("SCHEDA DI PROVA"));
        QCOMPARE(p.item("titArcataSup")->fontPt, 9.0);
        // The names skip Shape5, so row 4 is framed by Shape6 and a frame's name cannot be worked
        // out from its row number.
        const char* frames[] = {"Shape2",  "Shape3",  "Shape4",  "Shape6",  "Shape7",  "Shape8",
                                "Shape9",  "Shape10", "Shape11", "Shape12", "Shape13", "Shape14",
                                "Shape15", "Shape16", "Shape17", "Shape18"};
        QVERIFY(!p.item("Shape5"));
        for (int row = 1; row <= DocumentSheetRows; ++row) {
            // Rows are 5 mm apart and frames 4.6 mm high, which leaves a gap of 0.4 mm. Row 16
            // lies 75 mm below row 1.
            const double step = 5.0 * (row - 1);
            const ReportObject* frame = p.item(frames[row - 1]);
            const ReportObject* caption = p.item(QStringLiteral("Memo%1").arg(row));
            const ReportObject* value = p.item(QStringLiteral("txtCampo") + Num(row));
            QVERIFY(frame && caption && value);
            QCOMPARE(frame->kind, ReportObject::Shape);
            QVERIFY(!frame->fill.isValid());
            QCOMPARE(frame->rect, QRectF(kLeft + 1, kTop + 7 + step, 188, 4.6));
            // The captions of rows 9 and 16 are wider than the rest. Even the widest ends at 2 +
            // 39.5 = 41.5 mm from the margin, just short of the dividing line at 42.
            const double width = row == 9 ? 39.5 : row == 16 ? 38.8 : 37.8;
            QCOMPARE(caption->rect, QRectF(kLeft + 2, kTop + 7.5 + step, width, 3.5));
            QCOMPARE(value->rect, QRectF(kLeft + 44, kTop + 7.5 + step, 144, 3.5));
            QCOMPARE(caption->text(), QStringLiteral("Campo %1:").arg(Num(row)));
            // The blanks around the sample value are gone, while the accented letters and the euro
            // sign are kept.
            QCOMPARE(value->text(), filled ? QStringLiteral("Valore %1 \u00E0\u00E8 \u20AC").arg(Num(row)) : QString());
            QCOMPARE(caption->fontPt, 7.0);
            QCOMPARE(value->fontPt, 7.0);
            QVERIFY(!value->wordWrap);
        }
        QVERIFY(!p.item("txtValore01"));  // every value memo carries its card's name
        // The dividing line has no width and runs from the top of the first frame to the bottom of
        // the last: 15 × 5 + 4.6 = 79.6 mm.
        QCOMPARE(p.item("Line2")->rect, QRectF(kLeft + 42, kTop + 7, 0, 79.6));
        QCOMPARE(p.item("Shape23")->rect, QRectF(kLeft + 1, kTop + 88, 188, 5.8));
        QCOMPARE(p.item("txtCalce")->rect, QRectF(kLeft + 2, kTop + 89, 185.8, 4.2));
        QCOMPARE(p.item("txtCalce")->text(), kFooter);
        QCOMPARE(p.item("txtCalce")->fontPt, 8.0);
    }

    void aLongValueIsClippedNotWrapped()
    {
        TestEnv env;
        DocumentSheet s = Sheet(true);
        // At 7 pt this many wide letters are several times longer than the 144 mm memo. Only row
        // 16 gets the note, so the other rows add no text to the picture.
        const QString note = QString(250, QLatin1Char('W'));
        s.value = [note](const QString& memo) { return memo.endsWith("16") ? note : QString(); };
        const Report r = PrepareDocumentSheet(s);
        const ReportObject* value = r.prepared().first().item("txtCampo16");
        // The prepared page keeps the whole text as one line. Clipping happens when it is drawn,
        // so it can be seen only in the rendered image.
        QCOMPARE(value->lines, QStringList{note});
        const QImage page = RenderPage(r, 0);
        const double top = kTop + 7.5 + 75;
        QVERIFY(Ink(page, QRectF(kLeft + 180, top, 8, 3.5)) > 0);                    // reaches the edge
        // The memo ends 188 mm from the margin and the frame at 189, so this strip lies in the
        // narrow space between the two.
        QCOMPARE(Ink(page, QRectF(kLeft + 188.2, top, 0.5, 3.5)), 0);  // nothing past it, up to the frame
        QCOMPARE(Ink(page, QRectF(kLeft + 44, top + 4.2, 144, 3)), 0);                // no second line
    }

    void aValueWithLineBreaksStaysOnOneLine()
    {
        TestEnv env;
        DocumentSheet s = Sheet(true);
        // Each kind of line break turns into one blank, with CR and LF together counting as a
        // single break, and the ends are trimmed afterwards.
        s.value = [](const QString&) { return QStringLiteral(" prima riga\r\nseconda\rterza\nquarta "); };
        const Report r = PrepareDocumentSheet(s);
        QCOMPARE(r.prepared().first().item("txtCampo01")->lines,
                 QStringList{QStringLiteral("prima riga seconda terza quarta")});
    }

    void theFieldsAreTrimmedNotTheLine_data()
    {
        QTest::addColumn<QString>("sheet");
        QTest::addColumn<QString>("formato");
        QTest::addColumn<QString>("pagine");
        QTest::addColumn<QString>("line");
        // With both fields empty the fixed text between them keeps its leading blanks, which
        // trimming the finished line would remove.
        QTest::newRow("both empty") << "protocollo" << "" << "" << "  -  N. pagine: ";
        QTest::newRow("blanks only") << "protocollo" << "   " << " \r\n " << "  -  N. pagine: ";
        QTest::newRow("format only") << "protocollo" << " A4 " << "" << "A4  -  N. pagine: ";
        QTest::newRow("pages only") << "protocollo" << "" << " 12 " << "  -  N. pagine: 12";
        // Each field is cleaned before joining: "  A4\r\nverticale " becomes "A4 verticale" and
        // "12 " becomes "12".
        QTest::newRow("both") << "protocollo" << "  A4\r\nverticale " << "12 " << "A4 verticale  -  N. pagine: 12";
        // The line is compared only for txtFormato. These two rows leave it empty and serve to
        // check the trimming of the other sheets' fields.
        QTest::newRow("tariff") << "tariffa" << "" << "" << "";
        QTest::newRow("service") << "servizio" << "" << "" << "";
    }
    void theFieldsAreTrimmedNotTheLine()
    {
        QFETCH(QString, sheet);
        QFETCH(QString, formato);
        QFETCH(QString, pagine);
        QFETCH(QString, line);
        TestEnv env;
        DocumentSheet s = sheet == "tariffa" ? TariffSheet() : sheet == "servizio" ? ServiceSheet() : ProtocolSheet();
        // Every other field holds its own name between blanks and line breaks.
        s.value = [&](const QString& memo) {
            if (memo == "txtFormato")
                return formato;
            if (memo == "txtPagine")
                return pagine;
            return QStringLiteral(" \r\n ") + memo + QStringLiteral("  ");
        };
        const Report r = PrepareDocumentSheet(s);
        const PreparedPage& page = r.prepared().first();
        // The row txtFormato shows two values at once, its own and that of txtPagine. Every other
        // row must show its memo's own name, which also proves that each value was asked for under
        // the right name.
        for (const DocumentRow& row : s.rows) {
            const ReportObject* value = page.item(row.memo);
            QVERIFY(value);
            if (row.memo == "txtFormato")
                QCOMPARE(value->lines, QStringList{line});
            else
                QCOMPARE(value->lines, QStringList{row.memo});
        }
    }

    void aSheetNeedsSixteenRowsWithNamesOfTheirOwn()
    {
        TestEnv env;
        DocumentSheet shorter = Sheet(true);
        // Fifteen rows must be refused, not printed with an empty place.
        shorter.rows.removeLast();
        QVERIFY_THROWS_EXCEPTION(ReportError, PrepareDocumentSheet(shorter));
        DocumentSheet clash = Sheet(true);
        // txtCalce is already the footer's text, so a row of that name would make two objects
        // answer to one name.
        clash.rows[3].memo = QStringLiteral("txtCalce");
        QVERIFY_THROWS_EXCEPTION(ReportError, PrepareDocumentSheet(clash));
        DocumentSheet twice = Sheet(true);
        // Two rows sharing a name are refused too, as a lookup by name could reach only one of
        // them.
        twice.rows[3].memo = twice.rows[2].memo;
        QVERIFY_THROWS_EXCEPTION(ReportError, PrepareDocumentSheet(twice));
    }

    void thePdfHasOneA4PageThatReadsBack()
    {
        TestEnv env;
        const QString path = env.file(QStringLiteral("documento.pdf"));
        PrepareDocumentSheet(Sheet(true)).renderPdf(path);
        const QVector<QSizeF> sizes = PdfPageSizes(path);
        QCOMPARE(sizes.size(), 1);
        // The second argument says whether landscape is expected.
        QVERIFY(IsA4(sizes.first(), false));
        // The page count and size are already checked by now. Only the reading of the text is
        // skipped.
        if (!HasPdfToText())
            QSKIP("pdftotext is not installed");
        const QString text = PdfText(path);
        QVERIFY(text.contains(QStringLiteral("SCHEDA DI PROVA")));
        QVERIFY(text.contains(QStringLiteral("Campo 01:")));
        QVERIFY(text.contains(QStringLiteral("Valore 16 \u00E0\u00E8 \u20AC")));
        QVERIFY(text.contains(kFooter));
        // The rows must come out of the PDF in the order in which they stand on the page.
        QVERIFY(text.indexOf(QStringLiteral("Valore 01")) < text.indexOf(QStringLiteral("Valore 02")));
        QVERIFY(text.indexOf(QStringLiteral("Valore 15")) < text.indexOf(QStringLiteral("Valore 16")));
    }
};

QTEST_MAIN(TestReportDocument)
#include "test_report_document.moc"
