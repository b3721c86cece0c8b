// Stored and typed data is shown as text, never as markup: with markup in
// every archive field, in the settings file, in the program folder's name
// and typed into the fee summary's filter, every label of every window that
// shows it is plain text.
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QTest>

#include "CardTestSupport.h"
#include "TestSupport.h"
#include "app/Shell.h"
#include "fees/MenuRiepCosti.h"
#include "ui/WindowSet.h"

namespace {

// Markup a user could type or a damaged file could hold. No "/", so the
// program folder can carry it in its name too.
const QString kMarkup = QStringLiteral("<B>X");

// A program folder named with markup, inside the test's own folder.
struct MarkupFolder : ProgramFolder {
    QString p;
    QString path() const override { return p; }
};

// Every text field that can hold the markup holds it.
CardFields markupRecord(const RecordLayout& layout)
{
    CardFields f;
    for (int i = 0; i < layout.fieldCount(); ++i)
        if (layout.field(i).kind == FieldKind::Text && layout.field(i).capacity >= kMarkup.size())
            f << qMakePair(QString::fromLatin1(layout.field(i).name), kMarkup);
    return f;
}

// The labels of `window` that show the markup: "Class.label", and those
// among them that are not plain text.
void inspect(QWidget* window, QStringList& shown, QStringList& rich)
{
    const QString cls = QString::fromLatin1(window->metaObject()->className());
    for (const QLabel* l : window->findChildren<QLabel*>()) {
        if (!l->text().contains(kMarkup))
            continue;
        shown << cls + QLatin1Char('.') + l->objectName();
        if (l->textFormat() != Qt::PlainText)
            rich << cls + QLatin1Char('.') + l->objectName();
    }
}

}  // namespace

class TestPlainLabels : public QObject {
    Q_OBJECT
private slots:
    void noLabelShowsDataAsMarkup()
    {
        TestEnv env;
        MarkupFolder folder;
        QVERIFY(QDir(env.folder()).mkdir(kMarkup));
        folder.p = env.folder() + kMarkup + QLatin1Char('/');
        Env::setProgramFolder(&folder);
        for (const CardUnderTest& card : AllCards())
            ArchiveBuilder(card.layout).add(markupRecord(card.layout)).writeTo(Env::programFile(card.file));
        {
            QFile ini(Env::programFile(QStringLiteral("Varlendo.ini")));
            QVERIFY(ini.open(QIODevice::WriteOnly));
            ini.write("\xEF\xBB\xBF[Numerazione Protocollo]\nInizio=1\nIndicazione Anno Solare=" + kMarkup.toUtf8()
                      + "\n\n");
        }
        QStringList shown, rich;
        {
            Shell shell;
            // Each card with the record loaded; the protocol card's New reads the settings.
            for (const CardUnderTest& card : AllCards()) {
                QWidget* w = ShowCard(card);
                if (QLatin1String(card.window) == QLatin1String("TfrmProtocollo"))
                    ClickControl(w, "cmdNuovo");
                ClickControl(w, "cmdUltimo");
                QCOMPARE(ControlText(w, "lblPosizione"), QString("1"));
            }
            // The fee summary of a tax code typed with markup.
            ShowWindow(frmMenuRiepCosti);
            QVERIFY(ShowActive(frmMenuRiepCosti));
            auto* client = frmMenuRiepCosti->findChild<QLineEdit*>("txtCliente");
            client->setFocus();
            TypeText(client, kMarkup);
            for (const auto& [combo, item] : {std::pair{"txtGiornoInizio", "01"}, {"txtMeseInizio", "Gennaio"},
                                              {"txtGiornoFine", "31"}, {"txtMeseFine", "Dicembre"}}) {
                auto* c = frmMenuRiepCosti->findChild<QComboBox*>(combo);
                c->setCurrentIndex(c->findText(item));
            }
            bool summarised = false;
            env.modal.expect([&](QDialog* d) {
                summarised = true;
                inspect(d, shown, rich);
            });
            ClickControl(frmMenuRiepCosti, "btnVisualizza");
            QVERIFY(summarised);
            for (QWidget* w : QApplication::topLevelWidgets())
                inspect(w, shown, rich);
        }
        Env::setProgramFolder(nullptr);
        QVERIFY2(rich.isEmpty(), qPrintable(rich.join(QLatin1String(", "))));
        // The labels that repeat data: stored, typed, from the settings and the folder's name.
        for (const char* label : {"TfrmRiepCosti.titTipologia", "TfrmMenuRiepCosti.lblFile", "TfrmProtocollo.lblSolare",
                                  "TfrmServizi.lblFile", "TfrmAnagrafica.lblDesc01", "TfrmTariffario.lblFile03",
                                  "TfrmProtocollo.lblDesc03", "TfrmScadenzario.lblFile"})
            QVERIFY2(shown.contains(QLatin1String(label)), label);
    }
};

QTEST_MAIN(TestPlainLabels)
#include "test_plainlabels.moc"
