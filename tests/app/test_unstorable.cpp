// A character the archives' code page cannot hold is never stored as "?":
// Save of each of the five cards, and "Applica e chiudi" of the attach
// window, refuse it by name and field, focus the field and write nothing.
#include <QApplication>
#include <QFile>
#include <QLineEdit>
#include <QTest>

#include "CardTestSupport.h"
#include "TestSupport.h"
#include "app/Shell.h"
#include "core/CardProtocol.h"
#include "core/Cp1252.h"

namespace {

// Builds the whole expected message around the offending character and the field's caption. The
// tests compare it for equality, so a change of wording, accent or quotation mark in the program
// must be repeated here.
QString refusal(const QString& character, const QString& caption)
{
    return QStringLiteral("Attenzione: il carattere \u00AB") + character + QStringLiteral("\u00BB del campo \u00AB")
        + caption
        + QStringLiteral("\u00BB non pu\u00F2 essere memorizzato in archivio. Sostituirlo con un carattere "
                         "consentito prima di salvare.");
}

void click(QWidget* w, const char* name)
{
    ClickControl(w, name);
}

// Replaces the content of an edit by keyboard: select all, delete, then type. The delete is a step
// of its own so that the old text is gone whatever is typed next. A missing edit fails the test
// and leaves this helper before the pointer is used, but the calling test goes on.
void typeInto(QWidget* w, const QString& edit, const QString& text)
{
    auto* e = w->findChild<QLineEdit*>(edit);
    QVERIFY2(e, qPrintable(edit));
    e->setFocus();
    e->selectAll();
    QTest::keyClick(e, Qt::Key_Delete);
    TypeText(e, text);
}

}  // namespace

// Each test looks at the same three things after a refusal: one message with the exact text, the
// focus on the field at fault, and the archive or the card unchanged.
class TestUnstorable : public QObject {
    Q_OBJECT
private slots:
    // One row for each card, and a second for the client card. The caption is what the message
    // must call the field, and it can differ from the control's name: txtCliente is reported as
    // "Cognome e nome Cliente".
    void everyCardRefusesIt_data()
    {
        QTest::addColumn<QString>("window");
        QTest::addColumn<QString>("edit");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("character");
        QTest::addColumn<QString>("caption");
        QTest::newRow("client") << "TfrmAnagrafica" << "txtComuneRes" << QStringLiteral("Łeba") << QStringLiteral("Ł")
                                << "Comune di residenza";
        QTest::newRow("client, instalments") << "TfrmAnagrafica" << "txtFrazionamento"
                                               << QStringLiteral("12 rate ≈ mensili") << QStringLiteral("≈")
                                               << "Frazionamento";
        QTest::newRow("tariff") << "TfrmTariffario" << "txtDescrizione" << QStringLiteral("Visura ✓")
                                << QStringLiteral("✓") << "Descrizione";
        QTest::newRow("service") << "TfrmServizi" << "txtCliente" << QStringLiteral("Dvořák Antonín")
                                 << QStringLiteral("ř") << "Cognome e nome Cliente";
        // This character takes two UTF-16 units. The column holds a string and not a single QChar,
        // so the message must show the whole pair and not half of it.
        QTest::newRow("schedule") << "TfrmScadenzario" << "txtNote" << QStringLiteral("Promemoria 😀")
                                  << QStringLiteral("😀") << "Note";
        QTest::newRow("protocol") << "TfrmProtocollo" << "txtOggetto" << QStringLiteral("Richiesta Ж")
                                  << QStringLiteral("Ж") << "Oggetto";
    }
    // Runs a refused Save and then an accepted one on the same loaded record, so the second half
    // also shows that the refusal left the card usable.
    void everyCardRefusesIt()
    {
        QFETCH(QString, window);
        QFETCH(QString, edit);
        QFETCH(QString, typed);
        QFETCH(QString, character);
        QFETCH(QString, caption);
        TestEnv env;
        Shell shell;
        const CardUnderTest& card = CardOf(window);
        ArchiveBuilder(card.layout).add(card.valid).writeTo(env.file(card.file));
        // Taken before the card is touched; the refused Save must leave exactly these bytes.
        const QByteArray before = env.readFile(card.file);
        QWidget* w = ShowCard(card);
        // Loads the only record, so the position is 1 and the Save below rewrites a record instead
        // of adding one.
        click(w, "cmdUltimo");
        QCOMPARE(ControlText(w, "lblPosizione"), QString("1"));
        typeInto(w, edit, typed);
        // Drops earlier messages, so the count of one belongs to Save alone.
        env.messages.clear();
        click(w, "cmdSalva");
        QCOMPARE(env.messages.shown.size(), 1);
        QCOMPARE(env.messages.lastKind(), Messages::Warning);
        QCOMPARE(env.messages.lastText(), refusal(character, caption));
        QCOMPARE(QApplication::focusWidget(), w->findChild<QWidget*>(edit));
        QCOMPARE(env.readFile(card.file), before);
        QCOMPARE(ControlText(w, edit), typed);  // the card keeps what was typed

        // With the character replaced, the same Save stores the text as it is.
        const QString allowed = QString(typed).replace(character, QStringLiteral("\u20AC"));
        QVERIFY(Cp1252::canEncode(allowed));
        typeInto(w, edit, allowed);
        env.messages.clear();
        click(w, "cmdSalva");
        QCOMPARE(env.messages.lastText(), kRecordUpdatedText);
        const QByteArray after = env.readFile(card.file);
        // An update rewrites the record in place: a longer archive would mean that a second record
        // had been added.
        QCOMPARE(after.size(), before.size());
        // With one record in the file, decoding starts at offset 0. The control's name leads to
        // the field's index in the layout.
        QCOMPARE(card.layout.decodeField(after.constData(), card.layout.indexOfControl(edit)), allowed);
    }

    // The user's own words: a new client card, both names typed, Save.
    void aNewClientWithAPolishName()
    {
        TestEnv env;
        Shell shell;
        QWidget* w = ShowCard(CardOf("TfrmAnagrafica"));
        typeInto(w, "txtCognome", QStringLiteral("Wiśniewski"));
        typeInto(w, "txtNome", QStringLiteral("Łukasz"));
        click(w, "cmdSalva");
        QCOMPARE(env.messages.shown.size(), 1);
        QCOMPARE(env.messages.lastText(), refusal(QStringLiteral("ś"), "Cognome"));
        QCOMPARE(QApplication::focusWidget(), w->findChild<QWidget*>("txtCognome"));
        // An empty position means that the card is still a new one, not yet in the archive.
        QCOMPARE(ControlText(w, "lblPosizione"), QString());
        // The archive did not exist before, and a refused first Save must not leave even an empty
        // file behind.
        QVERIFY(!QFile::exists(env.file("Clienti.dak")));
        // Italian accents and the euro are the code page's own.
        typeInto(w, "txtCognome", QStringLiteral("Niccolò €"));
        click(w, "cmdSalva");
        // With the surname accepted, the same Save now reaches the first name. "Niccolò €" passes,
        // since both special characters are in the code page.
        QCOMPARE(env.messages.lastText(), refusal(QStringLiteral("Ł"), "Nome"));
        QCOMPARE(QApplication::focusWidget(), w->findChild<QWidget*>("txtNome"));
        QVERIFY(!QFile::exists(env.file("Clienti.dak")));
    }

    // The refusal is expected inside the attach window, before anything reaches the card's hidden
    // labels. Rows are checked from top to bottom, and one refused row holds back the good ones
    // too.
    void theAttachWindowRefusesADescription()
    {
        TestEnv env;
        Shell shell;
        QWidget* w = ShowCard(CardOf("TfrmAnagrafica"));
        // Gives the second row an old value, so that "left alone" can be told from "emptied" after
        // the refusal.
        SetControlText(w, "lblDesc02", QStringLiteral("Delega"));
        bool ran = false;
        // Registered before the click on cmdFile, because the window is modal and is acted on
        // while that click is still running. A failed check in here leaves only the lambda.
        env.modal.expect([&](QDialog* d) {
            ran = true;
            QVERIFY(ShowActive(d));
            // Row 1 can be stored, rows 2 and 3 cannot. A card written row by row would already
            // show "Contratto" after the first refusal.
            typeInto(d, "txtDesc01", QStringLiteral("Contratto"));
            typeInto(d, "txtDesc02", QStringLiteral("Atto ✓ firmato"));
            typeInto(d, "txtDesc03", QStringLiteral("Visura Ж"));
            click(d, "btnApplica");
            QCOMPARE(env.messages.shown.size(), 1);
            QCOMPARE(env.messages.lastKind(), Messages::Warning);
            QCOMPARE(env.messages.lastText(), refusal(QStringLiteral("✓"), QStringLiteral("Descrizione 2° file allegato")));
            QVERIFY(d->isVisible());
            QCOMPARE(QApplication::focusWidget(), d->findChild<QWidget*>("txtDesc02"));
            // The card takes nothing until every row can be kept.
            QCOMPARE(ControlText(w, "lblDesc01"), QString());
            QCOMPARE(ControlText(w, "lblDesc02"), QString("Delega"));
            typeInto(d, "txtDesc02", QStringLiteral("Atto firmato"));
            click(d, "btnApplica");
            QCOMPARE(env.messages.lastText(), refusal(QStringLiteral("Ж"), QStringLiteral("Descrizione 3° file allegato")));
            QCOMPARE(QApplication::focusWidget(), d->findChild<QWidget*>("txtDesc03"));
            typeInto(d, "txtDesc03", QStringLiteral("Visura più"));
            // With all three rows storable, the window closes and writes them together.
            click(d, "btnApplica");
            QVERIFY(!d->isVisible());
        });
        click(w, "cmdFile");
        // Without this flag, a window that did not open would skip every check in the handler
        // unnoticed.
        QVERIFY(ran);
        // One message for each of the two refusals; the accepted attempt adds none.
        QCOMPARE(env.messages.shown.size(), 2);
        QCOMPARE(ControlText(w, "lblDesc01"), QString("Contratto"));
        QCOMPARE(ControlText(w, "lblDesc02"), QString("Atto firmato"));
        QCOMPARE(ControlText(w, "lblDesc03"), QStringLiteral("Visura più"));
    }
};

QTEST_MAIN(TestUnstorable)
#include "test_unstorable.moc"
