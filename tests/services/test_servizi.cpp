/*
 * Drives the service card through its own controls and compares what it shows, the messages it
 * gives and the bytes of its archive. Each test starts from a fresh fixture with the card already
 * open, writes records where it needs them, then types and clicks. An empty lblPosizione marks a
 * card not yet stored, which Save appends; a number there marks the record that Save rewrites.
 * Handlers for modal windows, file choices and answers must be queued before the action that asks
 * for them.
 */
#include <QAbstractButton>
#include <QAbstractItemView>
#include <QCalendarWidget>
#include <QDir>
#include <QLabel>
#include <QTest>

#include "ServiceTestSupport.h"
#include "clients/ClientRecord.h"
#include "ListTestSupport.h"
#include "core/CardProtocol.h"
#include "services/ServiceHelp.h"
#include "tariffs/TariffTestSupport.h"
#include "tools/CheckWindow.h"
#include "ui/CardInput.h"

namespace {

// The answer of each of the four navigation buttons while the archive holds no record.
const QString kEmpty = QStringLiteral("L'archivio non contiene nessuna scheda.");

// Every field Save needs, typed as a user would.
void FillRequired()
{
    // The request date is not typed, since a new card already carries the current day.
    TypeCard("txtID", "CONS-01");
    TypeCard("txtTipologia", "Consulenza");
    TypeCard("txtDescrizione", "Parere scritto");
    TypeCard("txtTariffa", "150");
    TypeCard("txtCliente", "Rossi Mario");
    // Lower case on purpose: the card turns it into capitals, and the stored record is later
    // compared with RSSMRA80A01H501U.
    TypeCard("txtCodFisc", "rssmra80a01h501u");
}

// Chooses a request date in the date picker, as a user does: a key in the
// date field, a day in the calendar, "Importa".
void PickRequestDate(TestEnv& env, const QDate& day)
{
    // The handler has to be waiting before the key is sent, because that key opens the picker. The
    // day is captured by value, so the handler does not depend on the caller's variable.
    env.modal.expect([day](QDialog* d) {
        d->findChild<QCalendarWidget*>("calAppuntamenti")->setSelectedDate(day);
        QTest::mouseClick(d->findChild<QAbstractButton*>("btnImportaData"), Qt::LeftButton);
    });
    CardEdit("txtDataRic")->setFocus();
    // Space stands for an ordinary key here; Backspace and Delete would empty the field, and Tab
    // would leave it.
    QTest::keyClick(CardEdit("txtDataRic"), Qt::Key_Space);
    ShowActive(frmServizi);  // the card is the active window again once the picker is gone
}

// Save on a card that starts empty, one field filled after each refusal:
// each Save reports the first check still failing. `fill` is what the user
// does after the refusal of its row.
struct SaveStep {
    const char* name;
    QString message;
    // The control that must hold the focus after the refusal, so the user can fill it at once.
    const char* focus;
    // The environment is passed in because the request date cannot be typed: its step has to queue
    // a handler for the picker.
    std::function<void(TestEnv&)> fill;
};

// The order of the rows is the order of the checks in Save. Step i must satisfy check i and no
// later one, so that after the first n steps check n is the first to fail: with code, type and
// description filled, step 3 expects the tariff message.
QList<SaveStep> ServiceSaveSteps()
{
    const QString need = QStringLiteral("Attenzione: per salvare la scheda \u00E8 necessario indicare ");
    return {
        {"code", need + "il codice identificativo del servizio.", "txtID",
         [](TestEnv&) { TypeCard("txtID", "CONS-01"); }},
        {"type", need + "la tipologia di servizio.", "txtTipologia",
         [](TestEnv&) { TypeCard("txtTipologia", "Consulenza"); }},
        {"description", need + "la descrizione del servizio.", "txtDescrizione",
         [](TestEnv&) { TypeCard("txtDescrizione", "Parere scritto"); }},
        {"tariff", need + "la tariffa.", "txtTariffa", [](TestEnv&) { TypeCard("txtTariffa", "150"); }},
        {"request date", need + "la data di richiesta del servizio.", "txtDataRic",
         [](TestEnv& env) { PickRequestDate(env, QDate(2025, 3, 7)); }},
        {"client", need + "il nome del Cliente.", "txtCliente",
         [](TestEnv&) { TypeCard("txtCliente", "Rossi Mario"); }},
        {"tax code", need + "il codice fiscale del Cliente.", "txtCodFisc",
         [](TestEnv&) { TypeCard("txtCodFisc", "RSSMRA80A01H501U"); }},
    };
}

// Builds one string for each field of the layout, in record order, so the result can go straight
// to encode. Fields not named in the set stay empty. Each index must lie below fieldCount, and if
// one is given twice the last value wins.
QStringList Values(const RecordLayout& L, const QList<QPair<int, QString>>& set)
{
    QStringList v;
    for (int i = 0; i < L.fieldCount(); ++i)
        v << QString();
    for (const auto& p : set)
        v[p.first] = p.second;
    return v;
}

}  // namespace

// A slot ending in _data is not a test of its own: Qt Test runs it first to fill the table, then
// runs the slot of the same name once for each row, and each run builds its own fixture.
class TestServizi : public QObject {
    Q_OBJECT
private slots:
    void opensOnANewCard()
    {
        ServiceCardFixture f;
        // The fixture leaves the card open, with the launcher and the year menu hidden, so the
        // other tests can use the card at once.
        QVERIFY(frmServizi->isVisible());
        QVERIFY(!frmMenuServizi->isVisible());
        QVERIFY(!frmAvvio->isVisible());
        QCOMPARE(frmServizi->windowTitle(), QString(" Varlendo - Registro Servizi anno 2025"));
        QCOMPARE(CardText("lblFile"), f.archive());
        QCOMPARE(CardText("txtDataRic"), QString("20/05/2025"));
        QCOMPARE(CardText("txtTariffa"), QString("0,00"));
        const RecordLayout& L = ServiceLayout();
        // Three fields are left out of the loop because they do not start as empty text: the
        // request date and the tariff have preset values, and the paid flag is a check box.
        for (int i = 0; i < L.fieldCount(); ++i)
            if (i != Service::DataRic && i != Service::Tariffa && i != Service::Pagato)
                QCOMPARE(CardText(L.field(i).control), QString());
        QVERIFY(!PaidBox()->isChecked());
        QCOMPARE(CardText("lblPosizione"), QString());
        QCOMPARE(QApplication::focusWidget(), CardEdit("txtID"));
        QCOMPARE(CardText("panInfo"), QString("Pronto per archiviare una nuova scheda..."));
        // There is no invoice path yet, so there is nothing to open.
        QVERIFY(!frmServizi->findChild<QPushButton*>("btnApri")->isEnabled());
        // Nothing is created until a card command opens the archive.
        QVERIFY(!QFile::exists(f.archive()));
    }

    // Each row empties a single field while all the others are valid, which proves that each check
    // works alone. The chained test further down covers the order instead.
    void saveChecksInOrder_data()
    {
        QTest::addColumn<QString>("field");
        QTest::addColumn<QString>("message");
        const QString p = "Attenzione: per salvare la scheda è necessario indicare ";
        QTest::newRow("code") << "txtID" << p + "il codice identificativo del servizio.";
        QTest::newRow("type") << "txtTipologia" << p + "la tipologia di servizio.";
        QTest::newRow("description") << "txtDescrizione" << p + "la descrizione del servizio.";
        QTest::newRow("tariff") << "txtTariffa" << p + "la tariffa.";
        QTest::newRow("request date") << "txtDataRic" << p + "la data di richiesta del servizio.";
        QTest::newRow("client") << "txtCliente" << p + "il nome del Cliente.";
        QTest::newRow("tax code") << "txtCodFisc" << p + "il codice fiscale del Cliente.";
    }
    void saveChecksInOrder()
    {
        QFETCH(QString, field);
        QFETCH(QString, message);
        ServiceCardFixture f;
        // Two records are already stored, so a refused Save that appended or rewrote anything
        // would change the bytes compared at the end.
        WriteNumberedServices(f.archive(), 2);
        const QByteArray before = f.bytes();
        FillRequired();
        // Emptied the way a user can: the date field by Backspace, the others by typing.
        if (field == "txtDataRic") {
            CardEdit("txtDataRic")->setFocus();
            QTest::keyClick(CardEdit("txtDataRic"), Qt::Key_Backspace);
        } else if (field == "txtTariffa") {
            // Left, an emptied tariff becomes "0,00"; Save is clicked while still in it
            // (the toolbar takes no focus).
            TypeCard("txtTariffa", "");
        } else {
            // Blanks instead of nothing: a value made of blanks alone must count as missing.
            TypeCard(qPrintable(field), "  ");
        }
        // The focus is moved away so that finding it in the refused field proves that Save put it
        // there. The tariff is the exception, since leaving it would fill in "0,00" and the check
        // would pass.
        if (field != "txtTariffa")
            CardEdit("txtNote")->setFocus();
        ClickCard("cmdSalva");
        QCOMPARE(f.env.messages.shown.size(), 1);
        QCOMPARE(f.env.messages.lastKind(), Messages::Warning);
        QCOMPARE(f.env.messages.lastText(), message);
        QCOMPARE(QApplication::focusWidget(), CardEdit(qPrintable(field)));
        QCOMPARE(f.bytes(), before);
        // The refused card is still a new one, so a later Save would append it.
        QCOMPARE(CardText("lblPosizione"), QString());
    }

    // A service requested in another year than the register's would never be
    // counted by a fee summary: Save asks, and No writes nothing.
    void requestDateOutsideTheArchiveYearAsks_data()
    {
        QTest::addColumn<QString>("year");
        QTest::addColumn<QString>("stored");  // the request date of a saved record; empty: a new card (today)
        QTest::addColumn<bool>("asked");
        QTest::newRow("new card of 2024, today is in 2025") << "2024" << "" << true;
        QTest::newRow("new card of 2025") << "2025" << "" << false;
        QTest::newRow("record of 2024 dated in 2024") << "2024" << "31/12/2024" << false;
        // Day and month without leading zeros still convert, so the year 2023 is compared with
        // 2024 and the question comes.
        QTest::newRow("record of 2024 dated in 2023") << "2024" << "2/1/2023" << true;
        // February has no 31st, so there is no date to take a year from. The text ends in 2025 in
        // an archive of 2024, yet the card is saved without a question.
        QTest::newRow("a date that does not convert is not judged") << "2024" << "31/02/2025" << false;
    }
    void requestDateOutsideTheArchiveYearAsks()
    {
        QFETCH(QString, year);
        QFETCH(QString, stored);
        QFETCH(bool, asked);
        ServiceCardFixture f(year);
        // The archive file takes its name from the year given to the fixture, for example
        // "2024.ser".
        const QString file = year + ".ser";
        if (stored.isEmpty()) {
            // A new card keeps the current day as its request date, which is in 2025; only the
            // archive year decides whether the question comes.
            FillRequired();
        } else {
            // The stored case needs a loaded record, so that Save updates it instead of appending.
            WriteServices(f.env.file(file), {With(EveryServiceField(), "DataRic", stored)});
            ClickCard("cmdUltimo");
        }
        // Kept for the end of the test, where the date saved after Yes must equal what the card
        // showed.
        const QString shown = CardText("txtDataRic");
        const QByteArray before = f.env.readFile(file);
        f.env.messages.clear();
        f.env.messages.answers.clear();
        // Only one answer is queued, a No for the first Save. The rows that expect no question
        // leave it unused.
        f.env.messages.answers.enqueue(false);
        ClickCard("cmdSalva");
        const QString done = stored.isEmpty() ? kRecordInsertedText : kRecordUpdatedText;
        // Both outcomes give exactly one message at this point: the confirmation of the saved
        // record, or the question.
        if (!asked) {
            QCOMPARE(f.env.messages.shown.size(), 1);
            QCOMPARE(f.env.messages.lastText(), done);
            return;
        }
        QCOMPARE(f.env.messages.shown.size(), 1);
        QCOMPARE(f.env.messages.lastKind(), Messages::Confirm);
        QCOMPARE(f.env.messages.lastText(),
                 "Attenzione: la data di richiesta non appartiene all'anno dell'archivio aperto (" + year
                     + QStringLiteral("): il servizio non comparir\u00E0 nel riepilogo dei costi. Salvare comunque?"));
        // After No the file is unchanged, the focus is on the date to correct, and the position
        // still tells a new card from record 1.
        QCOMPARE(f.env.readFile(file), before);
        QCOMPARE(QApplication::focusWidget(), CardEdit("txtDataRic"));
        QCOMPARE(CardText("lblPosizione"), stored.isEmpty() ? QString() : QString("1"));
        // Yes saves it as it is.
        ClickCard("cmdSalva");
        // The three messages are the first question, the same question asked again, and the
        // confirmation that the record was saved.
        QCOMPARE(f.env.messages.shown.size(), 3);
        QCOMPARE(f.env.messages.lastText(), done);
        const QByteArray after = f.env.readFile(file);
        // One record in either case: a new card takes the archive from nothing to one record,
        // while an update rewrites the single record in place.
        QCOMPARE(after.size(), qsizetype(kServiceSize));
        QCOMPARE(ServiceLayout().decodeField(after.constData(), Service::DataRic), shown);
    }

    // Leaves two required fields empty at once, so the message shows which check runs first. The
    // date is emptied with Delete here, which works like Backspace.
    void dateWarningComesBeforeTheTaxCode()
    {
        ServiceCardFixture f;
        FillRequired();
        TypeCard("txtCodFisc", "");
        CardEdit("txtDataRic")->setFocus();
        QTest::keyClick(CardEdit("txtDataRic"), Qt::Key_Delete);
        ClickCard("cmdSalva");
        QCOMPARE(f.env.messages.lastText(),
                 QString("Attenzione: per salvare la scheda è necessario indicare la data di richiesta del servizio."));
        // The checks run before the archive is opened, and opening is what creates the file.
        QVERIFY(!QFile::exists(f.archive()));
    }

    void saveChecksFollowOneAnother_data()
    {
        QTest::addColumn<int>("step");
        const QList<SaveStep> steps = ServiceSaveSteps();
        for (int i = 0; i < steps.size(); ++i)
            QTest::newRow(steps[i].name) << i;
        // One row more than there are steps: index 7, with all seven steps done, is the Save that
        // succeeds.
        QTest::newRow("saved") << int(steps.size());
    }
    void saveChecksFollowOneAnother()
    {
        QFETCH(int, step);
        ServiceCardFixture f;
        // Nothing filled: the request date emptied by Backspace, the tariff
        // empty as a record without one leaves it.
        CardEdit("txtDataRic")->setFocus();
        QTest::keyClick(CardEdit("txtDataRic"), Qt::Key_Backspace);
        // The text is set while the focus is in the date field, so no leaving of the tariff
        // follows that would turn it into "0,00".
        CardEdit("txtTariffa")->setText(QString());
        CardEdit("txtNote")->setFocus();
        const QList<SaveStep> steps = ServiceSaveSteps();
        // Steps 0 to step - 1 are done in order. From the request date on, this includes a whole
        // pass through the picker.
        for (int i = 0; i < step; ++i)
            steps[i].fill(f.env);
        // Only the message of the Save below may count.
        f.env.messages.clear();
        ClickCard("cmdSalva");
        QCOMPARE(f.env.messages.shown.size(), 1);
        if (step == steps.size()) {
            QCOMPARE(f.env.messages.lastKind(), Messages::Information);
            QCOMPARE(f.env.messages.lastText(), QString("La scheda corrente \u00E8 stata inserita in archivio."));
            // The archive did not exist before, so its size must be that of one record.
            QCOMPARE(f.bytes().size(), kServiceSize);
            QCOMPARE(f.field(1, Service::DataRic), QString("07/03/2025"));
            // The step typed "150"; the stored text has the two decimals added.
            QCOMPARE(f.field(1, Service::Tariffa), QString("150,00"));
            return;
        }
        QCOMPARE(f.env.messages.lastKind(), Messages::Warning);
        QCOMPARE(f.env.messages.lastText(), steps[step].message);
        QCOMPARE(QApplication::focusWidget(), CardEdit(steps[step].focus));
        // A refusal at any step must leave no archive behind.
        QVERIFY(!QFile::exists(f.archive()));
        QCOMPARE(CardText("lblPosizione"), QString());
    }

    void nuovoClearsEveryFieldShownOrHidden()
    {
        ServiceCardFixture f;
        // The record's fields carry text such as "ID 0" and "File01 18", so a control that is not
        // cleared shows a leftover.
        WriteServices(f.archive(), {EveryServiceField()});
        ClickCard("cmdPrimo");
        QCOMPARE(CardText("lblPosizione"), QString("1"));
        // Puts the focus elsewhere first, so that finding it in txtID is the work of the button.
        CardEdit("txtNote")->setFocus();
        ClickCard("cmdNuovo");
        // Every field of the record, in record order, as the new card holds it.
        const QList<QPair<const char*, QString>> expected = {
            {"txtID", ""}, {"txtTipologia", ""}, {"txtDescrizione", ""}, {"txtTariffa", "0,00"},
            {"txtDataRic", "20/05/2025"}, {"txtDataEsp", ""}, {"txtPagamento", ""}, {"txtCliente", ""},
            {"txtCodFisc", ""}, {"txtDitta", ""}, {"txtIva", ""}, {"txtStato", ""}, {"txtUffici", ""},
            {"txtDocumenti", ""}, {"txtQuestioni", ""}, {"txtNote", ""}, {"txtCopia", ""}, {"chkPagato", "No"},
            {"lblFile01", ""}, {"lblFile02", ""}, {"lblFile03", ""}, {"lblDesc01", ""}, {"lblDesc02", ""},
            {"lblDesc03", ""}, {"lblPosizione", ""}};
        QStringList want, have;
        // Both lists are built as name=value, so a failed comparison names the control. The 25
        // entries are the 24 fields of the record plus the position.
        for (const auto& e : expected) {
            want << QString::fromLatin1(e.first) + "=" + e.second;
            // The text of a check box would be its caption, not its state, so the state is turned
            // into the words the archive stores.
            const QString value = QByteArray(e.first).startsWith("chk")
                ? (PaidBox()->isChecked() ? QStringLiteral("S\u00EC") : QStringLiteral("No"))
                : CardText(e.first);
            have << QString::fromLatin1(e.first) + "=" + value;
        }
        QCOMPARE(have, want);
        QCOMPARE(QApplication::focusWidget(), CardEdit("txtID"));
        QVERIFY(!frmServizi->findChild<QPushButton*>("btnApri")->isEnabled());
    }

    void saveAppendsTheWholeRecordThenUpdatesIt()
    {
        ServiceCardFixture f;
        FillRequired();
        TypeCard("txtTariffa", "12,5");  // Save is clicked before the field is left
        TypeCard("txtPagamento", "Bonifico");
        TypeCard("txtDitta", "Rossi s.r.l.");
        // The letter is dropped while typing, which leaves the eleven digits 01234567890.
        TypeCard("txtIva", "0123456789a0");
        TypeCard("txtStato", "Avviata");
        TypeCard("txtUffici", "Agenzia delle Entrate");
        TypeCard("txtDocumenti", "Ricevuta");
        TypeCard("txtQuestioni", "Delega");
        TypeCard("txtNote", QStringLiteral("Acconto 50 \u20AC"));
        // The chooser takes its answer from this queue, so the choice has to be there before the
        // button is clicked.
        f.env.files.choices.enqueue({FileChoice::Chosen, "/studio/fatture/f1.pdf"});
        ClickCard("btnSfoglia");
        // The second attachment is set directly, without its window. The first and third stay
        // empty, so a value written to the wrong place would show in the byte comparison.
        SetControlText(frmServizi, "lblFile02", "/studio/b.pdf");
        SetControlText(frmServizi, "lblDesc02", "Visura");
        PaidBox()->setChecked(true);
        // Typed again because moving through the other fields has already left the tariff. Now
        // Save meets the raw "12,5" with the focus still in it.
        TypeCard("txtTariffa", "12,5");
        ClickCard("cmdSalva");
        QCOMPARE(f.env.messages.lastKind(), Messages::Information);
        QCOMPARE(f.env.messages.lastText(), QString("La scheda corrente è stata inserita in archivio."));
        QCOMPARE(CardText("lblPosizione"), QString("1"));
        // Save itself has to complete the amount, and the card shows the same text as the record.
        QCOMPARE(CardText("txtTariffa"), QString("12,50"));
        using namespace Service;
        // The expected record is built from literal values, not read from the card, so a mistake
        // on the card cannot cancel itself out. Fields not named here, such as DataEsp and File01,
        // must be stored empty.
        const QByteArray expected = ServiceLayout().encode(Values(
            ServiceLayout(), {{ID, "CONS-01"}, {Tipologia, "Consulenza"}, {Descrizione, "Parere scritto"},
                              {Tariffa, "12,50"}, {DataRic, "20/05/2025"}, {Pagamento, "Bonifico"},
                              {Cliente, "Rossi Mario"}, {CodFisc, "RSSMRA80A01H501U"}, {Ditta, "Rossi s.r.l."},
                              {Iva, "01234567890"}, {Stato, "Avviata"}, {Uffici, "Agenzia delle Entrate"},
                              {Documenti, "Ricevuta"}, {Questioni, "Delega"}, {Note, QStringLiteral("Acconto 50 \u20AC")},
                              {Copia, "/studio/fatture/f1.pdf"}, {Pagato, QStringLiteral("S\u00EC")},
                              {File02, "/studio/b.pdf"}, {Desc02, "Visura"}}));
        QCOMPARE(f.bytes().size(), kServiceSize);
        QCOMPARE(f.bytes(), expected);
        // The paid flag at its place: length 2, "S", "ì" in Windows-1252.
        QCOMPARE(f.bytes().mid(2249, 3), QByteArray("\x02S\xEC", 3));
        // The length byte 12 is followed by twelve characters, the last being the euro sign, 0x80
        // in Windows-1252. The literal is split because the A and c of "Acconto" are hexadecimal
        // digits and would otherwise be read as part of the \x0C escape.
        QCOMPARE(f.bytes().mid(1747, 13), QByteArray("\x0C" "Acconto 50 \x80", 13));
        // A second Save rewrites the same record.
        PaidBox()->setChecked(false);
        ClickCard("cmdSalva");
        QCOMPARE(f.env.messages.lastText(), QString("Le modifiche apportate alla scheda corrente sono state salvate in archivio."));
        // The size has not grown: the position set by the first Save makes the second one an
        // update.
        QCOMPARE(f.bytes().size(), kServiceSize);
        QCOMPARE(f.field(1, Service::Pagato), QString("No"));
    }

    void typingRules()
    {
        ServiceCardFixture f;
        // Letters are dropped one by one while digits and the comma stay, so "1a2,5x" leaves
        // "12,5".
        TypeCard("txtTariffa", "1a2,5x");
        QCOMPARE(CardText("txtTariffa"), QString("12,5"));
        // Amounts are completed only when the field loses the focus: "12,5" becomes "12,50", "12"
        // becomes "12,00", and an empty field becomes "0,00".
        CardEdit("txtID")->setFocus();
        QCOMPARE(CardText("txtTariffa"), QString("12,50"));
        TypeCard("txtTariffa", "12");
        CardEdit("txtID")->setFocus();
        QCOMPARE(CardText("txtTariffa"), QString("12,00"));
        TypeCard("txtTariffa", "");
        CardEdit("txtID")->setFocus();
        QCOMPARE(CardText("txtTariffa"), QString("0,00"));
        // This field takes digits alone, so unlike in the tariff the comma is dropped as well.
        TypeCard("txtIva", "12,a34");
        QCOMPARE(CardText("txtIva"), QString("1234"));
        // The leading blank is dropped and the letters become capitals.
        TypeCard("txtCodFisc", " rssmra80");
        QCOMPARE(CardText("txtCodFisc"), QString("RSSMRA80"));
        // 25 characters are typed and 20 stay, which is the capacity of the ID field in the
        // record, so nothing is lost on saving.
        TypeCard("txtID", QString(25, 'x'));
        QCOMPARE(CardText("txtID").size(), 20);
        // Enter moves in record order; the highlight follows the focus.
        const char* order[] = {"txtID", "txtTipologia", "txtDescrizione", "txtTariffa", "txtDataRic"};
        CardEdit("txtID")->setFocus();
        // Five names need four presses of Enter, and i + 1 stays inside the array. The chain stops
        // at the request date because Enter there opens the picker.
        for (int i = 0; i + 1 < 5; ++i) {
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
            QCOMPARE(QApplication::focusWidget(), CardEdit(order[i + 1]));
        }
        // The marker of the field with the focus is shown, and that of the field just left is
        // hidden again.
        QVERIFY(frmServizi->findChild<QWidget*>("effDataRic")->isVisible());
        QVERIFY(!frmServizi->findChild<QWidget*>("effTariffa")->isVisible());
        CardEdit("txtPagamento")->setFocus();
        // Payment and notes are tested apart from the chain, since the date and invoice fields
        // between them use Enter to open a window.
        QTest::keyClick(CardEdit("txtPagamento"), Qt::Key_Return);
        QCOMPARE(QApplication::focusWidget(), CardEdit("txtCliente"));
        CardEdit("txtNote")->setFocus();
        QTest::keyClick(CardEdit("txtNote"), Qt::Key_Return);
        QCOMPARE(QApplication::focusWidget(), CardEdit("txtCopia"));
    }

    void aStoredTariffThatIsNoNumberIsRefused()
    {
        ServiceCardFixture f;
        // Letters cannot be typed into the tariff, so such a value can only come from the archive
        // and is written there directly.
        WriteServices(f.archive(), {With(EveryServiceField(), "Tariffa", "dodici")});
        const QByteArray before = f.bytes();
        ClickCard("cmdPrimo");
        QCOMPARE(CardText("txtTariffa"), QString("dodici"));
        ClickCard("cmdSalva");
        QCOMPARE(f.env.messages.lastKind(), Messages::Warning);
        QCOMPARE(f.env.messages.lastText(), kAmountInvalidText);
        QCOMPARE(QApplication::focusWidget(), CardEdit("txtTariffa"));
        // The stored text stays on the card as it was. It is not replaced by "0,00", so the user
        // can see what has to be corrected.
        QCOMPARE(CardText("txtTariffa"), QString("dodici"));
        QCOMPARE(f.bytes(), before);
    }

    void navigation()
    {
        ServiceCardFixture f;
        // None of the four buttons has a record to go to, and each must say so once: four clicks,
        // four messages.
        ClickCard("cmdPrimo");
        ClickCard("cmdUltimo");
        ClickCard("cmdAvanti");
        ClickCard("cmdIndietro");
        QCOMPARE(f.env.messages.shown.size(), 4);
        for (const auto& m : f.env.messages.shown) {
            QCOMPARE(m.kind, Messages::Information);
            QCOMPARE(m.text, kEmpty);
        }
        f.env.messages.clear();
        // The card has already used the archive when these records are written, so the next button
        // must look at the file again and not rely on the earlier count of zero.
        WriteNumberedServices(f.archive(), 3);
        // From a card without a position, next goes to record 1.
        ClickCard("cmdAvanti");
        QCOMPARE(CardText("lblPosizione"), QString("1"));
        QCOMPARE(CardText("txtID"), QString("S1"));
        ClickCard("cmdIndietro");  // on record 1: nothing
        QCOMPARE(CardText("lblPosizione"), QString("1"));
        // Takes the position away again, so that the previous button starts from a card that is
        // not stored.
        ClickCard("cmdNuovo");
        ClickCard("cmdIndietro");  // a new card goes to record 1
        QCOMPARE(CardText("lblPosizione"), QString("1"));
        ClickCard("cmdUltimo");
        QCOMPARE(CardText("txtCliente"), QString("Cliente3"));
        ClickCard("cmdAvanti");  // on the last: nothing
        QCOMPARE(CardText("lblPosizione"), QString("3"));
        QCOMPARE(CardText("txtDataEsp"), QString("05/03/2025"));
        QCOMPARE(CardText("txtCopia"), QString("/studio/fattura.pdf"));
        QCOMPARE(CardText("lblFile01"), QString("/studio/a.pdf"));
        // The loaded record has an invoice path, which enables the button; the new card below
        // disables it again.
        QVERIFY(frmServizi->findChild<QPushButton*>("btnApri")->isEnabled());
        // Stopping at either end is silent, unlike moving in an empty archive.
        QVERIFY(f.env.messages.shown.isEmpty());
        ClickCard("cmdNuovo");
        QCOMPARE(CardText("txtCliente"), QString());
        QCOMPARE(CardText("lblFile01"), QString());
        QCOMPARE(CardText("txtDataRic"), QString("20/05/2025"));
        QVERIFY(!frmServizi->findChild<QPushButton*>("btnApri")->isEnabled());
    }

    void paidBoxFollowsTheStoredFlag()
    {
        ServiceCardFixture f;
        // The flags alternate so that each step forward has to change the box. The empty flag
        // follows a paid record, where a tick left behind would show.
        WriteServices(f.archive(), {With(EveryServiceField(), "Pagato", QStringLiteral("S\u00EC")),
                                    With(EveryServiceField(), "Pagato", "No"),
                                    With(EveryServiceField(), "Pagato", QStringLiteral("S\u00EC")),
                                    With(EveryServiceField(), "Pagato", "")});
        ClickCard("cmdPrimo");
        QVERIFY(PaidBox()->isChecked());
        ClickCard("cmdAvanti");
        QVERIFY(!PaidBox()->isChecked());
        ClickCard("cmdAvanti");
        QVERIFY(PaidBox()->isChecked());
        // A flag that is neither "Sì" nor "No" never keeps the previous record's tick.
        ClickCard("cmdAvanti");
        QVERIFY(!PaidBox()->isChecked());
    }

    void dateFieldKeys()
    {
        ServiceCardFixture f;
        QLineEdit* ric = CardEdit("txtDataRic");
        ric->setFocus();
        // Backspace is handled by the field itself: it empties the date and no picker runs.
        QTest::keyClick(ric, Qt::Key_Backspace);
        QCOMPARE(ric->text(), QString());
        QVERIFY(f.env.modal.ran.isEmpty());
        // Tab and bare modifier keys move on or do nothing; they never open the picker.
        QTest::keyClick(ric, Qt::Key_Shift);
        QTest::keyClick(ric, Qt::Key_Control);
        QVERIFY(f.env.modal.ran.isEmpty());
        QTest::keyClick(ric, Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), CardEdit("txtDataEsp"));
        QVERIFY(f.env.modal.ran.isEmpty());
        // Any other key, Enter included, opens the picker, which writes the date back.
        QString tag;
        f.env.modal.expect([&](QDialog* d) {
            // The label tells which field asked for the date. It has to be read while the window
            // is open, so it is copied into a variable of the test and compared after the picker
            // has closed.
            tag = ControlText(d, "lblMemory");
            d->findChild<QCalendarWidget*>("calAppuntamenti")->setSelectedDate(QDate(2025, 3, 7));
            QTest::mouseClick(d->findChild<QAbstractButton*>("btnImportaData"), Qt::LeftButton);
        });
        // Tab moved the focus to the other date field, so it has to come back before the key is
        // sent.
        ric->setFocus();
        // The letter only opens the picker and is not typed: the field ends up holding just the
        // chosen date.
        QTest::keyClick(ric, Qt::Key_A);
        QCOMPARE(f.env.modal.ran, QStringList{"TfrmCalendario"});
        QCOMPARE(tag, QString("dataric"));
        QCOMPARE(ric->text(), QString("07/03/2025"));
        // The date carried out, by Enter; typing never reaches the field.
        f.env.modal.expect([&](QDialog* d) {
            tag = ControlText(d, "lblMemory");
            d->findChild<QCalendarWidget*>("calAppuntamenti")->setSelectedDate(QDate(2025, 4, 1));
            QTest::mouseClick(d->findChild<QAbstractButton*>("btnImportaData"), Qt::LeftButton);
        });
        QLineEdit* esp = CardEdit("txtDataEsp");
        esp->setFocus();
        QTest::keyClick(esp, Qt::Key_Return);
        QCOMPARE(tag, QString("dataesp"));
        QCOMPARE(esp->text(), QString("01/04/2025"));
        // The second pick must write to the field that asked for it and leave the request date
        // alone.
        QCOMPARE(ric->text(), QString("07/03/2025"));
        QTest::keyClick(esp, Qt::Key_Delete);
        QCOMPARE(esp->text(), QString());
        // Two windows in all: Delete emptied the field without opening a third.
        QCOMPARE(f.env.modal.ran.size(), 2);
    }

    void duplicate()
    {
        ServiceCardFixture f;
        // The card is still new, so there is no stored record to duplicate, and the refusal leaves
        // it unchanged.
        ClickCard("cmdDuplica");
        QCOMPARE(f.env.messages.lastKind(), Messages::Warning);
        QCOMPARE(f.env.messages.lastText(),
                 QString("Attenzione: la duplicazione di una scheda può avvenire soltanto dopo che questa è stata "
                         "inserita in archivio."));
        QCOMPARE(CardText("lblPosizione"), QString());
        // With five records, the copy has to become number 6, which shows that it is appended at
        // the end.
        WriteServices(f.archive(), {EveryServiceField(), EveryServiceField(), EveryServiceField(),
                                    EveryServiceField(), EveryServiceField()});
        ClickCard("cmdUltimo");
        QCOMPARE(CardText("lblPosizione"), QString("5"));
        f.env.messages.clear();
        CardEdit("txtNote")->setFocus();
        ClickCard("cmdDuplica");
        QCOMPARE(f.env.messages.shown.size(), 1);
        QCOMPARE(f.env.messages.lastKind(), Messages::Information);
        QCOMPARE(f.env.messages.lastText(),
                 QString("E' ora possibile apportare le proprie modifiche alla scheda corrente.\n\r\n\r"
                         "Al termine premere Salva per inserire la scheda in archivio."));
        // Clearing the position is what turns the loaded record into a new card; with the 5 still
        // there, Save would overwrite the original.
        QCOMPARE(CardText("lblPosizione"), QString());
        QCOMPARE(QApplication::focusWidget(), CardEdit("txtID"));
        QCOMPARE(CardText("txtID"), QString("ID 0"));
        QCOMPARE(CardText("txtTipologia"), QString("Tipologia 1"));
        QCOMPARE(CardText("txtCliente"), QString("Cliente 7"));
        QCOMPARE(CardText("txtDataEsp"), QString("DataEsp 5"));
        QVERIFY(PaidBox()->isChecked());
        // The copy is a new request, so it takes the current day instead of the stored date. The
        // other date is carried over.
        QCOMPARE(CardText("txtDataRic"), QString("20/05/2025"));
        // The invoice and the attachments belong to the original and are not carried over.
        QCOMPARE(CardText("txtCopia"), QString());
        for (const char* l : {"lblFile01", "lblFile02", "lblFile03", "lblDesc01", "lblDesc02", "lblDesc03"})
            QCOMPARE(CardText(l), QString());
        QCOMPARE(f.bytes().size(), 5 * kServiceSize);  // nothing written yet
        TypeCard("txtTariffa", "1");
        ClickCard("cmdSalva");
        QCOMPARE(f.env.messages.lastText(), QString("La scheda corrente è stata inserita in archivio."));
        QCOMPARE(CardText("lblPosizione"), QString("6"));
        QCOMPARE(f.field(6, Service::ID), QString("ID 0"));
        QCOMPARE(f.field(6, Service::DataRic), QString("20/05/2025"));
        QCOMPARE(f.field(6, Service::Pagato), QString("S\u00EC"));
        QCOMPARE(f.field(6, Service::File01), QString());
        // The original still has its attachment, so clearing the card did not touch record 5.
        QCOMPARE(f.field(5, Service::File01), QString("File01 18"));
    }

    void clientPickerFillsTheClientFields()
    {
        ServiceCardFixture f;
        // The client has a note of its own, which must not reach the service.
        ArchiveBuilder(ClientLayout())
            .add({{"Cognome", "Rossi"}, {"Nome", "Mario"}, {"CodFisc", "RSSMRA80A01H501U"}, {"Zona", "Rossi s.r.l."},
                  {"Iva", "01234567890"}, {"Note", "non copiata"}})
            .writeTo(f.env.file("Clienti.dak"));
        WriteNumberedServices(f.archive(), 1);
        // The import is tried on a stored record, so that the position can be seen to survive it.
        ClickCard("cmdPrimo");
        QString tag;
        f.env.modal.expect([&](QDialog* d) {
            tag = ControlText(d, "lblMemory");
            // Searching with no text typed in lists the single client, which makes row 0 the right
            // one.
            Click(d, "btnCerca");
            DoubleClickRow(d, 0);
        });
        ClickCard("impCliente");
        QCOMPARE(f.env.modal.ran, QStringList{"TfrmTrovaClienti"});
        // The tag tells the shared search window that the service card opened it.
        QCOMPARE(tag, QString("servizi"));
        // Surname and name are joined in that order into one field.
        QCOMPARE(CardText("txtCliente"), QString("Rossi Mario"));
        QCOMPARE(CardText("txtCodFisc"), QString("RSSMRA80A01H501U"));
        // This value comes from the client's Zona field.
        QCOMPARE(CardText("txtDitta"), QString("Rossi s.r.l."));
        QCOMPARE(CardText("txtIva"), QString("01234567890"));
        // The service's own fields and its record number stay.
        QCOMPARE(CardText("txtID"), QString("S1"));
        QCOMPARE(CardText("txtNote"), QString());
        QCOMPARE(CardText("lblPosizione"), QString("1"));
    }

    // Both pictures open the same window on the same tariff. Only the tag they pass differs, and
    // it decides whether 120,00 or 99,50 is imported.
    void tariffPickerFillsTheServiceFields_data()
    {
        QTest::addColumn<QString>("picture");
        QTest::addColumn<QString>("tag");
        QTest::addColumn<QString>("tariff");
        QTest::newRow("ordinary") << "impServizioOrd" << "serviziord" << "120,00";
        QTest::newRow("discounted") << "impServizioSco" << "servizisco" << "99,50";
    }
    void tariffPickerFillsTheServiceFields()
    {
        QFETCH(QString, picture);
        QFETCH(QString, tag);
        QFETCH(QString, tariff);
        ServiceCardFixture f;
        // The tariff also has notes and offices, with texts that would be easy to recognise if
        // they were copied by mistake.
        WriteTariffs(f.env, {{{"ID", "T-7"}, {"Tipologia", "Successione"}, {"Descrizione", "Dichiarazione"},
                               {"Ordinaria", "120,00"}, {"Scontata", "99,50"}, {"Pagamento", "Anticipato"},
                               {"Note", "non copiata"}, {"Uffici", "non copiati"}}});
        // Client and notes are filled beforehand to show that the import leaves them alone.
        TypeCard("txtCliente", "Bianchi Anna");
        TypeCard("txtNote", "mia nota");
        QString seen;
        f.env.modal.expect([&](QDialog* d) {
            seen = ControlText(d, "lblMemory");
            Click(d, "btnCerca");
            DoubleClickRow(d, 0);
        });
        ClickCard(qPrintable(picture));
        QCOMPARE(f.env.modal.ran, QStringList{"TfrmTrovaTariffario"});
        QCOMPARE(seen, tag);
        QCOMPARE(CardText("txtID"), QString("T-7"));
        QCOMPARE(CardText("txtTipologia"), QString("Successione"));
        QCOMPARE(CardText("txtDescrizione"), QString("Dichiarazione"));
        QCOMPARE(CardText("txtTariffa"), tariff);
        QCOMPARE(CardText("txtPagamento"), QString("Anticipato"));
        QCOMPARE(CardText("txtCliente"), QString("Bianchi Anna"));
        QCOMPARE(CardText("txtNote"), QString("mia nota"));
        QCOMPARE(CardText("txtUffici"), QString());
        QCOMPARE(CardText("txtDataRic"), QString("20/05/2025"));
        // Importing fills the card but stores nothing, so it is still a new one.
        QCOMPARE(CardText("lblPosizione"), QString());
    }

    void invoiceFile()
    {
        ServiceCardFixture f;
        auto* apri = frmServizi->findChild<QPushButton*>("btnApri");
        // The blank in the file name is there for the opener, which must receive a file URL with
        // the blank written as %20.
        f.env.files.choices.enqueue({FileChoice::Chosen, "/studio/fatture/f 1.pdf"});
        ClickCard("btnSfoglia");
        QCOMPARE(f.env.files.titles, QStringList{"Selezionare il file da allegare:"});
        QCOMPARE(f.env.files.filters, QStringList{"Tutti i file (*.*)"});
        QCOMPARE(CardText("txtCopia"), QString("/studio/fatture/f 1.pdf"));
        QVERIFY(apri->isEnabled());
        ClickCard("btnApri");
        QCOMPARE(f.env.opener.opened, QStringList{"file:///studio/fatture/f%201.pdf"});
        // Cancelling keeps the path; a path the record could not keep is refused.
        ClickCard("btnSfoglia");
        // No choice was queued for this click, which counts as cancelling.
        QCOMPARE(CardText("txtCopia"), QString("/studio/fatture/f 1.pdf"));
        // The blank at the end is what the record would not give back, so the path is refused
        // instead of being stored altered.
        f.env.files.choices.enqueue({FileChoice::Chosen, "/studio/fatture/f2.pdf "});
        ClickCard("btnSfoglia");
        QCOMPARE(f.env.messages.lastKind(), Messages::Warning);
        QVERIFY(f.env.messages.lastText().startsWith(
            "Attenzione: il percorso del file della fattura non può essere salvato nella scheda."));
        QCOMPARE(CardText("txtCopia"), QString("/studio/fatture/f 1.pdf"));
        // 8 + 250 = 258 characters, over the 250 that the field can hold. Cutting the path would
        // make it name another file, so it is refused too.
        f.env.files.choices.enqueue({FileChoice::Chosen, "/studio/" + QString(250, 'x')});
        ClickCard("btnSfoglia");
        // One warning for each of the two refused paths; cancelling gave none.
        QCOMPARE(f.env.messages.shown.size(), 2);
        QCOMPARE(CardText("txtCopia"), QString("/studio/fatture/f 1.pdf"));
        // The field's keys: Backspace empties, another key opens the chooser.
        QLineEdit* copia = CardEdit("txtCopia");
        copia->setFocus();
        QTest::keyClick(copia, Qt::Key_Backspace);
        QCOMPARE(copia->text(), QString());
        QVERIFY(!apri->isEnabled());
        f.env.files.choices.enqueue({FileChoice::Chosen, "/studio/f3.pdf"});
        QTest::keyClick(copia, Qt::Key_X);
        QCOMPARE(copia->text(), QString("/studio/f3.pdf"));
        // The picture empties the path as Backspace does.
        ClickCard("imgCancella01");
        QCOMPARE(copia->text(), QString());
        f.env.files.choices.enqueue({FileChoice::Chosen, "/studio/f4.pdf"});
        QTest::keyClick(copia, Qt::Key_Return);
        QCOMPARE(copia->text(), QString("/studio/f4.pdf"));
        // A chooser that fails empties the path, while one that is cancelled keeps it.
        f.env.files.choices.enqueue({FileChoice::Failed, QString()});
        ClickCard("btnSfoglia");
        QCOMPARE(copia->text(), QString());
        QVERIFY(!apri->isEnabled());
    }

    void checkButtonsOpenTheirWindow_data()
    {
        QTest::addColumn<QString>("button");
        QTest::addColumn<QString>("taxCode");
        QTest::addColumn<QString>("vat");
        QTest::addColumn<QString>("window");
        QTest::addColumn<QString>("checked");  // the value the window opens with
        // Eleven digits in the tax code field open the VAT number window. The two numbers differ,
        // so the value found there shows which field was passed on.
        QTest::newRow("tax code of digits")
            << "btnCodFisc" << "12345678901" << "01234567890" << "TfrmPartitaIva" << "12345678901";
        QTest::newRow("tax code") << "btnCodFisc" << "RSSMRA80A01H501U" << "01234567890" << "TfrmCodFisc"
                                  << "RSSMRA80A01H501U";
        // An empty tax code does not count as digits and keeps its usual window.
        QTest::newRow("empty tax code") << "btnCodFisc" << "" << "01234567890" << "TfrmCodFisc" << "";
        QTest::newRow("vat") << "btnIva" << "RSSMRA80A01H501U" << "01234567890" << "TfrmPartitaIva" << "01234567890";
        QTest::newRow("empty vat") << "btnIva" << "12345678901" << "" << "TfrmPartitaIva" << "";
    }
    void checkButtonsOpenTheirWindow()
    {
        QFETCH(QString, button);
        QFETCH(QString, taxCode);
        QFETCH(QString, vat);
        QFETCH(QString, window);
        QFETCH(QString, checked);
        ServiceCardFixture f;
        TypeCard("txtCodFisc", taxCode);
        TypeCard("txtIva", vat);
        // Starts as a text no row expects. Otherwise the rows with an empty value would pass even
        // if the handler never ran.
        QString value = "not opened";
        f.env.modal.expect([&](QDialog* d) {
            auto* check = qobject_cast<TfrmCheck*>(d);
            // Stops the handler before the pointer is used if another kind of window was opened.
            QVERIFY(check);
            value = check->edit()->text();
        });
        ClickCard(qPrintable(button));
        QCOMPARE(f.env.modal.ran, QStringList{window});
        QCOMPARE(value, checked);
    }

    void toolbarOpensItsWindows()
    {
        ServiceCardFixture f;
        WriteNumberedServices(f.archive(), 2);
        ClickCard("cmdUltimo");
        QString memory, file1, title;
        // One handler is queued for each click, in the order of the clicks.
        f.env.modal.expect([&](QDialog* d) { memory = ControlText(d, "lblMemory"); });
        ClickCard("cmdTrova");
        // An empty handler is enough where only the name of the window is compared.
        f.env.modal.expect([](QDialog*) {});
        ClickCard("cmdNonPagati");
        f.env.modal.expect([](QDialog*) {});
        ClickCard("cmdEsporta");
        f.env.modal.expect([](QDialog*) {});
        ClickCard("cmdStampa");
        f.env.modal.expect([&](QDialog* d) {
            // Appended to the tag of the search window, so a single comparison below checks both
            // tags and their order.
            memory += "|" + ControlText(d, "lblMemory");
            file1 = ControlText(d, "txtFile01");
            SetControlText(d, "txtDesc01", "Contratto");
            // Applying takes the changed description back to the card.
            QTest::mouseClick(d->findChild<QAbstractButton*>("btnApplica"), Qt::LeftButton);
        });
        ClickCard("cmdFile");
        f.env.modal.expect([&](QDialog* d) { title = ControlText(d, "lblTitolo"); });
        ClickCard("cmdGuida");
        QCOMPARE(f.env.modal.ran, QStringList({"TfrmTrovaServizi", "TfrmNonPagati", "TfrmExpServizi",
                                               "TfrmStampaServizio", "TfrmAllegaCartella", "TfrmGuida"}));
        QCOMPARE(memory, QString("servizi|servizi"));
        QCOMPARE(file1, QString("/studio/a.pdf"));
        QCOMPARE(title, QString("Applicazione Registro Servizi."));
        QCOMPARE(CardText("lblDesc01"), QString("Contratto"));
        // Up to here the description is only on the card; Save puts it into record 2.
        ClickCard("cmdSalva");
        QCOMPARE(f.field(2, Service::Desc01), QString("Contratto"));
    }

    void exitReturnsToTheLauncherAndAShowStartsAgain()
    {
        ServiceCardFixture f;
        WriteNumberedServices(f.archive(), 2);
        // Leaves the card on a stored record, so that anything kept when it is shown again would
        // be noticed.
        ClickCard("cmdUltimo");
        ClickCard("cmdEsci");
        QVERIFY(!frmServizi->isVisible());
        QVERIFY(frmAvvio->isVisible());
        QVERIFY(!frmMenuServizi->isVisible());
        // The way back to the card leads through the launcher and the year menu, where another
        // year is chosen.
        QTest::mouseClick(frmAvvio->findChild<ClickLabel*>("btnRegistro"), Qt::LeftButton);
        QVERIFY(frmMenuServizi->isVisible());
        auto* year = frmMenuServizi->findChild<QLineEdit*>("txtAnnoPreventivi");
        year->setText("2024");
        QTest::mouseClick(frmMenuServizi->findChild<QPushButton*>("btnApriPreventivi"), Qt::LeftButton);
        QVERIFY(frmServizi->isVisible());
        // Showing the card again starts a new one: neither position 2 nor the ID of that record
        // remains.
        QCOMPARE(CardText("lblPosizione"), QString());
        QCOMPARE(CardText("txtID"), QString());
        QCOMPARE(frmServizi->windowTitle(), QString(" Varlendo - Registro Servizi anno 2024"));
        ClickCard("cmdPrimo");  // the other year's archive, empty and new
        QCOMPARE(f.env.messages.lastText(), kEmpty);
        QVERIFY(QFile::exists(f.env.file("2024.ser")));
    }

    void archiveNotAccessibleKeepsTheCard()
    {
        ServiceCardFixture f;
        // The archive's name is taken by a folder, so it cannot be opened as a file.
        QDir(f.env.folder()).mkdir("2025.ser");
        FillRequired();
        ClickCard("cmdSalva");
        QCOMPARE(f.env.messages.lastKind(), Messages::Error);
        QCOMPARE(f.env.messages.lastText(), kArchiveErrorText);
        // The failed Save gives no position and keeps what was typed, so nothing has to be entered
        // again.
        QCOMPARE(CardText("lblPosizione"), QString());
        QCOMPARE(CardText("txtID"), QString("CONS-01"));
        // Moving to a record fails in the same way, and the card must not be cleared before the
        // record has been read.
        ClickCard("cmdUltimo");
        QCOMPARE(f.env.messages.lastKind(), Messages::Error);
        QCOMPARE(CardText("txtID"), QString("CONS-01"));
    }

    void descriptionLine()
    {
        ServiceCardFixture f;
        // The path is set directly because only the state of the button matters here.
        SetControlText(frmServizi, "txtCopia", "/studio/fattura.pdf");  // "Apri" is enabled
        const QList<QPair<const char*, QString>> texts = {
            {"cmdNuovo", "Prepara la schermata per l'inserimento di una nuova scheda."},
            {"cmdDuplica", "Prepara la schermata per l'inserimento di una nuova scheda duplicando i dati correnti."},
            {"cmdSalva", "Salva la scheda corrente in archivio."},
            {"cmdTrova", "Trova una scheda in archivio."},
            {"cmdPrimo", "Visualizza la prima scheda in archivio."},
            {"cmdIndietro", "Visualizza la scheda precedente in archivio."},
            {"cmdAvanti", "Visualizza la scheda successiva in archivio."},
            {"cmdUltimo", "Visualizza l'ultima scheda in archivio."},
            {"cmdEsporta", "Esporta le schede in archivio in un file di Microsoft Excel."},
            {"cmdStampa", "Stampa la scheda corrente."},
            {"cmdFile", "Allega file alla scheda corrente."},
            {"cmdNonPagati", "Visualizza il riepilogo dei servizi non ancora saldati dai Clienti."},
            {"cmdGuida", "Visualizza la guida in linea."},
            {"cmdEsci", "Esci da questa schermata di lavoro."},
            {"impServizioOrd", "Importa i dati dal tariffario dei servizi con tariffa ordinaria."},
            {"impServizioSco", "Importa i dati dal tariffario dei servizi con tariffa scontata."},
            {"impCliente", "Importa i dati dall'archivio anagrafico dei Clienti."},
            {"btnCodFisc", "Controlla il codice fiscale."},
            {"btnIva", "Controlla il numero di partita IVA."},
            {"txtDataRic", "Fai clic su questo campo e premi un tasto qualsiasi per importare una data dal calendario."},
            {"txtDataEsp", "Fai clic su questo campo e premi un tasto qualsiasi per importare una data dal calendario."},
            {"btnSfoglia", "Seleziona il file della fattura da allegare alla scheda corrente."},
            {"btnApri", "Apri il file della fattura allegata alla scheda corrente."},
            {"imgCancella01", "Cancella la copia digitale della fattura rilasciata al Cliente."},
            {"chkPagato", "Spunta questa casella per indicare che il servizio \u00E8 stato saldato dal Cliente."},
        };
        for (const auto& t : texts) {
            QWidget* control = frmServizi->findChild<QWidget*>(QString::fromLatin1(t.first));
            QVERIFY2(control, t.first);
            // Moving over a control without a description empties the line first, so the text of
            // the previous control cannot pass for that of the next.
            HoverControl(frmServizi->findChild<QWidget*>("shpCliente"));
            QCOMPARE(CardText("panInfo"), QString());
            HoverControl(control);
            // The name is put on both sides so that a failure tells which control is wrong. The
            // inner brackets matter: they make a QString first, as two plain character pointers
            // cannot be added.
            QCOMPARE(t.first + ("=" + CardText("panInfo")), t.first + ("=" + t.second));
        }
    }

    void recordLayout()
    {
        const RecordLayout& L = ServiceLayout();
        QCOMPARE(L.size(), 3758);
        QCOMPARE(L.fieldCount(), 24);
        // Each field takes one length byte plus its capacity: the ID has 1 + 20, so the next field
        // starts at 21, and the last has 1 + 250 from 3507, which ends the record at 3758. Moving
        // any of these offsets would make existing archives unreadable.
        const int offsets[] = {0, 21, 72, 323, 339, 350, 361, 612, 663, 680, 731, 743,
                               994, 1245, 1496, 1747, 1998, 2249, 2252, 2503, 2754, 3005, 3256, 3507};
        for (int i = 0; i < 24; ++i)
            QCOMPARE(L.offset(i), offsets[i]);
        // Just enough for "Sì" or "No", since the accented letter takes one byte in Windows-1252:
        // 2249 + 1 + 2 gives 2252, where the next field starts.
        QCOMPARE(L.field(Service::Pagato).capacity, 2);
        // Longer texts are cut to the capacity when stored.
        const QByteArray r = L.encode(Values(L, {{Service::Cliente, QString(101, 'c')}}));
        // Of 101 characters 50 are kept, which with the length byte fill the 51 bytes from 612 to
        // 663, so the next field is not overwritten.
        QCOMPARE(L.decodeField(r.constData(), Service::Cliente), QString(50, 'c'));
    }
};

QTEST_MAIN(TestServizi)
#include "test_servizi.moc"
