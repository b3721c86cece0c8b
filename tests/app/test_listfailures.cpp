// A list never answers "nothing" when it could not look: every list window
// whose archive cannot be opened shows the archive message, then closes (the
// dated lists keep it in place of their rows), and a double click in any list or picker whose record can no longer
// be read says so, hands nothing over and closes.
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTest>

#include "ArchiveFaults.h"
#include "CardTestSupport.h"
#include "ListTestSupport.h"
#include "TestSupport.h"
#include "app/Shell.h"
#include "core/CardProtocol.h"
#include "schedule/Scadenzario.h"
#include "ui/ExportWindow.h"

class TestListFailures : public QObject {
    Q_OBJECT
private slots:
    void everyListSaysItCouldNotRead_data()
    {
        QTest::addColumn<QString>("card");     // the window the list is opened from
        QTest::addColumn<QString>("picture");  // what the user clicks
        QTest::addColumn<QString>("list");     // the list window
        QTest::addColumn<int>("kind");         // of the message
        const int plain = Messages::Plain, error = Messages::Error;
        QTest::newRow("instalments due") << "TfrmAnagrafica" << "cmdScaduti" << "TfrmDaRinnovare" << plain;
        QTest::newRow("discounted tariffs") << "TfrmTariffario" << "cmdScontate" << "TfrmTariffeScontate" << plain;
        QTest::newRow("unpaid services") << "TfrmServizi" << "cmdNonPagati" << "TfrmNonPagati" << plain;
        QTest::newRow("payments to make") << "TfrmScadenzario" << "cmdDaEffettuare" << "TfrmConfermati" << plain;
        QTest::newRow("payments made") << "TfrmScadenzario" << "cmdEffettuate" << "TfrmNonConfermati" << plain;
        QTest::newRow("appointments to confirm") << "TfrmScadenzario" << "cmdDaConfermare" << "TfrmDaConfermare"
                                                 << plain;
        // The dated lists, from the schedule window's start panel.
        QTest::newRow("due dates of the day") << "" << "btnGiorno" << "TfrmExpGiornaliere" << error;
        QTest::newRow("due dates of the month") << "" << "btnMese" << "TfrmExpMensili" << error;
        QTest::newRow("imminent due dates") << "" << "btnOK" << "TfrmExpImminenti" << error;
    }
    void everyListSaysItCouldNotRead()
    {
        QFETCH(QString, card);
        QFETCH(QString, picture);
        QFETCH(QString, list);
        QFETCH(int, kind);
        TestEnv env;
        Shell shell;
        const CardUnderTest& tested = CardOf(card.isEmpty() ? QStringLiteral("TfrmScadenzario") : card);
        // Not accessible: a folder stands where the archive should be.
        QVERIFY(QDir().mkdir(env.file(tested.file)));
        QWidget* from = frmScadenzario;
        if (card.isEmpty()) {
            ShowWindow(frmScadenzario);
            ShowActive(frmScadenzario);
        } else {
            from = ShowCard(tested);
        }
        env.messages.clear();  // the reminder has said its own
        int lines = -1;
        bool open = false;
        QString inPlace;
        env.modal.expect([&](QDialog* d) {
            open = d->isVisible();
            if (auto* exported = qobject_cast<ExportWindow*>(d)) {
                lines = exported->gridComplete() ? -1 : 0;
                inPlace = exported->gridModel()->failure();
            } else {
                lines = int(ListedLines(d).size());
            }
        });
        ClickControl(from, picture.toLatin1().constData());
        QCOMPARE(env.modal.ran, QStringList{list});
        QCOMPARE(lines, 0);
        // A list goes once it has said why; a grid says it in place of its rows.
        QCOMPARE(open, kind == Messages::Error);
        QCOMPARE(inPlace.isEmpty(), kind != Messages::Error);
        QCOMPARE(env.messages.shown.size(), 1);
        QCOMPARE(int(env.messages.lastKind()), kind);
        QCOMPARE(env.messages.lastText(), kArchiveErrorText);
        QVERIFY(QFileInfo(env.file(tested.file)).isDir());  // never re-created
    }

    void aRecordGoneIsSaidOnDoubleClick_data()
    {
        QTest::addColumn<QString>("card");     // the window the list or picker is opened from
        QTest::addColumn<QString>("picture");
        QTest::addColumn<QString>("archive");  // the card whose archive is listed
        QTest::addColumn<CardFields>("listed");  // what makes the record a line of the list
        QTest::addColumn<bool>("search");      // a search: "Cerca" first
        QTest::addColumn<QString>("written");  // a control the hand-over would fill
        const QString yes = QStringLiteral("S\u00EC");
        QTest::newRow("instalments due") << "TfrmAnagrafica" << "cmdScaduti" << "TfrmAnagrafica"
                                         << CardFields{{"Scadenza", "15/05/2025"}} << false << "txtCognome";
        QTest::newRow("discounted tariffs") << "TfrmTariffario" << "cmdScontate" << "TfrmTariffario"
                                            << CardFields{{"TarScontata", yes}} << false << "txtID";
        QTest::newRow("unpaid services") << "TfrmServizi" << "cmdNonPagati" << "TfrmServizi"
                                         << CardFields{{"Pagato", "No"}} << false << "txtID";
        QTest::newRow("payments to make") << "TfrmScadenzario" << "cmdDaEffettuare" << "TfrmScadenzario"
                                          << CardFields{{"Effettuata", "No"}} << false << "txtCliente";
        QTest::newRow("payments made") << "TfrmScadenzario" << "cmdEffettuate" << "TfrmScadenzario"
                                       << CardFields{{"Effettuata", yes}} << false << "txtCliente";
        QTest::newRow("appointments to confirm") << "TfrmScadenzario" << "cmdDaConfermare" << "TfrmScadenzario"
                                                 << CardFields{{"DaConfermare", yes}} << false << "txtCliente";
        QTest::newRow("client search") << "TfrmAnagrafica" << "cmdTrova" << "TfrmAnagrafica" << CardFields{} << true
                                       << "txtCognome";
        QTest::newRow("tariff search") << "TfrmTariffario" << "cmdTrova" << "TfrmTariffario" << CardFields{} << true
                                       << "txtID";
        QTest::newRow("service search") << "TfrmServizi" << "cmdTrova" << "TfrmServizi" << CardFields{} << true
                                        << "txtID";
        QTest::newRow("schedule search") << "TfrmScadenzario" << "cmdTrova" << "TfrmScadenzario" << CardFields{}
                                         << true << "txtCliente";
        QTest::newRow("protocol search") << "TfrmProtocollo" << "cmdTrova" << "TfrmProtocollo" << CardFields{}
                                         << true << "txtOggetto";
        QTest::newRow("client picker") << "TfrmServizi" << "impCliente" << "TfrmAnagrafica" << CardFields{} << true
                                       << "txtCliente";
        QTest::newRow("tariff picker") << "TfrmScadenzario" << "cmdImporta" << "TfrmTariffario" << CardFields{}
                                       << true << "txtID";
    }
    void aRecordGoneIsSaidOnDoubleClick()
    {
        QFETCH(QString, card);
        QFETCH(QString, picture);
        QFETCH(QString, archive);
        QFETCH(CardFields, listed);
        QFETCH(bool, search);
        QFETCH(QString, written);
        TestEnv env;
        Shell shell;
        const CardUnderTest& source = CardOf(archive);
        ArchiveBuilder(source.layout).add(CardRecord(source, listed)).writeTo(env.file(source.file));
        QWidget* w = ShowCard(CardOf(card));
        const QString before = ControlText(w, written);
        env.messages.clear();
        bool ran = false;
        env.modal.expect([&](QDialog* d) {
            ran = true;
            QVERIFY(ShowActive(d));
            if (search)
                Click(d, "btnCerca");
            QCOMPARE(ListedLines(d).size(), 1);
            // The archive shortened behind the list's back (an older copy put back).
            QVERIFY(QFile::resize(env.file(source.file), 0));
            DoubleClickRow(d, 0);
            QVERIFY(!d->isVisible());
        });
        ClickControl(w, picture.toLatin1().constData());
        QVERIFY(ran);
        QCOMPARE(env.messages.shown.size(), 1);
        QCOMPARE(env.messages.lastKind(), Messages::Plain);
        QCOMPARE(env.messages.lastText(), kArchiveErrorText);
        QCOMPARE(ControlText(w, written), before);
        QCOMPARE(ControlText(w, "lblPosizione"), QString());
    }

    // Another workstation keeps the archive locked: the command says the
    // archive is in use (the next try may work), never that it cannot be
    // reached, and changes nothing.
    void aBusyArchiveIsNamed_data()
    {
        QTest::addColumn<QString>("card");
        QTest::addColumn<QString>("picture");    // on the card
        QTest::addColumn<CardFields>("listed");  // a list: what makes the record a line of it
        QTest::addColumn<bool>("list");          // the picture opens a list, whose line is double-clicked
        QTest::addColumn<int>("kind");           // of the message
        QTest::newRow("schedule card, Duplica") << "TfrmScadenzario" << "cmdDuplica" << CardFields{} << false
                                                << int(Messages::Error);
        QTest::newRow("unpaid services, double click") << "TfrmServizi" << "cmdNonPagati"
                                                       << CardFields{{"Pagato", "No"}} << true
                                                       << int(Messages::Plain);
    }
    void aBusyArchiveIsNamed()
    {
        QFETCH(QString, card);
        QFETCH(QString, picture);
        QFETCH(CardFields, listed);
        QFETCH(bool, list);
        QFETCH(int, kind);
        TestEnv env;
        Shell shell;
        const CardUnderTest& tested = CardOf(card);
        ArchiveBuilder(tested.layout).add(CardRecord(tested, listed)).writeTo(env.file(tested.file));
        QWidget* w = ShowCard(tested);
        std::unique_ptr<LockHolder> other;
        const auto lockElsewhere = [&] {
            other = std::make_unique<LockHolder>(env.file(tested.file), F_WRLCK);
            QVERIFY(other->locked());
        };
        QString position;
        if (list) {
            bool ran = false;
            env.modal.expect([&](QDialog* d) {
                ran = true;
                QCOMPARE(ListedLines(d).size(), 1);
                lockElsewhere();
                env.messages.clear();
                DoubleClickRow(d, 0);
                QVERIFY(!d->isVisible());
            });
            ClickControl(w, picture.toLatin1().constData());
            QVERIFY(ran);
        } else {
            ClickControl(w, "cmdPrimo");
            position = QStringLiteral("1");
            QCOMPARE(ControlText(w, "lblPosizione"), position);
            lockElsewhere();
            env.messages.clear();
            ClickControl(w, picture.toLatin1().constData());
        }
        QCOMPARE(env.messages.shown.size(), 1);
        QCOMPARE(int(env.messages.lastKind()), kind);
        QCOMPARE(env.messages.lastText(), kArchiveBusyText);
        QCOMPARE(ControlText(w, "lblPosizione"), position);
        other.reset();
        QCOMPARE(env.readFile(tested.file), ArchiveBuilder(tested.layout).add(CardRecord(tested, listed)).bytes());
    }
};

QTEST_MAIN(TestListFailures)
#include "test_listfailures.moc"
