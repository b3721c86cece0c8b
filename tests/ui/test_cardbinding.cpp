/*
 * Checks the traffic both ways between a card's controls and a record's field texts: load() fills
 * the controls that a layout names, values() reads them back in layout order. Two small forms
 * supply controls whose object names match the two layouts, so a name changed in one place must
 * change in the other. The tests set the controls by hand or through load(), then compare widget
 * state and returned texts; the last one goes on to the encoded bytes.
 */
#include <QCheckBox>
#include <QComboBox>
#include <QRadioButton>
#include <QLabel>
#include <QLineEdit>
#include <QTest>

#include "TestSupport.h"
#include "ui/CardBinding.h"

namespace {

// Built on the first call and alive until the program ends, so the reference given to a binding
// stays valid. The control names are the ones Form sets.
const RecordLayout& flagLayout()
{
    static const RecordLayout layout(QStringLiteral("Prova.dak"),
                                     {{"Testo", 10, "txtTesto", "Testo:"},
                                      {"Scontata", 2, "chkScontata", "Scontata", FieldKind::Flag},
                                      {"File01", 250, "lblFile01", ""}});
    return layout;
}

// The order counts: ChoiceForm creates its buttons in this order, and the "checked" column of the
// radio test indexes both lists.
const RadioChoice kPost[] = {{"optEntrata", "In entrata"}, {"optUscita", "In uscita"}, {"optInterna", "Interna"}};

const RecordLayout& choiceLayout()
{
    // The 3 is the number of entries in kPost and has to change with it.
    static const RecordLayout layout(QStringLiteral("Prova.prt"),
                                     {{"TipoPosta", 20, "optEntrata", "", FieldKind::Radio, kPost, 3},
                                      {"Mese", 10, "txtMese", "Mese:"}});
    return layout;
}

struct ChoiceForm : QWidget {
    ChoiceForm()
    {
        for (const RadioChoice& c : kPost) {
            auto* b = new QRadioButton(QString::fromUtf8(c.stored), this);
            b->setObjectName(c.control);
            buttons << b;
        }
        month = new QComboBox(this);
        month->setObjectName("txtMese");
        month->addItems({"Gennaio", "Febbraio", "Marzo"});
    }
    QList<QRadioButton*> buttons;
    QComboBox* month;
};

struct Form : QWidget {
    Form()
    {
        text = new QLineEdit(this);
        text->setObjectName("txtTesto");
        flag = new QCheckBox(this);
        flag->setObjectName("chkScontata");
        file = new QLabel(this);
        file->setObjectName("lblFile01");
        file->hide();
        position = new QLabel(this);
        position->setObjectName("lblPosizione");
    }
    QLineEdit* text;
    QCheckBox* flag;
    QLabel* file;
    QLabel* position;
};

}  // namespace

class TestCardBinding : public QObject {
    Q_OBJECT
private slots:
    void flagsAreAlwaysSetWhenLoaded_data()
    {
        QTest::addColumn<QString>("stored");
        QTest::addColumn<bool>("ticked");
        QTest::newRow("Sì") << QStringLiteral("Sì") << true;
        QTest::newRow("No") << "No" << false;
        QTest::newRow("empty") << "" << false;
        QTest::newRow("damaged") << "si" << false;
    }
    void flagsAreAlwaysSetWhenLoaded()
    {
        QFETCH(QString, stored);
        QFETCH(bool, ticked);
        TestEnv env;
        Form f;
        CardBinding b(&f, flagLayout());
        // The previous card's tick never leaks into the record loaded next.
        f.flag->setChecked(true);
        b.load({"abc", stored, "<b>/tmp/x</b>"});
        QCOMPARE(f.flag->isChecked(), ticked);
        QCOMPARE(f.text->text(), QString("abc"));
        QCOMPARE(f.file->text(), QString("<b>/tmp/x</b>"));
        // With a QLabel's default format the tags would be taken as markup; as plain text the path
        // shows as stored.
        QCOMPARE(f.file->textFormat(), Qt::PlainText);
        // The flag comes back normalised: both "si" and the empty text are read back as "No".
        QCOMPARE(b.values(), QStringList({"abc", ticked ? QStringLiteral("Sì") : QStringLiteral("No"),
                                          "<b>/tmp/x</b>"}));
        b.setPositionLabel("4");
        QCOMPARE(b.positionLabel(), QString("4"));
    }

    void radioGroupsAndDropDowns_data()
    {
        QTest::addColumn<QString>("post");
        QTest::addColumn<int>("checked");
        QTest::addColumn<QString>("month");
        QTest::addColumn<int>("index");
        QTest::newRow("known") << "In uscita" << 1 << "Marzo" << 2;
        QTest::newRow("blanks around") << " Interna " << 2 << "Gennaio" << 0;
        // The match is case-sensitive for both kinds of control, so neither text finds its choice;
        // -1 stands for nothing selected.
        QTest::newRow("unknown") << "in entrata" << -1 << "marzo" << -1;
        QTest::newRow("empty") << "" << -1 << "" << -1;
    }
    void radioGroupsAndDropDowns()
    {
        QFETCH(QString, post);
        QFETCH(int, checked);
        QFETCH(QString, month);
        QFETCH(int, index);
        TestEnv env;
        ChoiceForm f;
        CardBinding b(&f, choiceLayout());
        // Whatever the previous card showed, the record decides.
        f.buttons[0]->setChecked(true);
        // No row expects button 0 or month 1, so state left over from before would fail in each of
        // them.
        f.month->setCurrentIndex(1);
        b.load({post, month});
        for (int i = 0; i < f.buttons.size(); ++i)
            QCOMPARE(f.buttons[i]->isChecked(), i == checked);
        QCOMPARE(f.month->currentIndex(), index);
        const QString stored = checked < 0 ? QString() : QString::fromUtf8(kPost[checked].stored);
        QCOMPARE(b.values(), QStringList({stored, index < 0 ? QString() : month}));
        // The group still works as a group after being cleared.
        f.buttons[2]->click();
        // Qt does not let the checked button of an exclusive group be unchecked, so clearing has
        // to suspend exclusivity. Had it stayed off, button 2 would remain checked beside button
        // 0.
        f.buttons[0]->click();
        QVERIFY(f.buttons[0]->isChecked() && !f.buttons[2]->isChecked());
        QCOMPARE(b.values().first(), QString("In entrata"));
    }

    void recordBytesOfARadioField()
    {
        TestEnv env;
        ChoiceForm f;
        CardBinding b(&f, choiceLayout());
        f.buttons[1]->setChecked(true);
        f.month->setCurrentIndex(0);
        const QByteArray bytes = choiceLayout().encode(b.values());
        // Each field takes a length byte plus its full width: (1 + 20) + (1 + 10) = 32. Mese
        // therefore starts at 21, and "In uscita" is stored as 9 followed by its nine characters.
        QCOMPARE(bytes.size(), 32);
        QCOMPARE(bytes.mid(0, 10), QByteArray("\x09In uscita"));
        QCOMPARE(bytes.mid(21, 8), QByteArray("\x07Gennaio"));
    }
};

QTEST_MAIN(TestCardBinding)
#include "test_cardbinding.moc"
