// The five cards as the launcher opens them, on a screen of the size this
// run is given (VARLENDO_TEST_SCREEN, 1024x768 when unset): Tab walks each
// card's fields in the order of its record, as Enter does; and on a screen
// smaller than the card only the data area scrolls, so the toolbar and the
// whole description line stay in view whatever field has the focus.
#include <QApplication>
#include <QCheckBox>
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
#include "app/Shell.h"
#include "ui/CardInput.h"
#include "ui/WindowLook.h"
#include "ui/WindowSet.h"
#include "ui/Widgets.h"

namespace {

QSize g_screen{1024, 768};

// Opens a card as a user does: the launcher's tile, then the year (its
// window, or the schedule's start panel) where the card asks for one.
QWidget* openCard(const QString& card)
{
    ShowWindow(FindWindow("TfrmAvvio"));
    QWidget* launcher = FindWindow("TfrmAvvio");
    const struct {
        const char* card;
        const char* tile;
        const char* yearWindow;
    } tiles[] = {{"TfrmAnagrafica", "imgAnagrafica", nullptr},
                 {"TfrmTariffario", "imgTariffario", nullptr},
                 {"TfrmServizi", "imgRegistro", "TfrmMenuServizi"},
                 {"TfrmScadenzario", "imgScadenze", "TfrmScadenzario"},
                 {"TfrmProtocollo", "imgProtocollo", "TfrmMenuProtocollo"}};
    for (const auto& t : tiles) {
        if (card != QLatin1String(t.card))
            continue;
        QTest::mouseClick(Control<ClickLabel>(launcher, t.tile), Qt::LeftButton);
        if (t.yearWindow == QLatin1String("TfrmScadenzario")) {
            QWidget* w = FindWindow(t.yearWindow);
            Control<QLineEdit>(w, "txtAnno")->setText("2025");
            QTest::mouseClick(Control<QPushButton>(w, "btnApri"), Qt::LeftButton);
        } else if (t.yearWindow) {
            QWidget* w = FindWindow(t.yearWindow);
            Control<QLineEdit>(w, "txtAnnoPreventivi")->setText("2025");
            QTest::mouseClick(Control<QPushButton>(w, "btnApriPreventivi"), Qt::LeftButton);
        }
    }
    QWidget* w = FindWindow(card);
    ShowActive(w);
    QCoreApplication::processEvents();
    return w;
}

// The control that has the focus, by name (the parts of a combo box or a
// calendar answer for it).
QString focusedName()
{
    QWidget* w = QApplication::focusWidget();
    while (w && (w->objectName().isEmpty() || w->objectName().startsWith("qt_")))
        w = w->parentWidget();
    return w ? w->objectName() : QStringLiteral("(nessuno)");
}

// The order of each card's fields, as its record gives them: the Enter chain
// for the edits, the buttons beside the document path after it, check boxes
// and radio buttons where their fields lie in the record.
const QStringList kClientOrder = {
    "txtCognome",    "txtNome",       "txtCodFisc",     "txtSesso",     "txtDataNasc",   "txtComuneNasc",
    "txtProvNasc",   "txtIva",        "txtIndirizzo",   "txtCap",       "txtComuneRes",  "txtProvRes",
    "txtStato",      "txtFamiliari",  "txtRecapito",    "txtTelCasa",   "txtTelCel",     "txtTelUff",
    "txtFax",        "txtEmail",      "txtQualifiche",  "txtProfessione", "txtIban",     "txtIntestatario",
    "txtBanca",      "txtCarta",      "txtScadeCarta",  "txtProdotti",  "txtPagamento",  "txtNote",
    "txtTipoDoc",    "txtNumDoc",     "txtEnteRil",     "txtDataRil",   "txtDataSca",    "txtCodice",
    "txtCategoria",  "txtZona",       "txtAcquisto",    "txtDecorrenza", "txtScadenza",  "txtPreavviso",
    "txtTotale",     "txtFrazionamento", "txtRata"};
const QStringList kTariffOrder = {
    "txtID",       "txtTipologia", "txtDescrizione", "txtOrdinaria", "txtScontata",  "txtSpese",
    "txtPersona",  "txtCodFisc",   "txtRecapito",    "txtEmail",     "txtUffici",    "txtRequisiti",
    "txtDocumenti", "txtPagamento", "txtTempi",      "txtNote",      "txtCopia",     "btnSfoglia",
    "btnApri",     "chkTarScontata"};
const QStringList kServiceOrder = {
    "txtID",     "txtTipologia", "txtDescrizione", "txtTariffa",   "txtDataRic", "txtDataEsp", "txtPagamento",
    "txtCliente", "txtCodFisc",  "txtDitta",       "txtIva",       "txtStato",   "txtUffici",  "txtDocumenti",
    "txtQuestioni", "txtNote",   "txtCopia",       "btnSfoglia",   "btnApri",    "chkPagato"};
const QStringList kScheduleOrder = {
    "txtGiorno",    "txtMese",      "txtOreApp",   "txtMinutiApp", "txtAvviso",   "txtCliente",
    "txtCodFisc",   "txtRecapito",  "txtID",       "txtTipologia", "txtDescrizione", "txtUffici",
    "txtRequisiti", "txtDocumenti", "txtPersona",  "txtDettagli",  "txtPagamento", "txtCosto",
    "txtSpese",     "txtNote",      "chkDaConfermare", "chkEffettuata"};
// The three post-type buttons are one stop, as a radio group is (the arrows
// move among them); on a new card, where none is chosen, the first.
const QStringList kProtocolOrder = {
    "txtNumero",    "optEntrata",      "txtDataReg",    "txtUfficio",
    "txtOperatore", "txtCategoria",    "txtCollocazione", "txtOggetto", "txtDataSpe",  "txtDataRic",
    "txtFormato",   "txtPagine",       "txtRiferimenti", "txtNote",     "txtMittente", "txtRecapitoMit",
    "txtDestinatario", "txtRecapitoDes", "txtCopia",    "btnSfoglia",   "btnApri"};

// A card whose document path is filled, so its "Apri" button takes the focus too.
void fillPath(QWidget* card)
{
    if (card->findChild<QWidget*>("txtCopia"))
        SetControlText(card, "txtCopia", "/documenti/modulo.pdf");
}

// Tab from the first field round the card and back to it, then Shift+Tab
// back to the last; Enter from every edit that does not open a chooser goes
// where Tab goes among the edits.
void checkOrder(const QString& card, const QStringList& order)
{
    TestEnv env;
    Shell shell;
    QWidget* w = openCard(card);
    fillPath(w);
    auto* first = w->findChild<QWidget*>(order.first());
    QVERIFY(first);
    first->setFocus(Qt::TabFocusReason);
    QCOMPARE(focusedName(), order.first());
    QStringList walked{focusedName()};
    for (int i = 0; i < order.size(); ++i) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        walked << focusedName();
    }
    QCOMPARE(walked, order + QStringList{order.first()});
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backtab);
    QCOMPARE(focusedName(), order.last());

    QStringList edits;
    for (const QString& name : order)
        if (LineEditOf(w->findChild<QWidget*>(name)))
            edits << name;
    for (int i = 0; i < edits.size(); ++i) {
        QLineEdit* edit = LineEditOf(w->findChild<QWidget*>(edits[i]));
        if (edit->isReadOnly())
            continue;  // Enter opens its chooser
        edit->setFocus(Qt::TabFocusReason);
        QTest::keyClick(edit, Qt::Key_Return);
        const QString next = edits[(i + 1) % edits.size()];
        QVERIFY2(focusedName() == next, qPrintable(edits[i] + " -> " + focusedName() + ", not " + next));
    }
    QVERIFY(env.modal.ran.isEmpty());
}

// The control is on screen whole: inside the window, and what lies under
// each of its corners and its centre is the control itself.
bool shownWhole(QWidget* w)
{
    QWidget* window = w->window();
    const QRect r(w->mapTo(window, QPoint(0, 0)), w->size());
    if (!window->rect().contains(r) || !w->isVisible())
        return false;
    for (const QPoint& p : {r.topLeft() + QPoint(1, 1), r.topRight() + QPoint(-1, 1), r.bottomLeft() + QPoint(1, -1),
                            r.bottomRight() + QPoint(-1, -1), r.center()}) {
        QWidget* hit = window->childAt(p);
        if (hit != w && !(hit && w->isAncestorOf(hit)))
            return false;
    }
    return true;
}

// The focused field is in view: whole, or, when it is wider than the data
// area, its whole height from its beginning (where its caret and highlight are).
bool focusInView(QScrollArea* scroll, QWidget* w)
{
    if (!scroll || w->width() <= scroll->viewport()->width())
        return shownWhole(w);
    const QRect r(w->mapTo(scroll->viewport(), QPoint(0, 0)), w->size());
    const QRect view = scroll->viewport()->rect();
    return r.top() >= view.top() && r.bottom() <= view.bottom() && view.contains(r.topLeft())
        && (w->window()->childAt(w->mapTo(w->window(), QPoint(2, w->height() / 2))) == w
            || w->isAncestorOf(w->window()->childAt(w->mapTo(w->window(), QPoint(2, w->height() / 2)))));
}

QWidget* controlOf(QWidget* card, const char* name)
{
    return card->findChild<QWidget*>(QString::fromLatin1(name));
}

}  // namespace

class TestCardScreens : public QObject {
    Q_OBJECT
private slots:
    void theScreenIsTheOneAsked()
    {
        QCOMPARE(QGuiApplication::primaryScreen()->availableGeometry().size(), g_screen);
    }

    void clientCardTabOrder() { checkOrder("TfrmAnagrafica", kClientOrder); }
    void tariffCardTabOrder() { checkOrder("TfrmTariffario", kTariffOrder); }
    void serviceCardTabOrder() { checkOrder("TfrmServizi", kServiceOrder); }
    void scheduleCardTabOrder() { checkOrder("TfrmScadenzario", kScheduleOrder); }
    void protocolCardTabOrder() { checkOrder("TfrmProtocollo", kProtocolOrder); }

    void toolbarAndLineStayInView_data()
    {
        QTest::addColumn<QString>("card");
        QTest::addColumn<QStringList>("order");
        QTest::newRow("clients") << "TfrmAnagrafica" << kClientOrder;
        QTest::newRow("tariffs") << "TfrmTariffario" << kTariffOrder;
        QTest::newRow("services") << "TfrmServizi" << kServiceOrder;
        QTest::newRow("schedule") << "TfrmScadenzario" << kScheduleOrder;
        QTest::newRow("protocol") << "TfrmProtocollo" << kProtocolOrder;
    }
    void toolbarAndLineStayInView()
    {
        QFETCH(QString, card);
        QFETCH(QStringList, order);
        TestEnv env;
        Shell shell;
        QWidget* w = openCard(card);
        fillPath(w);
        QVERIFY(w->isMaximized());
        QVERIFY(w->screen()->availableGeometry().contains(w->frameGeometry()));
        QWidget* panel = controlOf(w, "panContainer");
        QList<QWidget*> toolbar{controlOf(w, "lblPosizione")};
        for (ClickLabel* c : panel->findChildren<ClickLabel*>(QString(), Qt::FindDirectChildrenOnly))
            toolbar << c;
        QVERIFY(toolbar.size() > 10);
        QScrollArea* scroll = FitScrollArea(w);
        // A card that fits the screen is left as it was drawn.
        if (g_screen.width() >= 1600)
            QVERIFY(!scroll);
        if (g_screen.width() <= 1024)
            QVERIFY(scroll);

        // Tab down to the last field; then the focus in the last edit.
        controlOf(w, qPrintable(order.first()))->setFocus(Qt::TabFocusReason);
        for (int i = 1; i < order.size(); ++i)
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QString lastEdit;
        for (const QString& name : order)
            if (LineEditOf(w->findChild<QWidget*>(name)))
                lastEdit = name;
        for (const QString& focus : {order.last(), lastEdit}) {
            if (focus != order.last())
                controlOf(w, qPrintable(focus))->setFocus(Qt::TabFocusReason);
            QCoreApplication::processEvents();
            QCOMPARE(focusedName(), focus);
            QVERIFY2(focusInView(scroll, controlOf(w, qPrintable(focus))), qPrintable(focus));
            for (QWidget* t : toolbar)
                QVERIFY2(shownWhole(t), qPrintable(focus + ": " + t->objectName()));
            auto* line = controlOf(w, "panInfo");
            QVERIFY2(shownWhole(line), qPrintable(focus));
            // The line runs the whole width of the panel, under the data area.
            QCOMPARE(line->width(), panel->width());
            if (scroll) {
                // A panel that got all the room it asks for scrolls in neither direction.
                if (panel->height() == panel->maximumHeight())
                    QCOMPARE(scroll->verticalScrollBar()->maximum(), 0);
                if (panel->width() == panel->maximumWidth())
                    QCOMPARE(scroll->horizontalScrollBar()->maximum(), 0);
                const QRect data(scroll->mapTo(w, QPoint(0, 0)), scroll->size());
                QVERIFY(data.bottom() < line->mapTo(w, QPoint(0, 0)).y());
                QVERIFY(!data.intersects(QRect(toolbar.first()->mapTo(w, QPoint(0, 0)), toolbar.first()->size())));
            }
        }
        // Moving over the toolbar still describes its pictures.
        QTest::mouseMove(controlOf(w, "cmdSalva"), QPoint(5, 5));
        QCOMPARE(ControlText(w, "panInfo"), QString("Salva la scheda corrente in archivio."));
    }
};

int main(int argc, char** argv)
{
    // A single screen of the size asked, for the offscreen platform.
    const QByteArray asked = qgetenv("VARLENDO_TEST_SCREEN");
    if (!asked.isEmpty()) {
        const QList<QByteArray> parts = asked.split('x');
        if (parts.size() == 2)
            g_screen = QSize(parts[0].toInt(), parts[1].toInt());
    }
    QTemporaryDir dir;
    const QString config = dir.filePath(QStringLiteral("schermo.json"));
    QFile f(config);
    if (!g_screen.isValid() || !f.open(QIODevice::WriteOnly))
        return 2;
    f.write(QStringLiteral("{\"screens\": [{\"name\": \"schermo\", \"x\": 0, \"y\": 0, \"width\": %1, "
                           "\"height\": %2, \"logicalDpi\": 96, \"logicalBaseDpi\": 96, \"dpr\": 1}]}")
                .arg(g_screen.width())
                .arg(g_screen.height())
                .toUtf8());
    f.close();
    qputenv("QT_QPA_PLATFORM", "offscreen:configfile=" + QFile::encodeName(config));
    QApplication app(argc, argv);
    app.setAttribute(Qt::AA_Use96Dpi, true);
    TestCardScreens test;
    return QTest::qExec(&test, argc, argv);
}

#include "test_cardscreens.moc"
