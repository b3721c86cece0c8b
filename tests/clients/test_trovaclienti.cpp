#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMap>
#include <QTest>

#include "ListTestSupport.h"
#include "TestSupport.h"
#include "core/CardProtocol.h"
#include "ui/ReportChecks.h"
#include "app/Shell.h"
#include "clients/ClientRecord.h"
#include "clients/TrovaClienti.h"
#include "core/ListLines.h"
#include "core/TextRoutines.h"
#include "ui/Widgets.h"

using Fields = QList<QPair<QString, QString>>;

namespace {

// Compared character for character, so the line breaks must stay in the order line feed, carriage
// return. It is the text for an archive that cannot be opened; a record that has vanished is
// reported with kArchiveErrorText instead.
const QString kArchiveText = QStringLiteral(
    "Attenzione: il sistema non permette di accedere all'archivio.\n\r\n\r"
    "Accertarsi di possedere i privilegi di scrittura nella cartella di installazione del programma.");

// Five clients, each found by a different filter.
void WriteFiveClients(const TestEnv& env)
{
    // Records are numbered by position: Rossi 1, Grossi 2, Russo 3, Èrcoli 4, Bianchi 5. Later
    // tests rely on this, for example by cutting off record 5. The overlaps are deliberate: "ross"
    // occurs inside Grossi as well as Rossi, but not in Russo, and Bianchi has Rossi only in the
    // firm name.
    ArchiveBuilder(ClientLayout())
        .add({{"Cognome", "Rossi"}, {"Nome", "Mario"}, {"CodFisc", "RSSMRA80A01H501U"},
              {"Zona", "Ferramenta Rossi"}, {"Note", "Cliente storico"}})
        .add({{"Cognome", "Grossi"}, {"Nome", "Anna"}, {"CodFisc", "GRSNNA70B41F205X"}, {"Categoria", "Privato"}})
        .add({{"Cognome", "Russo"}, {"Nome", "Mario Luigi"}, {"CodFisc", "RSSMLG75C10L219K"}})
        .add({{"Cognome", "\u00C8rcoli"}, {"Nome", "Elena"}})
        .add({{"Cognome", "Bianchi"}, {"Nome", "Paolo"}, {"Zona", "Rossi & Figli"}, {"Codice", "C-17"},
              {"Iva", "01234567890"}, {"Prodotti", "Consulenza fiscale"}, {"Acquisto", "Cucina"}})
        .writeTo(env.file("Clienti.dak"));
}

// The search window for `tag`, acted on by `act` while it is open.
void RunSearch(TestEnv& env, const QString& tag, const std::function<void(QDialog*)>& act)
{
    // The callback has to be registered before the window opens, because it runs during
    // OpenClientSearch. Capturing `act` by reference works for that reason: the call is over
    // before RunSearch returns. A failed check inside the callback leaves only that callback, not
    // the test method around it.
    env.modal.expect([&](QDialog* w) {
        QVERIFY(ShowActive(w));
        act(w);
    });
    // The tag is passed on exactly as given, blanks included, since some tests examine what the
    // window does with them.
    OpenClientSearch(nullptr, tag);
    QCOMPARE(env.modal.ran.last(), QString("TfrmTrovaClienti"));
}

}  // namespace

// Qt Test pairs a method with the one of the same name ending in _data and runs it once per row.
// The names and types given to QFETCH must therefore match the addColumn calls.
class TestTrovaClienti : public QObject {
    Q_OBJECT
private slots:
    void filters_data()
    {
        QTest::addColumn<QStringList>("filters");
        QTest::addColumn<QStringList>("names");
        // The number of filters that really count, as shown in lblConta. It is kept as text
        // because it is compared with a label.
        QTest::addColumn<QString>("filled");
        // Expected names stand in list order, not archive order: Grossi is record 2 yet comes
        // before Rossi, record 1.
        QTest::newRow("ross") << QStringList{"txtCognome=ross"} << QStringList{"Grossi Anna", "Rossi Mario"} << "1";
        QTest::newRow("ROSS") << QStringList{"txtCognome=ROSS"} << QStringList{"Grossi Anna", "Rossi Mario"} << "1";
        // Case is folded for plain letters only. A typed "èr" does not find "Èrcoli", while "ÈR"
        // does, because È matches itself and R still matches r.
        QTest::newRow("accented lower") << QStringList{"txtCognome=\u00E8r"} << QStringList{} << "1";
        QTest::newRow("accented upper") << QStringList{"txtCognome=\u00C8R"} << QStringList{"\u00C8rcoli Elena"} << "1";
        // A filter holding only a blank neither narrows the result nor adds to the count, so
        // lblConta stays at 1 although two fields were typed into.
        QTest::newRow("blank filter ignored") << QStringList{"txtCognome=rossi", "txtNome= "}
                                              << QStringList{"Grossi Anna", "Rossi Mario"} << "1";
        // The blank after "mario" is part of the key: "Mario Luigi" contains it, but the plain
        // "Mario" of Rossi does not. Trimming the key would bring in Rossi Mario too.
        QTest::newRow("trailing blank as typed") << QStringList{"txtNome=mario "} << QStringList{"Russo Mario Luigi"}
                                                 << "1";
        // Filters combine with AND. "ross" alone gives Grossi and Rossi, and "grs" in the tax code
        // leaves only Grossi.
        QTest::newRow("both must hit") << QStringList{"txtCognome=ross", "txtCodFisc=grs"}
                                       << QStringList{"Grossi Anna"} << "2";
        QTest::newRow("firm") << QStringList{"txtZona=ROSSI"} << QStringList{"Bianchi Paolo", "Rossi Mario"} << "1";
        QTest::newRow("code") << QStringList{"txtCodice=c-1"} << QStringList{"Bianchi Paolo"} << "1";
        QTest::newRow("category") << QStringList{"txtCategoria=priv"} << QStringList{"Grossi Anna"} << "1";
        // The key may match in the middle of a field: 4567 lies inside 01234567890.
        QTest::newRow("vat") << QStringList{"txtIva=4567"} << QStringList{"Bianchi Paolo"} << "1";
        QTest::newRow("products") << QStringList{"txtProdotti=FISCALE"} << QStringList{"Bianchi Paolo"} << "1";
        QTest::newRow("purchase") << QStringList{"txtAcquisto=cucina"} << QStringList{"Bianchi Paolo"} << "1";
        QTest::newRow("notes") << QStringList{"txtNote=storico"} << QStringList{"Rossi Mario"} << "1";
        // With no filter the whole archive is listed. Èrcoli comes last, after Russo, so the order
        // is not the alphabetical one of a dictionary, which would place it under E.
        QTest::newRow("no filter lists all") << QStringList{}
                                             << QStringList{"Bianchi Paolo", "Grossi Anna", "Rossi Mario",
                                                            "Russo Mario Luigi", "\u00C8rcoli Elena"}
                                             << "0";
    }
    void filters()
    {
        QFETCH(QStringList, filters);
        QFETCH(QStringList, names);
        QFETCH(QString, filled);
        TestEnv env;
        Shell shell;
        WriteFiveClients(env);
        RunSearch(env, "clienti", [&](QDialog* w) {
            SearchWith(w, filters);
            // 28 is the width of the name column at the start of a line, the same width PadCut
            // uses when a full line is checked.
            QCOMPARE(ListedNames(w, 28), names);
            QCOMPARE(Find<QLabel>(w, "lblConta")->text(), filled);
            // The sentence does not change with the number, so a single hit also reads "1 schede".
            QCOMPARE(Find<QLabel>(w, "lblTrovate")->text(),
                     QString("Il presente riepilogo contiene %1 schede.").arg(names.size()));
            // A finished search swaps the filter panel for the result panel and puts the focus in
            // the find field.
            QVERIFY(Find(w, "panContainer")->isVisible());
            QVERIFY(!Find(w, "panAvvio")->isVisible());
            QCOMPARE(QApplication::focusWidget(), Find(w, "txtTrova"));
        });
        QVERIFY(env.messages.shown.isEmpty());
    }

    void itemsCarryTheirLineAndRecord()
    {
        TestEnv env;
        Shell shell;
        WriteFiveClients(env);
        RunSearch(env, "clienti", [&](QDialog* w) {
            SearchWith(w, {"txtCodFisc=rssmra80"});
            // Columns have fixed widths, so an empty value still takes its place: this client has
            // no phone number and the line carries 14 blanks there. Moving a column or changing a
            // width breaks this comparison.
            QCOMPARE(ListedLines(w), QStringList{PadCut("Rossi Mario", 28) + "  C.F. RSSMRA80A01H501U  Ditta: "
                                                 + PadCut("Ferramenta Rossi", 28) + "  Tel. " + QString(14, ' ')
                                                 + "  Note: Cliente storico"});
            // The row carries the record number, counted from 1, so row 0 here belongs to record
            // 1. The hand-over depends on this number rather than on the text of the line.
            QCOMPARE(RecordOfRow(w, 0), 1);
            auto* v = Find<QListView>(w, "lstRecords");
            const QFont font = v->model()->index(0, 0).data(Qt::FontRole).value<QFont>();
            // The columns are padded with blanks, so they line up only in a fixed-pitch font.
            QCOMPARE(font.family(), QString("Courier New"));
            QCOMPARE(font.pointSize(), 12);
            QCOMPARE(v->model()->index(0, 0).data(Qt::SizeHintRole).toSize().width(), 1600);
        });
    }

    void enterOrderWrapsAndHighlights()
    {
        TestEnv env;
        Shell shell;
        RunSearch(env, "clienti", [&](QDialog* w) {
            // The first field is repeated at the end so that the wrap from txtNote back to
            // txtCognome is covered. Eleven entries give ten key presses.
            const char* order[] = {"txtCognome", "txtNome", "txtCodice", "txtCategoria", "txtCodFisc",
                                   "txtIva", "txtZona", "txtProdotti", "txtAcquisto", "txtNote", "txtCognome"};
            QCOMPARE(QApplication::focusWidget(), Find(w, "txtCognome"));
            for (int i = 0; i + 1 < 11; ++i) {
                QCOMPARE(QApplication::focusWidget(), Find(w, order[i]));
                // The highlight is named after the field, with "eff" in place of "txt": txtCognome
                // gives effCognome. It must be visible while the field has the focus and hidden as
                // soon as Enter moves on.
                const QString eff = "eff" + QString(order[i]).mid(3);
                QVERIFY(w->findChild<QWidget*>(eff)->isVisible());
                QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
                QVERIFY(!w->findChild<QWidget*>(eff)->isVisible());
            }
            QCOMPARE(QApplication::focusWidget(), Find(w, "txtCognome"));
            QVERIFY(Find(w, "panAvvio")->isVisible());  // Enter never searches
            QCOMPARE(Find<QLabel>(w, "lblCognome")->text(), QString("Cognome:"));
            QCOMPARE(Find<QLabel>(w, "lblProdotti")->text(), QString("Prodotti e servizi di interesse:"));
        });
    }

    void showAndClose()
    {
        TestEnv env;
        Shell shell;
        WriteFiveClients(env);
        // A key left over from an earlier use is planted here to prove that opening the window
        // clears it, together with the find field.
        RememberedFindKey("TfrmTrovaClienti") = "vecchia";
        RunSearch(env, "  riepilogo ", [&](QDialog* w) {
            QCOMPARE(w->windowTitle(), QString(" Trova Clienti in archivio"));
            QCOMPARE(RememberedFindKey("TfrmTrovaClienti"), QString());
            QVERIFY(Find<QLineEdit>(w, "txtTrova")->text().isEmpty());
            QCOMPARE(QApplication::focusWidget(), Find(w, "txtCognome"));
            QVERIFY(!Find(w, "lblConta")->isVisible());
            QVERIFY(!Find(w, "lblMemory")->isVisible());
            // The tag is kept in a hidden label with its blanks intact. They are ignored only when
            // the target is chosen, as the "clienti with blanks" row of handOver shows.
            QCOMPARE(Find<QLabel>(w, "lblMemory")->text(), QString("  riepilogo "));
            QVERIFY(!Find(w, "lblAttendere")->isVisible());
            QVERIFY(!Find(w, "panContainer")->isVisible());
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
            QVERIFY(w->isVisible());  // left only through its own buttons
            SearchWith(w, {});
            QCOMPARE(ListedLines(w).size(), 5);
            // Closing also empties the list, which drops from 5 lines to 0. The window object
            // itself survives, so it can still be queried here and opened again below.
            Click(w, "btnChiudi");
            QVERIFY(!w->isVisible());
            QCOMPARE(ListedLines(w).size(), 0);
            QVERIFY(!Find(w, "lblAttendere")->isVisible());
        });
        RunSearch(env, "clienti", [&](QDialog* w) {
            Click(w, "btnAnnulla");
            QVERIFY(!w->isVisible());
        });
    }

    void waitLabelShowsOnMouseDown()
    {
        TestEnv env;
        Shell shell;
        WriteFiveClients(env);
        RunSearch(env, "clienti", [&](QDialog* w) {
            QWidget* cerca = Find(w, "btnCerca");
            // Press and release are sent separately because the label appears on the press and the
            // search runs on the release. A single click would end with the label already hidden
            // and prove nothing about it.
            QTest::mousePress(cerca, Qt::LeftButton);
            QVERIFY(Find(w, "lblAttendere")->isVisible());
            QTest::mouseRelease(cerca, Qt::LeftButton);
            QVERIFY(Find(w, "panContainer")->isVisible());
            QVERIFY(!Find(w, "lblAttendere")->isVisible());
            QCOMPARE(Find<QLabel>(w, "lblAttendere")->text(), QString("Ricerca schede in corso. Attendere..."));
        });
    }

    void findNextInTheList()
    {
        TestEnv env;
        Shell shell;
        WriteFiveClients(env);
        RunSearch(env, "clienti", [&](QDialog* w) {
            SearchWith(w, {});
            // In list order: Bianchi (firm Rossi & Figli), Grossi, Rossi, Russo, Èrcoli.
            QCOMPARE(SelectedRow(w), -1);
            QTest::keyClicks(Find(w, "txtTrova"), "ROSS");
            QTest::keyClick(Find(w, "txtTrova"), Qt::Key_Return);
            QCOMPARE(QApplication::focusWidget(), Find(w, "btnTrova"));
            QCOMPARE(SelectedRow(w), -1);  // Enter only moves on
            QList<int> walk;
            for (int i = 0; i < 4; ++i) {
                Click(w, "btnTrova");
                walk << SelectedRow(w);
            }
            // The key is looked for in the whole line, so Bianchi at row 0 matches through its
            // firm. Grossi and Rossi follow at rows 1 and 2, Russo and Èrcoli do not match, and
            // the fourth click wraps to row 0.
            QCOMPARE(walk, (QList<int>{0, 1, 2, 0}));
            TypeInto(w, "txtTrova", "mario");
            Click(w, "btnTrova");
            QCOMPARE(SelectedRow(w), 2);  // a new key starts from the top
            TypeInto(w, "txtTrova", "nessuno");
            Click(w, "btnTrova");
            // A key that is not found leaves the selection where it was and shows no message,
            // unlike a search in an empty list.
            QCOMPARE(SelectedRow(w), 2);
        });
        QVERIFY(env.messages.shown.isEmpty());
    }

    void findNextOnEmptyList()
    {
        TestEnv env;
        Shell shell;
        WriteFiveClients(env);
        RunSearch(env, "clienti", [&](QDialog* w) {
            SearchWith(w, {"txtCognome=nessuno"});
            QCOMPARE(Find<QLabel>(w, "lblTrovate")->text(), QString("Il presente riepilogo contiene 0 schede."));
            Click(w, "btnTrova");
        });
        // The empty result itself is silent; the one message comes from pressing btnTrova with
        // nothing to search.
        QCOMPARE(env.messages.shown.size(), 1);
        QCOMPARE(env.messages.lastKind(), Messages::Plain);
        QCOMPARE(env.messages.lastText(), QString("Ricerca non applicabile: la lista non contiene nessuna voce."));
    }

    void handOver_data()
    {
        QTest::addColumn<QString>("tag");
        QTest::addColumn<QString>("target");
        QTest::addColumn<QStringList>("writes");  // control=field, name for Cognome + Nome
        QStringList all;
        // For the client card, fields and controls correspond one to one, so the expected writes
        // are taken from the layout and follow it when a field is added.
        for (int i = 0; i < ClientLayout().fieldCount(); ++i)
            all << QString("%1=%2").arg(ClientLayout().field(i).control, ClientLayout().field(i).name);
        // The append changes `all` itself, so the next row also expects lblPosizione. Swapping
        // these two rows would drop that expectation from the row with blanks.
        QTest::newRow("clienti") << "clienti" << "TfrmAnagrafica" << (all << "lblPosizione=#");
        QTest::newRow("clienti with blanks") << "  clienti\t" << "TfrmAnagrafica" << all;
        QTest::newRow("tariffario") << "tariffario" << "TfrmTariffario"
                                    << QStringList{"txtPersona=name", "txtCodFisc=CodFisc", "txtRecapito=Recapito",
                                                   "txtEmail=Email"};
        QTest::newRow("servizi") << "servizi" << "TfrmServizi"
                                 << QStringList{"txtCliente=name", "txtCodFisc=CodFisc", "txtDitta=Zona",
                                                "txtIva=Iva"};
        QTest::newRow("scadenzario") << "scadenzario" << "TfrmScadenzario"
                                     << QStringList{"txtCliente=name", "txtCodFisc=CodFisc",
                                                    "txtRecapito=Recapito"};
        QTest::newRow("riepilogo") << "riepilogo" << "TfrmMenuRiepCosti" << QStringList{"txtCliente=CodFisc"};
        // Tags are compared with their case. An unknown or empty tag still closes the window on a
        // double click, but nothing is written anywhere and no message appears.
        QTest::newRow("other case") << "Clienti" << "" << QStringList{};
        QTest::newRow("other tag") << "protocollo" << "" << QStringList{};
        QTest::newRow("empty tag") << "" << "" << QStringList{};
    }
    void handOver()
    {
        QFETCH(QString, tag);
        QFETCH(QString, target);
        QFETCH(QStringList, writes);
        TestEnv env;
        Shell shell;
        // Record 2 is handed over: every field holds a text of its own.
        const RecordLayout& L = ClientLayout();
        Fields chosen;
        // Each field gets its own name plus its index as text, so a value that lands in the wrong
        // control is noticed. The fields are added in layout order, which is what lets
        // Client::Cognome and Client::Nome serve as indexes below.
        for (int i = 0; i < L.fieldCount(); ++i)
            chosen << qMakePair(QString(L.field(i).name), QString("%1 %2").arg(L.field(i).name).arg(i));
        // The outer blanks test the joined name: "  De Rossi " and "Maria Grazia" must arrive as
        // "De Rossi Maria Grazia".
        chosen[Client::Cognome].second = "  De Rossi ";
        chosen[Client::Nome].second = "Maria Grazia";
        ArchiveBuilder(L).add({{"Cognome", "Verdi"}, {"Nome", "Anna"}}).add(chosen).writeTo(env.file("Clienti.dak"));
        // Expected values are encoded and decoded through the layout first, so they reflect what
        // the archive can hold rather than the text as it was made up.
        const QStringList stored = L.decode(ArchiveBuilder(L).add(chosen).bytes().constData());

        const char* targets[] = {"TfrmAnagrafica", "TfrmTariffario", "TfrmServizi", "TfrmScadenzario",
                                 "TfrmMenuRiepCosti"};
        QMap<QString, std::shared_ptr<QWidget>> standIns;
        for (const char* t : targets) {
            standIns[t] = MakeStandIn(HandOverControls());
            shell.setStandIn(t, standIns[t].get());
        }
        RunSearch(env, tag, [&](QDialog* w) {
            SearchWith(w, {});
            DoubleClickRow(w, RowOfRecord(w, 2));
            QVERIFY(!w->isVisible());
        });
        QVERIFY(env.messages.shown.isEmpty());

        QMap<QString, QString> expected;
        for (const QString& wr : writes) {
            const QString control = wr.section('=', 0, 0);
            const QString field = wr.section('=', 1);
            if (field == "#")
                expected[control] = "2";
            else if (field == "name")
                expected[control] = "De Rossi Maria Grazia";
            else
                expected[control] = stored[L.indexOf(field)];
        }
        // All five windows are checked, not just the target. A control outside the expected writes
        // must still hold kUntouched, and with an empty target that applies to every control.
        for (const char* t : targets)
            for (const QString& control : HandOverControls()) {
                const QString want = (target == t && expected.contains(control)) ? expected[control] : kUntouched;
                QCOMPARE(ControlText(standIns[t].get(), control), want);
            }
    }

    void identicalLinesReopenTheirOwnRecord()
    {
        TestEnv env;
        Shell shell;
        // The two records agree in everything the line displays and differ only in Email. Bianchi
        // sits between them, so they are records 1 and 3, and a lookup by line text could not tell
        // them apart.
        const Fields same = {{"Cognome", "Neri"}, {"Nome", "Luca"}, {"CodFisc", "NRELCU80A01F205Z"},
                             {"Zona", "Neri s.r.l."}, {"Recapito", "02 1234"}, {"Note", "uguale"}};
        ArchiveBuilder(ClientLayout())
            .add(same + Fields{{"Email", "primo@esempio.it"}})
            .add({{"Cognome", "Bianchi"}})
            .add(same + Fields{{"Email", "terzo@esempio.it"}})
            .writeTo(env.file("Clienti.dak"));
        auto card = MakeStandIn(HandOverControls());
        shell.setStandIn("TfrmAnagrafica", card.get());
        for (int row : {1, 2}) {
            int record = 0;
            RunSearch(env, "clienti", [&](QDialog* w) {
                SearchWith(w, {"txtCognome=neri"});
                QCOMPARE(ListedLines(w)[0], ListedLines(w)[1]);
                // The record is read from the row instead of being assumed, so the test does not
                // depend on how two equal lines are ordered.
                record = RecordOfRow(w, row - 1);
                DoubleClickRow(w, row - 1);
            });
            QCOMPARE(ControlText(card.get(), "lblPosizione"), QString::number(record));
            QCOMPARE(ControlText(card.get(), "txtEmail"), record == 1 ? QString("primo@esempio.it")
                                                                      : QString("terzo@esempio.it"));
        }
    }

    void recordGoneIsSaidAndNothingHandedOver()
    {
        TestEnv env;
        Shell shell;
        WriteFiveClients(env);
        auto card = MakeStandIn(HandOverControls());
        shell.setStandIn("TfrmAnagrafica", card.get());
        RunSearch(env, "clienti", [&](QDialog* w) {
            SearchWith(w, {});
            // Records have equal size and follow one another from the start of the file, so four
            // sizes keep records 1 to 4. The cut comes after the list was built: row and number 5
            // still exist, but the record behind them does not.
            QFile::resize(env.file("Clienti.dak"), qint64(ClientLayout().size()) * 4);
            DoubleClickRow(w, RowOfRecord(w, 5));
            // The window closes even though the record cannot be read; the message is then the
            // only result.
            QVERIFY(!w->isVisible());
        });
        QCOMPARE(env.messages.shown.size(), 1);
        QCOMPARE(env.messages.lastKind(), Messages::Plain);
        QCOMPARE(env.messages.lastText(), kArchiveErrorText);
        for (const QString& control : HandOverControls())
            QCOMPARE(ControlText(card.get(), control), kUntouched);
    }

    void absentArchiveGivesNone()
    {
        TestEnv env;
        Shell shell;
        RunSearch(env, "clienti", [&](QDialog* w) {
            SearchWith(w, {});
            QCOMPARE(Find<QLabel>(w, "lblTrovate")->text(), QString("Il presente riepilogo contiene 0 schede."));
        });
        // A missing archive counts as an empty one: the search creates the file with no records
        // and reports 0 without an error.
        QVERIFY(QFileInfo(env.file("Clienti.dak")).isFile());
        QCOMPARE(QFileInfo(env.file("Clienti.dak")).size(), 0);
        QVERIFY(env.messages.shown.isEmpty());
    }

    void archiveNotAccessible()
    {
        TestEnv env;
        Shell shell;
        // A directory with the archive's name makes opening it as a file fail, without depending
        // on the permissions of the user running the tests.
        QVERIFY(QDir().mkdir(env.file("Clienti.dak")));
        RunSearch(env, "clienti", [&](QDialog* w) {
            TypeInto(w, "txtCognome", "ross");
            QWidget* cerca = Find(w, "btnCerca");
            QTest::mousePress(cerca, Qt::LeftButton);
            QVERIFY(Find(w, "lblAttendere")->isVisible());
            QTest::mouseRelease(cerca, Qt::LeftButton);
            QCOMPARE(env.messages.shown.size(), 1);
            QCOMPARE(env.messages.lastKind(), Messages::Plain);
            QCOMPARE(env.messages.lastText(), kArchiveText);
            // After a failure the window returns to the state before the search, with the filter
            // panel shown, the wait label hidden and the typed filter kept, so that the search can
            // be repeated at once.
            QVERIFY(Find(w, "panAvvio")->isVisible());
            QVERIFY(!Find(w, "panContainer")->isVisible());
            QVERIFY(!Find(w, "lblAttendere")->isVisible());
            QCOMPARE(Find<QLineEdit>(w, "txtCognome")->text(), QString("ross"));
            // The user may search again once the archive is back.
            QVERIFY(QDir().rmdir(env.file("Clienti.dak")));
            Click(w, "btnCerca");
            QVERIFY(Find(w, "panContainer")->isVisible());
        });
        // Still the one message from the failed attempt; the second search added none.
        QCOMPARE(env.messages.shown.size(), 1);
    }

    void printsTheFoundLinesInListOrder()
    {
        TestEnv env;
        Shell shell;
        WriteFiveClients(env);
        const QString pdf = env.file("stampa-test.pdf");
        QStringList lines;
        RunSearch(env, "clienti", [&](QDialog* w) {
            // "ss" is found in Grossi, Rossi and Russo, which gives three lines to print and
            // leaves two clients out.
            SearchWith(w, {"txtCognome=ss"});
            lines = ListedLines(w);
            // A cancelled print must leave no file behind, yet it still counts as a call, hence
            // the total of 2 below.
            env.print.cancel = true;
            Click(w, "btnStampa");
            QVERIFY(!QFile::exists(pdf));
            env.print.cancel = false;
            Click(w, "btnStampa");
            QVERIFY(w->isVisible());
        });
        QCOMPARE(lines.size(), 3);
        QCOMPARE(env.print.calls, 2);
        QVERIFY(env.messages.shown.isEmpty());
        const QVector<QSizeF> pages = PdfPageSizes(pdf);
        QCOMPARE(pages.size(), 1);
        QVERIFY(IsA4(pages.first(), true));
        // The page count and size are already checked at this point, so without the tool only the
        // text checks are skipped.
        if (!HasPdfToText())
            QSKIP("pdftotext is not installed");
        const QString text = PdfText(pdf);
        QVERIFY(text.contains("Riepilogo Clienti in archivio"));
        QVERIFY(text.contains("Stampa eseguita in data 20/05/2025"));
        // Each name is searched from the position of the previous one, so a name printed out of
        // order is not found and the check fails.
        qsizetype at = 0;
        for (const char* name : {"Grossi Anna", "Rossi Mario", "Russo Mario Luigi"}) {
            const qsizetype found = text.indexOf(QLatin1String(name), at);
            QVERIFY2(found >= 0, name);
            at = found;
        }
        QVERIFY(!text.contains("Bianchi"));
    }

    void windowSetHasItsInstance()
    {
        TestEnv env;
        Shell shell;
        // The shell and the global pointer must refer to the same window, which exists as soon as
        // the shell does but stays hidden until a search is opened.
        QCOMPARE(shell.window("TfrmTrovaClienti"), static_cast<QWidget*>(frmTrovaClienti));
        QVERIFY(frmTrovaClienti && !frmTrovaClienti->isVisible());
    }
};

// The test class is declared in a .cpp file, so its generated meta-object code has to be included
// at the end, after the class is complete.
QTEST_MAIN(TestTrovaClienti)
#include "test_trovaclienti.moc"
