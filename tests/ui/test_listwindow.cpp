// The list window model with the choices a window may make: its own print,
// Enter in the find box left alone, no double click.
#include <QLineEdit>
#include <QListView>
#include <QPushButton>
#include <QTest>

#include "TestSupport.h"
#include "ui/ListWindow.h"

namespace {

// Drives a small window built on ListDialog with real mouse and key events and checks three
// choices its configuration can make. ProvaList supplies the named child widgets and then installs
// a configuration made by provaConfig, whose callbacks append to lists owned by the test. The
// tests keep a TestEnv alive around the window and show the window before sending events, since
// focus and clicks need an active one.
class ProvaList : public ListDialog {
public:
    explicit ProvaList(ListDialogConfig config) : ListDialog(nullptr)
    {
        auto* list = new QListView(this);
        list->setObjectName("lstRecords");
        list->setGeometry(0, 40, 400, 200);
        auto* find = new QLineEdit(this);
        find->setObjectName("txtTrova");
        find->setGeometry(0, 0, 200, 24);
        for (const char* name : {"btnTrova", "btnStampa", "btnChiudi"}) {
            auto* b = new QPushButton(QString::fromLatin1(name), this);
            b->setObjectName(QString::fromLatin1(name));
        }
        findChild<QWidget*>("btnTrova")->move(210, 0);
        findChild<QWidget*>("btnStampa")->move(0, 250);
        findChild<QWidget*>("btnChiudi")->move(100, 250);
        resize(420, 290);
        // The children exist and carry their object names before install runs. The configuration
        // is moved because the constructor has no further use for it.
        install(std::move(config));
    }
};

// A null pointer leaves the matching callback unset, which is how a test chooses a window without
// its own print or without a reopen. The callbacks keep the raw pointers, so the lists must
// outlive the window.
ListDialogConfig provaConfig(QStringList* printed, QVector<int>* reopened)
{
    ListDialogConfig c;
    c.caption = QStringLiteral(" Prova");
    c.list.findKind = QStringLiteral("ProvaList");
    c.list.reportTitle = QStringLiteral("Prova");
    c.fill = [] {
        Listing l;
        l.entries = {{"Alfa", 3}, {"Beta", 1}};
        return l;
    };
    if (printed)
        c.list.print = [printed] { printed->append(QStringLiteral("stampa propria")); };
    if (reopened)
        c.reopen = [reopened](int n) { reopened->append(n); };
    return c;
}

// The events go to the viewport, not the list, because visualRect answers in viewport coordinates.
void doubleClickRow(ProvaList& w, int row)
{
    auto* list = w.findChild<QListView*>("lstRecords");
    const QRect r = list->visualRect(list->model()->index(row, 0));
    QTest::mouseClick(list->viewport(), Qt::LeftButton, Qt::NoModifier, r.center());
    QTest::mouseDClick(list->viewport(), Qt::LeftButton, Qt::NoModifier, r.center());
}

}  // namespace

class TestListWindow : public QObject {
    Q_OBJECT
private slots:
    void enterInTheFindBoxMayBeLeftAlone()
    {
        TestEnv env;
        for (bool moves : {true, false}) {
            ListDialogConfig c = provaConfig(nullptr, nullptr);
            c.list.enterMovesToFind = moves;
            ProvaList w(std::move(c));
            QVERIFY(ShowActive(&w));
            auto* find = w.findChild<QLineEdit*>("txtTrova");
            find->setFocus();
            QTest::keyClick(find, Qt::Key_Return);
            // Focus must stay in the box exactly when moves is false, so one comparison covers
            // both passes of the loop.
            QCOMPARE(QApplication::focusWidget() == find, !moves);
        }
    }

    void aWindowMayPrintInItsOwnWay()
    {
        TestEnv env;
        QStringList printed;
        ProvaList w(provaConfig(&printed, nullptr));
        QVERIFY(ShowActive(&w));
        QTest::mouseClick(w.findChild<QPushButton*>("btnStampa"), Qt::LeftButton);
        QCOMPARE(printed, QStringList{"stampa propria"});
        QCOMPARE(env.print.calls, 0);
    }

    void doubleClickReopensOrDoesNothing()
    {
        TestEnv env;
        QVector<int> reopened;
        {
            ProvaList w(provaConfig(nullptr, &reopened));
            QVERIFY(ShowActive(&w));
            doubleClickRow(w, 1);  // "Beta", record 1
            // The number handed to reopen comes from the listing's entry, and the window closes
            // itself afterwards.
            QCOMPARE(reopened, QVector<int>{1});
            QVERIFY(!w.isVisible());
        }
        {
            // Without a reopen callback the same double click must leave the window open.
            ProvaList w(provaConfig(nullptr, nullptr));
            QVERIFY(ShowActive(&w));
            doubleClickRow(w, 0);
            QVERIFY(w.isVisible());
        }
    }
};

QTEST_MAIN(TestListWindow)
#include "test_listwindow.moc"
