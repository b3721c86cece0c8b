// The client card on a folder another workstation shares: both show client
// 2, the other one saves a new note, then this one saves its fax. The card
// asks before replacing the other save; No writes nothing and leaves the card
// as typed, Yes writes the card. A record opened from the search counts as
// shown, like one reached with the arrows.
#include <QFile>
#include <QTest>

#include "ArchiveFaults.h"
#include "ListTestSupport.h"
#include "TestSupport.h"
#include "app/Shell.h"
#include "clients/Anagrafica.h"
#include "clients/ClientRecord.h"
#include "clients/TrovaClienti.h"
#include "core/CardProtocol.h"
#include "ui/Widgets.h"

namespace {

QString writeClients(const TestEnv& env)
{
    ArchiveBuilder b(ClientLayout());
    for (int i = 1; i <= 3; ++i)
        b.add({{"Cognome", QStringLiteral("Cliente%1").arg(i)},
               {"Nome", "Mario"},
               {"Decorrenza", "01/01/2025"},
               {"Scadenza", "01/06/2025"},
               {"Preavviso", "0"},
               {"Totale", "0,00"},
               {"Rata", "0,00"},
               {"Note", QStringLiteral("nota %1").arg(i)},
               {"Fax", QStringLiteral("0541 00000%1").arg(i)}});
    const QString path = env.file("Clienti.dak");
    b.writeTo(path);
    return path;
}

QString stored(const TestEnv& env, int n, int field)
{
    const QByteArray bytes = env.readFile("Clienti.dak");
    return ClientLayout().decodeField(bytes.constData() + qint64(n - 1) * ClientLayout().size(), field);
}

void clickPicture(QWidget* w, const char* name)
{
    QTest::mouseClick(w->findChild<ClickLabel*>(QString::fromLatin1(name)), Qt::LeftButton);
}

// The other workstation: shows record n, puts a note in it and saves.
void otherSavesANote(const QString& path, int n, const QString& note)
{
    WorkstationCard card;
    CardProtocol other(ClientLayout(), [&] { return path; }, card);
    other.last();
    while (card.label != QString::number(n))
        other.previous();
    card.fields[Client::Note] = note;
    QVERIFY(other.save());
}

}  // namespace

class TestSharedFolder : public QObject {
    Q_OBJECT
private slots:
    void saveAsksBeforeReplacingTheOtherSave_data()
    {
        QTest::addColumn<bool>("fromSearch");
        QTest::newRow("reached with the arrows") << false;
        QTest::newRow("opened from the search") << true;
    }
    void saveAsksBeforeReplacingTheOtherSave()
    {
        QFETCH(bool, fromSearch);
        TestEnv env;
        Shell shell;
        const QString path = writeClients(env);
        ShowWindow(frmAnagrafica);
        if (fromSearch) {
            env.modal.expect([&](QDialog* w) {
                SearchWith(w, {"txtCognome=Cliente2"});
                DoubleClickRow(w, 0);
            });
            clickPicture(frmAnagrafica, "cmdTrova");
        } else {
            clickPicture(frmAnagrafica, "cmdPrimo");
            clickPicture(frmAnagrafica, "cmdAvanti");
        }
        QCOMPARE(ControlText(frmAnagrafica, "lblPosizione"), QString("2"));
        QCOMPARE(ControlText(frmAnagrafica, "txtNote"), QString("nota 2"));

        otherSavesANote(path, 2, QStringLiteral("nota dell'altra postazione"));
        TypeInto(frmAnagrafica, "txtFax", QStringLiteral("0541 999999"));

        // No: nothing written, the card as typed.
        env.messages.clear();
        env.messages.answers << false;
        clickPicture(frmAnagrafica, "cmdSalva");
        QCOMPARE(env.messages.shown.size(), 1);
        QCOMPARE(env.messages.lastKind(), Messages::Confirm);
        QCOMPARE(env.messages.lastText(), kChangedElsewhereText);
        QCOMPARE(stored(env, 2, Client::Note), QString("nota dell'altra postazione"));
        QCOMPARE(stored(env, 2, Client::Fax), QString("0541 000002"));
        QCOMPARE(ControlText(frmAnagrafica, "txtFax"), QString("0541 999999"));
        QCOMPARE(ControlText(frmAnagrafica, "txtNote"), QString("nota 2"));
        QCOMPARE(ControlText(frmAnagrafica, "lblPosizione"), QString("2"));

        // Yes: the card replaces the other save.
        env.messages.clear();
        env.messages.answers << true;
        clickPicture(frmAnagrafica, "cmdSalva");
        QCOMPARE(env.messages.shown.size(), 2);
        QCOMPARE(env.messages.shown[0].text, kChangedElsewhereText);
        QCOMPARE(env.messages.lastKind(), Messages::Information);
        QCOMPARE(env.messages.lastText(), kRecordUpdatedText);
        QCOMPARE(stored(env, 2, Client::Fax), QString("0541 999999"));
        QCOMPARE(stored(env, 2, Client::Note), QString("nota 2"));

        // Its own save shown now: the next one asks nothing.
        env.messages.clear();
        TypeInto(frmAnagrafica, "txtFax", QStringLiteral("0541 888888"));
        clickPicture(frmAnagrafica, "cmdSalva");
        QCOMPARE(env.messages.shown.size(), 1);
        QCOMPARE(env.messages.lastText(), kRecordUpdatedText);
        QCOMPARE(stored(env, 2, Client::Fax), QString("0541 888888"));
    }

    // A record nobody else touched saves as it always did.
    void anUntouchedRecordSavesWithoutAQuestion()
    {
        TestEnv env;
        Shell shell;
        const QString path = writeClients(env);
        ShowWindow(frmAnagrafica);
        clickPicture(frmAnagrafica, "cmdUltimo");
        otherSavesANote(path, 2, QStringLiteral("altro record"));
        TypeInto(frmAnagrafica, "txtFax", QStringLiteral("0541 777777"));
        env.messages.clear();
        clickPicture(frmAnagrafica, "cmdSalva");
        QCOMPARE(env.messages.shown.size(), 1);
        QCOMPARE(env.messages.lastText(), kRecordUpdatedText);
        QCOMPARE(stored(env, 3, Client::Fax), QString("0541 777777"));
        QCOMPARE(stored(env, 2, Client::Note), QString("altro record"));
    }
};

QTEST_MAIN(TestSharedFolder)
#include "test_sharedfolder.moc"
