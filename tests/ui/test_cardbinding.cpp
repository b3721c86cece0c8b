#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QTest>

#include "TestSupport.h"
#include "ui/CardBinding.h"

namespace {

const RecordLayout& flagLayout()
{
    static const RecordLayout layout(QStringLiteral("Prova.dak"),
                                     {{"Testo", 10, "txtTesto", "Testo:"},
                                      {"Scontata", 2, "chkScontata", "Scontata", FieldKind::Flag},
                                      {"File01", 250, "lblFile01", ""}});
    return layout;
}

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
        QCOMPARE(f.file->textFormat(), Qt::PlainText);
        QCOMPARE(b.values(), QStringList({"abc", ticked ? QStringLiteral("Sì") : QStringLiteral("No"),
                                          "<b>/tmp/x</b>"}));
        b.setPositionLabel("4");
        QCOMPARE(b.positionLabel(), QString("4"));
    }
};

QTEST_MAIN(TestCardBinding)
#include "test_cardbinding.moc"
