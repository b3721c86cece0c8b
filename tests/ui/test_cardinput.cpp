/*
 * Drives the keyboard, clipboard, focus and mouse behaviour that InstallCardInput adds to a form,
 * using real widgets and simulated events. Each of the two forms builds named controls, describes
 * them in an InputTable and installs it last; the tests then act as a user would and read texts,
 * focus and the panInfo line. Most checks depend on focus, so those tests call ShowActive before
 * sending keys. What a user types or pastes is filtered and limited, while text set by the program
 * is left as it is until the field is edited or left.
 */
#include <QClipboard>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QTest>

#include "TestSupport.h"
#include "ui/CardInput.h"
#include "ui/Widgets.h"

// A small form with the shapes a card has: edits with highlights, a combo
// edit, filtered and rewritten edits, an amount, a description line.
class Form : public QWidget {
public:
    // Qt's default tab order is the order of creation, so the combo is made between txtCodFisc and
    // txtPreavviso to match the Enter chain. The Tab test relies on this.
    Form()
    {
        // Makes an edit together with its highlight, a sibling widget tied to it by name alone:
        // txtCognome goes with effCognome.
        auto add = [this](const char* name, int x) {
            auto* eff = new QWidget(this);
            eff->setObjectName(HighlightName(QString::fromLatin1(name)));
            auto* e = new QLineEdit(this);
            e->setObjectName(QString::fromLatin1(name));
            e->move(x, 0);
            return e;
        };
        cognome = add("txtCognome", 0);
        codFisc = add("txtCodFisc", 100);
        combo = new QComboBox(this);
        combo->setObjectName("txtProvNasc");
        combo->setEditable(true);
        combo->addItems({"MI", "RM"});
        auto* effProv = new QWidget(this);
        effProv->setObjectName("effProvNasc");
        preavviso = add("txtPreavviso", 200);
        totale = add("txtTotale", 300);
        button = new QLabel(this);
        button->setObjectName("cmdSalva");
        button->setGeometry(0, 60, 80, 20);
        info = new QLabel(this);
        info->setObjectName("panInfo");
        info->setGeometry(0, 100, 300, 20);
        resize(500, 200);
        InputTable t;
        t.chain = {{"txtCognome", 50},
                   {"txtCodFisc", 16, KeyFilter::None, Rewrite::UpperTrim},
                   {"txtProvNasc", 2, KeyFilter::None, Rewrite::UpperTrim},
                   {"txtPreavviso", 3, KeyFilter::Digits},
                   {"txtTotale", 15, KeyFilter::Amount, Rewrite::None, true}};
        t.descriptions = {{"cmdSalva", "Salva la scheda corrente in archivio."}};
        // The table refers to controls by object name, so it is installed once they all exist and
        // are named.
        InstallCardInput(this, t);
    }
    QLineEdit *cognome, *codFisc, *preavviso, *totale;
    QComboBox* combo;
    QLabel *button, *info;
};


// The newer shapes: a list-only combo edit that takes no typing, a read-only
// field filled by a chooser, a described edit.
class ChooserForm : public QWidget {
public:
    // txtData is left an ordinary edit here; it is the installed rule with an action that makes it
    // read-only.
    ChooserForm()
    {
        first = new QLineEdit(this);
        first->setObjectName("txtPrimo");
        mese = new QComboBox(this);
        mese->setObjectName("txtMese");
        mese->setEditable(true);
        mese->addItems({"Gennaio", "Febbraio", "Marzo"});
        // A combo selects its first item when items are added to an empty list; this puts it back
        // to blank.
        mese->setCurrentIndex(-1);
        mese->move(0, 30);
        data = new QLineEdit(this);
        data->setObjectName("txtData");
        data->move(0, 60);
        note = new QLineEdit(this);
        note->setObjectName("txtNote");
        note->setGeometry(0, 90, 200, 22);
        info = new QLabel(this);
        info->setObjectName("panInfo");
        info->setGeometry(0, 150, 300, 20);
        resize(400, 200);
        InputTable t;
        InputRule m{"txtMese", 9, KeyFilter::NoTyping};
        m.itemsOnly = true;
        InputRule d{"txtData"};
        // Stands where a card would open its chooser; counting the calls lets a test tell one
        // opening from two. The lambda holds the form's address, so it may run only while the form
        // lives.
        d.action = [this] { ++opened; };
        t.chain = {{"txtPrimo", 20}, m, d, {"txtNote", 250}};
        t.descriptions = {{"txtNote", "Note libere."}};
        InstallCardInput(this, t);
    }
    QLineEdit *first, *data, *note;
    QComboBox* mese;
    QLabel* info;
    int opened = 0;
};

class TestCardInput : public QObject {
    Q_OBJECT
private slots:
    // Walks the whole chain with Enter: surname, tax code, province, notice, total, and from the
    // last back to the first.
    void enterFollowsChainAndWraps()
    {
        Form f;
        QVERIFY(ShowActive(&f));
        f.cognome->setFocus();
        QTest::keyClick(f.cognome, Qt::Key_Return);
        QCOMPARE(QApplication::focusWidget(), f.codFisc);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        // An editable combo contains a line edit, and either of the two may be reported as holding
        // the focus. Later checks accept both for the same reason.
        QVERIFY(QApplication::focusWidget() == f.combo || QApplication::focusWidget() == f.combo->lineEdit());
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        QCOMPARE(QApplication::focusWidget(), f.preavviso);
        QTest::keyClick(f.preavviso, Qt::Key_Return);
        QTest::keyClick(f.totale, Qt::Key_Return);
        QCOMPARE(QApplication::focusWidget(), f.cognome);
    }

    // isVisible() is true only when the parent is shown as well, so the form has to be on screen
    // before a highlight can be checked. One highlight must go out as the other comes on.
    void highlightFollowsFocus()
    {
        Form f;
        QVERIFY(ShowActive(&f));
        auto* effCognome = f.findChild<QWidget*>("effCognome");
        auto* effCodFisc = f.findChild<QWidget*>("effCodFisc");
        f.cognome->setFocus();
        QVERIFY(effCognome->isVisible());
        QVERIFY(!effCodFisc->isVisible());
        f.codFisc->setFocus();
        QVERIFY(!effCognome->isVisible());
        QVERIFY(effCodFisc->isVisible());
    }

    void digitFilterRefusesTypingAndPaste()
    {
        Form f;
        QVERIFY(ShowActive(&f));
        f.preavviso->setFocus();
        QTest::keyClicks(f.preavviso, "a .-%'7");
        QCOMPARE(f.preavviso->text(), QString("7"));
        QApplication::clipboard()->setText("1x2");
        QTest::keyClick(f.preavviso, Qt::Key_V, Qt::ControlModifier);
        // A paste with one wrong character is refused whole; it is not reduced to "12".
        QCOMPARE(f.preavviso->text(), QString("7"));
        QApplication::clipboard()->setText("12");
        QTest::keyClick(f.preavviso, Qt::Key_V, Qt::ControlModifier);
        QCOMPARE(f.preavviso->text(), QString("712"));
        // With one character present and a limit of 3, "1" and "2" go in and "3" is dropped.
        f.preavviso->setText("7");
        QTest::keyClicks(f.preavviso, "123");
        QCOMPARE(f.preavviso->text(), QString("712"));  // three typed at most
        // A program-set text is never cut or filtered.
        f.preavviso->setText("12ab34");
        QCOMPARE(f.preavviso->text(), QString("12ab34"));
        // Deleting still works on a text that breaks both the filter and the limit, and the rest
        // stays unfiltered. The limit cannot be QLineEdit's own maxLength, since that cuts text
        // set by the program too.
        QTest::keyClick(f.preavviso, Qt::Key_Backspace);
        QCOMPARE(f.preavviso->text(), QString("12ab3"));
    }

    void enterSelectsTheNextFieldSoTypingReplacesIt()
    {
        Form f;
        QVERIFY(ShowActive(&f));
        f.totale->setText("0,00");
        f.preavviso->setFocus();
        QTest::keyClick(f.preavviso, Qt::Key_Return);
        QCOMPARE(QApplication::focusWidget(), f.totale);
        // The old "0,00" is replaced because Enter selected it; without the selection the result
        // would be "0,00150".
        QTest::keyClicks(f.totale, "150");
        QCOMPARE(f.totale->text(), QString("150"));
    }

    // Amounts are completed when the focus leaves, not while typing: "12,5" becomes "12,50" and an
    // empty field becomes "0,00". Each step therefore moves the focus to another edit before it
    // compares.
    void amountAcceptsCommaAndNormalisesOnLeaving()
    {
        Form f;
        QVERIFY(ShowActive(&f));
        f.totale->setFocus();
        QTest::keyClicks(f.totale, "12,5x");
        QCOMPARE(f.totale->text(), QString("12,5"));
        f.cognome->setFocus();
        QCOMPARE(f.totale->text(), QString("12,50"));
        f.totale->setFocus();
        f.totale->clear();
        f.cognome->setFocus();
        QCOMPARE(f.totale->text(), QString("0,00"));
        // A stored amount that does not convert is never rewritten on leaving.
        f.totale->setText("1.200 euro");
        f.totale->setFocus();
        f.cognome->setFocus();
        QCOMPARE(f.totale->text(), QString("1.200 euro"));
    }

    void rewriteUpperCasesOnRelease()
    {
        Form f;
        QVERIFY(ShowActive(&f));
        f.codFisc->setFocus();
        QTest::keyClicks(f.codFisc, "ab");
        QCOMPARE(f.codFisc->text(), QString("AB"));
        // The space is typed and then trimmed away by the rewrite.
        QTest::keyClick(f.codFisc, Qt::Key_Space);
        QCOMPARE(f.codFisc->text(), QString("AB"));
        // Typing "x" between A and B rewrites the whole text. Setting a line edit's text moves the
        // cursor to its end, here 3, so the rewrite has to put it back to 2 or the next letter
        // would land in the wrong place.
        f.codFisc->setCursorPosition(1);
        QTest::keyClicks(f.codFisc, "x");
        QCOMPARE(f.codFisc->text(), QString("AXB"));
        QCOMPARE(f.codFisc->cursorPosition(), 2);
        // The combo starts on its first item, "MI"; unless emptied, it would pass the check below
        // without any typing.
        f.combo->setCurrentIndex(-1);
        f.combo->setFocus();
        QTest::keyClicks(QApplication::focusWidget(), "mi");
        QCOMPARE(f.combo->currentText(), QString("MI"));
    }

    void descriptionLine()
    {
        Form f;
        QVERIFY(ShowActive(&f));
        QTest::mouseMove(f.button);
        QCOMPARE(f.info->text(), QString("Salva la scheda corrente in archivio."));
        // An edit without a description leaves the line as it was; it is bare form that empties
        // it.
        QTest::mouseMove(f.cognome);
        QCOMPARE(f.info->text(), QString("Salva la scheda corrente in archivio."));
        // The point lies below panInfo, which ends at y = 120, so no control is under the pointer.
        QTest::mouseMove(&f, QPoint(5, 150));
        QCOMPARE(f.info->text(), QString());
    }

    // One row for each kind of handling that intercepts keys: digits, amount, rewriting. An empty
    // "next" marks the last field of the form, for which the test checks just that the focus moved
    // away.
    void tabLeavesEveryFilteredEdit_data()
    {
        QTest::addColumn<QString>("edit");
        QTest::addColumn<QString>("next");
        QTest::addColumn<QString>("previous");
        QTest::newRow("digits") << "txtPreavviso" << "txtTotale" << "txtProvNasc";
        QTest::newRow("amount") << "txtTotale" << "" << "txtPreavviso";
        QTest::newRow("rewritten") << "txtCodFisc" << "txtProvNasc" << "txtCognome";
    }
    void tabLeavesEveryFilteredEdit()
    {
        QFETCH(QString, edit);
        QFETCH(QString, next);
        QFETCH(QString, previous);
        Form f;
        QVERIFY(ShowActive(&f));
        auto* e = f.findChild<QWidget*>(edit);
        e->setFocus();
        QTest::keyClick(e, Qt::Key_Tab);
        QVERIFY(QApplication::focusWidget() != e);
        if (!next.isEmpty()) {
            QWidget* n = f.findChild<QWidget*>(next);
            QVERIFY(QApplication::focusWidget() == n || QApplication::focusWidget()->parentWidget() == n);
        }
        e->setFocus();
        // Qt reports Shift+Tab as its own key, Backtab, so a filter that lets Tab alone through
        // would trap the user in this direction.
        QTest::keyClick(e, Qt::Key_Backtab, Qt::ShiftModifier);
        QWidget* p = f.findChild<QWidget*>(previous);
        QVERIFY(QApplication::focusWidget() == p || QApplication::focusWidget()->parentWidget() == p);
    }

    void pasteBeyondTheLimitIsCutAsTypingWould()
    {
        Form f;
        QVERIFY(ShowActive(&f));
        f.preavviso->setFocus();
        QApplication::clipboard()->setText("12345");
        QTest::keyClick(f.preavviso, Qt::Key_V, Qt::ControlModifier);
        QCOMPARE(f.preavviso->text(), QString("123"));
        // Into the middle of a text: only the room left is taken.
        f.cognome->setText(QString(48, 'a'));
        f.cognome->setFocus();
        f.cognome->setCursorPosition(2);
        QApplication::clipboard()->setText("XYZ");
        QTest::keyClick(f.cognome, Qt::Key_V, Qt::ControlModifier);
        QCOMPARE(f.cognome->text(), QStringLiteral("aaXY") + QString(46, 'a'));
        QCOMPARE(f.cognome->cursorPosition(), 4);
        // A full edit takes nothing more.
        QTest::keyClick(f.cognome, Qt::Key_V, Qt::ControlModifier);
        QCOMPARE(f.cognome->text().size(), 50);
    }

    // Covers a combo that can be filled from its list alone: keys and paste do nothing, even when
    // the pasted text is one of the items, and on leaving the text must match an item or it is
    // emptied.
    void listOnlyComboTakesNoTypingAndEmptiesOnLeaving()
    {
        ChooserForm f;
        QVERIFY(ShowActive(&f));
        f.mese->setFocus();
        QTest::keyClicks(QApplication::focusWidget(), "Mar");
        QCOMPARE(f.mese->currentText(), QString());
        QApplication::clipboard()->setText("Marzo");
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_V, Qt::ControlModifier);
        QCOMPARE(f.mese->currentText(), QString());
        // Chosen from the list, the month stays when the field is left.
        f.mese->setCurrentIndex(2);
        f.first->setFocus();
        QCOMPARE(f.mese->currentText(), QString("Marzo"));
        // A text the program put there that is no item goes when the field is left.
        f.mese->setEditText("Marz");
        // The check runs when the focus is lost, so the field has to gain it first.
        f.mese->setFocus();
        f.first->setFocus();
        QCOMPARE(f.mese->currentText(), QString());
        // Tab still leaves the field.
        f.mese->setFocus();
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QVERIFY(QApplication::focusWidget() != f.mese && QApplication::focusWidget() != f.mese->lineEdit());
    }

    // Keys that carry a character open the chooser once, Enter and space included; Backspace and
    // Delete empty the field; a modifier pressed alone does neither. The text cannot decide this
    // by itself: Delete and Shift both come with an empty one, yet only Delete clears.
    void chooserFieldKeys_data()
    {
        QTest::addColumn<int>("key");
        QTest::addColumn<int>("modifiers");
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("opened");
        QTest::addColumn<bool>("cleared");
        QTest::newRow("letter") << int(Qt::Key_A) << int(Qt::NoModifier) << "a" << 1 << false;
        QTest::newRow("digit") << int(Qt::Key_5) << int(Qt::NoModifier) << "5" << 1 << false;
        QTest::newRow("Enter") << int(Qt::Key_Return) << int(Qt::NoModifier) << "\r" << 1 << false;
        QTest::newRow("space") << int(Qt::Key_Space) << int(Qt::NoModifier) << " " << 1 << false;
        QTest::newRow("Backspace") << int(Qt::Key_Backspace) << int(Qt::NoModifier) << "\b" << 0 << true;
        QTest::newRow("Delete") << int(Qt::Key_Delete) << int(Qt::NoModifier) << "" << 0 << true;
        QTest::newRow("Shift alone") << int(Qt::Key_Shift) << int(Qt::ShiftModifier) << "" << 0 << false;
        QTest::newRow("Control alone") << int(Qt::Key_Control) << int(Qt::ControlModifier) << "" << 0 << false;
    }
    void chooserFieldKeys()
    {
        QFETCH(int, key);
        QFETCH(int, modifiers);
        QFETCH(QString, text);
        QFETCH(int, opened);
        QFETCH(bool, cleared);
        ChooserForm f;
        QVERIFY(ShowActive(&f));
        QVERIFY(f.data->isReadOnly());
        f.data->setText("01/02/2024");
        f.data->setFocus();
        // Press and release are sent separately with the row's own text. The count must be exactly
        // 1 for the opening keys, so the release must not open the chooser a second time.
        QTest::sendKeyEvent(QTest::Press, f.data, Qt::Key(key), text, Qt::KeyboardModifiers(modifiers));
        QTest::sendKeyEvent(QTest::Release, f.data, Qt::Key(key), text, Qt::KeyboardModifiers(modifiers));
        QCOMPARE(f.opened, opened);
        QCOMPARE(f.data->text(), cleared ? QString() : QString("01/02/2024"));
    }

    // Tab and Shift+Tab must pass through a field that otherwise answers keys by opening its
    // chooser. Arriving by keyboard must not open it either, hence the counter is read again at
    // the end.
    void tabLeavesAChooserFieldWithoutOpeningIt()
    {
        ChooserForm f;
        QVERIFY(ShowActive(&f));
        f.data->setFocus();
        QTest::keyClick(f.data, Qt::Key_Tab);
        QCOMPARE(f.opened, 0);
        QCOMPARE(QApplication::focusWidget(), f.note);
        QTest::keyClick(f.note, Qt::Key_Backtab, Qt::ShiftModifier);
        QCOMPARE(QApplication::focusWidget(), f.data);
        QTest::keyClick(f.data, Qt::Key_Backtab, Qt::ShiftModifier);
        QCOMPARE(f.opened, 0);
    }

    void describedEditStillSelectsByDragging()
    {
        ChooserForm f;
        QVERIFY(ShowActive(&f));
        f.note->setText("una nota piuttosto lunga");
        const QPoint from(3, f.note->height() / 2);
        const QPoint to(f.note->width() - 3, f.note->height() / 2);
        QTest::mousePress(f.note, Qt::LeftButton, Qt::NoModifier, from);
        // A drag is a move with no button of its own but the left one in the held set; a line edit
        // extends its selection only while it sees that button held.
        QMouseEvent move(QEvent::MouseMove, QPointF(to), f.note->mapToGlobal(QPointF(to)), Qt::NoButton,
                         Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(f.note, &move);
        QTest::mouseRelease(f.note, Qt::LeftButton, Qt::NoModifier, to);
        // Both results are needed: the description appears, and the same mouse events still reach
        // the edit to select text.
        QVERIFY(f.note->hasSelectedText());
        QCOMPARE(f.info->text(), QString("Note libere."));
    }

    void programFillShowsTheBeginning()
    {
        Form f;
        // Fifty characters do not fit in 60 pixels, so the cursor position decides which end is
        // seen. Setting the text alone would leave the cursor, and the view, at the end.
        f.cognome->resize(60, 22);
        QVERIFY(ShowActive(&f));
        SetControlText(&f, "txtCognome", QString(50, 'x'));
        QCOMPARE(f.cognome->cursorPosition(), 0);
        SetControlText(&f, "txtProvNasc", QString(20, 'y'));
        QCOMPARE(f.combo->lineEdit()->cursorPosition(), 0);
    }
};

QTEST_MAIN(TestCardInput)
#include "test_cardinput.moc"
