/*
 * Drives the client card through the launcher with clicks and keys, then checks the screen, the
 * messages and the bytes of the archive. CardFixture opens the card in a fresh folder; the helpers
 * reach its controls through the global frmAnagrafica, so they need a live fixture. Tests that
 * need records write Clienti.dak after the card is open, and the navigation buttons then read it.
 * Handlers for modal windows must be registered before the click that opens them. Byte checks rely
 * on records of 4043 bytes, record n starting at (n - 1) * 4043.
 */
#include <QAbstractButton>
#include <QAbstractItemView>
#include <QComboBox>
#include <QDir>
#include <QLineEdit>
#include <QTest>

#include "TestSupport.h"
#include "app/Avvio.h"
#include "clients/ClientHelp.h"
#include "app/Shell.h"
#include "clients/Anagrafica.h"
#include "clients/ClientRecord.h"
#include "core/CardProtocol.h"
#include "ui/InfoSheet.h"
#include "core/SafeFile.h"
#include "ui/Widgets.h"

namespace {

// Gives null for a name that is not a line edit of the card, and callers use the result without
// checking it.
QLineEdit* edit(const char* name)
{
    return frmAnagrafica->findChild<QLineEdit*>(QString::fromLatin1(name));
}

// The number of the record on show, counted from 1. Empty means a new card, whose Save adds a
// record instead of rewriting one.
QString label()
{
    return ControlText(frmAnagrafica, "lblPosizione");
}

// The card's buttons are ClickLabel controls, so only that type is searched for.
void click(const char* name)
{
    QTest::mouseClick(frmAnagrafica->findChild<ClickLabel*>(QString::fromLatin1(name)), Qt::LeftButton);
}

// Replaces a field's content by keyboard, so the field's key filter and length limit apply. Taking
// the focus also leaves the field used before, which may reformat it. Use setText on the edit
// instead when a test needs text that the filter would hold back.
void type(const char* name, const QString& text)
{
    QLineEdit* e = edit(name);
    e->setFocus();
    e->selectAll();
    // Typing an empty text sends no key and would leave the selected content in place, so the
    // field is cleared with Delete.
    if (text.isEmpty())
        QTest::keyClick(e, Qt::Key_Delete);
    else
        QTest::keyClicks(e, text);
}

QByteArray archiveBytes(const TestEnv& env)
{
    return env.readFile("Clienti.dak");
}

// Writes n valid records that differ only in the surname, from "Cliente1" to "Cliente" followed by
// n. Each one passes the checks of Save as it stands, so a test can load one, change a single
// field and save. The due date lies before the fixed today, which the search for due instalments
// relies on.
void writeClients(const TestEnv& env, int n)
{
    ArchiveBuilder b(ClientLayout());
    for (int i = 1; i <= n; ++i)
        b.add({{"Cognome", QStringLiteral("Cliente%1").arg(i)}, {"Nome", "Nome"},
               {"Decorrenza", "01/01/2025"}, {"Scadenza", "01/02/2025"}, {"Preavviso", "5"},
               {"Totale", "100,00"}, {"Rata", "10,00"}, {"ProvRes", "MI"}, {"File01", "/tmp/a.pdf"}});
    b.writeTo(env.file("Clienti.dak"));
}

// The card as the launcher opens it, in a fresh program folder.
struct CardFixture {
    // The environment comes before the shell, so it is set up first and outlives the windows.
    TestEnv env;
    Shell shell;
    CardFixture()
    {
        // Going through the launcher, instead of showing the card directly, also covers the
        // hand-over: the launcher hides and the card starts empty.
        ShowWindow(frmAvvio);
        QTest::mouseClick(frmAvvio->findChild<ClickLabel*>("imgAnagrafica"), Qt::LeftButton);
        ShowActive(frmAnagrafica);
    }
};

}  // namespace

class TestAnagrafica : public QObject {
    Q_OBJECT
private slots:
    // The dates are the fixed today of the test environment, 20/05/2025. Equal start and due dates
    // are valid, so a new card needs only the two names before it can be saved.
    void opensOnANewCard()
    {
        CardFixture f;
        QVERIFY(frmAnagrafica->isVisible());
        QVERIFY(!frmAvvio->isVisible());
        QCOMPARE(frmAnagrafica->windowTitle(), QString(" Varlendo - Anagrafica Clienti"));
        QCOMPARE(edit("txtDecorrenza")->text(), QString("20/05/2025"));
        QCOMPARE(edit("txtScadenza")->text(), QString("20/05/2025"));
        QCOMPARE(edit("txtPreavviso")->text(), QString("0"));
        QCOMPARE(edit("txtTotale")->text(), QString("0,00"));
        QCOMPARE(edit("txtRata")->text(), QString("0,00"));
        QCOMPARE(label(), QString());
        // Typing can start at once with the surname.
        QCOMPARE(QApplication::focusWidget(), edit("txtCognome"));
        QCOMPARE(ControlText(frmAnagrafica, "panInfo"), QString("Pronto per salvare una nuova scheda..."));
    }

    // Expected order of the checks: surname, name, start and due date present; start, then due
    // date, real; due date not before start; notice; total; instalment. The first rows break one
    // rule each. The later ones also break rules further down through `also`, so a check that has
    // moved reports the wrong message.
    void saveChecksInOrder_data()
    {
        QTest::addColumn<QString>("field");
        QTest::addColumn<QString>("value");
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("message");
        QTest::addColumn<QString>("focus");
        QTest::addColumn<QStringList>("also");  // later checks made to fail as well, "edit=text"
        // The program's line break is LF followed by CR, twice, and the messages are compared
        // exactly.
        const QString lfcr = "\n\r\n\r";
        const QString amount = QStringLiteral("Attenzione: l'importo indicato non \u00E8 un numero valido.");
        QTest::newRow("surname") << "txtCognome" << "" << int(Messages::Warning)
                                 << "Attenzione: per salvare la scheda è necessario indicare il cognome del Cliente."
                                 << "txtCognome" << QStringList{};
        QTest::newRow("name") << "txtNome" << "" << int(Messages::Warning)
                              << "Attenzione: per salvare la scheda è necessario indicare il nome del Cliente."
                              << "txtNome" << QStringList{};
        QTest::newRow("start date") << "txtDecorrenza" << "" << int(Messages::Warning)
                                    << "Attenzione: per salvare la scheda è necessario indicare la data di decorrenza "
                                       "dell'acquisto rateale effettuato."
                                    << "txtDecorrenza" << QStringList{};
        QTest::newRow("due date") << "txtScadenza" << "" << int(Messages::Warning)
                                  << "Attenzione: per salvare la scheda è necessario indicare la data di scadenza "
                                     "della prossima rata."
                                  << "txtScadenza" << QStringList{};
        // Has the right format but names a day that does not exist. The message repeats it as
        // typed.
        QTest::newRow("start not a date")
            << "txtDecorrenza" << "31/02/2014" << int(Messages::Plain)
            << "Attenzione: la data di decorrenza 31/02/2014 non esiste." + lfcr
                   + "Per poter salvare la scheda è necessario indicare una data valida nel formato gg/mm/aaaa."
            << "txtDecorrenza" << QStringList{};
        QTest::newRow("due not a date")
            << "txtScadenza" << "1/13/2025" << int(Messages::Plain)
            << "Attenzione: la data di scadenza 1/13/2025 non esiste." + lfcr
                   + "Per poter salvare la scheda è necessario indicare una data valida nel formato gg/mm/aaaa."
            << "txtScadenza" << QStringList{};
        // One day before the start date of 20/05/2025. The empty focus column means that the focus
        // must stay where it was, since either date could be the wrong one.
        QTest::newRow("due before start")
            << "txtScadenza" << "19/05/2025" << int(Messages::Plain)
            << "Attenzione: la data di scadenza della prossima rata (19/05/2025) non può essere anteriore a quella "
               "di decorrenza (20/05/2025)." + lfcr
                   + "Per poter salvare la scheda è necessario indicare un intervallo di tempo valido."
            << "" << QStringList{};
        QTest::newRow("notice") << "txtPreavviso" << "" << int(Messages::Warning)
                                << "Attenzione: per salvare la scheda è necessario indicare i giorni di preavviso."
                                << "txtPreavviso" << QStringList{};
        // Several checks fail at once: the first in order is the one reported.
        const QStringList unreadable = {"txtTotale=1.200 euro", "txtRata=dieci"};
        QTest::newRow("surname before all") << "txtCognome" << "" << int(Messages::Warning)
            << "Attenzione: per salvare la scheda è necessario indicare il cognome del Cliente." << "txtCognome"
            << QStringList{"txtNome=", "txtDecorrenza=", "txtScadenza=", "txtPreavviso="} + unreadable;
        QTest::newRow("name before the dates") << "txtNome" << "" << int(Messages::Warning)
            << "Attenzione: per salvare la scheda è necessario indicare il nome del Cliente." << "txtNome"
            << QStringList{"txtDecorrenza=31/02/2014", "txtScadenza=", "txtPreavviso="} + unreadable;
        QTest::newRow("start date before due date") << "txtDecorrenza" << "" << int(Messages::Warning)
            << "Attenzione: per salvare la scheda è necessario indicare la data di decorrenza "
               "dell'acquisto rateale effettuato."
            << "txtDecorrenza" << QStringList{"txtScadenza=", "txtPreavviso="} + unreadable;
        // Shows that both dates must be present before either is examined: the start date
        // 32/01/2025 is impossible, yet the empty due date is the one reported.
        QTest::newRow("due date empty before start not a date")
            << "txtScadenza" << "" << int(Messages::Warning)
            << "Attenzione: per salvare la scheda è necessario indicare la data di scadenza della prossima rata."
            << "txtScadenza" << QStringList{"txtDecorrenza=32/01/2025", "txtPreavviso="} + unreadable;
        QTest::newRow("start not a date before due not a date")
            << "txtDecorrenza" << "30/02/2025" << int(Messages::Plain)
            << "Attenzione: la data di decorrenza 30/02/2025 non esiste." + lfcr
                   + "Per poter salvare la scheda è necessario indicare una data valida nel formato gg/mm/aaaa."
            << "txtDecorrenza" << QStringList{"txtScadenza=00/01/2025", "txtPreavviso="} + unreadable;
        // 2025 is not a leap year, so 29 February does not exist.
        QTest::newRow("due not a date before notice")
            << "txtScadenza" << "29/02/2025" << int(Messages::Plain)
            << "Attenzione: la data di scadenza 29/02/2025 non esiste." + lfcr
                   + "Per poter salvare la scheda è necessario indicare una data valida nel formato gg/mm/aaaa."
            << "txtScadenza" << QStringList{"txtPreavviso="} + unreadable;
        QTest::newRow("interval before notice")
            << "txtScadenza" << "01/01/2025" << int(Messages::Plain)
            << "Attenzione: la data di scadenza della prossima rata (01/01/2025) non può essere anteriore a quella "
               "di decorrenza (20/05/2025)." + lfcr
                   + "Per poter salvare la scheda è necessario indicare un intervallo di tempo valido."
            << "" << QStringList{"txtPreavviso="} + unreadable;
        QTest::newRow("notice before amounts") << "txtPreavviso" << "" << int(Messages::Warning)
            << "Attenzione: per salvare la scheda è necessario indicare i giorni di preavviso." << "txtPreavviso"
            << unreadable;
        // Amounts that do not convert come last, and are never rewritten.
        QTest::newRow("total not a number") << "txtTotale" << "1.200 euro" << int(Messages::Warning) << amount
                                            << "txtTotale" << QStringList{"txtRata=dieci"};
        QTest::newRow("instalment not a number") << "txtRata" << "12,50 \u20AC" << int(Messages::Warning) << amount
                                                 << "txtRata" << QStringList{};
        // The one row that is saved: outer blanks and a minus sign do not stop the conversion, and
        // the archive receives "-7,50".
        QTest::newRow("negative total with blanks is an amount")
            << "txtTotale" << " -7,5 " << int(Messages::Information)
            << "La scheda corrente è stata inserita in archivio." << "" << QStringList{};
    }
    // Fills in a valid new card, spoils the fields that the row asks for and presses Save. The
    // kind of message tells the two endings apart: Information for a stored record, any other for
    // a refusal that must change nothing.
    void saveChecksInOrder()
    {
        QFETCH(QString, field);
        QFETCH(QString, value);
        QFETCH(int, kind);
        QFETCH(QString, message);
        QFETCH(QString, focus);
        QFETCH(QStringList, also);
        CardFixture f;
        // Two records are there beforehand, so an added one must get number 3.
        writeClients(f.env, 2);
        const QByteArray before = archiveBytes(f.env);
        type("txtCognome", "Rossi");
        type("txtNome", "Mario");
        // Every earlier check passes; this field fails, and so do the fields of `also`.
        // Amounts are set as a loaded record would hold them: the key filter keeps such text out.
        if (field == "txtTotale" || field == "txtRata")
            edit(qPrintable(field))->setText(value);
        else
            type(qPrintable(field), value);
        // Cuts at the first equals sign: "txtRata=dieci" sets that edit to "dieci", and "txtNome="
        // empties it.
        for (const QString& setting : also) {
            const qsizetype eq = setting.indexOf('=');
            edit(qPrintable(setting.left(eq)))->setText(setting.mid(eq + 1));
        }
        // Parks the focus on a field that no check names. A focus that has moved afterwards was
        // moved by Save.
        QWidget* focusBefore = edit("txtCap");
        focusBefore->setFocus();
        // Read only after the focus has moved, since leaving an amount field can reformat it. What
        // Save itself does to the amounts is then seen alone.
        const QString totale = edit("txtTotale")->text();
        const QString rata = edit("txtRata")->text();
        click("cmdSalva");
        QCOMPARE(f.env.messages.shown.size(), 1);
        QCOMPARE(int(f.env.messages.lastKind()), kind);
        QCOMPARE(f.env.messages.lastText(), message);
        if (!focus.isEmpty())
            QCOMPARE(QApplication::focusWidget(), edit(qPrintable(focus)));
        else
            QCOMPARE(QApplication::focusWidget(), focusBefore);
        if (kind == int(Messages::Information)) {
            // The archive grows by one record, and the new one starts at 2 * 4043 = 8086, behind
            // the two written above.
            QCOMPARE(archiveBytes(f.env).size(), before.size() + 4043);
            QCOMPARE(ClientLayout().decodeField(archiveBytes(f.env).constData() + 2 * 4043, Client::Totale),
                     QString("-7,50"));
            QCOMPARE(label(), QString("3"));
            return;
        }
        QCOMPARE(archiveBytes(f.env), before);
        QCOMPARE(label(), QString());
        // A refused Save rewrites no amount.
        QCOMPARE(edit("txtTotale")->text(), totale);
        QCOMPARE(edit("txtRata")->text(), rata);
    }

    // Amounts already in an archive may be text that no longer converts. Changing another field
    // must not turn such text into a number or drop it: Save refuses until the user types the
    // amount again.
    void aStoredAmountThatDoesNotConvertIsNeverRewritten()
    {
        CardFixture f;
        ArchiveBuilder(ClientLayout())
            .add({{"Cognome", "Rossi"}, {"Nome", "Mario"}, {"Decorrenza", "01/01/2025"}, {"Scadenza", "01/02/2025"},
                  {"Preavviso", "5"}, {"Totale", "1.200 euro"}, {"Rata", "100"}})
            .writeTo(f.env.file("Clienti.dak"));
        const QByteArray before = archiveBytes(f.env);
        click("cmdPrimo");
        QCOMPARE(edit("txtTotale")->text(), QString("1.200 euro"));
        // The focus passes through the phone field, so the stored total must also survive moving
        // about the card.
        type("txtTelCasa", "02 123456");  // only the phone changes
        click("cmdSalva");
        QCOMPARE(f.env.messages.shown.size(), 1);
        QCOMPARE(f.env.messages.lastKind(), Messages::Warning);
        QCOMPARE(f.env.messages.lastText(), QString("Attenzione: l'importo indicato non \u00E8 un numero valido."));
        // The user is led to the amount, though it is not the field that was edited.
        QCOMPARE(QApplication::focusWidget(), edit("txtTotale"));
        QCOMPARE(edit("txtTotale")->text(), QString("1.200 euro"));
        QCOMPARE(archiveBytes(f.env), before);
        // Once the amount is typed again, Save writes it normalised, the readable one too.
        edit("txtTotale")->selectAll();
        QTest::keyClicks(edit("txtTotale"), "1200");
        click("cmdSalva");
        QCOMPARE(f.env.messages.lastText(), kRecordUpdatedText);
        const QByteArray after = archiveBytes(f.env);
        QCOMPARE(ClientLayout().decodeField(after.constData(), Client::Totale), QString("1200,00"));
        // The instalment was not touched, but it is readable, so Save writes the stored "100" as
        // "100,00".
        QCOMPARE(ClientLayout().decodeField(after.constData(), Client::Rata), QString("100,00"));
        QCOMPARE(ClientLayout().decodeField(after.constData(), Client::TelCasa), QString("02 123456"));
    }

    // The first Save creates the archive. The whole record is compared byte for byte, so text in a
    // field that should be empty fails as well.
    void equalDatesSaveIntoAnAbsentArchive()
    {
        CardFixture f;
        QVERIFY(!QFile::exists(f.env.file("Clienti.dak")));
        type("txtCognome", "Rossi");
        type("txtNome", "Mario");
        // Typed in lower case and expected in capitals.
        type("txtCodFisc", "rssmra80a01f205x");
        // The letter is filtered out as it is typed, which leaves 12345.
        type("txtIva", "12a345");
        // Leaving the field would turn "12,5" into "12,50". Here Save is pressed while the field
        // still has the focus, so the amount has to be put in order by Save itself.
        type("txtTotale", "12,5");  // not left before Save
        click("cmdSalva");
        QCOMPARE(f.env.messages.lastText(), kRecordInsertedText);
        QCOMPARE(f.env.messages.lastKind(), Messages::Information);
        QCOMPARE(label(), QString("1"));
        const QByteArray bytes = archiveBytes(f.env);
        QCOMPARE(bytes.size(), 4043);
        // Builds the record from 51 empty values and fills in the nine that are expected. The list
        // must have an entry for each field index used below it.
        QByteArray expected = ClientLayout().encode([] {
            QStringList v;
            for (int i = 0; i < 51; ++i)
                v << QString();
            v[Client::Cognome] = "Rossi";
            v[Client::Nome] = "Mario";
            v[Client::CodFisc] = "RSSMRA80A01F205X";
            v[Client::Iva] = "12345";
            v[Client::Decorrenza] = "20/05/2025";
            v[Client::Scadenza] = "20/05/2025";
            v[Client::Preavviso] = "0";
            v[Client::Totale] = "12,50";
            v[Client::Rata] = "0,00";
            return v;
        }());
        QCOMPARE(bytes, expected);
        // A second Save rewrites the same record.
        type("txtNome", "Luigi");
        click("cmdSalva");
        QCOMPARE(f.env.messages.lastText(), kRecordUpdatedText);
        QCOMPARE(archiveBytes(f.env).size(), 4043);
        QCOMPARE(ClientLayout().decodeField(archiveBytes(f.env).constData(), Client::Nome), QString("Luigi"));
    }

    // Goes through the seven records in both directions and checks a line edit, a combo box and a
    // hidden label, since each kind of control is filled in its own way.
    void navigationLoadsEveryField()
    {
        CardFixture f;
        writeClients(f.env, 7);
        // From a new card, which has no number, forward leads to the first record.
        click("cmdAvanti");
        QCOMPARE(label(), QString("1"));
        QCOMPARE(edit("txtCognome")->text(), QString("Cliente1"));
        QCOMPARE(frmAnagrafica->findChild<QComboBox*>("txtProvRes")->currentText(), QString("MI"));
        QCOMPARE(ControlText(frmAnagrafica, "lblFile01"), QString("/tmp/a.pdf"));
        click("cmdUltimo");
        QCOMPARE(label(), QString("7"));
        click("cmdIndietro");
        QCOMPARE(edit("txtCognome")->text(), QString("Cliente6"));
        type("txtNome", "Modificato");
        click("cmdSalva");
        QCOMPARE(label(), QString("6"));
        QCOMPARE(archiveBytes(f.env).size(), 7 * 4043);
        // Record 6 starts at 5 * 4043 = 20215. A wrong index would change a neighbour instead.
        QCOMPARE(ClientLayout().decodeField(archiveBytes(f.env).constData() + 5 * 4043, Client::Nome),
                 QString("Modificato"));
        click("cmdPrimo");
        QCOMPARE(edit("txtCognome")->text(), QString("Cliente1"));
        // A new card must also empty the hidden attachment label and the combo box; otherwise the
        // next client would inherit the last one's file.
        click("cmdNuovo");
        QCOMPARE(label(), QString());
        QCOMPARE(edit("txtCognome")->text(), QString());
        QCOMPARE(ControlText(frmAnagrafica, "lblFile01"), QString());
        QCOMPARE(frmAnagrafica->findChild<QComboBox*>("txtProvRes")->currentText(), QString());
        QVERIFY(f.env.messages.shown.size() == 1);  // only the save message
    }

    // The archive file does not exist here, and that is treated like an archive without records.
    // Each click gives its own message.
    void emptyArchiveNavigation()
    {
        CardFixture f;
        click("cmdPrimo");
        click("cmdAvanti");
        QCOMPARE(f.env.messages.shown.size(), 2);
        QCOMPARE(f.env.messages.lastText(), QString("L'archivio non contiene nessuna scheda."));
        QCOMPARE(f.env.messages.lastKind(), Messages::Information);
    }

    void archiveNotAccessibleKeepsTheCard()
    {
        CardFixture f;
        // A folder with the archive's name makes every attempt to open the file fail, and does so
        // whatever rights the user running the tests has.
        QDir(f.env.folder()).mkdir("Clienti.dak");
        type("txtCognome", "Rossi");
        type("txtNome", "Mario");
        click("cmdSalva");
        QCOMPARE(f.env.messages.lastKind(), Messages::Error);
        QCOMPARE(f.env.messages.lastText(), kArchiveErrorText);
        QCOMPARE(label(), QString());
        // Reading fails as well, and the text typed so far must not be cleared to make room for a
        // record that was not loaded.
        click("cmdUltimo");
        QCOMPARE(edit("txtCognome")->text(), QString("Rossi"));
    }

    // Covers both ways of saving with a failing disk: rewriting a record, with the failure at the
    // final commit, and adding one, with the failure at a write.
    void aFailingDiskLeavesEveryRecordAsItWas()
    {
        CardFixture f;
        writeClients(f.env, 5);
        const QByteArray before = archiveBytes(f.env);
        click("cmdUltimo");
        type("txtNome", "Cambiato");
        // The fault is set just before Save, so loading the record is not affected.
        FileFaults::failOnCommit();
        click("cmdSalva");
        QCOMPARE(f.env.messages.lastKind(), Messages::Error);
        QCOMPARE(f.env.messages.lastText(), kArchiveErrorText);
        QCOMPARE(archiveBytes(f.env), before);
        // The card keeps its number and the typed text, so the user can try the same update again.
        QCOMPARE(label(), QString("5"));
        QCOMPARE(edit("txtNome")->text(), QString("Cambiato"));
        click("cmdNuovo");
        type("txtCognome", "Nuovo");
        type("txtNome", "Cliente");
        FileFaults::failOnWrite(1);
        click("cmdSalva");
        QCOMPARE(f.env.messages.lastText(), kArchiveErrorText);
        QCOMPARE(archiveBytes(f.env), before);
        // The record was not added, so the card must not take a number: the next Save has to add
        // it and not rewrite another.
        QCOMPARE(label(), QString());
    }

    // A notice of "1x" cannot be typed but can be in a damaged file. Loading shows it, and Save
    // refuses it with the message about the days of notice.
    void damagedNoticeIsRefusedAtSave()
    {
        CardFixture f;
        ArchiveBuilder(ClientLayout())
            .add({{"Cognome", "Rossi"}, {"Nome", "Mario"}, {"Decorrenza", "01/01/2025"},
                  {"Scadenza", "01/02/2025"}, {"Preavviso", "1x"}})
            .writeTo(f.env.file("Clienti.dak"));
        const QByteArray before = archiveBytes(f.env);
        click("cmdPrimo");
        click("cmdSalva");
        QCOMPARE(f.env.messages.lastKind(), Messages::Warning);
        QVERIFY(f.env.messages.lastText().contains("giorni di preavviso"));
        QCOMPARE(archiveBytes(f.env), before);
    }

    // Return moves from field to field in the card's own order, and from txtRata goes round to the
    // surname. The rest types characters that a field must drop, keep or change.
    void enterOrderAndFilters()
    {
        CardFixture f;
        edit("txtRata")->setFocus();
        QTest::keyClick(edit("txtRata"), Qt::Key_Return);
        QCOMPARE(QApplication::focusWidget(), edit("txtCognome"));
        edit("txtAcquisto")->setFocus();
        QTest::keyClick(edit("txtAcquisto"), Qt::Key_Return);
        QCOMPARE(QApplication::focusWidget(), edit("txtDecorrenza"));
        // Blank, minus, point and letter are all dropped, so only the 7 remains.
        type("txtPreavviso", "a -.7");
        QCOMPARE(edit("txtPreavviso")->text(), QString("7"));
        // The same "1,2" typed in two fields shows the difference between the filters: the VAT
        // number drops the comma, the total keeps it.
        type("txtIva", "1,2");
        QCOMPARE(edit("txtIva")->text(), QString("12"));
        type("txtTotale", "1,2");
        QCOMPARE(edit("txtTotale")->text(), QString("1,2"));
        // An amount is completed to two decimals only when it is left; until then it stays as
        // typed.
        edit("txtCognome")->setFocus();
        QCOMPARE(edit("txtTotale")->text(), QString("1,20"));
        type("txtSesso", "m");
        QCOMPARE(edit("txtSesso")->text(), QString("M"));
        // Nineteen digits are typed and fifteen kept. The length is read before the field is left,
        // so no decimals have been added yet.
        type("txtRata", "1234567890123456789");
        QCOMPARE(edit("txtRata")->text().size(), 15);
    }

    // The card window is hidden and shown again, not built anew, so the last record has to be
    // cleared when it reopens. It is opened here with btnAnagrafica, whereas the fixture uses
    // imgAnagrafica.
    void showingAgainStartsANewCard()
    {
        CardFixture f;
        writeClients(f.env, 5);
        click("cmdUltimo");
        QCOMPARE(label(), QString("5"));
        click("cmdEsci");
        QVERIFY(!frmAnagrafica->isVisible());
        QVERIFY(frmAvvio->isVisible());
        QTest::mouseClick(frmAvvio->findChild<ClickLabel*>("btnAnagrafica"), Qt::LeftButton);
        QCOMPARE(label(), QString());
        QCOMPARE(edit("txtCognome")->text(), QString());
    }

    void emailOpensTheMailProgram()
    {
        CardFixture f;
        // A question mark in a mailto address would begin the header fields and could add a
        // recipient. Encoded as %3F and %3D, the text stays part of the address.
        type("txtEmail", "mario.rossi@esempio.it?cc=altro@x.it");
        click("btnEmail");
        QCOMPARE(f.env.opener.opened,
                 QStringList{"mailto:mario.rossi@esempio.it%3Fcc%3Daltro@x.it"});
    }

    // Reads the prepared page instead of the printed output, first for an empty card and then for
    // one with edits that have not been saved.
    void printsTheCardAsShown()
    {
        CardFixture f;
        // An empty new card: captions, the literal parts and the defaults.
        Report empty = PrepareInfoSheet(frmAnagrafica->informationSheet());
        QCOMPARE(empty.prepared().size(), 1);
        const PreparedPage& p0 = empty.prepared().first();
        QCOMPARE(p0.item("txtTitolo")->text(), QString("SCHEDA INFORMATIVA CLIENTE"));
        QCOMPARE(p0.item("titCampo22")->text(), QString("Acquisto rateale"));
        // The fixed words stay in place when the values between them are empty.
        QCOMPARE(p0.item("txtCampo16")->text(), QString("N.   Scadenza: "));
        QCOMPARE(p0.item("txtCampo22")->text(), QString("  Importo rata: € 0,00"));
        QCOMPARE(p0.item("txtCampo23")->text(),
                 QString("Importo: € 0,00  Decorrenza: 20/05/2025  Scadenza: 20/05/2025"));
        // Date and time come from the test environment's fixed clock, which makes the footer
        // comparable.
        QCOMPARE(p0.item("txtCalce")->text(), QString("Stampa eseguita in data 20/05/2025 alle ore 16:05:09"));
        // Edited and not saved: the sheet shows what the card shows.
        type("txtCognome", "Rossi");
        type("txtNome", "Mario");
        type("txtSesso", "m");
        type("txtIban", "it60x0542811101000000123456");
        type("txtIntestatario", "Mario Rossi");
        // Sets the text of the combo box without choosing an entry from its list.
        frmAnagrafica->findChild<QComboBox*>("txtProvNasc")->setEditText("MI");
        Report filled = PrepareInfoSheet(frmAnagrafica->informationSheet());
        const PreparedPage& p1 = filled.prepared().first();
        QCOMPARE(p1.item("txtCampo01")->text(), QString("Rossi Mario"));
        // The blank that separates the two parts is kept although the part in front of it is
        // empty.
        QCOMPARE(p1.item("txtCampo03")->text(), QString(" MI"));
        QCOMPARE(p1.item("txtCampo04")->text(), QString("M  Stato civile: "));
        QCOMPARE(p1.item("txtCampo17")->text(),
                 QString("IT60X0542811101000000123456  -  Intestatario C/C: Mario Rossi"));
        // Preparing a sheet must not save the card as a side effect.
        QVERIFY(!QFile::exists(f.env.file("Clienti.dak")));

        // Cancelling the dialog leaves no trace; confirming prints one page.
        f.env.print.cancel = true;
        click("cmdStampa");
        // The dialog was reached once, so the missing file is due to the cancel and not to a
        // button without effect.
        QCOMPARE(f.env.print.calls, 1);
        QVERIFY(!QFile::exists(f.env.file("stampa-test.pdf")));
        f.env.print.cancel = false;
        click("cmdStampa");
        QVERIFY(QFileInfo(f.env.file("stampa-test.pdf")).size() > 0);
        QVERIFY(f.env.messages.shown.isEmpty());
    }

    void aFailingPrintIsReportedAndTheCardStaysUsable()
    {
        CardFixture f;
        f.env.print.pdfPath = f.env.folder() + "missing-folder/x.pdf";  // the printer cannot start
        // Typed before the failure, to show that the card does not lose its text.
        type("txtCognome", "Rossi");
        click("cmdStampa");
        QCOMPARE(f.env.messages.lastKind(), Messages::Plain);
        QVERIFY(f.env.messages.lastText().contains("stampa"));
        QCOMPARE(edit("txtCognome")->text(), QString("Rossi"));
        type("txtNome", "Mario");
        // An insert that succeeds shows that the failed print left the card working and did not
        // save it earlier.
        click("cmdSalva");
        QCOMPARE(f.env.messages.lastText(), kRecordInsertedText);
    }

    void checkButtonsOpenTheirWindow_data()
    {
        QTest::addColumn<QString>("button");
        QTest::addColumn<QString>("field");
        QTest::addColumn<QString>("value");
        QTest::addColumn<QString>("window");
        QTest::addColumn<QString>("windowEdit");
        // Eleven digits in the tax code field are the form of a VAT number, so the same button
        // opens the VAT window instead. Letters, or an empty field, lead to the tax code window.
        QTest::newRow("tax code of digits") << "btnCodFisc" << "txtCodFisc" << "12345678901" << "TfrmPartitaIva"
                                            << "txtPartitaIva";
        QTest::newRow("tax code") << "btnCodFisc" << "txtCodFisc" << "BBBCCC11D22E333U" << "TfrmCodFisc"
                                  << "txtCodFisc";
        QTest::newRow("empty tax code") << "btnCodFisc" << "txtCodFisc" << "" << "TfrmCodFisc" << "txtCodFisc";
        QTest::newRow("vat") << "btnIva" << "txtIva" << "12345" << "TfrmPartitaIva" << "txtPartitaIva";
        QTest::newRow("iban") << "btnIban" << "txtIban" << "IT60X" << "TfrmIban" << "txtIban";
        QTest::newRow("card") << "btnCarta" << "txtCarta" << "4111" << "TfrmCarta" << "txtNumero";
    }
    void checkButtonsOpenTheirWindow()
    {
        QFETCH(QString, button);
        QFETCH(QString, field);
        QFETCH(QString, value);
        QFETCH(QString, window);
        QFETCH(QString, windowEdit);
        CardFixture f;
        // Set directly, so neither the key filter nor leaving the field can alter the value that
        // has to arrive in the window.
        edit(qPrintable(field))->setText(value);
        QString seen;
        // Reads the window's edit while the window is up; the value is compared after it has
        // closed.
        f.env.modal.expect([&](QDialog* d) { seen = ControlText(d, windowEdit); });
        click(qPrintable(button));
        QCOMPARE(f.env.modal.ran, QStringList{window});
        QCOMPARE(seen, value);
    }

    // Counts the paragraphs in the source text, separated by CR LF pairs, and in the window,
    // separated by single line feeds. The same number of seven shows that no paragraph break was
    // lost on the way.
    void helpShowsTheCardsText()
    {
        CardFixture f;
        QString title, text;
        f.env.modal.expect([&](QDialog* d) {
            title = ControlText(d, "lblTitolo");
            text = ControlText(d, "txtGuida");
        });
        click("cmdGuida");
        QCOMPARE(f.env.modal.ran, QStringList{"TfrmGuida"});
        QCOMPARE(title, QString("Applicazione Anagrafica Clienti."));
        QCOMPARE(HelpTexts::ClientCard().text.split("\r\n\r\n").size(), 7);
        QCOMPARE(text.split("\n\n").size(), 7);
    }

    // Opens three windows in turn from record 3. The first two are answered by a handler each,
    // registered just before its click; the export window only has to open.
    void toolbarOpensFolderAttachmentsAndExport()
    {
        CardFixture f;
        writeClients(f.env, 3);
        click("cmdUltimo");
        QString memory, file1, desc1;
        // The same hidden label serves two purposes: the folder window keeps the record number in
        // it, the attach window the tag of the calling card. Joined, they give "3|anagrafica".
        f.env.modal.expect([&](QDialog* d) { memory = ControlText(d, "lblMemory"); });
        click("cmdCartella");
        f.env.modal.expect([&](QDialog* d) {
            memory += "|" + ControlText(d, "lblMemory");
            file1 = ControlText(d, "txtFile01");
            SetControlText(d, "txtDesc01", "Contratto");
            QTest::mouseClick(d->findChild<QAbstractButton*>("btnApplica"), Qt::LeftButton);
        });
        click("cmdFile");
        click("cmdEsporta");
        QCOMPARE(f.env.modal.ran, QStringList({"TfrmCartella", "TfrmAllegaCartella", "TfrmExpClienti"}));
        QCOMPARE(memory, QString("3|anagrafica"));
        QCOMPARE(file1, QString("/tmp/a.pdf"));
        // The attachment reaches the card now and the archive at the next Save.
        QCOMPARE(ControlText(frmAnagrafica, "lblDesc01"), QString("Contratto"));
        click("cmdSalva");
        // Record 3 starts at 2 * 4043 = 8086.
        QCOMPARE(ClientLayout().decodeField(archiveBytes(f.env).constData() + 2 * 4043, Client::Desc01),
                 QString("Contratto"));
    }

    // Goes from the search window back to the card and then saves, to show that the card knows
    // which record it holds and not merely what it says.
    void searchReopensAClientInTheCard()
    {
        CardFixture f;
        writeClients(f.env, 4);
        f.env.modal.expect([](QDialog* d) {
            auto* filter = d->findChild<QLineEdit*>("txtCognome");
            filter->setFocus();
            // In lower case on purpose: the search must find "Cliente3" regardless of case.
            QTest::keyClicks(filter, "cliente3");
            QTest::mouseClick(d->findChild<QAbstractButton*>("btnCerca"), Qt::LeftButton);
            auto* list = d->findChild<QAbstractItemView*>("lstRecords");
            QCOMPARE(list->model()->rowCount(), 1);
            const QModelIndex first = list->model()->index(0, 0);
            list->setCurrentIndex(first);
            // An item view takes mouse events through its viewport, so the click goes there, at
            // the middle of the first row.
            QTest::mouseDClick(list->viewport(), Qt::LeftButton, {}, list->visualRect(first).center());
        });
        click("cmdTrova");
        QCOMPARE(f.env.modal.ran, QStringList{"TfrmTrovaClienti"});
        QCOMPARE(label(), QString("3"));
        QCOMPARE(edit("txtCognome")->text(), QString("Cliente3"));
        type("txtNome", "Riaperto");
        click("cmdSalva");
        // An update message, not an insert: the reopened client keeps number 3 and its own place
        // in the file.
        QCOMPARE(f.env.messages.lastText(), kRecordUpdatedText);
        QCOMPARE(ClientLayout().decodeField(archiveBytes(f.env).constData() + 2 * 4043, Client::Nome),
                 QString("Riaperto"));
    }

    void instalmentsDueOpenFromTheCard()
    {
        CardFixture f;
        writeClients(f.env, 2);  // due 01/02/2025, before the fixed today
        // Starts at -1, so a handler that did not run is not mistaken for an empty list.
        int listed = -1;
        f.env.modal.expect([&](QDialog* d) {
            listed = d->findChild<QAbstractItemView*>("lstRecords")->model()->rowCount();
        });
        click("cmdScaduti");
        QCOMPARE(f.env.modal.ran, QStringList{"TfrmDaRinnovare"});
        QCOMPARE(listed, 2);
    }

    // A folder is tied to the record number, which a new card does not have yet. The message must
    // come instead of the window, not before it.
    void folderNeedsASavedCard()
    {
        CardFixture f;
        click("cmdCartella");
        QCOMPARE(f.env.messages.lastText(),
                 QString("Attenzione: l'abbinamento di una cartella ad un Cliente può avvenire soltanto dopo che "
                         "la scheda è stata inserita in archivio."));
        QVERIFY(f.env.modal.ran.isEmpty());
    }
};

QTEST_MAIN(TestAnagrafica)
#include "test_anagrafica.moc"
