// The tariff card as a user drives it from the launcher.
#include <QAbstractButton>
#include <QAbstractItemView>
#include <QCheckBox>
#include <QDir>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include "TariffTestSupport.h"
#include "TestSupport.h"
#include "app/Avvio.h"
#include "app/Shell.h"
#include "clients/ClientRecord.h"
#include "core/CardProtocol.h"
#include "tariffs/TariffHelp.h"
#include "tariffs/TariffRecord.h"
#include "tariffs/Tariffario.h"
#include "ui/DocumentPrint.h"
#include "ui/CardInput.h"
#include "ui/Widgets.h"

namespace {

// Gives the tests field names, controls, captions and the record size, so loops over fields follow
// the real layout.
const RecordLayout& L = TariffLayout();

// The look-up runs on each call through the global frmTariffario, so a CardFixture must exist
// first. An unknown name yields null, and callers use the result unchecked, so names must match
// the card's controls.
QLineEdit* edit(const char* name)
{
    return frmTariffario->findChild<QLineEdit*>(QString::fromLatin1(name));
}

QCheckBox* flag()
{
    return frmTariffario->findChild<QCheckBox*>("chkTarScontata");
}

QAbstractButton* button(const char* name)
{
    return frmTariffario->findChild<QAbstractButton*>(QString::fromLatin1(name));
}

// The record number as the card shows it: empty for a new card, "1" for the first record. The
// card's own commands rely on this text too, which is why some tests overwrite it.
QString label()
{
    return ControlText(frmTariffario, "lblPosizione");
}

void click(const char* name)
{
    QTest::mouseClick(frmTariffario->findChild<QWidget*>(QString::fromLatin1(name)), Qt::LeftButton);
}

// Replaces an edit's content through key presses, so input filters and length limits apply, unlike
// with setText. The edit keeps the focus afterwards: whatever the card does when a field is left
// has not happened yet.
void type(const char* name, const QString& text)
{
    QLineEdit* e = edit(name);
    e->setFocus();
    e->selectAll();
    // Typing an empty text would leave the selected content in place, so it is deleted by key
    // instead.
    if (text.isEmpty())
        QTest::keyClick(e, Qt::Key_Delete);
    else
        TypeText(e, text);
}

QByteArray archive(const TestEnv& env)
{
    return env.readFile("Tariffario.dak");
}

// Decodes record n, counted from 1. Records have a fixed size and follow each other without a
// header, so with 4042 bytes each, record 2 starts at byte 4042.
QStringList record(const TestEnv& env, int n)
{
    const QByteArray bytes = archive(env);
    // A record that is not there gives an empty list, so a caller that indexes the result directly
    // must know that it exists.
    if (bytes.size() < n * L.size())
        return {};
    return L.decode(bytes.constData() + (n - 1) * L.size());
}

// Three tariffs; the second carries every field, flagged.
void writeThree(const TestEnv& env)
{
    // Each field keeps its own generated text, except the amounts, which must convert, and the
    // flag, which must read as ticked.
    TariffFields full = EveryTariffField();
    full[Tariff::Ordinaria].second = "150,00";
    full[Tariff::Scontata].second = "100,00";
    full[Tariff::TarScontata].second = QStringLiteral("S\u00EC");
    WriteTariffs(env, {{{"ID", "A1"}, {"Tipologia", "T"}, {"Descrizione", "Primo"}, {"Ordinaria", "10,00"},
                        {"Scontata", "8,00"}, {"TarScontata", "No"}},
                       full,
                       {{"ID", "C3"}, {"Tipologia", "T"}, {"Descrizione", "Terzo"}, {"Ordinaria", "30,00"},
                        {"Scontata", "25,00"}, {"TarScontata", "No"}}});
}

// The card as the launcher opens it, in a fresh program folder.
struct CardFixture {
    // The environment is declared before the shell, so it is built first and destroyed last, and
    // the shell lives wholly within its temporary folder.
    TestEnv env;
    Shell shell;
    CardFixture()
    {
        ShowWindow(frmAvvio);
        // The card is opened by clicking the launcher's picture, so each test also passes through
        // the launcher's own path.
        QTest::mouseClick(frmAvvio->findChild<ClickLabel*>("imgTariffario"), Qt::LeftButton);
        // The card must be the active window, or focus checks and key presses would not work.
        ShowActive(frmTariffario);
    }
};

// Fills the five required fields of a new card.
void fillRequired()
{
    // The two amounts are not typed, because a new card already shows 0,00 in both and the save
    // accepts that.
    type("txtID", "730");
    type("txtTipologia", "Fiscale");
    type("txtDescrizione", "Modello 730");
}

}  // namespace

// Each test opens the card through a CardFixture, works it by clicks and keys and then looks at
// three things: the controls, the recorded messages and the bytes of the archive. The position
// label links them, since it decides whether a save appends or rewrites a record. Several tests
// write the archive after the card is open, which works because navigation reads the file at the
// click.
class TestTariffario : public QObject {
    Q_OBJECT
private slots:
    void opensOnANewCard()
    {
        CardFixture f;
        QVERIFY(frmTariffario->isVisible());
        // The launcher hides while the card is open.
        QVERIFY(!frmAvvio->isVisible());
        QCOMPARE(frmTariffario->windowTitle(), QString(" Varlendo - Tariffario Servizi"));
        QCOMPARE(edit("txtOrdinaria")->text(), QString("0,00"));
        QCOMPARE(edit("txtScontata")->text(), QString("0,00"));
        for (const char* e : {"txtID", "txtTipologia", "txtDescrizione", "txtSpese", "txtNote", "txtCopia"})
            QCOMPARE(edit(e)->text(), QString());
        QVERIFY(!flag()->isChecked());
        QCOMPARE(label(), QString());
        // There is no request form yet, so there is nothing to open.
        QVERIFY(!button("btnApri")->isEnabled());
        QVERIFY(edit("txtCopia")->isReadOnly());
        QCOMPARE(QApplication::focusWidget(), edit("txtID"));
        QCOMPARE(ControlText(frmTariffario, "panInfo"), QString("Pronto per archiviare una nuova scheda..."));
        QCOMPARE(button("btnSfoglia")->text(), QString("Sfoglia..."));
        QCOMPARE(button("btnApri")->text(), QString("Apri"));
        QCOMPARE(flag()->text(), QString("Tariffa scontata"));
        // Every label above an edit reads as its field's caption.
        for (int i = 0; i <= Tariff::Copia; ++i) {
            // The label's name is derived from the edit's: txtID loses its first three letters and
            // becomes lblID. The loop ends at Copia because the fields after it are a check box
            // and hidden labels.
            const QString base = QString::fromLatin1(L.field(i).control).mid(3);
            QCOMPARE(ControlText(frmTariffario, "lbl" + base), QString::fromUtf8(L.field(i).caption));
        }
    }

    void savedCardBytes()
    {
        CardFixture f;
        // Opening a new card must not create the archive; the first successful save does.
        QVERIFY(!QFile::exists(f.env.file("Tariffario.dak")));
        // The blanks around the code test trimming, and the lower-case tax code further down tests
        // the change to capitals.
        type("txtID", "  730-ORD ");
        type("txtTipologia", "Fiscale");
        type("txtDescrizione", QStringLiteral("Modello 730 pi\u00F9 \u20AC"));
        type("txtOrdinaria", "120,5");  // not left before Save
        type("txtScontata", "90");
        type("txtCodFisc", "rssmra80a01f205x");
        type("txtEmail", " studio@esempio.it ");
        type("txtNote", QStringLiteral("Nota \u0416"));
        flag()->setChecked(true);
        // A letter the archive's code page lacks is refused, never stored as "?".
        click("cmdSalva");
        QCOMPARE(f.env.messages.lastKind(), Messages::Warning);
        QCOMPARE(f.env.messages.lastText(),
                 QStringLiteral("Attenzione: il carattere \u00AB\u0416\u00BB del campo \u00ABNote\u00BB non pu\u00F2 "
                                "essere memorizzato in archivio. Sostituirlo con un carattere consentito prima di "
                                "salvare."));
        // The focus goes to the refused field so that the user can correct it at once.
        QCOMPARE(QApplication::focusWidget(), edit("txtNote"));
        QVERIFY(!QFile::exists(f.env.file("Tariffario.dak")));
        // This letter is outside plain ASCII but exists in the code page, so the save accepts it.
        type("txtNote", QStringLiteral("Nota \u00E6"));
        click("cmdSalva");
        QCOMPARE(f.env.messages.lastKind(), Messages::Information);
        QCOMPARE(f.env.messages.lastText(), kRecordInsertedText);
        // The save gives the new card its record number, which turns the next save into an update.
        QCOMPARE(label(), QString("1"));
        // Saving also formats the amounts on the card, although the field was not left: 120,5
        // becomes 120,50.
        QCOMPARE(edit("txtOrdinaria")->text(), QString("120,50"));
        QCOMPARE(edit("txtScontata")->text(), QString("90,00"));

        // A record has 24 fields; those not set here must be stored empty.
        QStringList v(24);
        v[Tariff::ID] = "730-ORD";
        v[Tariff::Tipologia] = "Fiscale";
        v[Tariff::Descrizione] = QStringLiteral("Modello 730 pi\u00F9 \u20AC");
        v[Tariff::Ordinaria] = "120,50";
        v[Tariff::Scontata] = "90,00";
        v[Tariff::CodFisc] = "RSSMRA80A01F205X";
        v[Tariff::Email] = "studio@esempio.it";
        v[Tariff::Note] = QStringLiteral("Nota \u00E6");
        v[Tariff::TarScontata] = QStringLiteral("S\u00EC");
        const QByteArray bytes = archive(f.env);
        QCOMPARE(bytes.size(), 4042);
        // This compares with the layout's own encoder. The three literal checks that follow do not
        // depend on it and would catch an encoder that changed along with the card.
        QCOMPARE(bytes, L.encode(v));
        // A field starts with its text's length: 17 characters are announced by the byte 11 in
        // hexadecimal. The accented letter and the euro sign count as one character each.
        QCOMPARE(bytes.mid(72, 18), QByteArray("\x11Modello 730 pi\xF9 \x80"));
        QCOMPARE(bytes.mid(2533, 3), QByteArray("\x02S\xEC", 3));
        // The literal is split because a hexadecimal escape takes in every hex digit that follows,
        // so 90 would become part of it.
        QCOMPARE(bytes.mid(339, 6), QByteArray("\x05" "90,00"));

        // A second save updates the same record; unticked is stored "No".
        flag()->setChecked(false);
        click("cmdSalva");
        QCOMPARE(f.env.messages.lastText(), kRecordUpdatedText);
        // The size is unchanged, so the record was rewritten in place and no second one was
        // appended.
        QCOMPARE(archive(f.env).size(), 4042);
        QCOMPARE(archive(f.env).mid(2533, 3), QByteArray("\x02No", 3));
    }

    // Each row names the first field that fails and the message expected for it, in the order in
    // which the save checks them.
    void saveChecksInOrder_data()
    {
        QTest::addColumn<QString>("field");
        QTest::addColumn<QString>("message");
        QTest::newRow("code") << "txtID"
                              << "Attenzione: per salvare la scheda è necessario indicare il codice identificativo del "
                                 "servizio.";
        QTest::newRow("type") << "txtTipologia"
                              << "Attenzione: per salvare la scheda è necessario indicare la tipologia di servizio.";
        QTest::newRow("description")
            << "txtDescrizione" << "Attenzione: per salvare la scheda è necessario indicare la descrizione del servizio.";
        QTest::newRow("ordinary") << "txtOrdinaria"
                                  << "Attenzione: per salvare la scheda è necessario indicare la tariffa ordinaria.";
        QTest::newRow("discounted") << "txtScontata"
                                    << "Attenzione: per salvare la scheda è necessario indicare la tariffa scontata.";
    }
    void saveChecksInOrder()
    {
        QFETCH(QString, field);
        QFETCH(QString, message);
        CardFixture f;
        // The archive gets content so that an unwanted write would show when the bytes are
        // compared.
        writeThree(f.env);
        const QByteArray before = archive(f.env);
        fillRequired();
        // This field and every later one fail; only this one is reported.
        // Texts hold blanks only; the amounts are emptied without being left.
        const QStringList order = {"txtID", "txtTipologia", "txtDescrizione", "txtOrdinaria", "txtScontata"};
        // For the row "ordinary" the loop starts at index 3: the first three fields stay filled,
        // both amounts are emptied, and the message must be about the ordinary rate. The amounts
        // are set with setText because one that is emptied and then left turns into 0,00 and would
        // pass the check.
        for (int i = int(order.indexOf(field)); i < order.size(); ++i)
            edit(qPrintable(order[i]))->setText(order[i].startsWith("txtOrd") || order[i].startsWith("txtSco")
                                                    ? QString()
                                                    : QString("   "));
        // The focus is moved elsewhere first, so finding it on the failing field afterwards proves
        // that the save put it there.
        edit("txtNote")->setFocus();
        click("cmdSalva");
        QCOMPARE(f.env.messages.shown.size(), 1);
        QCOMPARE(f.env.messages.lastKind(), Messages::Warning);
        QCOMPARE(f.env.messages.lastText(), message);
        QCOMPARE(QApplication::focusWidget(), edit(qPrintable(field)));
        QCOMPARE(archive(f.env), before);
        // A refused save must not give the card a record number.
        QCOMPARE(label(), QString());
    }

    void anAmountEmptiedAndLeftBecomesZero()
    {
        CardFixture f;
        // Emptying alone changes nothing yet; the zero appears when the focus moves on.
        type("txtOrdinaria", "");
        edit("txtScontata")->setFocus();
        QCOMPARE(edit("txtOrdinaria")->text(), QString("0,00"));
    }

    void anAmountThatDoesNotConvertIsRefused_data()
    {
        // Both texts use characters the amount field accepts, so they get past the input filter
        // and are caught by the conversion at save time.
        QTest::addColumn<QString>("field");
        QTest::addColumn<QString>("typed");
        QTest::newRow("two commas typed") << "txtOrdinaria" << "1,2,3";
        QTest::newRow("a lone comma") << "txtScontata" << ",";
    }
    void anAmountThatDoesNotConvertIsRefused()
    {
        QFETCH(QString, field);
        QFETCH(QString, typed);
        CardFixture f;
        fillRequired();
        type(qPrintable(field), typed);
        // Were the text replaced by 0,00 here, the save would store an amount the user did not
        // mean.
        edit("txtNote")->setFocus();  // leaving keeps what does not convert
        QCOMPARE(edit(qPrintable(field))->text(), typed);
        click("cmdSalva");
        QCOMPARE(f.env.messages.shown.size(), 1);
        QCOMPARE(f.env.messages.lastKind(), Messages::Warning);
        QCOMPARE(f.env.messages.lastText(), kAmountInvalidText);
        QCOMPARE(QApplication::focusWidget(), edit(qPrintable(field)));
        QCOMPARE(edit(qPrintable(field))->text(), typed);
        QVERIFY(archive(f.env).isEmpty());
    }

    void aStoredAmountThatDoesNotConvertIsNeverRewritten()
    {
        CardFixture f;
        // The archive is written directly, so it can hold an amount that the card would not have
        // saved.
        WriteTariffs(f.env, {{{"ID", "X"}, {"Tipologia", "T"}, {"Descrizione", "D"}, {"Ordinaria", "dieci euro"},
                              {"Scontata", "5"}}});
        const QByteArray before = archive(f.env);
        click("cmdPrimo");
        // The text is shown as stored rather than replaced by zero, so the user can see what has
        // to be corrected.
        QCOMPARE(edit("txtOrdinaria")->text(), QString("dieci euro"));
        click("cmdSalva");
        QCOMPARE(f.env.messages.lastText(), kAmountInvalidText);
        QCOMPARE(archive(f.env), before);
        type("txtOrdinaria", "10");
        click("cmdSalva");
        QCOMPARE(f.env.messages.lastText(), kRecordUpdatedText);
        QCOMPARE(record(f.env, 1)[Tariff::Ordinaria], QString("10,00"));
        // The other amount was stored as "5" and accepted as it was; the successful save rewrites
        // it in the usual form with two decimals.
        QCOMPARE(record(f.env, 1)[Tariff::Scontata], QString("5,00"));
    }

    void duplicateNeedsASavedCard()
    {
        CardFixture f;
        // The card is filled but has no record number, and that number is what the duplication
        // asks for. The refusal leaves the texts in place and creates no archive.
        fillRequired();
        click("cmdDuplica");
        QCOMPARE(f.env.messages.lastKind(), Messages::Warning);
        QCOMPARE(f.env.messages.lastText(),
                 QString("Attenzione: la duplicazione di una scheda può avvenire soltanto dopo che questa è stata "
                         "inserita in archivio."));
        QCOMPARE(edit("txtID")->text(), QString("730"));
        QVERIFY(!QFile::exists(f.env.file("Tariffario.dak")));
    }

    void duplicateKeepsTheTextsAndSaveAppends()
    {
        CardFixture f;
        writeThree(f.env);
        const QByteArray before = archive(f.env);
        click("cmdPrimo");
        click("cmdAvanti");
        QCOMPARE(label(), QString("2"));
        QVERIFY(flag()->isChecked());
        QVERIFY(button("btnApri")->isEnabled());
        // Clears what came before, so the count of one refers to the duplication alone.
        f.env.messages.clear();
        click("cmdDuplica");
        QCOMPARE(f.env.messages.shown.size(), 1);
        QCOMPARE(f.env.messages.lastKind(), Messages::Information);
        QCOMPARE(f.env.messages.lastText(),
                 QString("E' ora possibile apportare le proprie modifiche alla scheda corrente.\n\r\n\r"
                         "Al termine premere Salva per inserire la scheda in archivio."));
        // The cleared number is what makes the next save append a record instead of overwriting
        // the one that was duplicated.
        QCOMPARE(label(), QString());
        // The code, the request form and the attachments belong to one tariff and are emptied. The
        // rest is carried over.
        QCOMPARE(edit("txtID")->text(), QString());
        QCOMPARE(edit("txtCopia")->text(), QString());
        QVERIFY(!button("btnApri")->isEnabled());
        for (const char* hidden : {"lblFile01", "lblFile02", "lblFile03", "lblDesc01", "lblDesc02", "lblDesc03"})
            QCOMPARE(ControlText(frmTariffario, hidden), QString());
        QCOMPARE(QApplication::focusWidget(), edit("txtID"));
        // Everything else stays, the flag too; nothing is written yet.
        const QStringList second = record(f.env, 2);
        // The card is compared with the archive, so every text from the type to the notes must
        // have survived.
        for (int i = Tariff::Tipologia; i <= Tariff::Note; ++i)
            QCOMPARE(ControlText(frmTariffario, L.field(i).control), second[i]);
        QVERIFY(flag()->isChecked());
        QCOMPARE(archive(f.env), before);

        type("txtID", "COPIA");
        click("cmdSalva");
        QCOMPARE(f.env.messages.lastText(), kRecordInsertedText);
        QCOMPARE(label(), QString("4"));
        QCOMPARE(archive(f.env).left(3 * L.size()), before);  // record 2 as it was
        // The new record equals the second one except for its code and the seven file fields,
        // which are empty.
        QStringList expected = second;
        expected[Tariff::ID] = "COPIA";
        for (int i : {Tariff::Copia, Tariff::File01, Tariff::File02, Tariff::File03, Tariff::Desc01,
                      Tariff::Desc02, Tariff::Desc03})
            expected[i] = QString();
        QCOMPARE(record(f.env, 4), expected);
    }

    void navigationLoadsEveryField()
    {
        CardFixture f;
        writeThree(f.env);
        // Coming from the last record and going back checks that the third record's shorter
        // content is fully replaced by the second's.
        click("cmdUltimo");
        QCOMPARE(label(), QString("3"));
        click("cmdIndietro");
        QCOMPARE(label(), QString("2"));
        const QStringList second = record(f.env, 2);
        // Covers every field of the layout, hidden labels included. The flag is a check box and is
        // tested by its state instead of its text.
        for (int i = 0; i < L.fieldCount(); ++i) {
            if (i == Tariff::TarScontata)
                QVERIFY(flag()->isChecked());
            else
                QCOMPARE(ControlText(frmTariffario, L.field(i).control), second[i]);
        }
        // A long text shows its beginning.
        QCOMPARE(edit("txtDescrizione")->cursorPosition(), 0);
        click("cmdAvanti");
        click("cmdAvanti");  // at the last record nothing happens
        QCOMPARE(label(), QString("3"));
        // Record 3 is not flagged, so the tick from record 2 must have been removed on loading.
        QVERIFY(!flag()->isChecked());
        click("cmdPrimo");
        click("cmdIndietro");  // at record 1 nothing happens
        QCOMPARE(label(), QString("1"));
        click("cmdNuovo");
        click("cmdAvanti");  // a new card goes to record 1
        QCOMPARE(label(), QString("1"));
        // Reaching either end is silent: no message is shown for a step that leads nowhere.
        QVERIFY(f.env.messages.shown.isEmpty());
    }

    void aDamagedFlagUnticksTheBox()
    {
        CardFixture f;
        // Only the accented word counts as ticked. The plain "si" is some other text and must read
        // as unticked, even right after a record that was ticked.
        WriteTariffs(f.env, {{{"ID", "A"}, {"TarScontata", QStringLiteral("S\u00EC")}},
                             {{"ID", "B"}, {"TarScontata", "si"}}});
        click("cmdPrimo");
        QVERIFY(flag()->isChecked());
        click("cmdAvanti");
        QVERIFY(!flag()->isChecked());
    }

    void emptyArchiveNavigation()
    {
        CardFixture f;
        const QString empty = kEmptyArchiveText;
        // Reading a missing archive creates it as an empty file and then reports that it holds no
        // records.
        click("cmdPrimo");
        QCOMPARE(f.env.messages.lastText(), empty);
        QVERIFY(QFileInfo(f.env.file("Tariffario.dak")).isFile());
        click("cmdUltimo");
        click("cmdIndietro");
        QCOMPARE(f.env.messages.shown.size(), 3);
        // A leftover number, as if the records had gone while the card was open. Going forward
        // finds the archive empty, reports it and clears the number.
        SetControlText(frmTariffario, "lblPosizione", "7");
        click("cmdAvanti");
        QCOMPARE(label(), QString());
        QCOMPARE(f.env.messages.shown.size(), 4);
        QCOMPARE(f.env.messages.lastKind(), Messages::Information);
        // At record 1 going back stops before any message, so the count stays at four.
        SetControlText(frmTariffario, "lblPosizione", "1");
        click("cmdIndietro");
        QCOMPARE(f.env.messages.shown.size(), 4);
    }

    void aStaleRecordNumberFailsTheSave()
    {
        CardFixture f;
        writeThree(f.env);
        const QByteArray before = archive(f.env);
        fillRequired();
        // Five points past the end of three records. The save must not append or leave a gap: it
        // reports an error, and the card keeps its number and texts so that nothing typed is lost.
        SetControlText(frmTariffario, "lblPosizione", "5");  // the archive has three
        click("cmdSalva");
        QCOMPARE(f.env.messages.lastKind(), Messages::Error);
        QCOMPARE(f.env.messages.lastText(), kArchiveErrorText);
        QCOMPARE(archive(f.env), before);
        QCOMPARE(label(), QString("5"));
        QCOMPARE(edit("txtID")->text(), QString("730"));
    }

    void anArchiveThatCannotBeOpenedIsReported()
    {
        CardFixture f;
        // A folder with the archive's name cannot be opened as a file, which makes both saving and
        // reading fail.
        QVERIFY(QDir().mkdir(f.env.file("Tariffario.dak")));
        fillRequired();
        click("cmdSalva");
        QCOMPARE(f.env.messages.lastKind(), Messages::Error);
        QCOMPARE(f.env.messages.lastText(), kArchiveErrorText);
        QCOMPARE(label(), QString());
        click("cmdUltimo");
        QCOMPARE(f.env.messages.shown.size(), 2);
        QCOMPARE(f.env.messages.lastText(), kArchiveErrorText);
        // The failed navigation must not clear what the user has typed.
        QCOMPARE(edit("txtID")->text(), QString("730"));
    }

    void enterOrderAndFilters()
    {
        CardFixture f;
        const char* order[] = {"txtID", "txtTipologia", "txtDescrizione", "txtOrdinaria", "txtScontata",
                               "txtSpese", "txtPersona", "txtCodFisc", "txtRecapito", "txtEmail", "txtUffici",
                               "txtRequisiti", "txtDocumenti", "txtPagamento", "txtTempi", "txtNote", "txtCopia"};
        // Sixteen steps join the seventeen fields. Enter on the last one is not pressed here,
        // since in the request form it opens the chooser.
        for (int i = 0; i + 1 < 17; ++i) {
            QCOMPARE(QApplication::focusWidget(), edit(order[i]));
            // The marker's name comes from the edit's, as in effID for txtID. It shows while its
            // field has the focus and hides when the focus leaves.
            const QString eff = "eff" + QString(order[i]).mid(3);
            QVERIFY(frmTariffario->findChild<QWidget*>(eff)->isVisible());
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
            QVERIFY(!frmTariffario->findChild<QWidget*>(eff)->isVisible());
        }
        QCOMPARE(QApplication::focusWidget(), edit("txtCopia"));
        // Reaching the request form by Enter must not open the file chooser by itself.
        QVERIFY(f.env.files.titles.isEmpty());
        // Tab order goes on to the buttons and the check box.
        QTest::keyClick(edit("txtCopia"), Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), button("btnSfoglia"));
        QVERIFY(f.env.files.titles.isEmpty());
        QTest::keyClick(button("btnSfoglia"), Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), static_cast<QWidget*>(flag()));  // Apri is disabled

        // Letters, blanks and the minus sign are dropped as they are typed, leaving 1,5; the
        // second decimal is added once the field is left.
        type("txtOrdinaria", "a1b,5 -");
        QCOMPARE(edit("txtOrdinaria")->text(), QString("1,5"));
        edit("txtID")->setFocus();
        QCOMPARE(edit("txtOrdinaria")->text(), QString("1,50"));
        type("txtCodFisc", " rssmra ");
        QCOMPARE(edit("txtCodFisc")->text(), QString("RSSMRA"));
        type("txtEmail", " a@b.it ");
        QCOMPARE(edit("txtEmail")->text(), QString("a@b.it"));
        type("txtID", QString(30, 'x'));
        // The edits stop at their fields' capacity: 20 characters for the code, 15 for an amount
        // and 250 for the description.
        QCOMPARE(edit("txtID")->text().size(), 20);
        type("txtScontata", QString(20, '9'));
        QCOMPARE(edit("txtScontata")->text().size(), 15);
        type("txtDescrizione", QString(260, 'd'));
        QCOMPARE(edit("txtDescrizione")->text().size(), 250);
    }

    void theRequestFormIsChosenNeverTyped()
    {
        CardFixture f;
        QLineEdit* copia = edit("txtCopia");
        // A queued choice is what the next chooser returns. With an empty queue the chooser acts
        // as cancelled, which is what the later key press relies on.
        f.env.files.choices.enqueue({FileChoice::Chosen, "/studio/moduli/richiesta 730.pdf"});
        copia->setFocus();
        QTest::keyClick(copia, Qt::Key_Return);
        QCOMPARE(f.env.files.titles, QStringList{"Selezionare il file da allegare:"});
        QCOMPARE(f.env.files.filters, QStringList{"Tutti i file (*.*)"});
        QCOMPARE(copia->text(), QString("/studio/moduli/richiesta 730.pdf"));
        QVERIFY(button("btnApri")->isEnabled());
        click("btnApri");
        // The path is handed over as a file URL, so its blank is written as %20.
        QCOMPARE(f.env.opener.opened, QStringList{"file:///studio/moduli/richiesta%20730.pdf"});

        // Any other key opens the chooser too; cancelling keeps the path.
        QTest::keyClick(copia, Qt::Key_A);
        QCOMPARE(f.env.files.titles.size(), 2);
        QCOMPARE(copia->text(), QString("/studio/moduli/richiesta 730.pdf"));
        // Tab neither types nor chooses.
        copia->setFocus();
        QTest::keyClick(copia, Qt::Key_Backtab);
        QCOMPARE(f.env.files.titles.size(), 2);
        // Backspace and Delete empty it.
        copia->setFocus();
        QTest::keyClick(copia, Qt::Key_Backspace);
        QCOMPARE(copia->text(), QString());
        QVERIFY(!button("btnApri")->isEnabled());
        // The path is set without going through the chooser, and the button still follows: it
        // depends on the text itself.
        SetControlText(frmTariffario, "txtCopia", "/a.pdf");
        QVERIFY(button("btnApri")->isEnabled());
        QTest::keyClick(copia, Qt::Key_Delete);
        QCOMPARE(copia->text(), QString());
        // Still two, so neither Backspace nor Delete opened the chooser.
        QCOMPARE(f.env.files.titles.size(), 2);

        // The button chooses as well; the picture clears; a failing chooser empties.
        f.env.files.choices.enqueue({FileChoice::Chosen, "/b.odt"});
        click("btnSfoglia");
        QCOMPARE(copia->text(), QString("/b.odt"));
        click("imgCancella01");
        QCOMPARE(copia->text(), QString());
        QVERIFY(!button("btnApri")->isEnabled());
        // A path is put back first, so that the emptying by the failed chooser can be seen. A
        // cancelled one would have kept it.
        SetControlText(frmTariffario, "txtCopia", "/c.pdf");
        f.env.files.choices.enqueue({FileChoice::Failed, QString()});
        click("btnSfoglia");
        QCOMPARE(copia->text(), QString());
        QVERIFY(f.env.messages.shown.isEmpty());

        // The chosen form is saved with the card.
        fillRequired();
        f.env.files.choices.enqueue({FileChoice::Chosen, "/studio/m.pdf"});
        click("btnSfoglia");
        click("cmdSalva");
        QCOMPARE(record(f.env, 1)[Tariff::Copia], QString("/studio/m.pdf"));
    }

    void aPathThatWouldNotSurviveIsRefused_data()
    {
        QTest::addColumn<QString>("path");
        // The slash and 250 letters make 251 characters, one more than the field can hold.
        QTest::newRow("too long") << "/" + QString(250, 'p');
        QTest::newRow("outside the code page") << QStringLiteral("/studio/\u0416urnal.pdf");
        QTest::newRow("blank at the end") << "/studio/modulo.pdf ";
    }
    void aPathThatWouldNotSurviveIsRefused()
    {
        QFETCH(QString, path);
        CardFixture f;
        // A path is already there, so the test can show that a refused choice leaves the earlier
        // one in place.
        SetControlText(frmTariffario, "txtCopia", "/prima.pdf");
        f.env.files.choices.enqueue({FileChoice::Chosen, path});
        click("btnSfoglia");
        QCOMPARE(f.env.messages.shown.size(), 1);
        QCOMPARE(f.env.messages.lastKind(), Messages::Warning);
        QVERIFY(f.env.messages.lastText().startsWith(
            "Attenzione: il percorso del modulo di richiesta non può essere salvato nella scheda."));
        QCOMPARE(edit("txtCopia")->text(), QString("/prima.pdf"));
        // Exactly the capacity is kept.
        const QString longest = "/" + QString(249, 'p');
        f.env.files.choices.enqueue({FileChoice::Chosen, longest});
        click("btnSfoglia");
        QCOMPARE(edit("txtCopia")->text(), longest);
        QCOMPARE(f.env.messages.shown.size(), 1);
    }

    void thePersonComesFromTheClientPicker()
    {
        CardFixture f;
        // Both names are 50 letters long, so with the blank between them the card shows 50 + 1 +
        // 50 = 101 characters.
        const QString surname = QString(50, 'C');
        const QString name = QString(50, 'N');
        ArchiveBuilder(ClientLayout())
            .add({{"Cognome", surname}, {"Nome", name}, {"CodFisc", "RSSMRA80A01F205X"}, {"Recapito", "0543 1"},
                  {"Email", "c@esempio.it"}, {"Note", "altro"}})
            .writeTo(f.env.file("Clienti.dak"));
        type("txtNote", "resta");
        QString tag;
        f.env.modal.expect([&](QDialog* d) {
            // The picker is told who called it through this hidden label; the value checked below
            // is the tariff card's.
            tag = ControlText(d, "lblMemory");
            // The list is filled by the search, so a row can be picked only after this click.
            QTest::mouseClick(d->findChild<QAbstractButton*>("btnCerca"), Qt::LeftButton);
            auto* list = d->findChild<QAbstractItemView*>("lstRecords");
            const QModelIndex first = list->model()->index(0, 0);
            list->setCurrentIndex(first);
            // Item views take their mouse events on the viewport, so the double click is sent
            // there, in the middle of the first row.
            QTest::mouseDClick(list->viewport(), Qt::LeftButton, {}, list->visualRect(first).center());
        });
        click("impPersona");
        QCOMPARE(f.env.modal.ran, QStringList{"TfrmTrovaClienti"});
        QCOMPARE(tag, QString("tariffario"));
        QCOMPARE(edit("txtPersona")->text(), surname + " " + name);  // 101 characters, whole on the card
        QCOMPARE(edit("txtCodFisc")->text(), QString("RSSMRA80A01F205X"));
        QCOMPARE(edit("txtRecapito")->text(), QString("0543 1"));
        QCOMPARE(edit("txtEmail")->text(), QString("c@esempio.it"));
        // The client's own notes must not replace the tariff's.
        QCOMPARE(edit("txtNote")->text(), QString("resta"));
        // Choosing a client fills fields of the card but does not tie it to a record; the next
        // save still inserts.
        QCOMPARE(label(), QString());
        fillRequired();
        click("cmdSalva");
        // The field holds 50 characters, exactly the surname, so the blank and the first name are
        // lost in the archive.
        QCOMPARE(record(f.env, 1)[Tariff::Persona], surname);  // cut to 50 when saved
    }

    // The window depends on the value: digits alone lead to the VAT number check, and anything
    // else, an empty field included, leads to the tax code check.
    void checkButtonOpensItsWindow_data()
    {
        QTest::addColumn<QString>("value");
        QTest::addColumn<QString>("window");
        QTest::newRow("digits only") << "12345678901" << "TfrmPartitaIva";
        QTest::newRow("tax code") << "RSSMRA80A01F205X" << "TfrmCodFisc";
        QTest::newRow("empty") << "" << "TfrmCodFisc";
        QTest::newRow("digits and a blank") << "123 456" << "TfrmCodFisc";
    }
    void checkButtonOpensItsWindow()
    {
        QFETCH(QString, value);
        QFETCH(QString, window);
        CardFixture f;
        // Set directly, so the value reaches the button exactly as the row gives it, without the
        // field's typing rules.
        edit("txtCodFisc")->setText(value);
        click("btnCodFisc");
        QCOMPARE(f.env.modal.ran, QStringList{window});
    }

    void emailOpensTheMailProgram()
    {
        CardFixture f;
        type("txtEmail", "studio@esempio.it?cc=altro@x.it");
        click("btnEmail");
        // The question mark and the equals sign are percent-encoded, so they stay part of the
        // address instead of starting a list of mail parameters.
        QCOMPARE(f.env.opener.opened, QStringList{"mailto:studio@esempio.it%3Fcc%3Daltro@x.it"});
    }

    void toolbarOpensItsWindows()
    {
        CardFixture f;
        writeThree(f.env);
        click("cmdUltimo");
        QString memory, file1;
        // A handler serves one window. This one is used up by cmdFile, and the next two windows
        // open without any.
        f.env.modal.expect([&](QDialog* d) {
            memory = ControlText(d, "lblMemory");
            file1 = ControlText(d, "txtFile01");
            SetControlText(d, "txtDesc01", "Listino");
            QTest::mouseClick(d->findChild<QAbstractButton*>("btnApplica"), Qt::LeftButton);
        });
        click("cmdFile");
        click("cmdScontate");
        click("cmdEsporta");
        // Adds to the first window's value, so a single comparison shows that both windows were
        // told the same caller.
        f.env.modal.expect([&](QDialog* d) { memory += "|" + ControlText(d, "lblMemory"); });
        click("cmdTrova");
        QCOMPARE(f.env.modal.ran,
                 QStringList({"TfrmAllegaCartella", "TfrmTariffeScontate", "TfrmExpTariffario", "TfrmTrovaTariffario"}));
        QCOMPARE(memory, QString("tariffario|tariffario"));
        QCOMPARE(file1, QString());
        // Applying the attachments changes the card's hidden label, and the archive takes it over
        // with the save that follows.
        QCOMPARE(ControlText(frmTariffario, "lblDesc01"), QString("Listino"));
        click("cmdSalva");
        QCOMPARE(record(f.env, 3)[Tariff::Desc01], QString("Listino"));
    }

    void searchReopensATariffInTheCard()
    {
        CardFixture f;
        writeThree(f.env);
        f.env.modal.expect([](QDialog* d) {
            auto* filter = d->findChild<QLineEdit*>("txtDescrizione");
            filter->setFocus();
            // Just the second tariff matches: its description is the generated text made from the
            // field's name, while the others read "Primo" and "Terzo". The search ignores case.
            QTest::keyClicks(filter, "descrizione");
            QTest::mouseClick(d->findChild<QAbstractButton*>("btnCerca"), Qt::LeftButton);
            auto* list = d->findChild<QAbstractItemView*>("lstRecords");
            QCOMPARE(list->model()->rowCount(), 1);
            const QModelIndex first = list->model()->index(0, 0);
            list->setCurrentIndex(first);
            QTest::mouseDClick(list->viewport(), Qt::LeftButton, {}, list->visualRect(first).center());
        });
        click("cmdTrova");
        // The card takes over the record's number along with its fields, so the save below updates
        // record 2 instead of adding a fourth.
        QCOMPARE(label(), QString("2"));
        QCOMPARE(edit("txtDescrizione")->text(), record(f.env, 2)[Tariff::Descrizione]);
        QVERIFY(flag()->isChecked());
        QVERIFY(button("btnApri")->isEnabled());
        type("txtNote", "Riaperto");
        click("cmdSalva");
        QCOMPARE(f.env.messages.lastText(), kRecordUpdatedText);
        QCOMPARE(record(f.env, 2)[Tariff::Note], QString("Riaperto"));
    }

    void printTakesTheCardAsShown()
    {
        CardFixture f;
        // Nothing is saved here, so the text can reach the sheet only from the card itself,
        // trimmed of its blanks.
        type("txtDescrizione", "  Non salvata ");
        QString value;
        f.env.modal.expect([&](QDialog* d) {
            auto* w = qobject_cast<DocumentPrintWindow*>(d);
            QVERIFY(w);
            // The sheet is prepared from the open window rather than printed, which gives access
            // to its items.
            const Report r = PrepareDocumentSheet(w->sheet());
            value = r.prepared().first().item("txtDescrizione")->text();
        });
        click("cmdStampa");
        QCOMPARE(f.env.modal.ran, QStringList{"TfrmStampaTariffa"});
        QCOMPARE(value, QString("Non salvata"));
    }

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
        QCOMPARE(title, QString("Applicazione Tariffario Servizi."));
        // The stored text separates paragraphs with \r\n pairs and the window shows them with \n
        // alone. Nine on both sides means that none was lost or joined on the way.
        QCOMPARE(HelpTexts::TariffCard().text.split("\r\n\r\n").size(), 9);
        QCOMPARE(text.split("\n\n").size(), 9);
    }

    void descriptionLine()
    {
        CardFixture f;
        // With a path in place btnApri is enabled when its turn comes in the loop.
        SetControlText(frmTariffario, "txtCopia", "/modulo.pdf");  // Apri is enabled
        const QList<QPair<const char*, QString>> texts = {
            {"cmdNuovo", "Prepara la schermata per l'inserimento di una nuova scheda."},
            {"cmdDuplica", "Prepara la schermata per l'inserimento di una nuova scheda duplicando i dati correnti."},
            {"cmdSalva", "Salva la scheda corrente in archivio."},
            {"cmdTrova", "Trova una scheda in archivio."},
            {"cmdFile", "Allega file alla scheda corrente."},
            {"cmdStampa", "Stampa la scheda corrente."},
            {"cmdPrimo", "Visualizza la prima scheda in archivio."},
            {"cmdIndietro", "Visualizza la scheda precedente in archivio."},
            {"cmdAvanti", "Visualizza la scheda successiva in archivio."},
            {"cmdUltimo", "Visualizza l'ultima scheda in archivio."},
            {"cmdEsporta", "Esporta le schede in archivio in un file di Microsoft Excel."},
            {"cmdScontate", "Visualizza il riepilogo dei servizi con tariffa scontata."},
            {"cmdGuida", "Visualizza la guida in linea."},
            {"cmdEsci", "Esci da questa schermata di lavoro."},
            {"impPersona", "Importa i dati dall'archivio anagrafico dei Clienti."},
            {"btnCodFisc", "Controlla il codice fiscale."},
            {"btnEmail", "Invia una e-mail all'indirizzo indicato."},
            {"chkTarScontata",
             "Spunta questa casella per indicare che il servizio viene fornito a tariffa scontata."},
            {"btnSfoglia", "Seleziona il file del modulo da allegare alla scheda corrente."},
            {"btnApri", "Apri il file del modulo allegato alla scheda corrente."},
            {"imgCancella01", "Cancella la copia digitale del modulo per la richiesta del servizio."},
        };
        QWidget* background = frmTariffario->findChild<QWidget*>("panRecord");
        for (const auto& t : texts) {
            QWidget* control = frmTariffario->findChild<QWidget*>(QString::fromLatin1(t.first));
            QVERIFY2(control, t.first);
            // Moving to the background first must empty the line, so a description left over from
            // the previous control cannot pass for the next one's.
            Hover(background, QPoint(2, 2));
            QCOMPARE(ControlText(frmTariffario, "panInfo"), QString());
            Hover(control);
            // The control's name is put in front of both texts so that a failure tells which one
            // is wrong.
            QCOMPARE(t.first + ("=" + ControlText(frmTariffario, "panInfo")), t.first + ("=" + t.second));
        }
    }

    void nuovoClearsEveryFieldShownOrHidden()
    {
        CardFixture f;
        writeThree(f.env);
        // Record 2 is loaded because it has content in every field, so anything that is not
        // cleared will show.
        click("cmdUltimo");
        click("cmdIndietro");  // the tariff with every field, flagged
        QCOMPARE(label(), QString("2"));
        QVERIFY(flag()->isChecked());
        edit("txtNote")->setFocus();
        click("cmdNuovo");
        // Every field of the record, in record order, as the new card holds it.
        const QList<QPair<const char*, QString>> expected = {
            {"txtID", ""}, {"txtTipologia", ""}, {"txtDescrizione", ""}, {"txtOrdinaria", "0,00"},
            {"txtScontata", "0,00"}, {"txtSpese", ""}, {"txtPersona", ""}, {"txtCodFisc", ""}, {"txtRecapito", ""},
            {"txtEmail", ""}, {"txtUffici", ""}, {"txtRequisiti", ""}, {"txtDocumenti", ""}, {"txtPagamento", ""},
            {"txtTempi", ""}, {"txtNote", ""}, {"txtCopia", ""}, {"chkTarScontata", "No"}, {"lblFile01", ""},
            {"lblFile02", ""}, {"lblFile03", ""}, {"lblDesc01", ""}, {"lblDesc02", ""}, {"lblDesc03", ""},
            {"lblPosizione", ""}};
        // Each control gives one "name=value" text, and the two lists are compared at once. The
        // flag is turned into the word the archive would store, so it fits in the same list as the
        // others.
        QStringList want, have;
        for (const auto& e : expected) {
            want << QString::fromLatin1(e.first) + "=" + e.second;
            const QString value = QByteArray(e.first).startsWith("chk")
                ? (flag()->isChecked() ? QStringLiteral("S\u00EC") : QStringLiteral("No"))
                : ControlText(frmTariffario, QString::fromLatin1(e.first));
            have << QString::fromLatin1(e.first) + "=" + value;
        }
        QCOMPARE(have, want);
        QCOMPARE(QApplication::focusWidget(), edit("txtID"));
        QVERIFY(!button("btnApri")->isEnabled());
    }

    void leavingShowsTheLauncherAndComingBackStartsANewCard()
    {
        CardFixture f;
        writeThree(f.env);
        // The card is left while showing record 3, so a number or text that stayed behind would be
        // visible on return.
        click("cmdUltimo");
        click("cmdEsci");
        QVERIFY(!frmTariffario->isVisible());
        QVERIFY(frmAvvio->isVisible());
        // The launcher opens the card from this button as well as from the picture the fixture
        // clicks.
        QTest::mouseClick(frmAvvio->findChild<ClickLabel*>("btnTariffario"), Qt::LeftButton);
        QVERIFY(frmTariffario->isVisible());
        QCOMPARE(label(), QString());
        QCOMPARE(edit("txtID")->text(), QString());
        QCOMPARE(edit("txtOrdinaria")->text(), QString("0,00"));
        QVERIFY(!flag()->isChecked());
        // Leaving a loaded card asks nothing, and coming back reports nothing.
        QVERIFY(f.env.messages.shown.isEmpty());
    }
};

QTEST_MAIN(TestTariffario)
#include "test_tariffario.moc"
