// The numbering window: what it shows, what it writes into "Varlendo.ini",
// and the start number the card's next "Nuovo" uses.
#include <QCheckBox>
#include <QDir>
#include <QPushButton>

#include "ProtocolTestSupport.h"
#include "protocol/Numerazione.h"

namespace {

// Opens the numbering window on a prepared "Varlendo.ini" and checks both directions: what the
// stored keys show in the window, and which bytes "Applica" or "Annulla" leave in the file.
// RunNumbering queues the test's actions first and then opens the window, so the actions run while
// it is open and the file is read after it has closed. One test goes through the card's own button
// instead, to follow the applied values into the next proposed number.
QByteArray bom(const char* text)
{
    // These three bytes are the UTF-8 byte order mark, which the written settings file starts
    // with.
    return QByteArray("\xEF\xBB\xBF") + text;
}

// The window for `tag`, acted on while it is open.
void RunNumbering(TestEnv& env, const QString& tag, const std::function<void(QDialog*)>& act)
{
    // `act` is held by reference, which works because the window runs inside OpenNumbering below.
    // A failing QVERIFY or QCOMPARE in a handler leaves only the handler, not the test around it.
    env.modal.expect([&](QDialog* d) {
        QVERIFY(ShowActive(d));
        act(d);
    });
    OpenNumbering(nullptr, tag);
    // Without this check a window that never opened would go unnoticed, since the checks inside
    // `act` would simply not run.
    QCOMPARE(env.modal.ran.last(), QString("TfrmNumerazione"));
}

QLineEdit* start(QDialog* d)
{
    return Ctl<QLineEdit>(d, "txtInizio");
}

}  // namespace

class TestNumerazione : public QObject {
    Q_OBJECT
private slots:
    void withoutSettingsShowsOneAndWritesBothKeys()
    {
        TestEnv env;
        RunNumbering(env, "protocollo", [&](QDialog* d) {
            QCOMPARE(d->windowTitle(), QString(" Impostazione inizio numerazione"));
            QCOMPARE(start(d)->text(), QString("1"));
            QVERIFY(!Ctl<QCheckBox>(d, "chkTipo")->isChecked());
            QCOMPARE(QApplication::focusWidget(), start(d));
            QVERIFY(Ctl(d, "effInizio")->isVisible());
            QVERIFY(!Ctl(d, "lblMemory")->isVisible());
            ClickOn(d, "btnApplica");
            QVERIFY(!d->isVisible());
        });
        // Both keys are written although nothing was changed in the window. The comparison is
        // exact: byte order mark, bare line feeds, no blanks around the equals sign and an empty
        // line after the section.
        QCOMPARE(env.readFile("Varlendo.ini"), bom("[Numerazione Protocollo]\nInizio=1\nIndicazione Anno Solare=No\n\n"));
        QVERIFY(env.messages.shown.isEmpty());
    }

    void appliedValuesNumberTheNextCard()
    {
        CardFixture f;
        WriteDocuments(f.env, "2025.prt", {Document(1, "02/01/2025"), Document(2, "02/01/2025"),
                                           Document(3, "02/01/2025")});
        f.env.modal.expect([&](QDialog* d) {
            QVERIFY(ShowActive(d));
            TypeIn(d, "txtInizio", "25");
            Ctl<QCheckBox>(d, "chkTipo")->click();
            ClickOn(d, "btnApplica");
        });
        f.click("cmdNumerazione");
        const QByteArray written = f.env.readFile("Varlendo.ini");
        QVERIFY(written.contains("[Numerazione Protocollo]\nInizio=25\nIndicazione Anno Solare=S\xC3\xAC\n"));
        f.click("cmdNuovo");
        // The start of 25 plus the three records in the archive gives 28, and the ticked box adds
        // the year. It is the count of records that matters, not the numbers 1 to 3 stored in
        // them.
        QCOMPARE(f.text("txtNumero"), QString("28/2025"));
        // Shown again, the window holds what was applied.
        f.env.modal.expect([&](QDialog* d) {
            QCOMPARE(start(d)->text(), QString("25"));
            QVERIFY(Ctl<QCheckBox>(d, "chkTipo")->isChecked());
            ClickOn(d, "btnAnnulla");
        });
        f.click("cmdNumerazione");
    }

    void yearBoxTicksOnlyForAStoredYes_data()
    {
        QTest::addColumn<QByteArray>("stored");  // the value's bytes in the file (UTF-8)
        QTest::addColumn<bool>("ticked");
        QTest::newRow("S\u00EC") << QByteArray("S\xC3\xAC") << true;
        QTest::newRow("No") << QByteArray("No") << false;
        // The comparison is exact to the letter: a small s, the capital accented letter (C3 8C)
        // and a plain i all leave the box empty.
        QTest::newRow("lower case") << QByteArray("s\xC3\xAC") << false;
        QTest::newRow("upper case") << QByteArray("S\xC3\x8C") << false;
        QTest::newRow("without the accent") << QByteArray("Si") << false;
        QTest::newRow("empty") << QByteArray() << false;
        // Blanks the file's own reading does not take away are part of the value.
        QTest::newRow("no-break space after") << QByteArray("S\xC3\xAC\xC2\xA0") << false;
        QTest::newRow("no-break space before") << QByteArray("\xC2\xA0S\xC3\xAC") << false;
        QTest::newRow("ideographic space after") << QByteArray("S\xC3\xAC\xE3\x80\x80") << false;
    }
    void yearBoxTicksOnlyForAStoredYes()
    {
        QFETCH(QByteArray, stored);
        QFETCH(bool, ticked);
        TestEnv env;
        env.writeFile("Varlendo.ini", bom("[Numerazione Protocollo]\nInizio=3\nIndicazione Anno Solare=") + stored
                                          + "\n\n");
        // Starts as the wrong answer, so the comparison at the end fails if the handler never ran
        // or stopped before reading the box.
        bool shown = !ticked;
        RunNumbering(env, "protocollo", [&](QDialog* d) {
            // Seeing 3 shows that the section was read, so an empty box is the answer to the
            // stored flag and not to an unread file.
            QCOMPARE(start(d)->text(), QString("3"));
            shown = Ctl<QCheckBox>(d, "chkTipo")->isChecked();
            ClickOn(d, "btnAnnulla");
        });
        QCOMPARE(shown, ticked);
    }

    void startNumberWhenLeft_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("shown");
        QTest::newRow("cleared") << "" << "1";
        QTest::newRow("leading zeros") << "00012" << "12";
        QTest::newRow("zero") << "0" << "1";
        QTest::newRow("letters refused") << "1a2b-,3 " << "123";
        // The sixth and seventh digits are not taken, so 1234567 leaves 12345.
        QTest::newRow("five digits at most") << "1234567" << "12345";
    }
    void startNumberWhenLeft()
    {
        QFETCH(QString, typed);
        QFETCH(QString, shown);
        TestEnv env;
        RunNumbering(env, "protocollo", [&](QDialog* d) {
            TypeIn(d, "txtInizio", typed);
            // The text is put in order when the field loses the focus, so the checks come after
            // Tab: "00012" becomes "12", and "0" or an empty field becomes "1".
            QTest::keyClick(start(d), Qt::Key_Tab);
            QVERIFY(QApplication::focusWidget() != start(d));
            QCOMPARE(start(d)->text(), shown);
            QVERIFY(!Ctl(d, "effInizio")->isVisible());
            ClickOn(d, "btnApplica");
        });
        // The line feed belongs to the search: without it an expected "Inizio=1" would also be
        // found in "Inizio=12".
        QVERIFY(env.readFile("Varlendo.ini").contains("Inizio=" + shown.toLatin1() + "\n"));
    }

    void enterMovesToApplyWithoutApplying()
    {
        TestEnv env;
        RunNumbering(env, "protocollo", [&](QDialog* d) {
            TypeIn(d, "txtInizio", "7");
            QTest::keyClick(start(d), Qt::Key_Return);
            QCOMPARE(QApplication::focusWidget(), Ctl(d, "btnApplica"));
            QVERIFY(d->isVisible());
            // Enter only moves the focus; the key gets into the file through "Applica" alone.
            QVERIFY(!env.readFile("Varlendo.ini").contains("Inizio"));
            ClickOn(d, "btnAnnulla");
        });
    }

    void cancelLeavesTheFileAsItWas()
    {
        TestEnv env;
        const QByteArray before = bom("[Numerazione Protocollo]\nInizio=40\nIndicazione Anno Solare=S\xC3\xAC\n\n"
                                      "[Protocollo Documenti]\nUfficio=Segreteria\nOperatore=Rossi\n\n");
        env.writeFile("Varlendo.ini", before);
        RunNumbering(env, "protocollo", [&](QDialog* d) {
            QCOMPARE(start(d)->text(), QString("40"));
            QVERIFY(Ctl<QCheckBox>(d, "chkTipo")->isChecked());
            TypeIn(d, "txtInizio", "9");
            // The stored flag had ticked the box, so this click clears it. Both values now differ
            // from the file, and any write on cancelling would show.
            Ctl<QCheckBox>(d, "chkTipo")->click();
            ClickOn(d, "btnAnnulla");
            QVERIFY(!d->isVisible());
        });
        QCOMPARE(env.readFile("Varlendo.ini"), before);
    }

    void otherCallersLeaveTheKeysAlone()
    {
        TestEnv env;
        env.writeFile("Varlendo.ini", bom("[Numerazione Protocollo]\nInizio=40\n\n"));
        RunNumbering(env, "altro", [&](QDialog* d) {
            // The file holds 40, but for a tag other than "protocollo" the window does not take it
            // and shows the default 1. Applying 9 then writes nothing either.
            QCOMPARE(start(d)->text(), QString("1"));
            TypeIn(d, "txtInizio", "9");
            ClickOn(d, "btnApplica");
        });
        QCOMPARE(env.readFile("Varlendo.ini"), bom("[Numerazione Protocollo]\nInizio=40\n\n"));
    }

    void unwritableSettingsKeepTheWindowOpen()
    {
        TestEnv env;
        // A folder under the file's name makes both reading and writing fail, even for a user whom
        // file permissions would not stop.
        QVERIFY(QDir(env.folder()).mkdir("Varlendo.ini"));
        RunNumbering(env, "protocollo", [&](QDialog* d) {
            // Reading failed too: the window still shows a usable start.
            QCOMPARE(env.messages.shown.size(), 1);
            QCOMPARE(start(d)->text(), QString("1"));
            ClickOn(d, "btnApplica");
            QCOMPARE(env.messages.shown.size(), 2);
            QCOMPARE(env.messages.lastKind(), Messages::Plain);
            QVERIFY(env.messages.lastText().contains("Varlendo.ini"));
            // A failed write must not close the window, or the user would take the values for
            // saved. "Annulla" remains the way out.
            QVERIFY(d->isVisible());
            ClickOn(d, "btnAnnulla");
            QVERIFY(!d->isVisible());
        });
    }
};

QTEST_MAIN(TestNumerazione)
#include "test_numerazione.moc"
