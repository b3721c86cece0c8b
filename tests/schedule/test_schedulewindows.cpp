// The schedule's search, list and export windows, opened from the schedule
// window the way a user opens them.
#include <QCalendarWidget>
#include <QCheckBox>
#include <QDir>
#include <QListView>
#include <QPushButton>
#include <QTableView>
#include <QToolButton>

#include "ListTestSupport.h"
#include "ScheduleTestSupport.h"
#include "core/CardProtocol.h"
#include "schedule/TrovaScadenzario.h"
#include "ui/ExportWindow.h"
#include "ui/ReportChecks.h"

namespace {

// Each test writes archives into the folder of a ScheduleFixture, acts on the schedule window and
// checks what a dialog or the card shows afterwards. A dialog is modal, so its callback is
// registered with modal.expect before the click that opens it; it runs inside that click and hands
// its findings out through captured variables. Answers to message boxes are queued beforehand in
// the same way. Searches and flag lists work on the archive opened with f.open, while the dated
// lists take their year from the calendar.
const RecordLayout& L = ScheduleLayout();

// Four appointments of 2024: two clients named like "ross", one paid, one to confirm.
void writeYear(const TestEnv& env)
{
    ArchiveBuilder(L)
        .add(Appointment("07/03/2024", "09:30", {{"Cliente", "Rossi Mario"}, {"Dettagli", "Saldo IMU"}, {"ID", "IMU"}}))
        .add(Appointment("12/04/2024", "10:00",
                         {{"Cliente", "Grossi Anna"}, {"Dettagli", "Acconto"}, {"Effettuata", "Sì"}, {"Costo", "50,00"}}))
        .add(Appointment("07/03/2024", "15:00", {{"Cliente", "Bianchi Luca"}, {"DaConfermare", "Sì"}}))
        .add(Appointment("20/03/2024", "11:00", {{"Cliente", "Rossini Ugo"}, {"Note", "nota"}}))
        .writeTo(env.file("2024.sca"));
}

// The number, date and time of every grid row.
QStringList gridRows(QDialog* d)
{
    // Column 0 is the number, so a blank row comes out as two spaces.
    auto* g = Control<QTableView>(d, "grdRecords");
    QStringList out;
    for (int r = 0; r < GridRows(g); ++r)
        out << GridText(g, r, 0) + " " + GridText(g, r, 1) + " " + GridText(g, r, 2);
    return out;
}

// The cells of the exported file: header titles with their widths, then rows.
QStringList exportedRows(const TestEnv& env, const QString& file)
{
    // The markup is cut with plain string splitting: what precedes the first row or cell is
    // dropped by mid(1), and a cell's text runs from the first ">" to its closing tag. Entities
    // are left as they are, so tests compare the escaped text. The bytes are taken as Latin-1,
    // under which accented letters such as "ì" match.
    QString html = QString::fromLatin1(env.readFile(file));
    QStringList rows;
    for (const QString& tr : html.split("<tr>").mid(1)) {
        QStringList cells;
        for (const QString& td : tr.split("<td").mid(1)) {
            QString cell = td.section('>', 1).section("</td", 0, 0);
            // A cell with a width comes out as "150:Data scadenza", one without as its bare text.
            const QString width = td.section("width=", 1).section('>', 0, 0);
            cells << (width.isEmpty() ? cell : width + ":" + cell);
        }
        rows << cells.join('|');
    }
    return rows;
}

// Works on the schedule window's own calendar, so a fixture must be alive.
void chooseDate(const QDate& d)
{
    Sc<QCalendarWidget>("calAppuntamenti")->setSelectedDate(d);
}

}  // namespace

class TestScheduleWindows : public QObject {
    Q_OBJECT
private slots:
    void searchLoadsTheChosenRecordIntoTheCard()
    {
        ScheduleFixture f;
        writeYear(f.env);
        f.open("2024");
        QStringList lines;
        QString count, caption, memory;
        // A QCOMPARE that fails in here returns from the callback alone and the test goes on,
        // which is why most values are copied out and compared after the click.
        f.env.modal.expect([&](QDialog* d) {
            caption = d->windowTitle();
            memory = ControlText(d, "lblMemory");
            QCOMPARE(QApplication::focusWidget(), Find(d, "txtData"));
            // "ROSS" matches three clients whatever the case, and "/03/" then removes Grossi,
            // whose date is in April. Both filters have to hold.
            TypeInto(d, "txtCliente", "ROSS");
            TypeInto(d, "txtData", "/03/");
            Click(d, "btnCerca");
            lines = ListedLines(d);
            count = ControlText(d, "lblTrovate");
            // The row is looked up by record number because the list is sorted by its line:
            // "Pagamento" puts record 4 above record 1.
            DoubleClickRow(d, RowOfRecord(d, 4));
        });
        ClickSc("cmdTrova");
        QCOMPARE(f.env.modal.ran, QStringList{"TfrmTrovaScadenzario"});
        QCOMPARE(caption, QString(" Trova scadenze e appuntamenti in archivio"));
        QCOMPARE(memory, QString("Scadenzario"));
        QCOMPARE(lines.size(), 2);
        QVERIFY(lines[0].startsWith("Pagamento IMU") && lines[0].contains("Rossini Ugo"));
        QVERIFY(lines[1].startsWith("Saldo IMU") && lines[1].contains("Rossi Mario"));
        QCOMPARE(count, QString("Il presente elenco contiene 2 schede."));
        QCOMPARE(ScText("lblPosizione"), QString("4"));
        QCOMPARE(ScText("txtCliente"), QString("Rossini Ugo"));
        QCOMPARE(ScText("txtGiorno"), QString("20"));
        QCOMPARE(ScText("txtNote"), QString("nota"));
        // Saving now must overwrite record 4. Had the search filled the fields without setting the
        // position, a new record could be appended and the file would grow past four records.
        ClickSc("cmdSalva");
        QCOMPARE(f.env.messages.lastText(), kRecordUpdatedText);
        QCOMPARE(f.env.readFile("2024.sca").size(), 4 * 2318);
    }

    void identicalLinesLoadTheirOwnRecord()
    {
        ScheduleFixture f;
        // Both records differ in Note alone, which the line does not show, so their lines are
        // equal character for character. The choice must travel as a record number; looking the
        // line's text up again would find the same record both times.
        const Fields same = Appointment("07/03/2024", "09:30", {{"Note", "primo"}});
        ArchiveBuilder(L)
            .add(same)
            .add(Appointment("07/03/2024", "09:30", {{"Note", "secondo"}}))
            .writeTo(f.archive("2024"));
        f.open("2024");
        // The search is opened anew in each round, since the double click closes it.
        for (int record : {1, 2}) {
            f.env.modal.expect([&](QDialog* d) {
                Click(d, "btnCerca");
                QCOMPARE(ListedLines(d)[0], ListedLines(d)[1]);
                DoubleClickRow(d, RowOfRecord(d, record));
            });
            ClickSc("cmdTrova");
            QCOMPARE(ScText("lblPosizione"), QString::number(record));
            QCOMPARE(ScText("txtNote"), record == 1 ? QString("primo") : QString("secondo"));
        }
    }

    void searchWithAnotherTagLoadsNothing()
    {
        ScheduleFixture f;
        writeYear(f.env);
        f.open("2024");
        // The dialog is built by hand here so that its tag can be changed before it runs. The tag
        // is compared with case: "scadenzario" is not "Scadenzario". The double click still closes
        // the dialog, but the card takes nothing over.
        auto* w = new TfrmTrovaScadenzario(frmScadenzario);
        SetControlText(w, "lblMemory", "scadenzario");
        f.env.modal.expect([](QDialog* d) {
            Click(d, "btnCerca");
            DoubleClickRow(d, 0);
            QVERIFY(!d->isVisible());
        });
        RunModal(w);
        QCOMPARE(ScText("lblPosizione"), QString());
        QCOMPARE(ScText("txtCliente"), QString());
    }

    void searchOnAnArchiveThatCannotBeOpened()
    {
        ScheduleFixture f;
        // A directory under the archive's name cannot be opened as a file, so the search fails
        // while the path exists.
        QDir(f.env.folder()).mkdir("2024.sca");
        f.open("2024");
        bool filtersStillShown = false;
        f.env.modal.expect([&](QDialog* d) {
            Click(d, "btnCerca");
            // Visibility has to be read while the dialog is open, as a child of a closed window
            // counts as hidden. After the error the filters stay on screen and the empty list does
            // not appear.
            filtersStillShown = Find(d, "panAvvio")->isVisible() && !Find(d, "panContainer")->isVisible();
        });
        ClickSc("cmdTrova");
        QVERIFY(filtersStillShown);
        QCOMPARE(f.env.messages.lastKind(), Messages::Plain);
        QCOMPARE(f.env.messages.lastText(), kArchiveErrorText);
    }

    void paymentAndConfirmationLists_data()
    {
        QTest::addColumn<QString>("picture");
        QTest::addColumn<QString>("window");
        QTest::addColumn<QString>("caption");
        QTest::addColumn<QStringList>("clients");
        // The class names do not match what the windows list: TfrmConfermati holds the payments
        // still to make and TfrmNonConfermati those made. The clients stand in line order: two
        // share the default reason, so 07/03 comes before 20/03, and "Saldo IMU" follows.
        QTest::newRow("to make") << "cmdDaEffettuare" << "TfrmConfermati" << " Riepilogo pagamenti da effettuare"
                                 << QStringList({"Bianchi Luca", "Rossini Ugo", "Rossi Mario"});
        QTest::newRow("made") << "cmdEffettuate" << "TfrmNonConfermati" << " Riepilogo pagamenti effettuati"
                              << QStringList({"Grossi Anna"});
        QTest::newRow("to confirm") << "cmdDaConfermare" << "TfrmDaConfermare"
                                    << " Riepilogo appuntamenti da confermare" << QStringList({"Bianchi Luca"});
    }
    void paymentAndConfirmationLists()
    {
        QFETCH(QString, picture);
        QFETCH(QString, window);
        QFETCH(QString, caption);
        QFETCH(QStringList, clients);
        ScheduleFixture f;
        writeYear(f.env);
        f.open("2024");
        QString shownCaption;
        QStringList listed;
        int chosen = 0;
        f.env.modal.expect([&](QDialog* d) {
            shownCaption = d->windowTitle();
            // The client starts after the reason and the date and time columns, at 35 + 8 + 10 + 7
            // + 5 + 11 = 76, and is 30 characters wide with its padding.
            for (const QString& line : ListedLines(d))
                listed << Trim(line.mid(35 + 8 + 10 + 7 + 5 + 11, 30));
            chosen = RecordOfRow(d, 0);
            DoubleClickRow(d, 0);
            QVERIFY(!d->isVisible());
        });
        ClickSc(qPrintable(picture));
        QCOMPARE(f.env.modal.ran, QStringList{window});
        QCOMPARE(shownCaption, caption);
        QCOMPARE(listed, clients);
        QCOMPARE(ScText("lblPosizione"), QString::number(chosen));
        QCOMPARE(ScText("txtCliente"), clients.first());
        // The paid box shows that the whole record was loaded: among the first rows of the three
        // lists, the one from the payments made is the one marked as paid.
        QCOMPARE(Sc<QCheckBox>("chkEffettuata")->isChecked(), window == "TfrmNonConfermati");
    }

    void listsPrintTheirTitle_data()
    {
        QTest::addColumn<QString>("picture");
        QTest::addColumn<QString>("title");
        QTest::newRow("search") << "cmdTrova" << "Riepilogo scadenze e appuntamenti";
        QTest::newRow("to make") << "cmdDaEffettuare" << "Riepilogo pagamenti da effettuare";
        QTest::newRow("made") << "cmdEffettuate" << "Riepilogo pagamenti effettuati";
        QTest::newRow("to confirm") << "cmdDaConfermare" << "Riepilogo appuntamenti da confermare";
    }
    void listsPrintTheirTitle()
    {
        QFETCH(QString, picture);
        QFETCH(QString, title);
        // Without pdftotext the test fails; it does not skip.
        QVERIFY2(HasPdfToText(), "pdftotext is needed to read the printed title");
        ScheduleFixture f;
        writeYear(f.env);
        f.open("2024");
        // Printing goes to this file, which is read back once the dialog is closed.
        f.env.print.pdfPath = f.env.file("elenco.pdf");
        int lines = 0;
        f.env.modal.expect([&](QDialog* d) {
            // The search lists nothing until its button is clicked, whereas the other three
            // windows fill their list when they open.
            if (picture == "cmdTrova")
                Click(d, "btnCerca");
            lines = int(ListedLines(d).size());
            Click(d, "btnStampa");
        });
        ClickSc(qPrintable(picture));
        QVERIFY(lines > 0);
        QCOMPARE(f.env.print.calls, 1);
        QCOMPARE(PdfTitleLine(f.env.print.pdfPath), title);
    }

    void dayAndMonthListsFollowTheCalendar()
    {
        ScheduleFixture f;
        // The last record has a date in March 2024 but 2023 in Anno, so the month list leaves it
        // out and ends up equal to the day list. The number counts the selected records in archive
        // order, so 08:30 shows 2 although it is on top.
        ArchiveBuilder(L)
            .add(Appointment("15/03/2024", "10:00"))
            .add(Appointment("02/01/2024", "09:00"))
            .add(Appointment("15/03/2024", "08:30"))
            .add(Appointment("16/03/2024", "08:00", {{"Anno", "2023"}}))
            .writeTo(f.archive("2024"));
        chooseDate(QDate(2024, 3, 15));
        QStringList day, month;
        QString dayCaption, monthCaption;
        f.env.modal.expect([&](QDialog* d) {
            dayCaption = d->windowTitle();
            day = gridRows(d);
        });
        ClickSc("btnGiorno");
        f.env.modal.expect([&](QDialog* d) {
            monthCaption = d->windowTitle();
            month = gridRows(d);
        });
        ClickSc("btnMese");
        QCOMPARE(f.env.modal.ran, QStringList({"TfrmExpGiornaliere", "TfrmExpMensili"}));
        QCOMPARE(dayCaption, QString(" Scadenze del giorno"));
        QCOMPARE(monthCaption, QString(" Scadenze del mese"));
        QCOMPARE(day, QStringList({"2 15/03/2024 08:30", "1 15/03/2024 10:00"}));
        QCOMPARE(month, QStringList({"2 15/03/2024 08:30", "1 15/03/2024 10:00"}));
        // A year without an archive: it is created empty and the designed rows stay.
        chooseDate(QDate(2027, 3, 15));
        QStringList empty;
        f.env.modal.expect([&](QDialog* d) { empty = gridRows(d); });
        ClickSc("btnMese");
        QCOMPARE(empty.size(), 10);
        QCOMPARE(empty.first(), QString("  "));
        QVERIFY(QFile::exists(f.archive("2027")));
    }

    void monthArrowsCarryTheSelection_data()
    {
        QTest::addColumn<QDate>("from");
        QTest::addColumn<QString>("arrow");
        QTest::addColumn<QDate>("to");
        QTest::addColumn<QStringList>("listed");  // by both the month and the day list
        // Each target day holds the one appointment of its month, so both lists must show the same
        // single row. A day that the new month lacks becomes its last day: 31 January gives 28
        // February. A day that exists is kept, so 30 April gives 30 May and not the 31st.
        QTest::newRow("into the next year") << QDate(2025, 12, 17) << "qt_calendar_nextmonth" << QDate(2026, 1, 17)
                                            << QStringList{"1 17/01/2026 10:00"};
        QTest::newRow("back a year") << QDate(2026, 1, 17) << "qt_calendar_prevmonth" << QDate(2025, 12, 17)
                                     << QStringList{"1 17/12/2025 09:00"};
        QTest::newRow("to a shorter month") << QDate(2026, 1, 31) << "qt_calendar_nextmonth" << QDate(2026, 2, 28)
                                            << QStringList{"1 28/02/2026 11:00"};
        QTest::newRow("to February of a leap year") << QDate(2024, 3, 30) << "qt_calendar_prevmonth"
                                                    << QDate(2024, 2, 29) << QStringList{"1 29/02/2024 08:00"};
        QTest::newRow("to a longer month") << QDate(2025, 4, 30) << "qt_calendar_nextmonth" << QDate(2025, 5, 30)
                                           << QStringList{"1 30/05/2025 12:00"};
    }
    void monthArrowsCarryTheSelection()
    {
        QFETCH(QDate, from);
        QFETCH(QString, arrow);
        QFETCH(QDate, to);
        QFETCH(QStringList, listed);
        ScheduleFixture f;
        ArchiveBuilder(L).add(Appointment("29/02/2024", "08:00")).writeTo(f.archive("2024"));
        // The appointment of 30/05 is record 2 here but is listed as 1, since the dated lists
        // count what they select. Cases that cross a year also need the other year's file to be
        // read.
        ArchiveBuilder(L)
            .add(Appointment("17/12/2025", "09:00"))
            .add(Appointment("30/05/2025", "12:00"))
            .writeTo(f.archive("2025"));
        ArchiveBuilder(L)
            .add(Appointment("17/01/2026", "10:00"))
            .add(Appointment("28/02/2026", "11:00"))
            .writeTo(f.archive("2026"));
        auto* calendar = Sc<QCalendarWidget>("calAppuntamenti");
        chooseDate(from);
        // The arrows are child buttons of QCalendarWidget, found by the object names Qt gives
        // them. By itself the widget turns the page and leaves the selected date behind; the
        // schedule window has to move it along.
        QTest::mouseClick(calendar->findChild<QToolButton*>(arrow), Qt::LeftButton);
        QCOMPARE(calendar->monthShown(), to.month());
        QCOMPARE(calendar->yearShown(), to.year());
        QCOMPARE(calendar->selectedDate(), to);
        // The lists work on the month and the day on screen.
        QStringList month, day;
        f.env.modal.expect([&](QDialog* d) { month = gridRows(d); });
        ClickSc("btnMese");
        f.env.modal.expect([&](QDialog* d) { day = gridRows(d); });
        ClickSc("btnGiorno");
        QCOMPARE(month, listed);
        QCOMPARE(day, listed);
    }

    void monthMenuAndYearMoveTheSelectionToo()
    {
        ScheduleFixture f;
        auto* calendar = Sc<QCalendarWidget>("calAppuntamenti");
        chooseDate(QDate(2025, 1, 31));
        // The month menu and the year move the page without the arrows.
        calendar->setCurrentPage(2025, 2);
        QCOMPARE(calendar->selectedDate(), QDate(2025, 2, 28));
        // The day is carried from the current selection, not from the first one: after 31 has
        // become 28, a February with 29 days still gives 28.
        calendar->setCurrentPage(2028, 2);
        QCOMPARE(calendar->selectedDate(), QDate(2028, 2, 28));
        // A day chosen on the page stays chosen, whichever month it lies in.
        calendar->setSelectedDate(QDate(2028, 3, 2));
        QCOMPARE(calendar->selectedDate(), QDate(2028, 3, 2));
        QCOMPARE(calendar->monthShown(), 3);
    }

    void imminentListIsSortedAndSkipsDamagedRecords()
    {
        // Today is 20/05/2025. The first record is 5 days away with a notice of 10 and the third 2
        // days with 2, so both are in; the last is 1 day away with 0 and is out. The unreadable
        // notice is passed over without using up a number, so the numbers run 1 to 3.
        ScheduleFixture f([](TestEnv& env) {
            ArchiveBuilder(L)
                .add(Appointment("25/05/2025", "10:00", {{"Avviso", "10"}}))
                .add(Appointment("20/05/2025", "18:00", {{"Avviso", "abc"}}))
                .add(Appointment("22/05/2025", "09:00", {{"Avviso", "2"}}))
                .add(Appointment("20/05/2025", "08:00", {{"Avviso", "0"}}))
                .add(Appointment("21/05/2025", "08:00", {{"Avviso", "0"}}))
                .writeTo(env.file("2025.sca"));
        });
        QVERIFY(Sc<QPushButton>("btnOK")->isEnabled());
        QStringList rows;
        QString key;
        f.env.modal.expect([&](QDialog* d) {
            QCOMPARE(d->windowTitle(), QString(" Scadenze imminenti"));
            rows = gridRows(d);
            // Grid column 20 is the key, one further than in the export, which has no number
            // column.
            key = GridText(Control<QTableView>(d, "grdRecords"), 0, 20);
        });
        ClickSc("btnOK");
        QCOMPARE(rows, QStringList({"3 20/05/2025 08:00", "2 22/05/2025 09:00", "1 25/05/2025 10:00"}));
        QCOMPARE(key, QString("05200800"));
    }

    void datedExportWritesTheGridAsShown()
    {
        ScheduleFixture f;
        ArchiveBuilder(L)
            .add(Appointment("15/03/2024", "10:00", {{"Cliente", "Uno & <Due>"}}))
            .add(Appointment("15/03/2024", "08:30", {{"Costo", "12,50"}}))
            .writeTo(f.archive("2024"));
        chooseDate(QDate(2024, 3, 15));
        f.env.messages.answers << true << false;
        f.env.modal.expect([&](QDialog* d) {
            auto* g = Control<QTableView>(d, "grdRecords");
            // The appointment at 08:30 is sorted into row 0, so the typed tariff replaces its
            // 12,50. Grid column 15 is cell 14 of the exported row, where the typed text must turn
            // up: the export takes the grid's texts and does not read the archive again.
            TypeInGrid(g, 0, 15, "99,00");  // the tariff column takes typing
            TypeInGrid(g, 0, 1, "x");       // the date does not
            QTest::mouseClick(Control<ClickLabel>(d, "cmdEsporta"), Qt::LeftButton);
        });
        ClickSc("btnGiorno");
        // One message for each queued answer: yes to the first, no to the second.
        QCOMPARE(f.env.messages.shown.size(), 2);
        const QStringList rows = exportedRows(f.env, "Scadenze_Giornaliere.xls");
        QVERIFY(f.env.readFile("Scadenze_Giornaliere.xls").contains("<x:Name>Scadenze del giorno</x:Name>"));
        QCOMPARE(rows.size(), 3);
        QCOMPARE(rows[0],
                 QString("150:Data scadenza|150:Ora appuntamento|250:Cognome e nome Cliente|200:Codice fiscale|"
                         "250:Recapito preferenziale|200:Codice ID servizio|250:Tipologia|300:Descrizione|"
                         "300:Uffici interessati|300:Requisiti necessari|300:Documenti richiesti|250:Persona addetta|"
                         "300:Causale scadenza|300:Modalità di pagamento|200:Tariffa ordinaria|"
                         "300:Spese accessorie|250:Appuntamento da confermare|250:Pagamento effettuato|300:Note|"
                         "150:Codice univoco"));
        const QStringList first = rows[1].split('|');
        QCOMPARE(first.size(), 20);
        QCOMPARE(first[0], QString("15/03/2024"));
        QCOMPARE(first[1], QString("08:30"));
        QCOMPARE(first[14], QString("99,00"));
        QCOMPARE(first[19], QString("03150830"));
        // Markup characters must be escaped in the file, otherwise "<Due>" would be read as a tag
        // and vanish from the cell.
        QCOMPARE(rows[2].split('|')[2], QString("Uno &amp; &lt;Due&gt;"));
    }

    void emptyAndUnselectedExports()
    {
        ScheduleFixture f;
        // Two exports follow, and each uses up two answers.
        f.env.messages.answers << true << false << true << false;
        f.env.modal.expect([](QDialog* d) {
            // With no records in the archive the grid keeps its 10 blank rows, and they are
            // exported like real ones: 10 plus the header make 11.
            QCOMPARE(GridRows(Control<QTableView>(d, "grdRecords")), 10);
            QTest::mouseClick(Control<ClickLabel>(d, "cmdEsporta"), Qt::LeftButton);
        });
        ClickSc("btnGiorno");
        QCOMPARE(exportedRows(f.env, "Scadenze_Giornaliere.xls").size(), 11);
        // Once the archive has a record, but none on the selected day, the grid is emptied
        // instead. The second export replaces the file and leaves the header alone in it.
        ArchiveBuilder(L).add(Appointment("01/01/2025", "08:00")).writeTo(f.archive("2025"));
        f.env.modal.expect([](QDialog* d) {
            QCOMPARE(GridRows(Control<QTableView>(d, "grdRecords")), 0);
            QTest::mouseClick(Control<ClickLabel>(d, "cmdEsporta"), Qt::LeftButton);
        });
        ClickSc("btnGiorno");
        QCOMPARE(exportedRows(f.env, "Scadenze_Giornaliere.xls").size(), 1);
    }

    void wholeYearExportInArchiveOrder()
    {
        ScheduleFixture f;
        writeYear(f.env);
        f.open("2024");
        QStringList rows;
        QString helpTitle;
        // Both answers are yes here, and the second one makes the finished file open.
        f.env.messages.answers << true << true;
        f.env.modal.expect([&](QDialog* d) {
            QCOMPARE(d->windowTitle(), QString(" Esporta archivio scadenze e appuntamenti"));
            rows = gridRows(d);
            QCOMPARE(GridColumns(Control<QTableView>(d, "grdRecords")), 20);
            // The help window is a modal dialog on top of this one, so its callback has to be
            // registered from inside, before the click that opens it.
            f.env.modal.expect([&](QDialog* h) { helpTitle = ControlText(h, "lblTitolo"); });
            QTest::mouseClick(Control<ClickLabel>(d, "cmdGuida"), Qt::LeftButton);
            QTest::mouseClick(Control<ClickLabel>(d, "cmdEsporta"), Qt::LeftButton);
        });
        ClickSc("cmdEsporta");
        // Archive order, not date order: April stays between the March dates, and each number is
        // the record's own.
        QCOMPARE(rows, QStringList({"1 07/03/2024 09:30", "2 12/04/2024 10:00", "3 07/03/2024 15:00",
                                    "4 20/03/2024 11:00"}));
        QCOMPARE(helpTitle, QString("Esportazione archivio scadenze e appuntamenti in Microsoft Excel."));
        const QStringList exported = exportedRows(f.env, "Scadenze_e_Appuntamenti.xls");
        QCOMPARE(exported.size(), 5);
        QCOMPARE(exported[1].split('|').size(), 19);
        // Row 0 is the header, so row 2 is record 2, the paid one, and cell 17 is its payment
        // flag. The grid's 20 columns become 19 cells because the number is not exported.
        QCOMPARE(exported[2].split('|')[17], QString("Sì"));
        QVERIFY(f.env.readFile("Scadenze_e_Appuntamenti.xls").contains("<x:Name>Scadenze e appuntamenti</x:Name>"));
        QCOMPARE(f.env.opener.opened, QStringList{f.env.file("Scadenze_e_Appuntamenti.xls")});
    }
};

QTEST_MAIN(TestScheduleWindows)
#include "test_schedulewindows.moc"
