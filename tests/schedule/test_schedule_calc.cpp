// A schedule export as a real spreadsheet program reads it: LibreOffice opens
// the month list's file headless and writes it back as CSV, compared cell by cell.
#include <QCalendarWidget>
#include <QTableView>

#include "SpreadsheetReadBack.h"
#include "ScheduleTestSupport.h"
#include "schedule/ScheduleLists.h"

// The month list is opened over a known archive, its grid texts are taken inside the modal
// callback, and the same callback starts the export, so grid and file come from one state. The
// file is then read back and held against both those texts and the titles of MonthExportSpec.
// Where LibreOffice is missing the test skips instead of failing.
class TestScheduleCalc : public QObject {
    Q_OBJECT
private slots:
    void libreOfficeReadsTheMonthListBack()
    {
        if (LibreOfficeProgram().isEmpty())
            QSKIP("LibreOffice (soffice) is not installed");
        // These texts hold what a spreadsheet could alter or misread: markup characters, quotes, a
        // leading equals sign, leading zeros and letters outside ASCII.
        ScheduleFixture f([](TestEnv& env) {
            ArchiveBuilder(ScheduleLayout())
                .add(Appointment("15/03/2025", "10:00",
                                 {{"Cliente", QStringLiteral("Nicol\u00F2 & \"Figli\" <s.n.c.>")},
                                  {"CodFisc", "01234567890"}, {"Costo", "1.200,50"},
                                  {"Note", QStringLiteral("=SOMMA(A1:A2) \u20AC")}, {"Spese", "Pagher\u00E0 \"presto\""}}))
                .add(Appointment("02/03/2025", "09:05", {{"Recapito", "0543 123456"}, {"DaConfermare", "S\u00EC"}}))
                .writeTo(env.file("2025.sca"));
        });
        Sc<QCalendarWidget>("calAppuntamenti")->setSelectedDate(QDate(2025, 3, 31));
        QList<QStringList> expected;
        f.env.messages.answers << true << false;
        f.env.modal.expect([&](QDialog* d) {
            expected = GridTexts(Control<QTableView>(d, "grdRecords"));
            QTest::mouseClick(Control<ClickLabel>(d, "cmdEsporta"), Qt::LeftButton);
        });
        ClickSc("btnMese");
        QCOMPARE(expected.size(), 2);
        // GridTexts leaves out the number column, so index 19 is the key: month 03, day 02, hour
        // 09, minute 05. That key puts the archive's second record first.
        QCOMPARE(expected[0][19], QString("03020905"));

        QList<QStringList> rows;
        QString error;
        QVERIFY2(ReadBackWithLibreOffice(f.env.file("Scadenze_Mensili.xls"), &rows, &error), qPrintable(error));
        const ExportSpec table = MonthExportSpec(QDate(2025, 3, 31));
        QCOMPARE(rows.size(), 3);
        for (int c = 0; c < 20; ++c)
            QCOMPARE(rows[0].value(c), QString::fromUtf8(table.columns[c].title));
        // value(c) gives an empty string past the end of a short row, so blank cells missing at
        // the end of a CSV line still match.
        for (int r = 0; r < 2; ++r)
            for (int c = 0; c < 20; ++c)
                // Every cell comes back as the same text: leading zeros kept, no formula.
                QVERIFY2(expected[r][c] == rows[r + 1].value(c),
                         qPrintable(QStringLiteral("row %1, column %2: expected \"%3\", read \"%4\"")
                                        .arg(r + 1)
                                        .arg(c + 1)
                                        .arg(expected[r][c], rows[r + 1].value(c))));
    }
};

QTEST_MAIN(TestScheduleCalc)
#include "test_schedule_calc.moc"
