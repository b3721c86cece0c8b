// The schedule window: the start panel, opening a year, and the card with
// its checks, composed date and time, Duplicate, navigation, pickers and print.
#include <QCalendarWidget>
#include <QCheckBox>
#include <QClipboard>
#include <QDir>
#include <QListView>
#include <QPushButton>

#include "ScheduleTestSupport.h"
#include "clients/ClientRecord.h"
#include "tariffs/TariffRecord.h"
#include "core/CardProtocol.h"
#include "core/RecordArchive.h"
#include "core/SafeFile.h"
#include "schedule/ScheduleHelp.h"
#include "ui/CardInput.h"
#include "ui/InfoSheet.h"

namespace {

// Archives are built, read back and compared through this one layout, so a changed field order or
// width moves them all together and would go unnoticed. The literal offsets and the size 2318 in
// savedAppointmentBytes are what pins the stored format independently.
const RecordLayout& L = ScheduleLayout();

// The record number shown on the card. An empty text means the card is not in the archive yet:
// Save then appends and Duplicate refuses. With a number, Save rewrites that record, so the tests
// use this value to tell the two states apart.
QString label()
{
    return ScText("lblPosizione");
}

// Every check of Save passes with these, for 07 Marzo at 09:30.
void fillValidCard()
{
    // Needs an open year, because the year of the composed date comes from the card and not from
    // here. The tariff is left alone as well: a new card already holds "0,00", which passes its
    // check.
    ChooseSc("txtGiorno", "07");
    ChooseSc("txtMese", "Marzo");
    ChooseSc("txtOreApp", "09");
    ChooseSc("txtMinutiApp", "30");
    TypeSc("txtAvviso", "5");
    TypeSc("txtCliente", "Rossi Mario");
    TypeSc("txtDettagli", "Saldo IMU");
}

// Record numbers start at 1, as on the card: with records of 2318 bytes, n = 3 reads from byte
// 4636. Only a pointer reaches the decoder, so the caller must make sure the bytes really hold n
// records; the tests compare the file size for that where a Save has just appended one.
QStringList recordValues(const QByteArray& bytes, int n)
{
    return L.decode(bytes.constData() + qsizetype(n - 1) * L.size());
}

// Record i falls on day i of April at 10:15 for client "Cliente<i>", so a test can tell from the
// day or the name which record is loaded. The day is padded to two digits, 2 giving "02/04/2024",
// and n must stay within 30 for the dates to exist.
void writeRecords(const TestEnv& env, const QString& year, int n)
{
    ArchiveBuilder b(L);
    for (int i = 1; i <= n; ++i)
        b.add(Appointment(QStringLiteral("%1/04/%2").arg(i, 2, 10, QLatin1Char('0')).arg(year), "10:15",
                          {{"Cliente", QStringLiteral("Cliente%1").arg(i)}, {"Avviso", "3"}}));
    b.writeTo(env.file(year + ".sca"));
}

// A drop-down list holding a text as a loaded record may hold it: no item
// chosen, the field never entered (so its exit rule does not run).
void SetList(const char* name, const QString& text)
{
    auto* c = Sc<QComboBox>(name);
    // The index goes first: dropping the current item of an editable list also resets its text, so
    // the other order would wipe the text just put in.
    c->setCurrentIndex(-1);
    c->setEditText(text);
}

// Save on a card that starts empty, one field put right after each refusal:
// each Save reports the first check still failing. `fill` is what is done
// after the refusal of its row.
struct SaveStep {
    // Names the test row, so a failure tells which check broke rather than a bare index.
    const char* name;
    Messages::Kind kind;
    QString message;
    // Object name of the control that must hold the focus after the refusal. It is not always the
    // one filled last: the missing minutes are reported before the one-digit hours, so the focus
    // goes back from txtMinutiApp to txtOreApp.
    const char* focus;
    // Cures the refusal of its own row, and in several rows plants a text that a later row must
    // catch. It runs against the live window, so the card has to be open when it is called.
    std::function<void()> fill;
};

// The rows stand in the order in which Save checks the card, and that order is what is tested: a
// row is reached by running the fills of all rows before it. A new check in Save needs its row at
// the same place, and the fill before it must leave that check failing.
QList<SaveStep> ScheduleSaveSteps()
{
    const QString need = QStringLiteral("Attenzione: per salvare la scheda \u00E8 necessario indicare ");
    const QString valid = QStringLiteral("Per poter salvare la scheda \u00E8 necessario indicare una data valida.");
    const Messages::Kind warning = Messages::Warning;
    // The planted values travel down the list. "7" passes as a day but not as two digits, so "31"
    // follows; "Marzolino" passes as a month until the list itself is checked, after the reason.
    // Choosing "Febbraio" then makes 31/02/2024, which does not exist, and "29" cures it because
    // 2024 is a leap year. The last row expects a bad tariff that the test typed at the start.
    return {
        {"day", warning, need + "il giorno della scadenza.", "txtGiorno", [] { SetList("txtGiorno", "7"); }},
        {"one-digit day", warning, need + "il giorno della scadenza usando due cifre.", "txtGiorno",
         [] { ChooseSc("txtGiorno", "31"); }},
        {"month", warning, need + "il mese della scadenza.", "txtMese", [] { SetList("txtMese", "Marzolino"); }},
        {"hours", warning, need + "l'ora dell'appuntamento.", "txtOreApp", [] { SetList("txtOreApp", "9"); }},
        {"minutes", warning, need + "i minuti dell'ora dell'appuntamento.", "txtMinutiApp",
         [] { SetList("txtMinutiApp", "5"); }},
        {"one-digit hours", warning, need + "l'ora dell'appuntamento usando due cifre.", "txtOreApp",
         [] { ChooseSc("txtOreApp", "09"); }},
        {"one-digit minutes", warning, need + "i minuti dell'ora dell'appuntamento usando due cifre.",
         "txtMinutiApp", [] { ChooseSc("txtMinutiApp", "30"); }},
        {"notice", warning, need + "i giorni di preavviso.", "txtAvviso",
         [] { Sc<QLineEdit>("txtAvviso")->setText("1x"); }},
        {"notice not digits", warning,
         "Attenzione: i giorni di preavviso devono essere indicati con un numero intero (solo cifre).", "txtAvviso",
         [] { TypeSc("txtAvviso", "5"); }},
        {"client", warning, need + "il nome del Cliente.", "txtCliente", [] { TypeSc("txtCliente", "Rossi Mario"); }},
        {"reason", warning, need + "la causale della scadenza.", "txtDettagli",
         [] { TypeSc("txtDettagli", "Saldo IMU"); }},
        {"month not in the list", warning, "Attenzione: selezionare il mese dal menu a cascata.\n\r\n\r" + valid,
         "txtMese", [] { ChooseSc("txtMese", "Febbraio"); }},
        {"date that does not exist", Messages::Plain,
         "Attenzione: la data 31/02/2024 non esiste.\n\r\n\r" + valid, "txtGiorno",
         [] { ChooseSc("txtGiorno", "29"); }},
        {"tariff not a number", warning, "Attenzione: l'importo indicato non \u00E8 un numero valido.", "txtCosto",
         [] { TypeSc("txtCosto", "12,5"); }},
    };
}

}  // namespace

// Qt Test runs each private slot as a test, and a slot ending in _data supplies the rows for the
// one of the same name. Every test builds its own ScheduleFixture, so no archive, message or
// window state passes from one to the next, and the order of the slots does not matter.
class TestScadenzario : public QObject {
    Q_OBJECT
private slots:
    // The year and the selected day come from the clock of the fixture, which stands at 20 May
    // 2025, and not from the machine; otherwise these values would fail on any other day.
    void startPanelProposesTodaysYear()
    {
        ScheduleFixture f;
        QVERIFY(frmScadenzario->isVisible());
        QVERIFY(!frmAvvio->isVisible());
        QCOMPARE(frmScadenzario->windowTitle(), QString(" Varlendo - Scadenze e appuntamenti"));
        QVERIFY(Sc("panAvvio")->isVisible());
        QVERIFY(!Sc("panContainer")->isVisible());
        QCOMPARE(ScText("txtAnno"), QString("2025"));
        QCOMPARE(QApplication::focusWidget(), Sc("txtAnno"));
        QCOMPARE(Sc<QCalendarWidget>("calAppuntamenti")->selectedDate(), QDate(2025, 5, 20));
    }

    void yearTakesFourDigitsOnly()
    {
        ScheduleFixture f;
        auto* year = Sc<QLineEdit>("txtAnno");
        // The letter and the dash are dropped while typing, which leaves "202". That three-digit
        // text is then used to make the open button refuse.
        TypeSc("txtAnno", "2a0-2");
        QCOMPARE(year->text(), QString("202"));
        QTest::keyClick(year, Qt::Key_Return);
        QCOMPARE(QApplication::focusWidget(), Sc("btnApri"));  // moved, not pressed
        QVERIFY(Sc("panAvvio")->isVisible());
        ClickSc("btnApri");
        QCOMPARE(f.env.messages.lastKind(), Messages::Warning);
        QCOMPARE(f.env.messages.lastText(), QString("Attenzione: indicare l'anno solare utilizzando quattro cifre."));
        QCOMPARE(QApplication::focusWidget(), year);
        QVERIFY(Sc("panAvvio")->isVisible());
        // A paste is cut at four characters; one with letters is refused whole.
        year->clear();
        // Five characters, of which the first four would make a good year. The empty result shows
        // that the whole paste is judged before it is cut: cutting first would have left "2024".
        QGuiApplication::clipboard()->setText("2024x");
        year->setFocus();
        QTest::keyClick(year, Qt::Key_V, Qt::ControlModifier);
        QCOMPARE(year->text(), QString());
        QGuiApplication::clipboard()->setText("202456");
        QTest::keyClick(year, Qt::Key_V, Qt::ControlModifier);
        QCOMPARE(year->text(), QString("2024"));
        // A year the program did not get by typing is checked too.
        year->setText("20 4");
        ClickSc("btnApri");
        // One message from the three-digit year and one from "20 4", which has four characters but
        // not four digits. The refused paste and the cut one add none, so a message from either
        // would show up here.
        QCOMPARE(f.env.messages.shown.size(), 2);
        QVERIFY(Sc("panAvvio")->isVisible());
    }

    // A new card starts with a time of 00:00 and a tariff of "0,00" but with no day, month or
    // notice, so Save refuses it until those are given. Opening a year leaves the disk alone; a
    // successful Save on a year without a file creates it.
    void openingAYearShowsANewCard()
    {
        ScheduleFixture f;
        f.open("2024");
        QCOMPARE(frmScadenzario->windowTitle(), QString(" Varlendo - Scadenze e appuntamenti anno 2024"));
        QVERIFY(!Sc("panAvvio")->isVisible());
        QVERIFY(Sc("panContainer")->isVisible());
        QCOMPARE(ScText("lblFile"), f.archive("2024"));
        QCOMPARE(ScText("lblAnno"), QString("2024"));
        QCOMPARE(ScText("txtGiorno"), QString());
        QCOMPARE(ScText("txtMese"), QString());
        QCOMPARE(ScText("txtOreApp"), QString("00"));
        QCOMPARE(ScText("txtMinutiApp"), QString("00"));
        QCOMPARE(ScText("txtCosto"), QString("0,00"));
        QCOMPARE(ScText("txtAvviso"), QString());
        QCOMPARE(label(), QString());
        QCOMPARE(QApplication::focusWidget(), Sc("txtGiorno"));
        QCOMPARE(ScText("panInfo"), QString("Pronto per archiviare una nuova scheda..."));
        QVERIFY(!QFile::exists(f.archive("2024")));  // nothing touched until a card command
    }

    void savedAppointmentBytes()
    {
        ScheduleFixture f;
        // Two records already in the file make the new one number 3, so the test also proves that
        // Save appends behind them and does not start the file again.
        writeRecords(f.env, "2024", 2);
        f.open("2024");
        fillValidCard();
        TypeSc("txtCodFisc", "rssmra80a01f205x");
        // The focus is still in the field when Save is pressed, so the rule that completes an
        // amount on leaving cannot be relied on. Both the card and the record must still end up
        // with "12,50".
        TypeSc("txtCosto", "12,5");  // not left before Save
        Sc<QCheckBox>("chkDaConfermare")->setChecked(true);
        ClickSc("cmdSalva");
        QCOMPARE(f.env.messages.lastKind(), Messages::Information);
        QCOMPARE(f.env.messages.lastText(), QString("La scheda corrente è stata salvata in archivio."));
        QCOMPARE(label(), QString("3"));
        QCOMPARE(ScText("lblData"), QString("07/03/2024"));
        QCOMPARE(ScText("lblOra"), QString("09:30"));
        QCOMPARE(ScText("txtCosto"), QString("12,50"));
        const QByteArray bytes = f.env.readFile("2024.sca");
        QCOMPARE(bytes.size(), 3 * 2318);
        const QByteArray rec = bytes.mid(2 * 2318);
        // The fields at their offsets: a length byte, then the text.
        const struct {
            // Counted from the start of the record. The distance to the next field is its width
            // plus the length byte: the day at 0 takes 2 + 1 bytes, so the month starts at 3. The
            // last field starts at 2315 and takes 3, which gives the record size of 2318.
            int offset;
            // Bytes and not a QString, since the file holds one byte per character: "S\xEC" is the
            // accented answer in Latin-1, with length 2. Written as UTF-8 it would take three
            // bytes and no longer fit its field.
            QByteArray text;
        } at[] = {{0, "07"},        {3, "Marzo"},        {14, "2024"},      {19, "07/03/2024"},
                  {30, "09"},       {33, "30"},          {36, "09:30"},     {42, "5"},
                  {46, "Rossi Mario"}, {97, "RSSMRA80A01F205X"}, {1292, "Saldo IMU"}, {1794, "12,50"},
                  {2312, "S\xEC"},  {2315, "No"}};
        for (const auto& a : at) {
            // The length byte is read as unsigned, because a plain char may be signed and would
            // turn lengths above 127 into negative numbers.
            QCOMPARE(int(uchar(rec[a.offset])), int(a.text.size()));
            QCOMPARE(rec.mid(a.offset + 1, a.text.size()), a.text);
        }
        // The second half of the check: a full list of values, empty except where set below, is
        // encoded and compared with the whole record. This catches a field that Save filled by
        // mistake, which the offsets above would miss.
        QStringList v;
        for (int i = 0; i < L.fieldCount(); ++i)
            v << QString();
        v[Schedule::Giorno] = "07";
        v[Schedule::Mese] = "Marzo";
        v[Schedule::Anno] = "2024";
        v[Schedule::Data] = "07/03/2024";
        v[Schedule::OreApp] = "09";
        v[Schedule::MinutiApp] = "30";
        v[Schedule::Ora] = "09:30";
        v[Schedule::Avviso] = "5";
        v[Schedule::Cliente] = "Rossi Mario";
        // Typed in small letters above and expected in capitals, both on the disk and in the
        // comparison at its offset.
        v[Schedule::CodFisc] = "RSSMRA80A01F205X";
        v[Schedule::Dettagli] = "Saldo IMU";
        v[Schedule::Costo] = "12,50";
        v[Schedule::DaConfermare] = "Sì";
        v[Schedule::Effettuata] = "No";
        QCOMPARE(rec, L.encode(v));
        // Saving again rewrites the same record.
        TypeSc("txtNote", "richiamare");
        ClickSc("cmdSalva");
        QCOMPARE(f.env.messages.lastText(), kRecordUpdatedText);
        // Still three records: the card kept its number 3 after the first Save, so the second one
        // writes in place. A lost number would have appended a fourth.
        QCOMPARE(f.env.readFile("2024.sca").size(), 3 * 2318);
        QCOMPARE(recordValues(f.env.readFile("2024.sca"), 3)[Schedule::Note], QString("richiamare"));
    }

    // Each row spoils a single field of an otherwise valid card. A date that does not exist has no
    // row, because its message is of kind Plain while the test expects a warning each time;
    // datesThatDoNotExist covers it.
    void saveChecksInOrder_data()
    {
        QTest::addColumn<QString>("field");
        QTest::addColumn<QString>("value");  // "-" empties a list
        QTest::addColumn<QString>("message");
        QTest::addColumn<QString>("focus");
        const QString need = "Attenzione: per salvare la scheda è necessario indicare ";
        QTest::newRow("day") << "txtGiorno" << "-" << need + "il giorno della scadenza." << "txtGiorno";
        QTest::newRow("one-digit day") << "txtGiorno" << "7" << need + "il giorno della scadenza usando due cifre."
                                       << "txtGiorno";
        QTest::newRow("month") << "txtMese" << "-" << need + "il mese della scadenza." << "txtMese";
        QTest::newRow("hours") << "txtOreApp" << "-" << need + "l'ora dell'appuntamento." << "txtOreApp";
        QTest::newRow("minutes") << "txtMinutiApp" << "-" << need + "i minuti dell'ora dell'appuntamento."
                                 << "txtMinutiApp";
        QTest::newRow("one-digit hours") << "txtOreApp" << "9" << need + "l'ora dell'appuntamento usando due cifre."
                                         << "txtOreApp";
        QTest::newRow("one-digit minutes")
            << "txtMinutiApp" << "5" << need + "i minuti dell'ora dell'appuntamento usando due cifre."
            << "txtMinutiApp";
        QTest::newRow("notice") << "txtAvviso" << "" << need + "i giorni di preavviso." << "txtAvviso";
        QTest::newRow("notice not digits")
            << "txtAvviso" << "1x"
            << "Attenzione: i giorni di preavviso devono essere indicati con un numero intero (solo cifre)."
            << "txtAvviso";
        QTest::newRow("client") << "txtCliente" << "" << need + "il nome del Cliente." << "txtCliente";
        QTest::newRow("reason") << "txtDettagli" << "" << need + "la causale della scadenza." << "txtDettagli";
        QTest::newRow("month not in the list")
            << "txtMese" << "Marzolino"
            << "Attenzione: selezionare il mese dal menu a cascata.\n\r\n\rPer poter salvare la scheda è necessario "
               "indicare una data valida."
            << "txtMese";
        // Two commas make the text no amount, and the field keeps it as it is, so the refusal has
        // to come from Save.
        QTest::newRow("tariff not a number") << "txtCosto" << "1,2,3" << kAmountInvalidText << "txtCosto";
    }
    void saveChecksInOrder()
    {
        QFETCH(QString, field);
        QFETCH(QString, value);
        QFETCH(QString, message);
        QFETCH(QString, focus);
        ScheduleFixture f;
        // One record is there beforehand so that a refused Save has something to damage: the bytes
        // are compared afterwards, which catches both an append and a rewrite.
        writeRecords(f.env, "2024", 1);
        const QByteArray before = f.env.readFile("2024.sca");
        f.open("2024");
        fillValidCard();
        // Every other check passes; this field alone fails. Texts a record may
        // hold but no typing gives are put in as a loaded record would.
        if (auto* combo = frmScadenzario->findChild<QComboBox*>(field)) {
            combo->setCurrentIndex(-1);
            combo->setEditText(value == "-" ? QString() : value);
        } else {
            // Reached when no drop-down list has that name, since findChild then gives null.
            // Setting the text from code passes by the filter on typed characters, which is how
            // "1x" gets into the notice.
            Sc<QLineEdit>(qPrintable(field))->setText(value);
        }
        // No row expects the focus here, so finding it on the right field at the end proves that
        // Save moved it there.
        Sc("txtNote")->setFocus();
        // From here on only Save can add messages. The count of exactly one then shows that it
        // stops at the first failing check and does not report several.
        f.env.messages.clear();
        ClickSc("cmdSalva");
        QCOMPARE(f.env.messages.shown.size(), 1);
        QCOMPARE(f.env.messages.lastKind(), Messages::Warning);
        QCOMPARE(f.env.messages.lastText(), message);
        QCOMPARE(QApplication::focusWidget(), Sc(qPrintable(focus)));
        QCOMPARE(f.env.readFile("2024.sca"), before);
        QCOMPARE(label(), QString());
    }

    void saveChecksFollowOneAnother_data()
    {
        QTest::addColumn<int>("step");
        const QList<SaveStep> steps = ScheduleSaveSteps();
        for (int i = 0; i < steps.size(); ++i)
            QTest::newRow(steps[i].name) << i;
        // One index past the last row: every fill has run, nothing is left to refuse and the card
        // must be saved.
        QTest::newRow("saved") << int(steps.size());
    }
    void saveChecksFollowOneAnother()
    {
        QFETCH(int, step);
        ScheduleFixture f;
        f.open("2024");
        // Nothing filled: the time emptied as a record without one leaves it,
        // a tariff typed that is no amount (leaving the field keeps it).
        SetList("txtOreApp", "");
        SetList("txtMinutiApp", "");
        // The tariff is wrong from the first row on, yet it is reported only in the last refusal.
        // That shows its check comes after all the others.
        TypeSc("txtCosto", "1,2,3");
        Sc("txtNote")->setFocus();
        QCOMPARE(ScText("txtCosto"), QString("1,2,3"));
        const QList<SaveStep> steps = ScheduleSaveSteps();
        // Runs the fills of the earlier rows, in order. With step 2 the day becomes "7" and then
        // "31", the month is still empty, and the message of row 2, "month", is expected.
        for (int i = 0; i < step; ++i)
            steps[i].fill();
        f.env.messages.clear();
        ClickSc("cmdSalva");
        QCOMPARE(f.env.messages.shown.size(), 1);
        // This case has to return before the checks below, because steps[step] would lie outside
        // the list.
        if (step == steps.size()) {
            QCOMPARE(f.env.messages.lastKind(), Messages::Information);
            QCOMPARE(f.env.messages.lastText(), QString("La scheda corrente \u00E8 stata salvata in archivio."));
            const QByteArray bytes = f.env.readFile("2024.sca");
            // Exactly one record: the archive did not exist before, and a refused Save must not
            // create it, as the end of this test checks for the other rows.
            QCOMPARE(bytes.size(), 2318);
            const QStringList v = recordValues(bytes, 1);
            QCOMPARE(v[Schedule::Data], QString("29/02/2024"));
            QCOMPARE(v[Schedule::Ora], QString("09:30"));
            QCOMPARE(v[Schedule::Avviso], QString("5"));
            QCOMPARE(v[Schedule::Costo], QString("12,50"));
            return;
        }
        QCOMPARE(int(f.env.messages.lastKind()), int(steps[step].kind));
        QCOMPARE(f.env.messages.lastText(), steps[step].message);
        QCOMPARE(QApplication::focusWidget(), Sc(steps[step].focus));
        QVERIFY(!QFile::exists(f.archive("2024")));
        QCOMPARE(label(), QString());
    }

    // The stored record is dated 2023 inside the archive of 2024. The labels kept by the new card
    // can thus be told from values taken from the open year, which would show 2024.
    void nuovoClearsEveryFieldButTheComposedOnes()
    {
        ScheduleFixture f;
        ArchiveBuilder(L)
            .add(Appointment("10/10/2023", "08:15",
                             {{"Avviso", "3"}, {"CodFisc", "RSSMRA80A01H501U"}, {"Recapito", "02 123456"},
                              {"ID", "IMU"}, {"Tipologia", "Tributi"}, {"Descrizione", "Imposta municipale"},
                              {"Uffici", "Comune"}, {"Requisiti", "Visura"}, {"Documenti", "F24"},
                              {"Persona", "Bianchi"}, {"Pagamento", "Bonifico"}, {"Costo", "12,00"},
                              {"Spese", "Bollo"}, {"Note", "nota"}, {"DaConfermare", QStringLiteral("S\u00EC")},
                              {"Effettuata", QStringLiteral("S\u00EC")}}))
            .writeTo(f.archive("2024"));
        f.open("2024");
        ClickSc("cmdPrimo");
        QCOMPARE(label(), QString("1"));
        // Moves the focus away from the day, so that finding it there after Nuovo means the
        // command put it there.
        Sc("txtNote")->setFocus();
        ClickSc("cmdNuovo");
        // Every field of the record, in record order, as the new card holds it:
        // the year, date and time labels keep what the last card showed.
        const QList<QPair<const char*, QString>> expected = {
            {"txtGiorno", ""}, {"txtMese", ""}, {"lblAnno", "2023"}, {"lblData", "10/10/2023"},
            {"txtOreApp", "00"}, {"txtMinutiApp", "00"}, {"lblOra", "08:15"}, {"txtAvviso", ""},
            {"txtCliente", ""}, {"txtCodFisc", ""}, {"txtRecapito", ""}, {"txtID", ""}, {"txtTipologia", ""},
            {"txtDescrizione", ""}, {"txtUffici", ""}, {"txtRequisiti", ""}, {"txtDocumenti", ""},
            {"txtPersona", ""}, {"txtDettagli", ""}, {"txtPagamento", ""}, {"txtCosto", "0,00"}, {"txtSpese", ""},
            {"txtNote", ""}, {"chkDaConfermare", "No"}, {"chkEffettuata", "No"}, {"lblPosizione", ""}};
        // Both lists hold "name=value" texts and are compared once at the end, so a failure names
        // the first differing field along with its value.
        QStringList want, have;
        for (const auto& e : expected) {
            want << QString::fromLatin1(e.first) + "=" + e.second;
            // A check box has no text of its own to compare, so its state is turned into the word
            // that the record stores for it.
            const QString value = QByteArray(e.first).startsWith("chk")
                ? (Sc<QCheckBox>(e.first)->isChecked() ? QStringLiteral("S\u00EC") : QStringLiteral("No"))
                : ScText(e.first);
            have << QString::fromLatin1(e.first) + "=" + value;
        }
        QCOMPARE(have, want);
        QCOMPARE(QApplication::focusWidget(), Sc("txtGiorno"));
    }

    // The day is still empty, so this Save is refused, but the tariff has been completed all the
    // same. The single message also shows that an empty tariff counts as zero and not as an
    // invalid amount.
    void emptyTariffBecomesZeroEvenWhenAnotherCheckFails()
    {
        ScheduleFixture f;
        f.open("2024");
        TypeSc("txtCosto", "");
        ClickSc("cmdSalva");
        QCOMPARE(ScText("txtCosto"), QString("0,00"));
        QCOMPARE(f.env.messages.shown.size(), 1);
    }

    // February with all cases of the leap year rule: 2024 divides by 4, 2000 by 400, while 1900
    // divides by 100 but not by 400 and so has no 29th.
    void datesThatDoNotExist_data()
    {
        QTest::addColumn<QString>("year");
        QTest::addColumn<QString>("day");
        QTest::addColumn<bool>("saved");
        QTest::newRow("31 Febbraio 2024") << "2024" << "31" << false;
        QTest::newRow("30 Febbraio 2024") << "2024" << "30" << false;
        QTest::newRow("29 Febbraio 2024") << "2024" << "29" << true;
        QTest::newRow("29 Febbraio 2023") << "2023" << "29" << false;
        QTest::newRow("29 Febbraio 2000") << "2000" << "29" << true;
        QTest::newRow("29 Febbraio 1900") << "1900" << "29" << false;
    }
    void datesThatDoNotExist()
    {
        QFETCH(QString, year);
        QFETCH(QString, day);
        QFETCH(bool, saved);
        ScheduleFixture f;
        // The year cannot be typed on the card. Opening the archive of that year is what puts it
        // into the composed date.
        f.open(year);
        fillValidCard();
        ChooseSc("txtGiorno", day);
        ChooseSc("txtMese", "Febbraio");
        ClickSc("cmdSalva");
        if (saved) {
            QCOMPARE(f.env.messages.lastText(), kScheduleSavedText);
            QCOMPARE(recordValues(f.env.readFile(year + ".sca"), 1)[Schedule::Data], day + "/02/" + year);
            return;
        }
        QCOMPARE(f.env.messages.lastKind(), Messages::Plain);
        QCOMPARE(f.env.messages.lastText(),
                 "Attenzione: la data " + day + "/02/" + year
                     + " non esiste.\n\r\n\rPer poter salvare la scheda è necessario indicare una data valida.");
        QCOMPARE(QApplication::focusWidget(), Sc("txtGiorno"));
        QVERIFY(f.env.readFile(year + ".sca").isEmpty());
        QCOMPARE(label(), QString());
    }

    void listsTakeNoTypingAndEmptyWhenLeftWithOtherText()
    {
        ScheduleFixture f;
        f.open("2024");
        auto* day = Sc<QComboBox>("txtGiorno");
        day->setFocus();
        // The first character is the beginning of real items, yet nothing appears: typed
        // characters are ignored altogether, not matched against the list.
        QTest::keyClicks(day, "1a");
        QCOMPARE(day->currentText(), QString());
        ChooseSc("txtGiorno", "12");
        QTest::keyClick(day, Qt::Key_End);
        // Deleting does work in these lists, unlike typing. "12" becomes "1", which is no item,
        // and that is how a user can leave a field with a text that has to be emptied.
        QTest::keyClick(day, Qt::Key_Backspace);
        QCOMPARE(day->currentText(), QString("1"));
        // Enter moves on along the record; leaving empties a text that is no item.
        QTest::keyClick(day, Qt::Key_Return);
        QCOMPARE(QApplication::focusWidget(), Sc("txtMese"));
        QCOMPARE(day->currentText(), QString());
        auto* month = Sc<QComboBox>("txtMese");
        month->setEditText("marzo");  // case counts
        Sc("txtOreApp")->setFocus();
        QCOMPARE(month->currentText(), QString());
        auto* minutes = Sc<QComboBox>("txtMinutiApp");
        minutes->setFocus();
        // "59" would be a proper number of minutes, but typing is ignored here too and the "00" of
        // the new card stays.
        QTest::keyClicks(minutes, "59");
        QCOMPARE(minutes->currentText(), QString("00"));
        // The Enter chain runs in record order and wraps.
        const char* chain[] = {"txtMinutiApp", "txtAvviso",   "txtCliente", "txtCodFisc", "txtRecapito",
                               "txtID",        "txtTipologia", "txtDescrizione", "txtUffici", "txtRequisiti",
                               "txtDocumenti", "txtPersona",  "txtDettagli", "txtPagamento", "txtCosto",
                               "txtSpese",     "txtNote",     "txtGiorno"};
        // Each round reads the following name as well, so the loop ends one entry early. Adding on
        // the left keeps the unsigned index from wrapping. The last pair, txtNote to txtGiorno, is
        // the one that closes the circle.
        for (size_t i = 0; i + 1 < std::size(chain); ++i) {
            Sc(chain[i])->setFocus();
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
            QCOMPARE(QApplication::focusWidget()->objectName(), QString(chain[i + 1]));
        }
        TypeSc("txtAvviso", "a1-2 34");
        // The digits 1, 2, 3 and 4 pass the filter and the field holds three, so the last is lost.
        QCOMPARE(ScText("txtAvviso"), QString("123"));
        TypeSc("txtCodFisc", "rss");
        QCOMPARE(ScText("txtCodFisc"), QString("RSS"));
        TypeSc("txtCosto", "12,5x");
        Sc("txtSpese")->setFocus();
        // The letter does not count, and leaving the field completes the amount to two decimals.
        QCOMPARE(ScText("txtCosto"), QString("12,50"));
    }

    void duplicate()
    {
        ScheduleFixture f;
        writeRecords(f.env, "2024", 2);
        f.open("2024");
        // The new card has no record number yet, so there is nothing to duplicate and the command
        // only warns.
        ClickSc("cmdDuplica");
        QCOMPARE(f.env.messages.lastKind(), Messages::Warning);
        QCOMPARE(f.env.messages.lastText(),
                 QString("Attenzione: la duplicazione di una scheda può avvenire soltanto dopo che questa è stata "
                         "inserita in archivio."));
        ClickSc("cmdUltimo");
        Sc<QCheckBox>("chkEffettuata")->setChecked(true);
        // Changed on the card but not saved. The copy must take what is shown, note and tick
        // included, while record 2 on the disk keeps its empty note, as the last line of the test
        // checks.
        TypeSc("txtNote", "ogni mese");
        ClickSc("cmdDuplica");
        QCOMPARE(f.env.messages.lastKind(), Messages::Information);
        QCOMPARE(f.env.messages.lastText(),
                 QString("E' ora possibile apportare le proprie modifiche alla scheda corrente.\n\r\n\rAl termine "
                         "premere Salva per inserire la scheda in archivio."));
        // Losing the number is what turns the card into a copy: the next Save appends it as record
        // 3 instead of overwriting record 2.
        QCOMPARE(label(), QString());
        QCOMPARE(ScText("txtGiorno"), QString());
        QCOMPARE(ScText("txtMese"), QString());
        QCOMPARE(ScText("txtOreApp"), QString("00"));
        QCOMPARE(ScText("txtMinutiApp"), QString("00"));
        QCOMPARE(ScText("txtCliente"), QString("Cliente2"));
        QCOMPARE(ScText("txtAvviso"), QString("3"));
        QCOMPARE(ScText("txtNote"), QString("ogni mese"));
        QVERIFY(Sc<QCheckBox>("chkEffettuata")->isChecked());
        QCOMPARE(QApplication::focusWidget(), Sc("txtGiorno"));
        ChooseSc("txtGiorno", "05");
        ChooseSc("txtMese", "Maggio");
        ClickSc("cmdSalva");
        QCOMPARE(label(), QString("3"));
        const QStringList copy = recordValues(f.env.readFile("2024.sca"), 3);
        QCOMPARE(copy[Schedule::Data], QString("05/05/2024"));
        // The time was set back with the date, so the 10:15 of the original does not reach the
        // copy unless it is chosen again.
        QCOMPARE(copy[Schedule::Ora], QString("00:00"));
        QCOMPARE(copy[Schedule::Cliente], QString("Cliente2"));
        QCOMPARE(copy[Schedule::Effettuata], QString("Sì"));
        QCOMPARE(recordValues(f.env.readFile("2024.sca"), 2)[Schedule::Note], QString());
    }

    void duplicateOnAnArchiveThatCannotBeOpenedChangesNothing()
    {
        ScheduleFixture f;
        writeRecords(f.env, "2024", 2);
        f.open("2024");
        ClickSc("cmdUltimo");
        QFile::rename(f.archive("2024"), f.env.file("2024.bak"));
        // A folder with the name of the archive makes opening it as a file fail, without depending
        // on the access rights of whoever runs the tests. The real file waits under another name
        // to be put back later.
        QDir(f.env.folder()).mkdir("2024.sca");
        ClickSc("cmdDuplica");
        QCOMPARE(f.env.messages.lastKind(), Messages::Error);
        QCOMPARE(f.env.messages.lastText(), kArchiveErrorText);
        // The number must outlive the failure. Had it been cleared before the archive was tried,
        // the later Save would append a third record instead of updating the second.
        QCOMPARE(label(), QString("2"));
        QCOMPARE(ScText("txtGiorno"), QString("02"));
        QCOMPARE(ScText("txtMese"), QString("Aprile"));
        QCOMPARE(ScText("txtOreApp"), QString("10"));
        // Back in place, Save updates the record it came from: no copy appended.
        QDir(f.env.folder()).rmdir("2024.sca");
        QFile::rename(f.env.file("2024.bak"), f.archive("2024"));
        ClickSc("cmdSalva");
        QCOMPARE(f.env.messages.lastText(), kRecordUpdatedText);
        QCOMPARE(f.env.readFile("2024.sca").size(), 2 * 2318);
    }

    void navigation()
    {
        ScheduleFixture f;
        f.open("2024");
        ClickSc("cmdPrimo");
        QCOMPARE(f.env.messages.lastText(), kEmptyArchiveText);
        ClickSc("cmdUltimo");
        QCOMPARE(f.env.messages.shown.size(), 2);
        // The file appears while the window is already open on that year, and the next command
        // finds its records: the archive is read at each command and not once on opening.
        writeRecords(f.env, "2024", 3);
        f.env.messages.clear();
        // From a card without a number, Avanti goes to record 1, and so does Indietro at the end
        // of the test. At either end of the archive the commands stay on the record they are on.
        ClickSc("cmdAvanti");
        QCOMPARE(label(), QString("1"));
        QCOMPARE(ScText("txtCliente"), QString("Cliente1"));
        QCOMPARE(ScText("txtGiorno"), QString("01"));
        QCOMPARE(ScText("txtMese"), QString("Aprile"));
        QCOMPARE(ScText("txtOreApp"), QString("10"));
        QCOMPARE(ScText("txtMinutiApp"), QString("15"));
        QCOMPARE(ScText("lblData"), QString("01/04/2024"));
        QCOMPARE(ScText("lblOra"), QString("10:15"));
        ClickSc("cmdIndietro");
        QCOMPARE(label(), QString("1"));
        ClickSc("cmdUltimo");
        QCOMPARE(label(), QString("3"));
        ClickSc("cmdAvanti");
        QCOMPARE(label(), QString("3"));
        ClickSc("cmdIndietro");
        QCOMPARE(ScText("txtCliente"), QString("Cliente2"));
        ClickSc("cmdNuovo");
        QCOMPARE(label(), QString());
        ClickSc("cmdIndietro");
        QCOMPARE(label(), QString("1"));
        // Stepping beyond the first or last record is silent; only the empty archive earlier in
        // the test gave messages.
        QVERIFY(f.env.messages.shown.isEmpty());
    }

    void aStoredYearComposesTheDateButTheOpenArchiveIsWritten()
    {
        ScheduleFixture f;
        ArchiveBuilder(L)
            .add(Appointment("10/10/2023", "08:00", {{"Avviso", "2"}, {"DaConfermare", "forse"}}))
            .writeTo(f.archive("2024"));
        f.open("2024");
        // Ticked beforehand, so that the empty box after loading proves that the record was
        // applied to it. Left unticked, the check could pass without anything having been done.
        Sc<QCheckBox>("chkDaConfermare")->setChecked(true);
        ClickSc("cmdPrimo");
        QCOMPARE(ScText("lblAnno"), QString("2023"));
        QVERIFY(!Sc<QCheckBox>("chkDaConfermare")->isChecked());  // neither "Sì" nor "No": unticked
        ChooseSc("txtGiorno", "11");
        ClickSc("cmdSalva");
        QCOMPARE(f.env.messages.lastText(), kRecordUpdatedText);
        // The new day is joined to the month and year of the loaded record, 11/10/2023, and not to
        // the year of the open archive. The file to write is still chosen by the year that was
        // opened, so no archive for 2023 appears.
        QCOMPARE(recordValues(f.env.readFile("2024.sca"), 1)[Schedule::Data], QString("11/10/2023"));
        QVERIFY(!QFile::exists(f.archive("2023")));
    }

    void closingReturnsToTheStartPanel()
    {
        ScheduleFixture f;
        f.open("2024");
        fillValidCard();
        frmScadenzario->close();
        QVERIFY(frmAvvio->isVisible());
        QCOMPARE(frmScadenzario->windowTitle(), QString(" Varlendo - Scadenze e appuntamenti"));
        // The clock moves on before the window is opened again. The start panel must ask for the
        // day each time it is shown, or it would still propose 2025.
        f.env.clock.day = QDate(2026, 1, 2);
        QTest::mouseClick(frmAvvio->findChild<ClickLabel*>("imgScadenze"), Qt::LeftButton);
        QVERIFY(Sc("panAvvio")->isVisible());
        QVERIFY(!Sc("panContainer")->isVisible());
        QCOMPARE(ScText("txtAnno"), QString("2026"));
        f.open("2026");
        // The card filled before closing was never saved, and nothing of it may be left when
        // another year is opened.
        QCOMPARE(ScText("txtCliente"), QString());
        QCOMPARE(ScText("txtGiorno"), QString());
    }

    void clientPickerWritesNameCodeAndContact()
    {
        ScheduleFixture f;
        // The blanks around the two names are there on purpose: the card must show "Rossi Mario",
        // surname first with a single space between, so each part is trimmed before they are
        // joined.
        ArchiveBuilder(ClientLayout())
            .add({{"Cognome", " Rossi"}, {"Nome", "Mario "}, {"CodFisc", "RSSMRA80A01F205X"}, {"Recapito", "02 555"}})
            .writeTo(f.env.file("Clienti.dak"));
        writeRecords(f.env, "2024", 1);
        f.open("2024");
        ClickSc("cmdPrimo");
        QString tag;
        // Set up before the click, because a modal window holds the caller until it closes. The
        // steps run inside that window, and the tag is read there because its label is gone
        // afterwards.
        f.env.modal.expect([&](QDialog* d) {
            tag = ControlText(d, "lblMemory");
            QTest::mouseClick(d->findChild<QPushButton*>("btnCerca"), Qt::LeftButton);
            auto* list = d->findChild<QListView*>("lstRecords");
            list->setCurrentIndex(list->model()->index(0, 0));
            // The double click goes to the viewport, which is the part of a list view that
            // receives mouse events, at the centre of the chosen row. It both picks the record and
            // ends the window.
            QTest::mouseDClick(list->viewport(), Qt::LeftButton, {}, list->visualRect(list->currentIndex()).center());
        });
        ClickSc("impPersona");
        QCOMPARE(f.env.modal.ran, QStringList{"TfrmTrovaClienti"});
        QCOMPARE(tag, QString("scadenzario"));
        QCOMPARE(ScText("txtCliente"), QString("Rossi Mario"));
        QCOMPARE(ScText("txtCodFisc"), QString("RSSMRA80A01F205X"));
        QCOMPARE(ScText("txtRecapito"), QString("02 555"));
        // The picker fills three fields of the card and leaves the rest, so the card still stands
        // for record 1 and a Save would update it.
        QCOMPARE(label(), QString("1"));
        QCOMPARE(ScText("txtGiorno"), QString("01"));
        QCOMPARE(ScText("txtDettagli"), QString("Pagamento IMU"));
    }

    void tariffPickerWritesTheServiceFields()
    {
        ScheduleFixture f;
        // Close to the 255 characters that a length byte can count, and beyond 127, so a length
        // read as signed would break the round trip through the archive at the end of the test.
        const QString longText(250, QLatin1Char('d'));
        ArchiveBuilder(TariffLayout())
            .add({{"ID", "SRV-01"}, {"Tipologia", "Consulenza"}, {"Descrizione", longText}, {"Ordinaria", "150,00"},
                  {"Scontata", "99,00"}, {"Spese", "bolli"}, {"Persona", "Bianchi"}, {"Uffici", "Catasto"},
                  {"Requisiti", "delega"}, {"Documenti", "visura"}, {"Pagamento", "bonifico"},
                  {"Note", "non copiata"}})
            .writeTo(f.env.file("Tariffario.dak"));
        f.open("2024");
        fillValidCard();
        TypeSc("txtNote", "mia nota");
        QString tag;
        f.env.modal.expect([&](QDialog* d) {
            tag = ControlText(d, "lblMemory");
            QTest::mouseClick(d->findChild<QPushButton*>("btnCerca"), Qt::LeftButton);
            auto* list = d->findChild<QListView*>("lstRecords");
            list->setCurrentIndex(list->model()->index(0, 0));
            QTest::mouseDClick(list->viewport(), Qt::LeftButton, {}, list->visualRect(list->currentIndex()).center());
        });
        ClickSc("cmdImporta");
        QCOMPARE(f.env.modal.ran, QStringList{"TfrmTrovaTariffario"});
        QCOMPARE(tag, QString("scadenzario"));
        QCOMPARE(ScText("txtID"), QString("SRV-01"));
        QCOMPARE(ScText("txtTipologia"), QString("Consulenza"));
        QCOMPARE(ScText("txtDescrizione"), longText);
        QCOMPARE(ScText("txtUffici"), QString("Catasto"));
        QCOMPARE(ScText("txtRequisiti"), QString("delega"));
        QCOMPARE(ScText("txtDocumenti"), QString("visura"));
        QCOMPARE(ScText("txtPersona"), QString("Bianchi"));
        QCOMPARE(ScText("txtPagamento"), QString("bonifico"));
        // The ordinary price is taken, 150,00, and not the reduced 99,00 that the same tariff
        // holds. The two differ so that a mix-up shows.
        QCOMPARE(ScText("txtCosto"), QString("150,00"));
        QCOMPARE(ScText("txtSpese"), QString("bolli"));
        // The tariff has a note of its own, but the one written on the card wins. The client stays
        // too, since only the fields of the service are taken over.
        QCOMPARE(ScText("txtNote"), QString("mia nota"));
        QCOMPARE(ScText("txtCliente"), QString("Rossi Mario"));
        ClickSc("cmdSalva");
        QCOMPARE(f.env.messages.lastText(), kScheduleSavedText);
        QCOMPARE(recordValues(f.env.readFile("2024.sca"), 1)[Schedule::Descrizione], longText);
    }

    // A code made only of digits opens one check and a code with letters the other. An empty field
    // is not taken as digits, so it goes the same way as letters.
    void taxCodeButtonChoosesItsCheck_data()
    {
        QTest::addColumn<QString>("code");
        QTest::addColumn<QString>("window");
        QTest::newRow("digits") << "12345678901" << "TfrmPartitaIva";
        QTest::newRow("letters") << "RSSMRA80A01F205X" << "TfrmCodFisc";
        QTest::newRow("empty") << "" << "TfrmCodFisc";
    }
    void taxCodeButtonChoosesItsCheck()
    {
        QFETCH(QString, code);
        QFETCH(QString, window);
        ScheduleFixture f;
        f.open("2024");
        TypeSc("txtCodFisc", code);
        ClickSc("btnCodFisc");
        QCOMPARE(f.env.modal.ran, QStringList{window});
    }

    void printsTheCardAsShown()
    {
        ScheduleFixture f;
        f.open("2024");
        // The sheet is laid out here without a printer and built from the card as it stands. It
        // has to be prepared again after the card changes, as is done for the filled one below.
        Report empty = PrepareInfoSheet(frmScadenzario->informationSheet());
        const PreparedPage& p0 = empty.prepared().first();
        QCOMPARE(p0.item("txtTitolo")->text(), QString("SCHEDA SCADENZA / APPUNTAMENTO"));
        // Day, month and year are joined by single blanks even when empty, so a card without day
        // and month gives two blanks before the year.
        QCOMPARE(p0.item("txtCampo01")->text(), QString("  2024"));
        QCOMPARE(p0.item("txtCampo02")->text(), QString("00:00"));
        QCOMPARE(p0.item("titCampo09")->text(), QString("Descrizione"));
        QCOMPARE(p0.item("txtCampo16")->text(), QString("0,00"));
        QCOMPARE(p0.item("txtCampo19")->text(), QString("No"));
        QCOMPARE(p0.item("txtCampo20")->text(), QString("No"));
        for (const char* blank : {"titCampo21", "txtCampo22", "titCampo24"})
            QCOMPARE(Trim(p0.item(blank)->text()), QString());
        // Date and time of printing come from the clock of the fixture, down to the second.
        QCOMPARE(p0.item("txtCalce")->text(), QString("Stampa eseguita in data 20/05/2025 alle ore 16:05:09"));
        fillValidCard();
        Sc<QCheckBox>("chkEffettuata")->setChecked(true);
        Report filled = PrepareInfoSheet(frmScadenzario->informationSheet());
        const PreparedPage& p1 = filled.prepared().first();
        QCOMPARE(p1.item("txtCampo01")->text(), QString("07 Marzo 2024"));
        QCOMPARE(p1.item("txtCampo02")->text(), QString("09:30"));
        QCOMPARE(p1.item("txtCampo04")->text(), QString("Rossi Mario"));
        QCOMPARE(p1.item("titCampo14")->text(), QString("Causale scadenza:"));
        QCOMPARE(p1.item("txtCampo20")->text(), QString("Sì"));
        // Printing writes nothing; a failing printer is reported and the card stays usable.

        ClickSc("cmdStampa");
        QCOMPARE(f.env.print.calls, 1);
        QVERIFY(f.env.messages.shown.isEmpty());
        QVERIFY(!QFile::exists(f.archive("2024")));
        // The folder in this path does not exist, so the output file cannot be created and
        // printing fails. The Save that follows shows that the failure left the card working.
        f.env.print.pdfPath = f.env.folder() + "missing-folder/x.pdf";
        ClickSc("cmdStampa");
        QCOMPARE(f.env.messages.lastKind(), Messages::Plain);
        ClickSc("cmdSalva");
        QCOMPARE(f.env.messages.lastText(), kScheduleSavedText);
    }

    void helpAndDescriptions()
    {
        ScheduleFixture f;
        QString title, text;
        f.env.modal.expect([&](QDialog* d) {
            title = ControlText(d, "lblTitolo");
            text = ControlText(d, "txtGuida");
        });
        ClickSc("imgGuida");
        QCOMPARE(title, QString("Applicazione Scadenze e Appuntamenti."));
        // Counts the sections of the help text, which are separated by an empty line. Adding or
        // removing one means changing this number.
        QCOMPARE(HelpTexts::ScheduleWindow().text.split("\r\n\r\n").size(), 9);
        f.open("2024");
        f.env.modal.expect([](QDialog*) {});
        ClickSc("cmdGuida");
        QCOMPARE(f.env.modal.ran, QStringList({"TfrmGuida", "TfrmGuida"}));
        QTest::mouseMove(Sc("cmdDuplica"));
        // The first move enters the button at its centre. The second goes to another point inside
        // it, so that the button gets a real move of the mouse, and with it the description in the
        // panel.
        QTest::mouseMove(Sc("cmdDuplica"), QPoint(5, 5));
        QCOMPARE(ScText("panInfo"),
                 QString("Prepara la schermata per la registrazione di una nuova scheda duplicando i dati correnti."));
    }
};

// Supplies the main function with the QApplication that the widgets need. The generated file is
// included below because the class with Q_OBJECT is declared in a source file and not in a header.
QTEST_MAIN(TestScadenzario)
#include "test_scadenzario.moc"
