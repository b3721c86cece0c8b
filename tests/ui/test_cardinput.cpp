#include <QClipboard>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QTest>

#include "TestSupport.h"
#include "ui/CardInput.h"

// A small form with the shapes a card has: edits with highlights, a combo
// edit, filtered and rewritten edits, an amount, a description line.
class Form : public QWidget {
public:
    Form()
    {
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
        InstallCardInput(this, t);
    }
    QLineEdit *cognome, *codFisc, *preavviso, *totale;
    QComboBox* combo;
    QLabel *button, *info;
};

class TestCardInput : public QObject {
    Q_OBJECT
private slots:
    void enterFollowsChainAndWraps()
    {
        Form f;
        QVERIFY(ShowActive(&f));
        f.cognome->setFocus();
        QTest::keyClick(f.cognome, Qt::Key_Return);
        QCOMPARE(QApplication::focusWidget(), f.codFisc);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        QVERIFY(QApplication::focusWidget() == f.combo || QApplication::focusWidget() == f.combo->lineEdit());
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        QCOMPARE(QApplication::focusWidget(), f.preavviso);
        QTest::keyClick(f.preavviso, Qt::Key_Return);
        QTest::keyClick(f.totale, Qt::Key_Return);
        QCOMPARE(QApplication::focusWidget(), f.cognome);
    }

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
        QCOMPARE(f.preavviso->text(), QString("7"));
        QApplication::clipboard()->setText("12");
        QTest::keyClick(f.preavviso, Qt::Key_V, Qt::ControlModifier);
        QCOMPARE(f.preavviso->text(), QString("712"));
        f.preavviso->setText("7");
        QTest::keyClicks(f.preavviso, "123");
        QCOMPARE(f.preavviso->text(), QString("712"));  // three typed at most
        // A program-set text is never cut or filtered.
        f.preavviso->setText("12ab34");
        QCOMPARE(f.preavviso->text(), QString("12ab34"));
        QTest::keyClick(f.preavviso, Qt::Key_Backspace);
        QCOMPARE(f.preavviso->text(), QString("12ab3"));
    }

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
    }

    void rewriteUpperCasesOnRelease()
    {
        Form f;
        QVERIFY(ShowActive(&f));
        f.codFisc->setFocus();
        QTest::keyClicks(f.codFisc, "ab");
        QCOMPARE(f.codFisc->text(), QString("AB"));
        QTest::keyClick(f.codFisc, Qt::Key_Space);
        QCOMPARE(f.codFisc->text(), QString("AB"));
        f.codFisc->setCursorPosition(1);
        QTest::keyClicks(f.codFisc, "x");
        QCOMPARE(f.codFisc->text(), QString("AXB"));
        QCOMPARE(f.codFisc->cursorPosition(), 2);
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
        QTest::mouseMove(f.cognome);
        QCOMPARE(f.info->text(), QString("Salva la scheda corrente in archivio."));
        QTest::mouseMove(&f, QPoint(5, 150));
        QCOMPARE(f.info->text(), QString());
    }
};

QTEST_MAIN(TestCardInput)
#include "test_cardinput.moc"
