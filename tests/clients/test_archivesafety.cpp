// The client archive met by the windows after a crash or while another
// workstation works on it: an update in place that was stopped half-way is
// finished by whichever window reads the archive next, the lists included;
// a lock kept elsewhere ends, after a short wait, in a message that says the
// archive is in use by another workstation.
#include <QDir>
#include <QFile>
#include <memory>
#include <QHeaderView>
#include <QTableView>
#include <QTest>

#include "ArchiveFaults.h"
#include "ListTestSupport.h"
#include "TestSupport.h"
#include "app/Shell.h"
#include "clients/Anagrafica.h"
#include "clients/ClientRecord.h"
#include "clients/DaRinnovare.h"
#include "clients/ExpClienti.h"
#include "clients/TrovaClienti.h"
#include "core/ArchiveFailure.h"
#include "core/CardProtocol.h"
#include "core/RecordArchive.h"
#include "ui/ExportWindow.h"
#include "ui/Widgets.h"

using Fields = QList<QPair<QString, QString>>;

namespace {

Fields client(const QString& surname)
{
    return {{"Cognome", surname},        {"Nome", "Mario"},    {"Decorrenza", "01/01/2025"},
            {"Scadenza", "01/05/2025"}, {"Preavviso", "0"},   {"Totale", "0,00"},
            {"Rata", "0,00"},           {"Zona", surname + " srl"}, {"Note", surname + " note"}};
}

// Three clients, all due; returns the bytes written.
QByteArray writeClients(const TestEnv& env)
{
    ArchiveBuilder b(ClientLayout());
    b.add(client("Primo")).add(client("Secondo")).add(client("Terzo")).writeTo(env.file("Clienti.dak"));
    return b.bytes();
}

QByteArray recordOf(const Fields& f)
{
    ArchiveBuilder b(ClientLayout());
    b.add(f);
    return b.bytes();
}

void runWindow(TestEnv& env, const std::function<void()>& open, const std::function<void(QDialog*)>& act)
{
    bool ran = false;
    env.modal.expect([&](QDialog* w) {
        QVERIFY(ShowActive(w));
        ran = true;
        act(w);
    });
    open();
    QVERIFY(ran);
}

}  // namespace

class TestArchiveSafety : public QObject {
    Q_OBJECT
private slots:
    void interruptedSaveIsFinishedByAList_data()
    {
        QTest::addColumn<bool>("search");
        QTest::newRow("instalments due") << false;
        QTest::newRow("client search") << true;
    }
    void interruptedSaveIsFinishedByAList()
    {
        QFETCH(bool, search);
        TestEnv env;
        Shell shell;
        QByteArray expected = writeClients(env);
        const QByteArray fresh = recordOf(client("Cambiato"));
        expected.replace(4043, 4043, fresh);
        LeaveJournal(env.file("Clienti.dak"), 4043, 2, fresh);
        QVERIFY(QFile::exists(env.file("Clienti.dak.jnl")));
        QStringList lines;
        if (search) {
            runWindow(env, [] { OpenClientSearch(nullptr, QStringLiteral("clienti")); }, [&](QDialog* w) {
                Click(w, "btnCerca");
                lines = ListedLines(w);
            });
        } else {
            runWindow(env, [] { OpenInstalmentsDue(nullptr); }, [&](QDialog* w) { lines = ListedLines(w); });
        }
        QCOMPARE(lines.size(), 3);
        QVERIFY2(lines[0].startsWith(QLatin1String("Cambiato")), qPrintable(lines[0]));
        QVERIFY(lines.filter(QStringLiteral("Secondo")).isEmpty());
        QVERIFY(env.messages.shown.isEmpty());
        QVERIFY(!QFile::exists(env.file("Clienti.dak.jnl")));
        QCOMPARE(env.readFile("Clienti.dak"), expected);
    }

    // One workstation keeps the archive locked; this one waits a little,
    // then every command says the archive is in use elsewhere, in the box it
    // uses for any archive failure, and changes nothing.
    void lockKeptElsewhere()
    {
        TestEnv env;
        Shell shell;
        const QByteArray before = writeClients(env);
        ShowWindow(frmAnagrafica);
        QTest::mouseClick(frmAnagrafica->findChild<ClickLabel*>("cmdUltimo"), Qt::LeftButton);
        QCOMPARE(ControlText(frmAnagrafica, "lblPosizione"), QString("3"));
        auto other = std::make_unique<LockHolder>(env.file("Clienti.dak"), F_WRLCK);
        QVERIFY(other->locked());

        // The card, saving and walking: its error box, the card as it was.
        QTest::mouseClick(frmAnagrafica->findChild<ClickLabel*>("cmdSalva"), Qt::LeftButton);
        QTest::mouseClick(frmAnagrafica->findChild<ClickLabel*>("cmdPrimo"), Qt::LeftButton);
        QCOMPARE(env.messages.shown.size(), 2);
        for (const auto& shown : env.messages.shown) {
            QCOMPARE(shown.kind, Messages::Error);
            QCOMPARE(shown.text, kArchiveBusyText);
        }
        QCOMPARE(ControlText(frmAnagrafica, "lblPosizione"), QString("3"));
        env.messages.clear();

        // The search: the same text in a plain box.
        runWindow(env, [] { OpenClientSearch(nullptr, QStringLiteral("clienti")); }, [&](QDialog* w) {
            Click(w, "btnCerca");
            QCOMPARE(env.messages.shown.size(), 1);
            QCOMPARE(env.messages.lastKind(), Messages::Plain);
            QCOMPARE(env.messages.lastText(), kArchiveBusyText);
            QVERIFY(ListedLines(w).isEmpty());
        });
        env.messages.clear();

        // A list tells it too, and closes rather than showing an empty list.
        QVERIFY(ClosesUnfilled(env, [] { OpenInstalmentsDue(nullptr); }));
        QCOMPARE(env.messages.shown.size(), 1);
        QCOMPARE(env.messages.lastKind(), Messages::Plain);
        QCOMPARE(env.messages.lastText(), kArchiveBusyText);
        env.messages.clear();

        // The export window: its error box, when the grid is filled and at "Esporta".
        runWindow(env, [] { OpenClientExport(nullptr); }, [&](QDialog* w) {
            QCOMPARE(env.messages.shown.size(), 1);
            QCOMPARE(env.messages.lastKind(), Messages::Error);
            QCOMPARE(env.messages.lastText(), kArchiveBusyText);
            QTest::mouseClick(w->findChild<ClickLabel*>("cmdEsporta"), Qt::LeftButton);
            QCOMPARE(env.messages.shown.size(), 2);
            QCOMPARE(env.messages.lastText(), kArchiveBusyText);
        });
        QVERIFY(!QFile::exists(env.file("Clienti.xls")));
        env.messages.clear();

        // A picker whose line was found before the other workstation took the
        // archive: the double click says so, and nothing reaches the card.
        other.reset();
        runWindow(env, [] { OpenClientSearch(nullptr, QStringLiteral("clienti")); }, [&](QDialog* w) {
            Click(w, "btnCerca");
            QCOMPARE(ListedLines(w).size(), 3);
            other = std::make_unique<LockHolder>(env.file("Clienti.dak"), F_WRLCK);
            QVERIFY(other->locked());
            DoubleClickRow(w, RowOfRecord(w, 1));
        });
        QCOMPARE(env.messages.shown.size(), 1);
        QCOMPARE(env.messages.lastKind(), Messages::Plain);
        QCOMPARE(env.messages.lastText(), kArchiveBusyText);
        QCOMPARE(ControlText(frmAnagrafica, "lblPosizione"), QString("3"));
        QCOMPARE(env.readFile("Clienti.dak"), before);
    }

    // "Riprovare" is true: once the other workstation lets go, the next
    // press reads the archive again. A list that could not be filled is not
    // left open as if the archive were empty; the export window keeps the
    // message in place of its rows, and its button reads again.
    //
    // The other workstation may also have emptied the archive meanwhile: the
    // grid then shows no message either. Either way the message row's own
    // height goes with it.
    void aFailedReadIsReadAgainOnceTheLockIsGone_data()
    {
        QTest::addColumn<bool>("exportWindow");
        QTest::addColumn<bool>("emptied");
        QTest::newRow("client export") << true << false;
        QTest::newRow("client export, archive emptied meanwhile") << true << true;
        QTest::newRow("instalments due") << false << false;
    }
    void aFailedReadIsReadAgainOnceTheLockIsGone()
    {
        QFETCH(bool, exportWindow);
        QFETCH(bool, emptied);
        TestEnv env;
        Shell shell;
        writeClients(env);
        auto other = std::make_unique<LockHolder>(env.file("Clienti.dak"), F_WRLCK);
        QVERIFY(other->locked());
        if (exportWindow) {
            runWindow(env, [] { OpenClientExport(nullptr); }, [&](QDialog* w) {
                QCOMPARE(env.messages.shown.size(), 1);
                QCOMPARE(env.messages.lastText(), kArchiveBusyText);
                auto* grid = static_cast<ExportWindow*>(w)->gridModel();
                auto* view = w->findChild<QTableView*>();
                QVERIFY(view);
                QCOMPARE(grid->rowCount(), 1);
                QCOMPARE(grid->data(grid->index(0, 0), Qt::DisplayRole).toString(), kArchiveBusyText);
                QVERIFY(view->rowHeight(0) != view->verticalHeader()->defaultSectionSize());
                if (emptied)
                    QVERIFY(QFile::resize(env.file("Clienti.dak"), 0));
                other.reset();
                env.messages.clear();
                QTest::mouseClick(w->findChild<ClickLabel*>("cmdEsporta"), Qt::LeftButton);
                QCOMPARE(env.messages.shown.size(), 2);
                QCOMPARE(env.messages.shown[0].text, kExportConfirmText);
                QCOMPARE(env.messages.shown[1].text, kExportDoneText);
                QVERIFY(grid->rowCount() > 1);
                QCOMPARE(view->columnSpan(0, 0), 1);
                for (int r = 0; r < 2; ++r)
                    QCOMPARE(view->rowHeight(r), view->verticalHeader()->defaultSectionSize());
                for (int c = 0; c < grid->columnCount(); ++c)
                    QVERIFY(!grid->data(grid->index(0, c), Qt::DisplayRole).toString().contains(kArchiveBusyText));
                if (!emptied) {
                    QCOMPARE(grid->rowCount(), 3);
                    QCOMPARE(grid->data(grid->index(0, 1), Qt::DisplayRole).toString(), QString("Primo Mario"));
                }
            });
            const QByteArray sheet = env.readFile("Clienti.xls");
            QCOMPARE(sheet.contains("Terzo"), !emptied);
            QVERIFY(!sheet.contains("altra postazione"));
        } else {
            QVERIFY(ClosesUnfilled(env, [] { OpenInstalmentsDue(nullptr); }));
            QCOMPARE(env.messages.shown.size(), 1);
            QCOMPARE(env.messages.lastText(), kArchiveBusyText);
            other.reset();
            env.messages.clear();
            runWindow(env, [] { OpenInstalmentsDue(nullptr); }, [&](QDialog* w) {
                QVERIFY(w->isVisible());
                QCOMPARE(ListedLines(w).size(), 3);
            });
            QVERIFY(env.messages.shown.isEmpty());
        }
    }

    // Any other failure keeps its own message: an archive that is a folder.
    void otherFailuresKeepTheirMessage()
    {
        TestEnv env;
        Shell shell;
        QVERIFY(QDir(env.folder()).mkdir("Clienti.dak"));
        ShowWindow(frmAnagrafica);
        QTest::mouseClick(frmAnagrafica->findChild<ClickLabel*>("cmdPrimo"), Qt::LeftButton);
        QCOMPARE(env.messages.lastText(), kArchiveErrorText);
        runWindow(env, [] { OpenClientSearch(nullptr, QStringLiteral("clienti")); },
                  [&](QDialog* w) { Click(w, "btnCerca"); });
        QCOMPARE(env.messages.lastText(), kArchiveErrorText);
    }
};

QTEST_MAIN(TestArchiveSafety)
#include "test_archivesafety.moc"
