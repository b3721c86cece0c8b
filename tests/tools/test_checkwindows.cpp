/*
 * Drives the four check windows (VAT number, tax code, card number, IBAN) as a user would, with
 * keys, clicks and pastes, and compares the resulting text, messages, focus and visibility. Most
 * tests are table-driven: a data slot lists rows, and the test of the same name builds a new
 * window for each row through makeWindow() or one of the Open...Check() functions. TestEnv comes
 * first in each test, because it records the messages shown and holds the handler that stands in
 * for the user during a modal run. The later tests cover the callers' side: which window a field
 * leads to, how its value is handed over, and how the fresh window relates to the global
 * instances.
 */
#include <QApplication>
#include <QClipboard>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QTest>
#include <memory>

#include "TestSupport.h"
#include "app/Shell.h"
#include "ui/Widgets.h"
#include "tools/Carta.h"
#include "tools/CheckTools.h"
#include "tools/CodFisc.h"
#include "tools/Iban.h"
#include "tools/PartitaIVA.h"

namespace {

// Rows carry these values as int, because QTest checks that the type of each value matches its
// column and the "which" columns are declared int.
enum Which { Vat, TaxCode, Card, Iban };

// Returns a new, unshown window. With no owner, as in the calls here, nothing else deletes it, so
// the tests put the result straight into a unique_ptr.
TfrmCheck* makeWindow(int which, QWidget* owner = nullptr)
{
    switch (which) {
    case Vat:
        return new TfrmPartitaIva(owner);
    case TaxCode:
        return new TfrmCodFisc(owner);
    case Card:
        return new TfrmCarta(owner);
    // Iban has no case of its own, so a new enumerator without a case would silently yield the
    // IBAN window.
    default:
        return new TfrmIban(owner);
    }
}

// Blank line between the two parts of a message. The comparisons are exact, so a plain "\n\n"
// would not match.
const QString kCrLf2 = QStringLiteral("\r\n\r\n");
// Expected both for typed numbers in outcomes_data() and for callers' values in
// callerValueIsSetWhole_data().
const QString kVatLength =
    QStringLiteral("Attenzione: la partita IVA deve essere composta da 11 caratteri numerici.");

// The two ways to start a check: a mouse click on the button, or Return in the edit followed by
// Return on the button.
enum Press { Click, EnterTwice };

}  // namespace

// Qt Test runs the private slots as tests. A slot named like a test plus "_data" is not a test
// itself but fills that test's rows, so the two names must be changed together.
class TestCheckWindows : public QObject {
    Q_OBJECT
private slots:
    void design_data()
    {
        QTest::addColumn<int>("which");
        QTest::addColumn<QString>("caption");
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("edit");
        // The blank that opens each caption is part of the expected window title.
        QTest::newRow("VAT") << int(Vat) << " Controllo partita IVA"
                             << "Immettere il numero di partita IVA e premere il pulsante di controllo."
                             << "txtPartitaIva";
        QTest::newRow("tax code") << int(TaxCode) << " Controllo codice fiscale"
                                  << "Immettere il codice fiscale e premere il pulsante di controllo."
                                  << "txtCodFisc";
        QTest::newRow("card") << int(Card) << " Controllo carta di credito"
                              << "Immettere il numero di carta di credito e premere il pulsante di controllo."
                              << "txtNumero";
        QTest::newRow("IBAN") << int(Iban) << " Controllo IBAN"
                              << "Immettere l'IBAN e premere il pulsante di controllo." << "txtIban";
    }
    void design()
    {
        QFETCH(int, which);
        QFETCH(QString, caption);
        QFETCH(QString, title);
        QFETCH(QString, edit);
        TestEnv env;
        // Declared after env and therefore destroyed before it, so the window never outlives the
        // test environment. The other tests keep the same order.
        std::unique_ptr<TfrmCheck> w(makeWindow(which));
        QCOMPARE(w->windowTitle(), caption);
        QCOMPARE(ControlText(w.get(), "lblTitolo"), title);
        QCOMPARE(w->edit()->objectName(), edit);
        // font().family() gives the requested family, not the one the system resolved, so this
        // holds even on a machine without Courier New.
        QCOMPARE(w->edit()->font().family(), QString("Courier New"));
        QCOMPARE(w->edit()->font().pointSize(), 20);
        QVERIFY(w->edit()->font().bold());
        QCOMPARE(Control<QLabel>(w.get(), "lblTitolo")->font().family(), QString("Arial"));
        QCOMPARE(Control<QLabel>(w.get(), "lblTitolo")->font().pointSize(), 12);
        QCOMPARE(Control<QPushButton>(w.get(), "btnControlla")->text(), QString("Controlla"));
        QCOMPARE(Control<QPushButton>(w.get(), "btnChiudi")->text(), QString("Chiudi"));
        QVERIFY(Control<PictureLabel>(w.get(), "imgLogo"));
        QVERIFY(Control<PictureLabel>(w.get(), "imgLogo")->picture().startsWith(":/art/check_"));
        // Both shapes are expected in each of the four windows, shpCodFisc included, and not just
        // in the tax code one.
        QVERIFY(Control<QWidget>(w.get(), "shpContainer") && Control<QWidget>(w.get(), "shpCodFisc"));
        // Equal minimum and maximum sizes mean that the user cannot resize the window.
        QCOMPARE(w->minimumSize(), w->maximumSize());
        // With none of these hints set, the title bar offers no way to close, minimize or maximize
        // the window.
        const Qt::WindowFlags f = w->windowFlags();
        QVERIFY(!(f & (Qt::WindowCloseButtonHint | Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint
                       | Qt::WindowContextHelpButtonHint)));
        // Shown: the edit has the focus.
        QVERIFY(ShowActive(w.get()));
        QCOMPARE(QApplication::focusWidget(), w->edit());
    }

    // Each row is one full check. A verdict, good or bad, closes the window; input of the wrong
    // length, or an empty card number, gives a warning and leaves it open for correction.
    void outcomes_data()
    {
        QTest::addColumn<int>("which");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<int>("press");
        QTest::addColumn<QString>("shownText");  // the edit after typing
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("message");
        QTest::addColumn<bool>("staysOpen");

        const QString vatValid = QStringLiteral("Il numero di partita IVA digitato risulta VALIDO.") + kCrLf2;
        const QString office = QStringLiteral("E' stato rilasciato dall'Ufficio IVA del Comune di ");
        const QString vatWrong = QStringLiteral("Attenzione: il numero di partita IVA digitato risulta ERRATO!")
            + kCrLf2
            + QStringLiteral("Non \u00E8 quindi possibile fornire informazioni relative all'Ufficio IVA che lo ha "
                             "rilasciato.");
        // Plain ints, to match the "kind" column and the cast of lastKind() in outcomes().
        const int W = Messages::Warning;
        const int I = Messages::Information;

        // The check digit holds: digits 1, 3, 5, 7 and 9 add up to 17, the doubled others (less 9
        // when above 9) to 16, and 33 needs a 7 to reach 40. Digits 8 to 10, here 015, are the
        // office code behind "Milano 1".
        QTest::newRow("VAT Milano 1, click") << int(Vat) << "12345670157" << int(Click) << "12345670157" << I
                                             << vatValid + office + "Milano 1." << false;
        // Leading zeros must survive, so the number has to be handled as text. The office code is
        // 040, and the office name carries an accent that the message must keep.
        QTest::newRow("VAT Forli, Enter") << int(Vat) << "00000000406" << int(EnterTwice) << "00000000406" << I
                                          << vatValid + office + QStringLiteral("Forl\u00EC.") << false;
        // The check digit is right (18 + 21 = 39, so 1), but office code 122 has no known office.
        // The number still counts as VALID and the message only changes its second part.
        QTest::newRow("VAT unknown office")
            << int(Vat) << "12345671221" << int(Click) << "12345671221" << I
            << vatValid + QStringLiteral("Non \u00E8 stato possibile individuare l'Ufficio IVA che lo ha rilasciato.")
            << false;
        // Has the full 11 digits but ends in 8 where the check digit is 7, so it gets past the
        // length test and fails on the checksum.
        QTest::newRow("VAT wrong") << int(Vat) << "12345670158" << int(EnterTwice) << "12345670158" << W << vatWrong
                                   << false;
        // One digit short: the length warning comes instead of a verdict, and the window stays
        // open.
        QTest::newRow("VAT ten digits") << int(Vat) << "1234567015" << int(EnterTwice) << "1234567015" << W
                                        << kVatLength << true;
        QTest::newRow("VAT empty") << int(Vat) << "" << int(Click) << "" << W << kVatLength << true;

        // Typed in lower case but expected in upper case: the edit converts while typing, before
        // the check is started.
        QTest::newRow("tax code typed in lower case")
            << int(TaxCode) << "bbbccc11d22e333u" << int(EnterTwice) << "BBBCCC11D22E333U" << I
            << QStringLiteral("Il codice fiscale digitato \u00E8 VALIDO.") << false;
        // Same code as the valid row, with the final check letter U replaced by A.
        QTest::newRow("tax code wrong") << int(TaxCode) << "BBBCCC11D22E333A" << int(Click) << "BBBCCC11D22E333A"
                                        << W << QStringLiteral("Attenzione: il codice fiscale digitato \u00E8 ERRATO.")
                                        << false;
        QTest::newRow("tax code of 15") << int(TaxCode) << "BBBCCC11D22E333" << int(Click) << "BBBCCC11D22E333" << W
                                        << "Attenzione: il codice fiscale deve essere composto da 16 caratteri "
                                           "alfanumerici."
                                        << true;

        // Luhn sum: the doubled 4 gives 8, seven doubled ones give 14 and the eight other ones
        // give 8, in all 30, a multiple of 10. The next row ends in 2, which makes 31.
        QTest::newRow("card Visa") << int(Card) << "4111111111111111" << int(EnterTwice) << "4111111111111111" << I
                                   << QStringLiteral("Il numero di carta di credito 4111111111111111 risulta valido.")
                                          + kCrLf2 + QStringLiteral("La carta di credito \u00E8 del tipo Visa.")
                                   << false;
        QTest::newRow("card wrong") << int(Card) << "4111111111111112" << int(Click) << "4111111111111112" << W
                                    << QStringLiteral("Attenzione: il numero digitato risulta ERRATO!") + kCrLf2
                                           + QStringLiteral("Non \u00E8 quindi possibile fornire informazioni "
                                                            "relative al tipo di carta di credito.")
                                    << false;
        // The message asks for a number and names no length, unlike those of the other three
        // windows.
        QTest::newRow("card empty") << int(Card) << "" << int(EnterTwice) << "" << W
                                    << "Attenzione: immettere il numero di carta di credito prima di premere il "
                                       "pulsante di controllo."
                                    << true;

        QTest::newRow("IBAN typed in lower case")
            << int(Iban) << "it95x0123456789000000123456" << int(Click) << "IT95X0123456789000000123456" << I
            << QStringLiteral("L'IBAN digitato \u00E8 VALIDO.") << false;
        // Still 27 characters, with only the last digit changed, so the ERRATO verdict comes from
        // the check digits and not from the length.
        QTest::newRow("IBAN wrong") << int(Iban) << "IT95X0123456789000000123457" << int(EnterTwice)
                                    << "IT95X0123456789000000123457" << W
                                    << QStringLiteral("Attenzione: l'IBAN digitato \u00E8 ERRATO!") << false;
        // One character short of 27, which gives the length warning and keeps the window open.
        QTest::newRow("IBAN of 26") << int(Iban) << "IT95X012345678900000012345" << int(Click)
                                    << "IT95X012345678900000012345" << W
                                    << "Attenzione: l'IBAN deve essere composto da 27 caratteri alfanumerici."
                                    << true;
    }
    void outcomes()
    {
        QFETCH(int, which);
        QFETCH(QString, typed);
        QFETCH(int, press);
        QFETCH(QString, shownText);
        QFETCH(int, kind);
        QFETCH(QString, message);
        QFETCH(bool, staysOpen);

        TestEnv env;
        std::unique_ptr<TfrmCheck> w(makeWindow(which));
        QVERIFY(ShowActive(w.get()));
        QCOMPARE(QApplication::focusWidget(), w->edit());
        QTest::keyClicks(w->edit(), typed);
        // Makes sure the filter let the intended text through before the verdict is judged.
        // Otherwise a dropped key could look like a wrong verdict.
        QCOMPARE(w->edit()->text(), shownText);

        auto* controlla = Control<QPushButton>(w.get(), "btnControlla");
        if (press == Click) {
            QTest::mouseClick(controlla, Qt::LeftButton);
        } else {
            // The first Return only moves the focus from the edit to the button. No message may
            // appear until the second Return, sent to the button itself.
            QTest::keyClick(w->edit(), Qt::Key_Return);
            QCOMPARE(QApplication::focusWidget(), controlla);
            QVERIFY(env.messages.shown.isEmpty());
            QTest::keyClick(controlla, Qt::Key_Return);
        }

        // Exactly one message per check, so a verdict followed by a second notice would fail here.
        QCOMPARE(env.messages.shown.size(), 1);
        QCOMPARE(int(env.messages.lastKind()), kind);
        QCOMPARE(env.messages.lastText(), message);
        QCOMPARE(w->isVisible(), staysOpen);
        // On the Enter path the focus had moved to the button, so a window that stays open has to
        // hand it back to the edit, ready for the correction.
        if (staysOpen)
            QCOMPARE(QApplication::focusWidget(), w->edit());
    }

    void chiudiClosesWithoutVerdict_data()
    {
        QTest::addColumn<int>("which");
        QTest::newRow("VAT") << int(Vat);
        QTest::newRow("tax code") << int(TaxCode);
        QTest::newRow("card") << int(Card);
        QTest::newRow("IBAN") << int(Iban);
    }
    void chiudiClosesWithoutVerdict()
    {
        QFETCH(int, which);
        TestEnv env;
        std::unique_ptr<TfrmCheck> w(makeWindow(which));
        QVERIFY(ShowActive(w.get()));
        // A QDialog closes on Escape by default, so the window has to suppress that for the next
        // line to hold.
        QTest::keyClick(w->edit(), Qt::Key_Escape);
        QVERIFY(w->isVisible());  // left only through its buttons
        QTest::mouseClick(Control<QPushButton>(w.get(), "btnChiudi"), Qt::LeftButton);
        QVERIFY(!w->isVisible());
        QVERIFY(env.messages.shown.isEmpty());
    }

    void typing_data()
    {
        QTest::addColumn<int>("which");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("result");
        // The digit windows drop every other key; '.', '%' and "'" share key
        // codes with Delete, Left and Right on some systems and must not pass.
        QTest::newRow("VAT letters and marks") << int(Vat) << "1a2.3%4'5 6-7B+8" << "12345678";
        // Of 15 digits typed, the first 11 stay. Keys beyond the limit are dropped and do not push
        // out earlier digits.
        QTest::newRow("VAT typing limit") << int(Vat) << "123456789012345" << "12345678901";
        QTest::newRow("card letters and marks") << int(Card) << "4a1.1%1'1 1-1X" << "4111111";
        // The card limit is 30 characters, so a number well over the usual 16 digits can still be
        // typed.
        QTest::newRow("card typing limit") << int(Card) << QString(35, QLatin1Char('4')) << QString(30, QLatin1Char('4'));
        // The blank is dropped as well as the letters being upper-cased, so it never counts
        // towards the 16 characters.
        QTest::newRow("tax code upper-cased") << int(TaxCode) << "rss mra" << "RSSMRA";
        QTest::newRow("tax code typing limit") << int(TaxCode) << "BBBCCC11D22E333UXYZ" << "BBBCCC11D22E333U";
        QTest::newRow("IBAN upper-cased") << int(Iban) << "it95x" << "IT95X";
        QTest::newRow("IBAN typing limit") << int(Iban) << "IT95X0123456789000000123456789" << "IT95X0123456789000000123456";
    }
    void typing()
    {
        QFETCH(int, which);
        QFETCH(QString, typed);
        QFETCH(QString, result);
        TestEnv env;
        std::unique_ptr<TfrmCheck> w(makeWindow(which));
        QVERIFY(ShowActive(w.get()));
        QTest::keyClicks(w->edit(), typed);
        QCOMPARE(w->edit()->text(), result);
    }

    void digitWindowsKeepEditingKeysAndRefuseOtherDigits_data()
    {
        QTest::addColumn<int>("which");
        QTest::newRow("VAT") << int(Vat);
        QTest::newRow("card") << int(Card);
    }
    // The filter must stop characters without blocking the keys that move the cursor or delete.
    void digitWindowsKeepEditingKeysAndRefuseOtherDigits()
    {
        QFETCH(int, which);
        TestEnv env;
        std::unique_ptr<TfrmCheck> w(makeWindow(which));
        QVERIFY(ShowActive(w.get()));
        QLineEdit* e = w->edit();
        QTest::keyClicks(e, "1234");
        QTest::keyClick(e, Qt::Key_Left);
        QTest::keyClick(e, Qt::Key_Left);
        // Two steps left of the end puts the cursor between 2 and 3. Backspace removes the 2,
        // Delete then removes the 3, and Right steps past the 4, so the 5 lands at the end: 145.
        QTest::keyClick(e, Qt::Key_Backspace);
        QCOMPARE(e->text(), QString("134"));
        QTest::keyClick(e, Qt::Key_Delete);
        QCOMPARE(e->text(), QString("14"));
        QTest::keyClick(e, Qt::Key_Right);
        QTest::keyClicks(e, "5");
        QCOMPARE(e->text(), QString("145"));
        // Digits of other scripts are not digits here.
        QTest::sendKeyEvent(QTest::Click, e, Qt::Key_unknown, QStringLiteral("\u0663"), Qt::NoModifier);
        // U+0663 and U+FF13 are both a three, and QChar::isDigit() is true for both, so a filter
        // built on it would let them in.
        QTest::sendKeyEvent(QTest::Click, e, Qt::Key_unknown, QStringLiteral("\uFF13"), Qt::NoModifier);
        QCOMPARE(e->text(), QString("145"));
    }

    // A paste is taken or refused as a whole: one bad character leaves the edit empty, where
    // typing would have dropped just that key. Excess length is the exception and is cut at the
    // limit.
    void pasteIsFiltered_data()
    {
        QTest::addColumn<int>("which");
        QTest::addColumn<QString>("clip");
        QTest::addColumn<QString>("result");
        // Refused outright. Stripping the letter would give 1245, a number the user never copied.
        QTest::newRow("VAT letter") << int(Vat) << "12a45" << "";
        QTest::newRow("VAT blank") << int(Vat) << "123 45" << "";
        QTest::newRow("VAT Arabic-Indic digit") << int(Vat) << QStringLiteral("12\u0663") << "";
        QTest::newRow("VAT fullwidth digit") << int(Vat) << QStringLiteral("\uFF11\uFF12") << "";
        QTest::newRow("VAT over the limit, cut as typing would") << int(Vat) << "123456789012" << "12345678901";
        QTest::newRow("VAT digits") << int(Vat) << "12345670157" << "12345670157";
        QTest::newRow("card hyphens") << int(Card) << "4111-1111" << "";
        QTest::newRow("card digits") << int(Card) << "4111111111111111" << "4111111111111111";
        QTest::newRow("IBAN over the limit, cut as typing would") << int(Iban) << "IT95X01234567890000001234567" << "IT95X0123456789000000123456";
        QTest::newRow("IBAN") << int(Iban) << "IT95X0123456789000000123456" << "IT95X0123456789000000123456";
    }
    void pasteIsFiltered()
    {
        QFETCH(int, which);
        QFETCH(QString, clip);
        QFETCH(QString, result);
        TestEnv env;
        std::unique_ptr<TfrmCheck> w(makeWindow(which));
        QVERIFY(ShowActive(w.get()));
        // The clipboard is shared between rows and tests, so each one sets its own text just
        // before pasting.
        QApplication::clipboard()->setText(clip);
        QTest::keyClick(w->edit(), Qt::Key_V, Qt::ControlModifier);
        QCOMPARE(w->edit()->text(), result);
    }

    void filterHoldsAfterACallersValue_data()
    {
        QTest::addColumn<int>("which");
        QTest::addColumn<QString>("value");
        QTest::addColumn<QString>("afterDigit");
        // A card number with blanks and an over-long VAT number are beyond the
        // typing rules; the filter must still hold for what comes after them.
        QTest::newRow("card with blanks") << int(Card) << "4111 1111 1111 1111" << "4111 1111 1111 11115";
        // Already over the limit of 11, so the digit 5 is refused too. The card value has 19 of 30
        // characters and still takes it.
        QTest::newRow("VAT of 12 digits") << int(Vat) << "123456701570" << "123456701570";
    }
    void filterHoldsAfterACallersValue()
    {
        QFETCH(int, which);
        QFETCH(QString, value);
        QFETCH(QString, afterDigit);
        TestEnv env;
        std::unique_ptr<TfrmCheck> w(makeWindow(which));
        // A value set by code is kept as given, blanks and excess length included. The filter
        // applies to what the user does afterwards.
        w->setValue(value);
        QVERIFY(ShowActive(w.get()));
        QLineEdit* e = w->edit();
        QCOMPARE(e->text(), value);
        // End also clears a selection, so the keys that follow are added to the text and do not
        // replace it.
        QTest::keyClick(e, Qt::Key_End);
        QApplication::clipboard()->setText("abc");
        QTest::keyClick(e, Qt::Key_V, Qt::ControlModifier);
        QCOMPARE(e->text(), value);
        QTest::keyClicks(e, "x");
        QCOMPARE(e->text(), value);
        QTest::keyClicks(e, "5");
        QCOMPARE(e->text(), afterDigit);
        // Deleting always works, even from a text beyond the rules.
        QTest::keyClick(e, Qt::Key_Home);
        QTest::keyClick(e, Qt::Key_Delete);
        QCOMPARE(e->text(), afterDigit.mid(1));
    }

    // Shows which window each field opens and what arrives in its edit. Blanks around the value
    // are trimmed, while those inside stay.
    void routing_data()
    {
        QTest::addColumn<QString>("button");
        QTest::addColumn<QString>("field");
        QTest::addColumn<QString>("window");
        QTest::addColumn<QString>("editName");
        QTest::addColumn<QString>("editText");
        // After trimming the field is digits only, so the tax code button opens the VAT window.
        QTest::newRow("tax code of 11 digits") << "codfisc" << " 12345670157 " << "TfrmPartitaIva" << "txtPartitaIva"
                                               << "12345670157";
        QTest::newRow("tax code with a letter") << "codfisc" << "BBBCCC11D22E333U" << "TfrmCodFisc" << "txtCodFisc"
                                                << "BBBCCC11D22E333U";
        // Eleven characters, but one is a letter, so length alone does not lead to the VAT window.
        QTest::newRow("digits and one letter") << "codfisc" << "1234567015A" << "TfrmCodFisc" << "txtCodFisc"
                                               << "1234567015A";
        QTest::newRow("empty tax code") << "codfisc" << "" << "TfrmCodFisc" << "txtCodFisc" << "";
        // Trimmed to nothing, it opens the tax code window with an empty edit, just like a field
        // that was empty from the start.
        QTest::newRow("blank tax code") << "codfisc" << "   " << "TfrmCodFisc" << "txtCodFisc" << "";
        QTest::newRow("VAT") << "iva" << "  00000000406" << "TfrmPartitaIva" << "txtPartitaIva" << "00000000406";
        QTest::newRow("card with groups") << "carta" << " 4111 1111 1111 1111 " << "TfrmCarta" << "txtNumero"
                                          << "4111 1111 1111 1111";
        QTest::newRow("IBAN") << "iban" << "IT95X0123456789000000123456 " << "TfrmIban" << "txtIban"
                              << "IT95X0123456789000000123456";
    }
    void routing()
    {
        QFETCH(QString, button);
        QFETCH(QString, field);
        QFETCH(QString, window);
        QFETCH(QString, editName);
        QFETCH(QString, editText);
        TestEnv env;
        QWidget card;
        // A QPointer turns null when its object is deleted, which lets the test see after the call
        // whether the dialog is gone.
        QPointer<QDialog> seen;
        // Must be set before the Open...Check() call, which runs the dialog and returns only when
        // it is over. A failing QCOMPARE in here leaves just the handler, but the failure is still
        // recorded.
        env.modal.expect([&](QDialog* d) {
            seen = d;
            QCOMPARE(d->parentWidget(), &card);
            QCOMPARE(ControlText(d, editName), editText);
        });
        if (button == "codfisc")
            OpenTaxCodeCheck(&card, field);
        else if (button == "iva")
            OpenVatCheck(&card, field);
        else if (button == "carta")
            OpenCardCheck(&card, field);
        else
            OpenIbanCheck(&card, field);
        // Checks the class of the window and also that exactly one dialog was run.
        QCOMPARE(env.modal.ran, QStringList{window});
        QVERIFY(seen.isNull());  // destroyed when the modal run ends
        QVERIFY(env.messages.shown.isEmpty());
    }

    // Callers' values beyond the typing limit reach the edit uncut, so the check warns about their
    // length and does not judge a shortened value.
    void callerValueIsSetWhole_data()
    {
        QTest::addColumn<QString>("button");
        QTest::addColumn<QString>("field");
        QTest::addColumn<QString>("message");
        // A 12-digit tax-code field is judged by its length, not by its first 11 digits.
        QTest::newRow("12 digits from the tax-code field") << "codfisc" << "123456701570" << kVatLength;
        // The first 11 digits, 12345670157, form a valid number, so cutting the value at the limit
        // would turn this warning into a VALID verdict.
        QTest::newRow("12 digits from the VAT field") << "iva" << "123456701570" << kVatLength;
        QTest::newRow("17-character tax code")
            << "codfisc" << "BBBCCC11D22E333UX"
            << "Attenzione: il codice fiscale deve essere composto da 16 caratteri alfanumerici.";
        // The 27 characters plus 6 blanks make 33. The IBAN window counts the blanks, whereas the
        // card window accepts a grouped number.
        QTest::newRow("grouped IBAN") << "iban" << "IT95 X012 3456 7890 0000 0123 456"
                                      << "Attenzione: l'IBAN deve essere composto da 27 caratteri alfanumerici.";
    }
    void callerValueIsSetWhole()
    {
        QFETCH(QString, button);
        QFETCH(QString, field);
        QFETCH(QString, message);
        TestEnv env;
        QWidget card;
        // Shows that the handler really ran. Without it the test would pass with nothing checked
        // if no dialog had opened.
        bool ran = false;
        env.modal.expect([&](QDialog* d) {
            ran = true;
            auto* w = qobject_cast<TfrmCheck*>(d);
            QVERIFY(w);
            QVERIFY(ShowActive(w));
            QCOMPARE(w->edit()->text(), field);
            // Typing is still limited: nothing more goes in.
            QTest::keyClick(w->edit(), Qt::Key_End);
            QTest::keyClicks(w->edit(), "1");
            QCOMPARE(w->edit()->text(), field);
            QTest::mouseClick(Control<QPushButton>(w, "btnControlla"), Qt::LeftButton);
            QCOMPARE(env.messages.shown.size(), 1);
            QCOMPARE(int(env.messages.lastKind()), int(Messages::Warning));
            QCOMPARE(env.messages.lastText(), message);
            QVERIFY(w->isVisible());
            QCOMPARE(QApplication::focusWidget(), w->edit());
        });
        // The last branch takes whatever is neither "codfisc" nor "iva", so a "carta" row would
        // need a branch of its own, as in routing().
        if (button == "codfisc")
            OpenTaxCodeCheck(&card, field);
        else if (button == "iva")
            OpenVatCheck(&card, field);
        else
            OpenIbanCheck(&card, field);
        QVERIFY(ran);
    }

    // Blanks inside a card number do not spoil the check: the 15 digits have the Luhn sum 80. The
    // message repeats the number with its groups, without the outer blanks.
    void cardNumberWithBlanksFromTheCaller()
    {
        TestEnv env;
        QWidget card;
        env.modal.expect([&](QDialog* d) {
            QTest::mouseClick(Control<QPushButton>(d, "btnControlla"), Qt::LeftButton);
            QVERIFY(!d->isVisible());
        });
        OpenCardCheck(&card, QStringLiteral("  3714 4963 5398 431 "));
        QCOMPARE(env.messages.shown.size(), 1);
        QCOMPARE(int(env.messages.lastKind()), int(Messages::Information));
        QCOMPARE(env.messages.lastText(),
                 QStringLiteral("Il numero di carta di credito 3714 4963 5398 431 risulta valido.") + kCrLf2
                     + QStringLiteral("La carta di credito \u00E8 del tipo American Express."));
    }

    // The shell creates one hidden instance of each window, reachable both by class name and
    // through the global pointers, and both ways must lead to the same object.
    void globalInstancesExistAndStayHidden()
    {
        TestEnv env;
        Shell shell;
        const QStringList order = shell.createdOrder();
        const QStringList ours = {"TfrmPartitaIva", "TfrmCodFisc", "TfrmCarta", "TfrmIban"};
        const qsizetype at = order.indexOf("TfrmPartitaIva");
        // Stops here when the name is missing, since indexOf() then gives -1 and the slice below
        // would mean nothing.
        QVERIFY(at >= 0);
        // The four windows must be created one after another in this order, with no other window
        // in between.
        QCOMPARE(order.mid(at, 4), ours);
        // QCOMPARE needs the same type on both sides, hence the cast to QWidget*.
        QCOMPARE(shell.window("TfrmPartitaIva"), static_cast<QWidget*>(frmPartitaIva));
        QCOMPARE(shell.window("TfrmCodFisc"), static_cast<QWidget*>(frmCodFisc));
        QCOMPARE(shell.window("TfrmCarta"), static_cast<QWidget*>(frmCarta));
        QCOMPARE(shell.window("TfrmIban"), static_cast<QWidget*>(frmIban));
        for (const QString& name : ours)
            QVERIFY(!shell.window(name)->isVisible());
        // A use works on a fresh instance, never on the global one.
        QWidget card;
        env.modal.expect([&](QDialog* d) { QVERIFY(d != frmPartitaIva); });
        OpenVatCheck(&card, QStringLiteral("12345670157"));
        // The value passed to OpenVatCheck() must not leak into the global window, whose edit
        // stays empty.
        QCOMPARE(frmPartitaIva->edit()->text(), QString());
    }
};

// Creates the QApplication that widgets need and runs the slots. The moc file is included after it
// because a class with Q_OBJECT is defined in this .cpp and not in a header.
QTEST_MAIN(TestCheckWindows)
#include "test_checkwindows.moc"
