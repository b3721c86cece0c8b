// The registration-date summary: its range checks, the documents it lists
// and what it writes to "Protocollo.xls".
#include <QDir>
#include <QTableView>

#include "ExportChecks.h"
#include "ProtocolTestSupport.h"
#include "protocol/RiepProtocollo.h"

namespace {

// Documents of 2025: February, three in March (one on the 10th), a damaged
// date in the middle, and April.
void WriteYear(const TestEnv& env)
{
    // The numbers follow archive order, not date order: document 7 goes back to the 10th after
    // document 5 on the 31st. Numbers 2, 3, 5 and 7 have valid March dates, while 1 and 6 lie one
    // day outside the month on either side.
    WriteDocuments(env, "2025.prt",
                   {Document(1, "28/02/2025"), Document(2, "01/03/2025", "Interna"), Document(3, "10/03/2025"),
                    Document(4, "3x/03/2025"), Document(5, "31/03/2025", "In uscita"), Document(6, "01/04/2025"),
                    Document(7, "10/03/2025")});
}

// Runs act inside the summary window while the click that opened it is still being handled. A
// failed QVERIFY or QCOMPARE returns only from the function or lambda it stands in, so a failure
// here or in act does not stop the calling test.
void RunSummary(CardFixture& f, const std::function<void(QDialog*)>& act)
{
    // Queued before the click, because the handler has to be in place when the button opens the
    // window. If the window does not become active, act is skipped.
    f.env.modal.expect([&](QDialog* w) {
        QVERIFY(ShowActive(w));
        act(w);
    });
    const int before = int(f.env.modal.ran.size());
    f.click("cmdRiepilogo");
    // The count taken before the click is the index of the entry the click adds. value() gives an
    // empty string when no window was opened, so the comparison fails instead of reading past the
    // end.
    QCOMPARE(f.env.modal.ran.value(before), QString("TfrmRiepProtocollo"));
}

QTableView* grid(QDialog* w)
{
    return Ctl<QTableView>(w, "grdRecords");
}

void range(QDialog* w, const QString& from, const QString& to)
{
    TypeIn(w, "txtDataInizio", from);
    TypeIn(w, "txtDataFine", to);
    ClickOn(w, "cmdTrova");
}

// Column 0 and the number column of every row.
QStringList numbered(QDialog* w)
{
    QStringList out;
    // An entry such as "2:3" is the second row showing document 3. An empty grid gives an empty
    // list.
    for (int r = 0; r < GridRows(grid(w)); ++r)
        out << GridText(grid(w), r, 0) + ":" + GridText(grid(w), r, 1);
    return out;
}

}  // namespace

// Each test builds its own CardFixture, so no archive, message or answer carries over. Checks on
// the window's controls must stay inside the lambda given to RunSummary; the exported file is read
// after it.
class TestRiepProtocollo : public QObject {
    Q_OBJECT
private slots:
    void opensWithTodayAsTheEnd()
    {
        CardFixture f;
        // Set before the window opens, since the proposed end date is expected to come from this
        // clock.
        f.env.clock.day = QDate(2025, 3, 15);
        WriteYear(f.env);
        RunSummary(f, [&](QDialog* w) {
            QCOMPARE(w->windowTitle(), QString(" Riepilogo protocollo per intervallo di tempo"));
            QCOMPARE(ControlText(w, "txtDataInizio"), QString());
            QCOMPARE(ControlText(w, "txtDataFine"), QString("15/03/2025"));
            QCOMPARE(QApplication::focusWidget(), Ctl(w, "txtDataInizio"));
            // The archive holds seven documents, yet the grid starts with ten blank rows: nothing
            // is listed until a search is made.
            QCOMPARE(GridRows(grid(w)), 10);
            // Column 0 is the row's running number; columns 1 to 18 hold the document's fields.
            QCOMPARE(GridColumns(grid(w)), 19);
            QCOMPARE(GridText(grid(w), 0, 1), QString());
            QCOMPARE(ControlText(w, "panInfo"), QString("Riepilogo documenti protocollati in un intervallo di tempo."));
            QCOMPARE(grid(w)->model()->headerData(0, Qt::Horizontal).toString(), QString("N."));
            QCOMPARE(grid(w)->model()->headerData(18, Qt::Horizontal).toString(), QString("Recapito destinatario"));
            QCOMPARE(grid(w)->columnWidth(0), 60);
            QCOMPARE(grid(w)->columnWidth(14), 350);
        });
    }

    void rangeChecks_data()
    {
        QTest::addColumn<QString>("from");
        QTest::addColumn<QString>("to");
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("message");
        QTest::addColumn<QString>("focus");
        const QString lfcr = "\n\r\n\r";
        // A single blank counts as a missing date, so it gets this warning and not the message for
        // a date that does not exist.
        QTest::newRow("no start") << " " << "31/03/2025" << int(Messages::Warning)
                                  << "Attenzione: per visualizzare il riepilogo è necessario indicare la data di inizio "
                                     "intervallo."
                                  << "txtDataInizio";
        QTest::newRow("no end") << "01/03/2025" << "" << int(Messages::Warning)
                                << "Attenzione: per visualizzare il riepilogo è necessario indicare la data di fine "
                                   "intervallo."
                                << "txtDataFine";
        // Well formed but not in the calendar. The message quotes the text as typed, as it does
        // for "marzo" in the next row.
        QTest::newRow("start does not exist")
            << "31/02/2025" << "31/03/2025" << int(Messages::Plain)
            << "Attenzione: la data 31/02/2025 di inizio intervallo non esiste." + lfcr
                   + "Per poter visualizzare il riepilogo è necessario indicare una data valida."
            << "txtDataInizio";
        QTest::newRow("end does not exist")
            << "01/03/2025" << "marzo" << int(Messages::Plain)
            << "Attenzione: la data marzo di fine intervallo non esiste." + lfcr
                   + "Per poter visualizzare il riepilogo è necessario indicare una data valida."
            << "txtDataFine";
        // Both dates are valid and only their order is wrong, so neither field is singled out: the
        // empty focus column means the focus stays where it was.
        QTest::newRow("reversed") << "31/03/2025" << "01/03/2025" << int(Messages::Plain)
                                  << "Attenzione: la data di fine intervallo (01/03/2025) non può essere anteriore a "
                                     "quella di inizio intervallo (31/03/2025)." + lfcr
                                         + "Per poter visualizzare il riepilogo è necessario indicare un intervallo di "
                                           "tempo valido."
                                  << "";
    }
    void rangeChecks()
    {
        QFETCH(QString, from);
        QFETCH(QString, to);
        QFETCH(int, kind);
        QFETCH(QString, message);
        QFETCH(QString, focus);
        CardFixture f;
        WriteYear(f.env);
        RunSummary(f, [&](QDialog* w) {
            // A good search first fills the grid with the four March documents, so that the
            // refused one can be seen to leave them alone.
            range(w, "01/03/2025", "31/03/2025");
            const QStringList before = numbered(w);
            QCOMPARE(before.size(), 4);
            TypeIn(w, "txtDataInizio", from);
            TypeIn(w, "txtDataFine", to);
            // Taken after the typing, which may itself move the focus, and before the click whose
            // effect is being checked.
            QWidget* focusBefore = QApplication::focusWidget();
            ClickOn(w, "cmdTrova");
            // Exactly one message also shows that the first, valid search raised none.
            QCOMPARE(f.env.messages.shown.size(), 1);
            QCOMPARE(int(f.env.messages.lastKind()), kind);
            QCOMPARE(f.env.messages.lastText(), message);
            QCOMPARE(QApplication::focusWidget(), focus.isEmpty() ? focusBefore : Ctl(w, qPrintable(focus)));
            QCOMPARE(numbered(w), before);
        });
    }

    void listsTheRangeInArchiveOrder()
    {
        CardFixture f;
        WriteYear(f.env);
        RunSummary(f, [&](QDialog* w) {
            // A day and month without leading zeros are accepted. Both ends belong to the range:
            // documents 2 and 5, on the 1st and the 31st, are listed.
            range(w, "1/3/2025", "31/03/2025");
            // The damaged date is left out; the reading goes on past it.
            QCOMPARE(numbered(w), QStringList({"1:2", "2:3", "3:5", "4:7"}));
            QCOMPARE(GridText(grid(w), 0, 2), QString("Interna"));
            QCOMPARE(GridText(grid(w), 0, 3), QString("01/03/2025"));
            QCOMPARE(GridText(grid(w), 0, 4), QString("Segreteria"));
            QCOMPARE(GridText(grid(w), 0, 17), QString("Destinatario 2"));
            // A range of one day is valid and finds both documents of the 10th, with the row
            // numbers starting again from 1.
            range(w, "10/03/2025", "10/03/2025");
            QCOMPARE(numbered(w), QStringList({"1:3", "2:7"}));
            // A search without matches clears the rows of the previous one.
            range(w, "01/01/2024", "31/12/2024");
            QCOMPARE(numbered(w), QStringList());
        });
        // Neither the damaged date nor the search without matches raises a message.
        QVERIFY(f.env.messages.shown.isEmpty());
    }

    void exportWritesTheGrid()
    {
        CardFixture f;
        WriteYear(f.env);
        RunSummary(f, [&](QDialog* w) {
            range(w, "01/03/2025", "31/03/2025");
            ClickOn(w, "cmdEsporta");
        });
        const QByteArray file = f.env.readFile("Protocollo.xls");
        QVERIFY(file.startsWith(kProtocolSheetHead + ProtocolHeaderRow()));
        QVERIFY(file.endsWith("</table></body></html>"));
        const QList<QStringList> rows = SheetDataRows(file);
        QCOMPARE(rows.size(), 4);
        // The third row starts with document number 5, not with 3: the grid's running number is
        // not exported, which leaves 18 of the 19 columns. Grid column 17 is therefore index 16
        // here.
        QCOMPARE(rows[2], QStringList({"5", "In uscita", "31/03/2025", "Segreteria", "Rossi", "Corrispondenza", "",
                                       "Documento 5", "", "", "", "", "", "", "Mittente 5", "", "Destinatario 5", ""}));
        QVERIFY(f.env.messages.shown.size() == 2);
        QCOMPARE(f.env.opener.opened, QStringList{f.env.file("Protocollo.xls")});
    }

    void noMatchExportsTheHeaderOnly()
    {
        CardFixture f;
        WriteYear(f.env);
        // Answers for the two messages an export shows. With true and then false the file is
        // written but not opened, whereas exportWritesTheGrid queues none and expects it opened.
        f.env.messages.answers << true << false;
        RunSummary(f, [&](QDialog* w) {
            range(w, "01/06/2025", "30/06/2025");
            QCOMPARE(GridRows(grid(w)), 0);
            ClickOn(w, "cmdEsporta");
        });
        QCOMPARE(f.env.readFile("Protocollo.xls"), kProtocolSheetHead + ProtocolHeaderRow() + "</table></body></html>");
        QVERIFY(f.env.opener.opened.isEmpty());
    }

    // With no documents written, a search leaves the ten blank rows in place, unlike a search
    // without matches in a filled archive, which leaves none. The export then writes those ten
    // rows too.
    void emptyArchiveKeepsTheTenRows()
    {
        CardFixture f;
        f.env.messages.answers << true << false;
        RunSummary(f, [&](QDialog* w) {
            range(w, "01/01/2025", "31/12/2025");
            QCOMPARE(GridRows(grid(w)), 10);
            ClickOn(w, "cmdEsporta");
        });
        const QList<QStringList> rows = SheetDataRows(f.env.readFile("Protocollo.xls"));
        QCOMPARE(rows.size(), 10);
        // Eighteen null strings, which compare equal to the empty cells read back.
        for (const QStringList& r : rows)
            QCOMPARE(r, QStringList(QVector<QString>(18).toList()));
    }

    void inaccessibleArchiveIsReported()
    {
        CardFixture f;
        // A folder under the archive's name cannot be read as a file whatever rights the test runs
        // with, which removing permissions would not ensure for root.
        QVERIFY(QDir(f.env.folder()).mkdir("2025.prt"));
        RunSummary(f, [&](QDialog* w) {
            range(w, "01/01/2025", "31/12/2025");
            QCOMPARE(f.env.messages.lastText(), kArchiveText);
            QCOMPARE(GridRows(grid(w)), 1);  // the message, in place of the rows
        });
    }

    void descriptionsAndHelp()
    {
        CardFixture f;
        RunSummary(f, [&](QDialog* w) {
            Hover(Ctl(w, "cmdTrova"));
            QCOMPARE(ControlText(w, "panInfo"), QString("Visualizza il riepilogo dei documenti protocollati "
                                                       "nell'intervallo di tempo selezionato."));
            Hover(Ctl(w, "txtDataFine"));
            QCOMPARE(ControlText(w, "panInfo"), QString("Indica una data nel formato gg/mm/aaa."));
            Hover(Ctl(w, "cmdEsci"));
            QCOMPARE(ControlText(w, "panInfo"), QString("Esci da questo ambiente di lavoro."));
            // Over the window itself, away from its controls, the description is cleared.
            Hover(w);
            QCOMPARE(ControlText(w, "panInfo"), QString());
            QString title;
            // The title is copied out while the help window is open. Were that window never to
            // appear, title would stay empty and the comparison would fail.
            f.env.modal.expect([&](QDialog* h) { title = ControlText(h, "lblTitolo"); });
            ClickOn(w, "cmdGuida");
            QCOMPARE(title, QString("Riepilogo protocollo per intervallo di tempo."));
            // Eleven characters are typed and the field keeps the first ten, the length of
            // gg/mm/aaaa.
            TypeIn(w, "txtDataInizio", "01/01/20255");
            QCOMPARE(ControlText(w, "txtDataInizio"), QString("01/01/2025"));
            ClickOn(w, "cmdEsci");
            QVERIFY(!w->isVisible());
        });
    }
};

QTEST_MAIN(TestRiepProtocollo)
#include "test_riepprotocollo.moc"
