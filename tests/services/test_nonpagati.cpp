/*
 * Checks the window of unpaid services opened from the service card: which records it lists, how a
 * double click brings one back to the card, and what happens with an empty list, an inaccessible
 * archive or a print. Each test writes its archive first, then queues a handler for the window and
 * clicks the card's button, so the handler runs while the window is open.
 */
#include <QDir>
#include <QFileInfo>
#include <QTest>

#include "ServiceTestSupport.h"
#include "ListTestSupport.h"
#include "core/CardProtocol.h"
#include "ui/ReportChecks.h"

namespace {

// The handler is queued before the click because the click opens the window. A failed check here
// returns from this helper only, so the calling test goes on.
void RunList(ServiceCardFixture& f, const std::function<void(QDialog*)>& act)
{
    f.env.modal.expect([&](QDialog* w) {
        QVERIFY(ShowActive(w));
        act(w);
    });
    ClickCard("cmdNonPagati");
    QCOMPARE(f.env.modal.ran.last(), QString("TfrmNonPagati"));
}

// Cuts the 20 characters from position 4 of each line, where the ID column stands, and trims the
// padding.
QStringList Ids(QDialog* w)
{
    QStringList ids;
    for (const QString& line : ListedLines(w))
        ids << Trim(line.mid(4, 20));
    return ids;
}

}  // namespace

class TestNonPagati : public QObject {
    Q_OBJECT
private slots:
    void listsOnlyTheUnpaid()
    {
        ServiceCardFixture f;
        // Only "No" counts as unpaid: the empty flag and the lower-case "no" stay out, while
        // blanks around " No " do not matter.
        WriteServices(f.archive(), {
            {{"ID", "c-no"}, {"Pagato", "No"}},
            {{"ID", "paid"}, {"Pagato", QStringLiteral("S\u00EC")}},
            {{"ID", "empty flag"}},
            {{"ID", "lower no"}, {"Pagato", "no"}},
            {{"ID", "A-no"}, {"Pagato", " No "}},
            {{"ID", "b-no"}, {"Pagato", "No"}},
        });
        RunList(f, [&](QDialog* w) {
            QCOMPARE(w->windowTitle(), QString(" Riepilogo servizi non saldati"));
            // The lines are sorted, not in archive order: these are records 5, 6 and 1.
            QCOMPARE(Ids(w), (QStringList{"A-no", "b-no", "c-no"}));
            QCOMPARE(QApplication::focusWidget(), Find(w, "txtTrova"));
            QCOMPARE(ListedLines(w).first().size(), 144);  // an empty tariff column is not padded
        });
        QVERIFY(f.env.messages.shown.isEmpty());
    }

    void doubleClickReopensAndPayingRemovesIt()
    {
        ServiceCardFixture f;
        WriteServices(f.archive(), {With(EveryServiceField(), "Pagato", "No"), EveryServiceField(),
                                    With(EveryServiceField(), "Pagato", "No")});
        RunList(f, [&](QDialog* w) {
            QCOMPARE(ListedLines(w).size(), 2);
            // Row and record number differ: record 3 is one of only two rows, so the row is looked
            // up by record.
            DoubleClickRow(w, RowOfRecord(w, 3));
            QVERIFY(!w->isVisible());
        });
        QCOMPARE(CardText("lblPosizione"), QString("3"));
        QCOMPARE(CardText("txtID"), QString("ID 0"));
        QVERIFY(!PaidBox()->isChecked());
        PaidBox()->setChecked(true);
        // Saving rewrites record 3 as paid, so the second list must read the archive again and
        // keep record 1 alone.
        ClickCard("cmdSalva");
        QCOMPARE(f.env.messages.lastText(), kRecordUpdatedText);
        RunList(f, [&](QDialog* w) {
            QCOMPARE(ListedLines(w).size(), 1);
            QCOMPARE(RecordOfRow(w, 0), 1);
        });
    }

    void doubleClickReopensTheRecordOfItsOwnLine()
    {
        ServiceCardFixture f;
        // Three services with the same line: the first and the third unpaid,
        // the second paid. The line names its own record, never a later twin.
        WriteServices(f.archive(), {With(With(EveryServiceField(), "Pagato", "No"), "Note", "prima"),
                                    With(EveryServiceField(), "Note", "pagata"),
                                    With(With(EveryServiceField(), "Pagato", "No"), "Note", "terza")});
        // A new card has the box clear; ticking it first makes the last check prove that record 1
        // was really loaded.
        PaidBox()->setChecked(true);
        RunList(f, [&](QDialog* w) {
            QCOMPARE(ListedLines(w).size(), 2);
            QCOMPARE(ListedLines(w).first(), ListedLines(w).last());
            DoubleClickRow(w, RowOfRecord(w, 1));
            QVERIFY(!w->isVisible());
        });
        QCOMPARE(f.env.modal.ran, QStringList{"TfrmNonPagati"});
        QCOMPARE(CardText("lblPosizione"), QString("1"));
        QCOMPARE(CardText("txtNote"), QString("prima"));
        QVERIFY(!PaidBox()->isChecked());
        QVERIFY(frmServizi->isVisible());
    }

    void allPaidGivesAnEmptyList()
    {
        ServiceCardFixture f;
        WriteServices(f.archive(), {EveryServiceField()});
        RunList(f, [&](QDialog* w) {
            QCOMPARE(ListedLines(w).size(), 0);
            // Searching an empty list must give a message.
            Click(w, "btnTrova");
        });
        QCOMPARE(f.env.messages.lastKind(), Messages::Plain);
        QCOMPARE(f.env.messages.lastText(), QString("Ricerca non applicabile: la lista non contiene nessuna voce."));
    }

    void archiveNotAccessibleIsSaid()
    {
        ServiceCardFixture f;
        // A folder under the archive's name cannot be opened as a file.
        QVERIFY(QDir().mkdir(f.archive()));
        QVERIFY(ClosesUnfilled(f.env, [] { ClickCard("cmdNonPagati"); }));
        QCOMPARE(f.env.messages.shown.size(), 1);
        QCOMPARE(f.env.messages.lastKind(), Messages::Plain);
        QCOMPARE(f.env.messages.lastText(), kArchiveErrorText);
    }

    void printsTheListWithItsTitle()
    {
        ServiceCardFixture f;
        WriteServices(f.archive(), {{{"ID", "S1"}, {"Pagato", "No"}}, {{"ID", "S2"}, {"Pagato", "No"}}});
        f.env.print.pdfPath = f.env.file("elenco.pdf");
        RunList(f, [&](QDialog* w) { Click(w, "btnStampa"); });
        QCOMPARE(f.env.print.calls, 1);
        // Without the text extractor only the number of print calls is checked.
        if (HasPdfToText()) {
            const QString text = PdfText(f.env.print.pdfPath);
            QCOMPARE(PdfTitleLine(f.env.print.pdfPath), QString("Riepilogo servizi non saldati"));
            QVERIFY(text.contains("ID: S1"));
            QVERIFY(text.contains("ID: S2"));
        }
    }
};

QTEST_MAIN(TestNonPagati)
#include "test_nonpagati.moc"
