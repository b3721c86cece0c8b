// The windows on a 1024x768 screen: what does not fit scrolls, and nothing is
// out of reach or cut. The offscreen screen gets that size before the
// application starts.
#include <QAbstractButton>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QTest>

#include "TestSupport.h"
#include "app/Avvio.h"
#include "app/Info.h"
#include "app/Shell.h"
#include "clients/Anagrafica.h"
#include "ui/WindowLook.h"
#include "ui/Widgets.h"

namespace {

const QSize kScreen{1024, 768};

// The card as the launcher opens it.
struct CardFixture {
    TestEnv env;
    Shell shell;
    CardFixture()
    {
        ShowWindow(frmAvvio);
        QTest::mouseClick(frmAvvio->findChild<ClickLabel*>("imgAnagrafica"), Qt::LeftButton);
        ShowActive(frmAnagrafica);
        QCoreApplication::processEvents();
    }
};

template <class T = QWidget>
T* control(const char* name)
{
    return frmAnagrafica->findChild<T*>(QString::fromLatin1(name));
}

// Scrolls a control into view and tells whether a click at its centre would
// land on it: inside the window and not covered by anything else.
bool reachable(QScrollArea* scroll, QWidget* w)
{
    if (scroll->widget()->isAncestorOf(w)) {
        const QPoint at = w->mapTo(scroll->widget(), w->rect().center());
        scroll->ensureVisible(at.x(), at.y(), w->width() / 2, w->height() / 2);
    }
    QCoreApplication::processEvents();
    QWidget* window = w->window();
    const QPoint centre = w->mapTo(window, w->rect().center());
    if (!window->rect().contains(centre))
        return false;
    QWidget* hit = window->childAt(centre);
    return hit == w || (hit && w->isAncestorOf(hit));
}

int colourDistance(QRgb a, QRgb b)
{
    return qAbs(qRed(a) - qRed(b)) + qAbs(qGreen(a) - qGreen(b)) + qAbs(qBlue(a) - qBlue(b));
}

}  // namespace

class TestSmallScreen : public QObject {
    Q_OBJECT
private slots:
    void theScreenIsSmall()
    {
        QCOMPARE(QGuiApplication::primaryScreen()->availableGeometry().size(), kScreen);
    }

    void cardScrollsAndEveryControlIsReachable()
    {
        CardFixture f;
        const QRect screen = frmAnagrafica->screen()->availableGeometry();
        QVERIFY(frmAnagrafica->isMaximized());
        QVERIFY2(screen.contains(frmAnagrafica->frameGeometry()),
                 qPrintable(QStringLiteral("%1x%2").arg(frmAnagrafica->frameGeometry().width())
                                .arg(frmAnagrafica->frameGeometry().height())));
        QScrollArea* scroll = FitScrollArea(frmAnagrafica);
        QVERIFY(scroll);
        QWidget* content = scroll->widget();
        // Nothing is cut: the whole data panel lies inside the scrolled
        // content, and every control inside its own parent.
        QWidget* panel = control("panContainer");
        QWidget* record = control("panRecord");
        QVERIFY(content->isAncestorOf(record));
        QVERIFY(content->rect().contains(QRect(record->mapTo(content, QPoint(0, 0)), record->size())));
        for (QWidget* w : panel->findChildren<QWidget*>()) {
            if (w->isHidden() || w->window() != frmAnagrafica || w->objectName().isEmpty()
                || w->objectName().startsWith("qt_") || w == content)
                continue;  // the parts of combo boxes and of the scroll area are theirs to place
            QVERIFY2(w->parentWidget()->rect().contains(w->geometry()), qPrintable(w->objectName()));
        }
        QCOMPARE(scroll->horizontalScrollBar()->maximum(), content->width() - scroll->viewport()->width());
        QVERIFY(scroll->horizontalScrollBar()->maximum() > 0);
        // The buttons beside the VAT and card numbers, the last toolbar
        // picture and the description line can all be brought into view.
        for (const char* name : {"btnIva", "btnCarta", "btnIban", "btnCodFisc", "btnEmail", "cmdEsci", "cmdUltimo",
                                 "panInfo", "txtRata", "txtCognome"})
            QVERIFY2(reachable(scroll, control(name)), name);
        // And work: the VAT button opens its check with the field's value.
        control<QLineEdit>("txtIva")->setText("12345670157");
        QString seen;
        f.env.modal.expect([&](QDialog* d) { seen = ControlText(d, "txtPartitaIva"); });
        scroll->ensureWidgetVisible(control("btnIva"));
        QTest::mouseClick(control("btnIva"), Qt::LeftButton);
        QCOMPARE(f.env.modal.ran, QStringList{"TfrmPartitaIva"});
        QCOMPARE(seen, QString("12345670157"));
    }

    void focusMovesBringTheirEditIntoView()
    {
        CardFixture f;
        QScrollArea* scroll = FitScrollArea(frmAnagrafica);
        QVERIFY(scroll);
        auto* acquisto = control<QLineEdit>("txtAcquisto");
        acquisto->setFocus();
        QTest::keyClick(acquisto, Qt::Key_Return);
        QCOMPARE(QApplication::focusWidget(), control("txtDecorrenza"));
        QVERIFY(control("effDecorrenza")->isVisible());
        QVERIFY(!control("effAcquisto")->isVisible());
        // Enter on to the last field: it is scrolled into view with its highlight.
        for (const char* name : {"txtDecorrenza", "txtScadenza", "txtPreavviso", "txtTotale", "txtFrazionamento"})
            QTest::keyClick(control(name), Qt::Key_Return);
        QWidget* rata = control("txtRata");
        QCOMPARE(QApplication::focusWidget(), rata);
        QCoreApplication::processEvents();
        const QRect shown(rata->mapTo(scroll->viewport(), QPoint(0, 0)), rata->size());
        QVERIFY(scroll->viewport()->rect().contains(shown));
        QVERIFY(control("effRata")->isVisible());
        // An amount that does not convert: the warning's focus is brought into view too.
        rata->setFocus();
        control<QLineEdit>("txtCognome")->setText("Rossi");
        control<QLineEdit>("txtNome")->setText("Mario");
        control<QLineEdit>("txtTotale")->setText("mille");
        scroll->horizontalScrollBar()->setValue(scroll->horizontalScrollBar()->maximum());
        QTest::mouseClick(control("cmdSalva"), Qt::LeftButton);
        QCOMPARE(QApplication::focusWidget(), control("txtTotale"));
        QCoreApplication::processEvents();
        QWidget* totale = control("txtTotale");
        QVERIFY(scroll->viewport()->rect().contains(QRect(totale->mapTo(scroll->viewport(), QPoint(0, 0)),
                                                          totale->size())));
    }

    void descriptionLineAndBackgroundStayAsDesigned()
    {
        CardFixture f;
        QScrollArea* scroll = FitScrollArea(frmAnagrafica);
        QVERIFY(scroll);
        scroll->horizontalScrollBar()->setValue(0);
        scroll->verticalScrollBar()->setValue(0);
        QCoreApplication::processEvents();
        auto* line = control<QLabel>("panInfo");
        QTest::mouseMove(control("cmdSalva"), QPoint(5, 5));
        QCOMPARE(line->text(), QString("Salva la scheda corrente in archivio."));
        // Over an edit the line keeps its text.
        QTest::mouseMove(control("txtNome"), QPoint(5, 5));
        QCOMPARE(line->text(), QString("Salva la scheda corrente in archivio."));
        // The empty border around the panel is the window's background: the line empties.
        const QPoint border(3, 3);
        QWidget* under = frmAnagrafica->childAt(border);
        if (!under)
            under = frmAnagrafica;
        QVERIFY(!control("panContainer")->isAncestorOf(under));
        QTest::mouseMove(under, under->mapFrom(frmAnagrafica, border));
        QCOMPARE(line->text(), QString());
        // That border shows the gradient the window paints, not a plain fill.
        const QImage shot = frmAnagrafica->grab().toImage();
        QVERIFY(colourDistance(shot.pixel(border), qRgb(0xdd, 0xe8, 0xfa)) < 24);
        const QPoint low(3, frmAnagrafica->height() - 24);
        QVERIFY(colourDistance(shot.pixel(low), shot.pixel(border)) > 24);
    }

    void namesHiddenControlsAndTabOrderSurviveTheMove()
    {
        TestEnv env;
        QWidget window;
        window.resize(1300, 900);
        auto* first = new QLineEdit(&window);
        first->setObjectName("txtPrimo");
        first->setGeometry(10, 10, 200, 24);
        auto* second = new QLineEdit(&window);
        second->setObjectName("txtSecondo");
        second->setGeometry(1000, 850, 200, 24);
        auto* third = new QLineEdit(&window);
        third->setObjectName("txtTerzo");
        third->setGeometry(500, 400, 200, 24);
        auto* hidden = new QLabel(&window);
        hidden->setObjectName("lblMemory");
        hidden->hide();
        QWidget::setTabOrder(first, third);
        QWidget::setTabOrder(third, second);
        FitToScreen(&window);
        FitToScreen(&window);  // a second call changes nothing
        QScrollArea* scroll = FitScrollArea(&window);
        QVERIFY(scroll);
        QCOMPARE(window.findChildren<QScrollArea*>().size(), 1);
        QCOMPARE(window.findChild<QLineEdit*>("txtSecondo"), second);
        QCOMPARE(second->pos(), QPoint(1000, 850));
        QVERIFY(scroll->widget()->minimumSize().width() >= 1300);
        QVERIFY(scroll->widget()->minimumSize().height() >= 900);
        QVERIFY(QRect(QPoint(0, 0), kScreen).contains(QRect(QPoint(0, 0), window.size())));
        QVERIFY(ShowActive(&window));
        QVERIFY(hidden->isHidden());
        QVERIFY(first->isVisible());
        first->setFocus();
        QTest::keyClick(first, Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), third);
        QTest::keyClick(third, Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), second);
        QVERIFY(reachable(scroll, second));
    }

    void fixedWindowStaysFixedAtTheScreensSize()
    {
        QDialog dialog;
        dialog.resize(1100, 800);
        auto* ok = new QPushButton("Chiudi", &dialog);
        ok->setObjectName("btnChiudi");
        ok->setGeometry(980, 760, 100, 30);
        dialog.setFixedSize(dialog.size());
        FitToScreen(&dialog);
        QCOMPARE(dialog.minimumSize(), dialog.maximumSize());
        QVERIFY(dialog.width() <= kScreen.width() && dialog.height() <= kScreen.height());
        QVERIFY(ShowActive(&dialog));
        QVERIFY(reachable(FitScrollArea(&dialog), ok));
    }

    void windowsThatFitAreLeftAlone()
    {
        TestEnv env;
        Shell shell;
        TfrmInfo info;
        QVERIFY(!FitScrollArea(&info));
        QVERIFY(!FitScrollArea(frmAvvio));
        QCOMPARE(info.findChild<QWidget*>("btnChiudi")->parentWidget(), &info);
    }
};

int main(int argc, char** argv)
{
    // A single 1024x768 screen for the offscreen platform.
    QTemporaryDir dir;
    const QString config = dir.filePath(QStringLiteral("schermo.json"));
    QFile f(config);
    if (!f.open(QIODevice::WriteOnly))
        return 2;
    f.write(QStringLiteral("{\"screens\": [{\"name\": \"piccolo\", \"x\": 0, \"y\": 0, \"width\": %1, "
                           "\"height\": %2, \"logicalDpi\": 96, \"logicalBaseDpi\": 96, \"dpr\": 1}]}")
                .arg(kScreen.width())
                .arg(kScreen.height())
                .toUtf8());
    f.close();
    qputenv("QT_QPA_PLATFORM", "offscreen:configfile=" + QFile::encodeName(config));
    QApplication app(argc, argv);
    app.setAttribute(Qt::AA_Use96Dpi, true);
    TestSmallScreen test;
    return QTest::qExec(&test, argc, argv);
}

#include "test_smallscreen.moc"
