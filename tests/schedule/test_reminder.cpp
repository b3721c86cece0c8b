// The reminder: which records are imminent around a fixed today, what the
// scan says about an archive, and what the schedule window shows and plays.
#include <QDir>
#include <QAudioOutput>
#include <QLabel>
#include <QMediaPlayer>
#include <QSignalSpy>
#include <QUrl>
#include <QPushButton>
#include <QtTest/qtestspontaneevent.h>

#include "ScheduleTestSupport.h"
#include "schedule/ScheduleLists.h"

// Due dates and notices, as stored.
using DateNotices = QList<QPair<QString, QString>>;

// Tests without a window call the scan directly. Those with ScheduleFixture write the archive in
// its callback, which runs before the window is shown, because showing it starts the scan. The
// test clock stands at 20/05/2025 unless a test moves it.
class TestReminder : public QObject {
    Q_OBJECT
private slots:
    void imminenceAroundToday_data()
    {
        QTest::addColumn<QString>("today");
        QTest::addColumn<QString>("date");
        QTest::addColumn<QString>("notice");
        QTest::addColumn<int>("expected");  // Imminence
        const int yes = int(Imminence::Imminent), no = int(Imminence::NotImminent), bad = int(Imminence::Damaged);
        // A date is imminent from notice days before it up to the day itself, both ends included.
        QTest::newRow("today, notice 0") << "20/05/2025" << "20/05/2025" << "0" << yes;
        QTest::newRow("tomorrow, notice 1") << "20/05/2025" << "21/05/2025" << "1" << yes;
        QTest::newRow("tomorrow, notice 0") << "20/05/2025" << "21/05/2025" << "0" << no;
        // A past date is not imminent however long its notice is.
        QTest::newRow("yesterday, notice 999") << "20/05/2025" << "19/05/2025" << "999" << no;
        // 20 May less 5 days is 15 May, the first day that counts; on 14 May, in the next row, it
        // is still too early.
        QTest::newRow("first day of notice") << "15/05/2025" << "20/05/2025" << "5" << yes;
        QTest::newRow("day before notice") << "14/05/2025" << "20/05/2025" << "5" << no;
        QTest::newRow("notice 999") << "01/01/2025" << "31/12/2025" << "999" << yes;
        // From 20 May to 1 June is exactly 12 days. Day and month may have one digit, while the
        // year needs all four, as the two-digit row below shows.
        QTest::newRow("one digit day and month") << "20/05/2025" << "1/6/2025" << "12" << yes;
        QTest::newRow("blanks around") << "20/05/2025" << " 20/05/2025 " << " 3 " << yes;
        QTest::newRow("leap day from the 28th") << "28/02/2024" << "29/02/2024" << "1" << yes;
        QTest::newRow("leap day, notice across March") << "01/03/2024" << "29/02/2024" << "5" << no;
        // In 2024 the day after 28 February is the 29th, so 1 March is two days away and a notice
        // of 1 is too short.
        QTest::newRow("1 March over a leap day") << "28/02/2024" << "01/03/2024" << "1" << no;
        QTest::newRow("1 March over a leap day, notice 2") << "28/02/2024" << "01/03/2024" << "2" << yes;
        QTest::newRow("1 March without leap day") << "28/02/2025" << "01/03/2025" << "1" << yes;
        // The distance is counted in real days across the year change: 30 December to 2 January is
        // 3.
        QTest::newRow("over the year change") << "30/12/2025" << "02/01/2026" << "3" << yes;
        QTest::newRow("over the year change, short") << "30/12/2025" << "02/01/2026" << "2" << no;
        // A date that does not exist makes the record damaged; it is neither moved to the next
        // valid day nor taken as not due.
        QTest::newRow("29 February of a common year") << "20/02/2025" << "29/02/2025" << "30" << bad;
        QTest::newRow("31 April") << "20/04/2025" << "31/04/2025" << "30" << bad;
        QTest::newRow("two-digit year") << "20/05/2025" << "20/05/25" << "3" << bad;
        QTest::newRow("empty date") << "20/05/2025" << "" << "3" << bad;
        // An empty notice is damaged, not zero. Read as 0 it would make this record due today.
        QTest::newRow("empty notice") << "20/05/2025" << "20/05/2025" << "" << bad;
        QTest::newRow("letters in the notice") << "20/05/2025" << "20/05/2025" << "1x" << bad;
        QTest::newRow("negative notice") << "20/05/2025" << "20/05/2025" << "-1" << bad;
    }
    void imminenceAroundToday()
    {
        QFETCH(QString, today);
        QFETCH(QString, date);
        QFETCH(QString, notice);
        QFETCH(int, expected);
        // The record goes through the archive layout, so the check reads the fields from stored
        // bytes as a scan does.
        const QByteArray record =
            ArchiveBuilder(ScheduleLayout()).add({{"Data", date}, {"Avviso", notice}}).bytes();
        QCOMPARE(int(RecordImminence(record.constData(), TextToDate(today))), expected);
        // Imminent takes values already parsed, so damaged rows have nothing to give it. For the
        // others both functions must agree; the trimming that RecordImminence does itself is done
        // here by hand.
        if (expected != int(Imminence::Damaged))
            QCOMPARE(Imminent(TextToDate(Trim(date)), Trim(notice).toInt(), TextToDate(today)),
                     expected == int(Imminence::Imminent));
    }

    void scanCountsAndSkipsDamagedRecords()
    {
        TestEnv env;
        const QString path = env.file("2025.sca");
        // A missing archive is no error: the scan reports nothing due and leaves an empty file
        // behind.
        QCOMPARE(ScanReminder(path, env.clock.day).result, ReminderScan::None);
        QVERIFY(QFile::exists(path));  // created empty
        // The first record has an impossible date and the second a notice that is no number. 22
        // May with notice 1 starts on the 21st, too late for the 20th; with notice 2 it starts on
        // the 20th and counts, as does the last one. That gives two imminent and two damaged.
        ArchiveBuilder(ScheduleLayout())
            .add(Appointment("31/02/2025", "09:00", {{"Avviso", "5"}}))
            .add(Appointment("21/05/2025", "09:00", {{"Avviso", "x"}}))
            .add(Appointment("22/05/2025", "09:00", {{"Avviso", "1"}}))
            .add(Appointment("22/05/2025", "09:00", {{"Avviso", "2"}}))
            .add(Appointment("20/05/2025", "09:00", {{"Avviso", "0"}}))
            .writeTo(path);
        const ReminderScan scan = ScanReminder(path, env.clock.day);
        QCOMPARE(scan.result, ReminderScan::Present);
        QCOMPARE(scan.imminent, 2);
        QCOMPARE(scan.damaged, 2);
        // Bytes after the last whole record are not a record.
        QFile f(path);
        QVERIFY(f.open(QIODevice::Append));
        f.write(QByteArray(100, 'x'));
        // Closing writes the buffered bytes to disk, so the next scan really meets them.
        f.close();
        QCOMPARE(ScanReminder(path, env.clock.day).result, ReminderScan::Present);
        // A directory in place of the archive cannot be read as a file, and this has to be told
        // apart from an archive with nothing due.
        QDir(env.folder()).mkdir("2026.sca");
        QCOMPARE(ScanReminder(env.file("2026.sca"), env.clock.day).result, ReminderScan::Unreadable);
    }

    void showingWithNothingDue()
    {
        ScheduleFixture f;
        // No archive was written beforehand, so the file shows that opening the window ran the
        // scan.
        QVERIFY(QFile::exists(f.archive("2025")));
        QVERIFY(Sc("imgAssenti")->isVisible());
        QVERIFY(!Sc("imgPresenti")->isVisible());
        QVERIFY(!Sc<QPushButton>("btnOK")->isEnabled());
        QVERIFY(f.env.sound.played.isEmpty());
        QVERIFY(f.env.messages.shown.isEmpty());
    }

    void showingWithADueDatePlaysOnceAndStopsOnClose()
    {
        ScheduleFixture f([](TestEnv& env) {
            // 10 June with notice 10 starts on 31 May and is not due yet. The other two are due,
            // yet the sound is played once for the scan, not once for each record.
            ArchiveBuilder(ScheduleLayout())
                .add(Appointment("10/06/2025", "09:00", {{"Avviso", "10"}}))
                .add(Appointment("21/05/2025", "09:00", {{"Avviso", "1"}}))
                .add(Appointment("22/05/2025", "10:00", {{"Avviso", "5"}}))
                .writeTo(env.file("2025.sca"));
        });
        QVERIFY(!Sc("imgAssenti")->isVisible());
        QVERIFY(Sc("imgPresenti")->isVisible());
        QVERIFY(Sc<QPushButton>("btnOK")->isEnabled());
        QCOMPARE(f.env.sound.played, QStringList{f.env.file("Avviso.mp3")});
        QCOMPARE(f.env.sound.stops, 0);
        // A restore from minimised neither scans nor plays again.
        QShowEvent restore;
        // A show event built in code is not spontaneous; Qt sets that flag on events from the
        // window system, and a restore from minimised arrives that way. The flag has to be set
        // before the event is delivered.
        QSpontaneKeyEvent::setSpontaneous(&restore);
        // event() is protected in QWidget but public in QObject, hence the cast; the call is
        // virtual and still reaches the window.
        static_cast<QObject*>(frmScadenzario)->event(&restore);  // as the platform delivers it
        QCOMPARE(f.env.sound.played.size(), 1);
        // Saving cards does not scan again either; closing stops the sound.
        f.open("2025");
        ClickSc("cmdEsci");
        QVERIFY(!frmScadenzario->isVisible());
        QVERIFY(frmAvvio->isVisible());
        QVERIFY(f.env.sound.stops >= 1);
        QCOMPARE(f.env.sound.played.size(), 1);
        // Showing it again scans again.
        QTest::mouseClick(frmAvvio->findChild<ClickLabel*>("btnScadenze"), Qt::LeftButton);
        // The due dates have not changed, so a second scan means a second sound.
        QCOMPARE(f.env.sound.played.size(), 2);
    }

    void onlyTodaysYearIsScanned()
    {
        ScheduleFixture f([](TestEnv& env) {
            // The clock is moved before the window exists, so its first scan already uses this
            // day. 3 January is 6 days away with a notice of 30, and would be reported if the
            // archive of 2026 were read.
            env.clock.day = QDate(2025, 12, 28);
            // Early January lies in next year's archive; last year's is never read.
            ArchiveBuilder(ScheduleLayout())
                .add(Appointment("03/01/2026", "09:00", {{"Avviso", "30"}}))
                .writeTo(env.file("2026.sca"));
            ArchiveBuilder(ScheduleLayout())
                .add(Appointment("28/12/2024", "09:00", {{"Avviso", "400"}}))
                .writeTo(env.file("2024.sca"));
        });
        QVERIFY(Sc("imgAssenti")->isVisible());
        QVERIFY(f.env.sound.played.isEmpty());
        // The year offered in the window follows the clock as well.
        QCOMPARE(ScText("txtAnno"), QString("2025"));
    }

    void damagedRecordsDoNotHideValidDueDates()
    {
        ScheduleFixture f([](TestEnv& env) {
            // The first record lacks a notice, the second has an impossible date and the third is
            // due today. Two are skipped, but they must not stop the scan before it reaches the
            // third.
            ArchiveBuilder(ScheduleLayout())
                .add(Appointment("20/05/2025", "09:00", {{"Avviso", ""}}))
                .add(Appointment("99/99/2025", "09:00", {{"Avviso", "3"}}))
                .add(Appointment("20/05/2025", "09:00", {{"Avviso", "0"}}))
                .writeTo(env.file("2025.sca"));
        });
        QVERIFY(Sc("imgPresenti")->isVisible());
        QCOMPARE(f.env.sound.played.size(), 1);
        // The records it could not check are counted for the user.
        QCOMPARE(f.env.messages.shown.size(), 1);
        QCOMPARE(f.env.messages.lastKind(), Messages::Warning);
        QCOMPARE(f.env.messages.lastText(), SkippedReminderText(2));
    }

    void onlyDamagedRecordsAreNeverNothingDue_data()
    {
        QTest::addColumn<DateNotices>("records");  // date, notice
        QTest::addColumn<int>("damaged");
        QTest::newRow("a due date typed badly") << DateNotices{{"31/04/2025", "5"}} << 1;
        QTest::newRow("a notice that is not a number")
            << DateNotices{{"20/05/2025", "tre"}, {"21/05/2025", ""}} << 2;
        // Only "20/5/25" is damaged, for its two-digit year. 10 December with notice 1 is still
        // far off and 1 January has passed, so neither is due nor counted.
        QTest::newRow("beside dates not due")
            << DateNotices{{"10/12/2025", "1"}, {"20/5/25", "1"}, {"01/01/2025", "0"}} << 1;
    }
    void onlyDamagedRecordsAreNeverNothingDue()
    {
        QFETCH(DateNotices, records);
        QFETCH(int, damaged);
        ScheduleFixture f([&](TestEnv& env) {
            ArchiveBuilder b(ScheduleLayout());
            // Appointment cuts day, month and year out of its date argument, so it gets a
            // well-formed one, and the tested values then replace Data and Avviso alone.
            for (const auto& r : records)
                b.add(Appointment("10/12/2025", "09:00", Fields{{"Data", r.first}, {"Avviso", r.second}}));
            b.writeTo(env.file("2025.sca"));
        });
        // Neither picture: "no imminent due dates" would be a guess.
        QVERIFY(!Sc("imgAssenti")->isVisible());
        QVERIFY(!Sc("imgPresenti")->isVisible());
        // The button is disabled only when the scan is sure that nothing is due; here the user can
        // still use it.
        QVERIFY(Sc<QPushButton>("btnOK")->isEnabled());
        QVERIFY(f.env.sound.played.isEmpty());
        QCOMPARE(f.env.messages.shown.size(), 1);
        QCOMPARE(f.env.messages.lastKind(), Messages::Warning);
        QCOMPARE(f.env.messages.lastText(), SkippedReminderText(damaged));
    }

    void skippedRecordsText()
    {
        QCOMPARE(SkippedReminderText(0), QString());
        // Singular and plural differ in verbs, articles and endings as well as in the number, so
        // both sentences are compared whole. A count of zero gives an empty text.
        QCOMPARE(SkippedReminderText(1),
                 QStringLiteral("Attenzione: 1 scheda dell'archivio delle scadenze dell'anno in corso non \u00E8 stata "
                                "controllata perch\u00E9 la data di scadenza o i giorni di preavviso indicati non sono "
                                "validi: un'eventuale scadenza imminente in questa scheda non \u00E8 segnalata."));
        QCOMPARE(SkippedReminderText(3),
                 QStringLiteral("Attenzione: 3 schede dell'archivio delle scadenze dell'anno in corso non sono state "
                                "controllate perch\u00E9 la data di scadenza o i giorni di preavviso indicati non sono "
                                "validi: le eventuali scadenze imminenti in queste schede non sono segnalate."));
    }

    void anUnreadableArchiveIsSaidPlainly()
    {
        ScheduleFixture f([](TestEnv& env) { QDir(env.folder()).mkdir("2025.sca"); });
        QCOMPARE(f.env.messages.shown.size(), 1);
        // An archive that cannot be read gets a plain message, while skipped records get a
        // warning. No picture is shown, since the scan found out nothing either way.
        QCOMPARE(f.env.messages.lastKind(), Messages::Plain);
        QCOMPARE(f.env.messages.lastText(), kReminderUnreadableText);
        QVERIFY(!Sc("imgAssenti")->isVisible());
        QVERIFY(!Sc("imgPresenti")->isVisible());
        QVERIFY(f.env.sound.played.isEmpty());
        QVERIFY(QFileInfo(f.env.file("2025.sca")).isDir());  // never re-created
    }

    void theChimeDecodes()
    {
        // The sound installed beside the program is a real MP3 that the
        // multimedia back end reads (its decoder packages are installed).
        const QString chime = QStringLiteral(VARLENDO_TEST_DATA "/../../forms/sounds/Avviso.mp3");
        // The size of a missing file is 0, so a wrong path fails here and is not mistaken for a
        // decoding problem.
        QVERIFY(QFileInfo(chime).size() > 1000);
        QMediaPlayer player;
        QAudioOutput output;
        output.setVolume(0);
        // The player does not take ownership of the output; both live on the stack until the test
        // ends.
        player.setAudioOutput(&output);
        player.setSource(QUrl::fromLocalFile(chime));
        // Loading is asynchronous. Waiting for either outcome lets a file that cannot be decoded
        // fail at once in the next check, without using up the timeout.
        QTRY_VERIFY_WITH_TIMEOUT(player.mediaStatus() == QMediaPlayer::LoadedMedia
                                     || player.mediaStatus() == QMediaPlayer::InvalidMedia,
                                 kEventWaitMs);
        QCOMPARE(player.mediaStatus(), QMediaPlayer::LoadedMedia);
        // The duration is in milliseconds, so the sound has to last between 2 and 4 seconds.
        QVERIFY(player.duration() > 2000 && player.duration() < 4000);
    }
};

QTEST_MAIN(TestReminder)
#include "test_reminder.moc"
