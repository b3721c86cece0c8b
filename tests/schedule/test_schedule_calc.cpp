// A schedule export as a real spreadsheet program reads it: LibreOffice opens
// the month list's file headless and writes it back as CSV, compared cell by cell.
#include <QCalendarWidget>
#include <QDir>
#include <QProcess>
#include <QStandardPaths>
#include <QTableView>
#include <QTemporaryDir>
#include <QUrl>

#include "ScheduleTestSupport.h"
#include "schedule/ScheduleLists.h"

namespace {

// Comma-separated cells, quoted with '"' where needed.
QList<QStringList> readCsv(const QString& text)
{
    QList<QStringList> rows;
    QStringList row;
    QString cell;
    bool quoted = false;
    for (int i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        if (quoted) {
            if (c != QLatin1Char('"'))
                cell += c;
            else if (i + 1 < text.size() && text.at(i + 1) == QLatin1Char('"'))
                cell += text.at(++i);
            else
                quoted = false;
        } else if (c == QLatin1Char('"')) {
            quoted = true;
        } else if (c == QLatin1Char(',')) {
            row << cell;
            cell.clear();
        } else if (c == QLatin1Char('\n')) {
            row << cell;
            rows << row;
            row.clear();
            cell.clear();
        } else if (c != QLatin1Char('\r')) {
            cell += c;
        }
    }
    if (!row.isEmpty() || !cell.isEmpty())
        rows << (row << cell);
    return rows;
}

}  // namespace

class TestScheduleCalc : public QObject {
    Q_OBJECT
private slots:
    void libreOfficeReadsTheMonthListBack()
    {
        const QString soffice = QStandardPaths::findExecutable(QStringLiteral("soffice"));
        if (soffice.isEmpty())
            QSKIP("LibreOffice (soffice) is not installed");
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
        QCOMPARE(expected[0][19], QString("03020905"));

        QTemporaryDir work;
        QProcess lo;
        lo.setProgram(soffice);
        lo.setArguments({QStringLiteral("-env:UserInstallation=")
                             + QUrl::fromLocalFile(work.path() + "/profilo").toString(),
                         QStringLiteral("--headless"), QStringLiteral("--norestore"),
                         QStringLiteral("--infilter=HTML (StarCalc)"), QStringLiteral("--convert-to"),
                         QStringLiteral("csv:Text - txt - csv (StarCalc):44,34,76,1"), QStringLiteral("--outdir"),
                         work.path(), f.env.file("Scadenze_Mensili.xls")});
        lo.setProcessChannelMode(QProcess::MergedChannels);
        lo.start();
        QVERIFY(lo.waitForStarted(30000));
        if (!lo.waitForFinished(180000)) {
            lo.kill();
            lo.waitForFinished(5000);
            QFAIL("LibreOffice did not finish within three minutes");
        }
        QFile csv(work.path() + "/Scadenze_Mensili.csv");
        QVERIFY2(csv.open(QIODevice::ReadOnly), lo.readAll().constData());
        const QList<QStringList> rows = readCsv(QString::fromUtf8(csv.readAll()));
        const ExportSpec spec = MonthExportSpec(QDate(2025, 3, 31));
        QCOMPARE(rows.size(), 3);
        for (int c = 0; c < 20; ++c)
            QCOMPARE(rows[0].value(c), QString::fromUtf8(spec.columns[c].title));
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
