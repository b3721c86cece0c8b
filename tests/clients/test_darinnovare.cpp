#include <QDir>
#include <QFileInfo>
#include <QTest>

#include "ListTestSupport.h"
#include "TestSupport.h"
#include "core/CardProtocol.h"
#include "ui/ReportChecks.h"
#include "app/Shell.h"
#include "clients/ClientRecord.h"
#include "clients/DaRinnovare.h"
#include "core/ListLines.h"
#include "core/TextRoutines.h"
#include "ui/Widgets.h"

namespace {

// The function runs inside OpenInstalmentsDue, so checks on the window belong in it, and results
// needed afterwards must be captured by reference, as ListedOn does with its names. The window is
// made active first because the search test looks at keyboard focus.
void RunList(TestEnv& env, const std::function<void(QDialog*)>& act)
{
    env.modal.expect([&](QDialog* w) {
        QVERIFY(ShowActive(w));
        act(w);
    });
    OpenInstalmentsDue(nullptr);
    QCOMPARE(env.modal.ran.last(), QString("TfrmDaRinnovare"));
}

QStringList ListedOn(TestEnv& env, const QDate& today)
{
    // Set before opening: a later change of day would not be what the list was filled with.
    env.clock.day = today;
    QStringList names;
    RunList(env, [&](QDialog* w) { names = ListedNames(w, 30); });
    return names;
}

}  // namespace

class TestDaRinnovare : public QObject {
    Q_OBJECT
private slots:
    // The clock decides; each client is listed from due date minus notice on.
    void listedByTheClock()
    {
        TestEnv env;
        Shell shell;
        // The records are deliberately not in alphabetical order, so the sorted lists expected
        // below cannot come from the archive order.
        ArchiveBuilder(ClientLayout())
            .add({{"Cognome", "Dieci"}, {"Scadenza", "20/05/2025"}, {"Preavviso", "10"}})
            .add({{"Cognome", "Zero"}, {"Scadenza", "20/05/2025"}, {"Preavviso", "0"}})
            .add({{"Cognome", "Massimo"}, {"Scadenza", "20/05/2025"}, {"Preavviso", "999"}})
            .add({{"Cognome", "Bisestile"}, {"Scadenza", "29/02/2028"}, {"Preavviso", "1"}})
            .add({{"Cognome", "Capodanno"}, {"Scadenza", "05/01/2026"}, {"Preavviso", "10"}})
            .writeTo(env.file("Clienti.dak"));
        const QDate due(2025, 5, 20);
        QCOMPARE(ListedOn(env, due.addDays(-1000)), QStringList{});
        // The first day of notice counts: 999 days before the due date lists Massimo, 1000 days
        // before does not.
        QCOMPARE(ListedOn(env, due.addDays(-999)), QStringList{"Massimo"});
        QCOMPARE(ListedOn(env, QDate(2025, 5, 9)), QStringList{"Massimo"});
        // 20 May less 10 days is 10 May, so Dieci is absent on the 9th and present from the 10th.
        QCOMPARE(ListedOn(env, QDate(2025, 5, 10)), (QStringList{"Dieci", "Massimo"}));
        QCOMPARE(ListedOn(env, QDate(2025, 5, 19)), (QStringList{"Dieci", "Massimo"}));
        // With a notice of 0 the client enters on the due date itself. Nobody leaves the list once
        // the date has passed, as the later days show.
        QCOMPARE(ListedOn(env, QDate(2025, 5, 20)), (QStringList{"Dieci", "Massimo", "Zero"}));
        QCOMPARE(ListedOn(env, QDate(2025, 12, 25)), (QStringList{"Dieci", "Massimo", "Zero"}));
        // 5 January 2026 less 10 days is 26 December 2025: the subtraction crosses the year.
        QCOMPARE(ListedOn(env, QDate(2025, 12, 26)), (QStringList{"Capodanno", "Dieci", "Massimo", "Zero"}));
        QCOMPARE(ListedOn(env, QDate(2028, 2, 27)), (QStringList{"Capodanno", "Dieci", "Massimo", "Zero"}));
        // 29 February 2028 less 1 day is 28 February, so a valid leap day must be accepted as a
        // due date.
        QCOMPARE(ListedOn(env, QDate(2028, 2, 28)),
                 (QStringList{"Bisestile", "Capodanno", "Dieci", "Massimo", "Zero"}));
        QVERIFY(env.messages.shown.isEmpty());
    }

    void damagedRecordIsSkipped()
    {
        TestEnv env;
        Shell shell;
        // The three bad records hold a day that does not exist (31 April), an empty date and a
        // notice that is not a number. They sit between two good ones, so reading must go on past
        // each of them.
        ArchiveBuilder(ClientLayout())
            .add({{"Cognome", "Primo"}, {"Scadenza", "01/05/2025"}, {"Preavviso", "0"}})
            .add({{"Cognome", "DataRotta"}, {"Scadenza", "31/04/2025"}, {"Preavviso", "0"}})
            .add({{"Cognome", "SenzaData"}, {"Scadenza", ""}, {"Preavviso", "0"}})
            .add({{"Cognome", "Preavviso"}, {"Scadenza", "01/05/2025"}, {"Preavviso", "dieci"}})
            .add({{"Cognome", "Ultimo"}, {"Scadenza", "02/05/2025"}, {"Preavviso", "0"}})
            .writeTo(env.file("Clienti.dak"));
        // Both good dates have passed by 20 May, so a missing name can only mean that its record
        // was skipped. The skipping is silent.
        QCOMPARE(ListedOn(env, QDate(2025, 5, 20)), (QStringList{"Primo", "Ultimo"}));
        QVERIFY(env.messages.shown.isEmpty());
    }

    void lineAndReopenByNumber()
    {
        TestEnv env;
        Shell shell;
        auto card = MakeStandIn(HandOverControls());
        // Registered before the list opens, so that the double click fills this card, whose
        // controls can be read after the list has closed.
        shell.setStandIn("TfrmAnagrafica", card.get());
        ArchiveBuilder(ClientLayout())
            .add({{"Cognome", "Abbondanzieri Bartolomucci"}, {"Nome", "Massimiliano"}, {"Recapito", "02 1234"},
                  {"Scadenza", "20/05/2025"}, {"Preavviso", "0"}, {"Rata", "150,00"}, {"Acquisto", "Cucina"},
                  {"Email", "primo@esempio.it"}})
            .add({{"Cognome", "Abbondanzieri Bartolomucci"}, {"Nome", "Massimo"}, {"Recapito", "02 1234"},
                  {"Scadenza", "20/05/2025"}, {"Preavviso", "0"}, {"Rata", "150,00"}, {"Acquisto", "Cucina"},
                  {"Email", "secondo@esempio.it"}})
            .add({{"Cognome", "Bianchi"}, {"Scadenza", "20/05/2025"}, {"Preavviso", "5"}, {"File01", "/doc/a.pdf"},
                  {"Desc03", "Contratto"}})
            .writeTo(env.file("Clienti.dak"));
        RunList(env, [&](QDialog* w) {
            const QString line = "Abbondanzieri Bartolomucci Mas  Tel. 02 1234       Scad. 20/05/2025"
                                 "  Rata: \u20AC 150,00           Acquisto: Cucina";
            // Two names cut to the same 30 characters give equal lines.
            QCOMPARE(ListedLines(w).mid(0, 2), (QStringList{line, line}));
            // Rows count from 0 and records from 1, so row 1 holds record 2. As its text equals
            // that of row 0, the record can be found by number but not by its line.
            QCOMPARE(RecordOfRow(w, 1), 2);
            DoubleClickRow(w, 1);
            QVERIFY(!w->isVisible());
        });
        QCOMPARE(ControlText(card.get(), "txtNome"), QString("Massimo"));
        QCOMPARE(ControlText(card.get(), "txtEmail"), QString("secondo@esempio.it"));
        QCOMPARE(ControlText(card.get(), "lblPosizione"), QString("2"));
        // Record 2 has no attached file, so the label must be empty.
        QCOMPARE(ControlText(card.get(), "lblFile01"), QString());
        // Row 2 is record 3. The same card is filled again, so values of the previous client must
        // give way to these.
        RunList(env, [&](QDialog* w) { DoubleClickRow(w, 2); });
        QCOMPARE(ControlText(card.get(), "txtCognome"), QString("Bianchi"));
        QCOMPARE(ControlText(card.get(), "lblFile01"), QString("/doc/a.pdf"));
        QCOMPARE(ControlText(card.get(), "lblDesc03"), QString("Contratto"));
        // This control is not part of what the list hands over and must keep the text it had.
        QCOMPARE(ControlText(card.get(), "txtPersona"), kUntouched);
        QCOMPARE(ControlText(card.get(), "lblPosizione"), QString("3"));
        QVERIFY(env.messages.shown.isEmpty());
    }

    void findNextAndEnter()
    {
        TestEnv env;
        Shell shell;
        // The leftover key is the very word typed below, the case in which a stale key would pass
        // for a repeated search.
        RememberedFindKey("TfrmDaRinnovare") = "cucina";
        ArchiveBuilder(ClientLayout())
            .add({{"Cognome", "Alfieri"}, {"Scadenza", "01/05/2025"}, {"Preavviso", "0"}, {"Acquisto", "Cucina"}})
            .add({{"Cognome", "Bianchi"}, {"Scadenza", "01/05/2025"}, {"Preavviso", "0"}, {"Acquisto", "Auto"}})
            .add({{"Cognome", "Neri"}, {"Scadenza", "01/05/2025"}, {"Preavviso", "0"}, {"Acquisto", "CUCINA"}})
            .writeTo(env.file("Clienti.dak"));
        RunList(env, [&](QDialog* w) {
            QCOMPARE(w->windowTitle(), QString(" Riepilogo rate in scadenza o scadute"));
            QCOMPARE(QApplication::focusWidget(), Find(w, "txtTrova"));
            TypeText(Find(w, "txtTrova"), "cucina");
            // Return moves the focus to the button without searching, hence no selected row yet.
            QTest::keyClick(Find(w, "txtTrova"), Qt::Key_Return);
            QCOMPARE(QApplication::focusWidget(), Find(w, "btnTrova"));
            QCOMPARE(SelectedRow(w), -1);
            // The key left by an earlier window was cleared: the walk starts at the top.
            Click(w, "btnTrova");
            // The search ignores case and looks beyond the name: "cucina" matches the purchase in
            // rows 0 and 2, skips "Auto" in row 1, then wraps round to row 0.
            QCOMPARE(SelectedRow(w), 0);  // Alfieri, Bianchi, Neri
            Click(w, "btnTrova");
            QCOMPARE(SelectedRow(w), 2);
            Click(w, "btnTrova");
            QCOMPARE(SelectedRow(w), 0);
            Click(w, "btnChiudi");
            QVERIFY(!w->isVisible());
            // The list is emptied on closing, while the window object still exists.
            QCOMPARE(ListedLines(w).size(), 0);
        });
        QVERIFY(env.messages.shown.isEmpty());
    }

    void printsTheListInItsOrder()
    {
        TestEnv env;
        Shell shell;
        // No day is set in this test; the date printed below shows the clock at 20/05/2025, so
        // Futuro, due in 2026, stays off both list and paper.
        ArchiveBuilder(ClientLayout())
            .add({{"Cognome", "Zanetti"}, {"Scadenza", "01/05/2025"}, {"Preavviso", "0"}, {"Rata", "10,00"}})
            .add({{"Cognome", "Futuro"}, {"Scadenza", "01/05/2026"}, {"Preavviso", "0"}})
            .add({{"Cognome", "Abate"}, {"Scadenza", "02/05/2025"}, {"Preavviso", "0"}, {"Rata", "20,00"}})
            .writeTo(env.file("Clienti.dak"));
        const QString pdf = env.file("stampa-test.pdf");
        RunList(env, [&](QDialog* w) {
            QCOMPARE(ListedNames(w, 30), (QStringList{"Abate", "Zanetti"}));
            // A cancelled print still counts as a call but must leave no file. The second attempt
            // from the same window then writes it.
            env.print.cancel = true;
            Click(w, "btnStampa");
            QVERIFY(!QFile::exists(pdf));
            env.print.cancel = false;
            Click(w, "btnStampa");
            QVERIFY(w->isVisible());
        });
        QCOMPARE(env.print.calls, 2);
        QVERIFY(env.messages.shown.isEmpty());
        const QVector<QSizeF> pages = PdfPageSizes(pdf);
        QCOMPARE(pages.size(), 1);
        QVERIFY(IsA4(pages.first(), true));
        // The skip ends the test here, so the page count and size are checked before it and do not
        // depend on the tool.
        if (!HasPdfToText())
            QSKIP("pdftotext is not installed");
        const QString text = PdfText(pdf);
        QVERIFY(text.contains("Riepilogo rate in scadenza o scadute"));
        QVERIFY(text.contains("Stampa eseguita in data 20/05/2025"));
        // Position in the extracted text stands for order on the page: Abate must come before
        // Zanetti although it was added later.
        const qsizetype abate = text.indexOf("Abate");
        QVERIFY(abate >= 0);
        QVERIFY(text.indexOf("Zanetti") > abate);
        QVERIFY(text.contains(QStringLiteral("Rata: \u20AC 20,00")));
        QVERIFY(!text.contains("Futuro"));
    }

    void emptyAbsentAndInaccessible()
    {
        TestEnv env;
        Shell shell;
        // With no archive on disk the window still opens, with no rows, and an empty archive file
        // is created, as its size of 0 confirms.
        RunList(env, [&](QDialog* w) {
            QCOMPARE(ListedLines(w).size(), 0);
            Click(w, "btnTrova");
        });
        QCOMPARE(env.messages.shown.size(), 1);
        QCOMPARE(env.messages.lastKind(), Messages::Plain);
        QCOMPARE(env.messages.lastText(), QString("Ricerca non applicabile: la lista non contiene nessuna voce."));
        QVERIFY(QFileInfo(env.file("Clienti.dak")).isFile());
        QCOMPARE(QFileInfo(env.file("Clienti.dak")).size(), 0);

        env.messages.clear();
        // The file created above has to go first, or mkdir would fail. A directory under that name
        // cannot be read as an archive.
        QVERIFY(QFile::remove(env.file("Clienti.dak")));
        QVERIFY(QDir().mkdir(env.file("Clienti.dak")));
        // Said, and the window goes: an empty list would read as "nothing due".
        QVERIFY(ClosesUnfilled(env, [] { OpenInstalmentsDue(nullptr); }));
        QCOMPARE(env.messages.shown.size(), 1);
        QCOMPARE(env.messages.lastKind(), Messages::Plain);
        QCOMPARE(env.messages.lastText(), kArchiveErrorText);
    }
};

QTEST_MAIN(TestDaRinnovare)
#include "test_darinnovare.moc"
