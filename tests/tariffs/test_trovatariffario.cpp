// The tariff search and picker: filters, the list line, Enter order, and
// what each caller tag writes into its card.
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMap>
#include <QTest>

#include "TariffTestSupport.h"
#include "TestSupport.h"
#include "app/Shell.h"
#include "ListTestSupport.h"
#include "ui/ReportChecks.h"
#include "core/CardProtocol.h"
#include "core/ListLines.h"
#include "core/TextRoutines.h"
#include "tariffs/TariffLists.h"
#include "tariffs/TariffRecord.h"
#include "tariffs/TrovaTariffario.h"
#include "ui/Widgets.h"

namespace {

// Five tariffs, each found by a different filter.
void WriteFiveTariffs(const TestEnv& env)
{
    // Records count from 1 in the order written here, so IMU is record 2 and RED is record 5,
    // while the list shows them sorted by description. The filter rows below rely on words that
    // just one or two of these records hold, so a changed or added field can alter the hits of
    // several rows. "Modello RED " ends in a blank, and the list is expected to show the name
    // without it.
    WriteTariffs(env, {
        {{"ID", "730-ORD"}, {"Tipologia", "Fiscale"}, {"Descrizione", "Modello 730 ordinario"},
         {"Ordinaria", "120,00"}, {"Scontata", "90,00"}, {"Persona", "Rossi Mario"}, {"Recapito", "0543 123456"},
         {"Uffici", "Agenzia delle Entrate"}, {"Note", "Campagna fiscale"}},
        {{"ID", "IMU"}, {"Tipologia", "Tributi locali"}, {"Descrizione", "Calcolo IMU"}, {"Ordinaria", "40,00"},
         {"Spese", "Bollettini F24"}, {"CodFisc", "RSSMRA80A01F205X"}, {"Requisiti", "Visura catastale"}},
        {{"ID", "SUCC"}, {"Tipologia", "Successioni"}, {"Descrizione", "Dichiarazione di successione"},
         {"Ordinaria", "600,00"}, {"Documenti", "Certificato di morte"}, {"Persona", "Bianchi Anna"}},
        {{"ID", "ISEE"}, {"Descrizione", QStringLiteral("\u00C8sito ISEE")}, {"Ordinaria", "0,00"}},
        {{"ID", "RED"}, {"Tipologia", "Previdenza"}, {"Descrizione", "Modello RED "}, {"Ordinaria", "25,00"}},
    });
}

// The handler is queued before the search opens, because it has to be in place when the dialog
// comes up; act then works on the visible dialog before control returns to the test. A failing
// QVERIFY or QCOMPARE returns from the lambda it stands in and no further, so the lines that
// follow this call in a test still run.
void RunSearch(TestEnv& env, const QString& tag, const std::function<void(QDialog*)>& act)
{
    env.modal.expect([&](QDialog* w) {
        QVERIFY(ShowActive(w));
        act(w);
    });
    OpenTariffSearch(nullptr, tag);
    // Checked after the dialog has run: the last window shown must be the tariff search, whatever
    // tag was passed.
    QCOMPARE(env.modal.ran.last(), QString("TfrmTrovaTariffario"));
}

}  // namespace

class TestTrovaTariffario : public QObject {
    Q_OBJECT
private slots:
    void filters_data()
    {
        // A filter is written as "control=text". The column "filled" is the number expected in
        // lblConta, which counts the filters that hold more than blanks and not the records found.
        QTest::addColumn<QStringList>("filters");
        QTest::addColumn<QStringList>("descriptions");
        QTest::addColumn<QString>("filled");
        // The accented capital sorts after M here. An order that treated it as a plain E would put
        // that record third, between "Dichiarazione" and "Modello".
        QTest::newRow("no filter lists all, by description")
            << QStringList{}
            << QStringList{"Calcolo IMU", "Dichiarazione di successione", "Modello 730 ordinario", "Modello RED",
                           QStringLiteral("\u00C8sito ISEE")}
            << "0";
        QTest::newRow("code") << QStringList{"txtID=730"} << QStringList{"Modello 730 ordinario"} << "1";
        QTest::newRow("type in capitals") << QStringList{"txtTipologia=FISC"} << QStringList{"Modello 730 ordinario"}
                                          << "1";
        QTest::newRow("description") << QStringList{"txtDescrizione=modello"}
                                     << QStringList{"Modello 730 ordinario", "Modello RED"} << "1";
        // The blank inside the filter takes part in the match: "modello 7" finds "Modello 730
        // ordinario" but not "Modello RED", which "modello" alone also finds.
        QTest::newRow("trailing blank as typed") << QStringList{"txtDescrizione=modello 7"}
                                                 << QStringList{"Modello 730 ordinario"} << "1";
        // Ignoring case covers the plain letters but not the accented ones, so a small accented e
        // does not find the capital one. The filter still counts as filled although nothing is
        // listed.
        QTest::newRow("accented compared as they are") << QStringList{"txtDescrizione=\u00E8sito"} << QStringList{}
                                                       << "1";
        // The counterpart of the row above: the accented letter is the same as the stored one, and
        // "SITO" matches "sito" without regard to case.
        QTest::newRow("accented capital") << QStringList{"txtDescrizione=\u00C8SITO"}
                                          << QStringList{QStringLiteral("\u00C8sito ISEE")} << "1";
        QTest::newRow("costs") << QStringList{"txtSpese=f24"} << QStringList{"Calcolo IMU"} << "1";
        QTest::newRow("person") << QStringList{"txtPersona=bianchi"} << QStringList{"Dichiarazione di successione"}
                                << "1";
        QTest::newRow("tax code") << QStringList{"txtCodFisc=rssmra"} << QStringList{"Calcolo IMU"} << "1";
        QTest::newRow("offices") << QStringList{"txtUffici=entrate"} << QStringList{"Modello 730 ordinario"} << "1";
        QTest::newRow("requirements") << QStringList{"txtRequisiti=visura"} << QStringList{"Calcolo IMU"} << "1";
        QTest::newRow("documents") << QStringList{"txtDocumenti=morte"} << QStringList{"Dichiarazione di successione"}
                                   << "1";
        QTest::newRow("notes") << QStringList{"txtNote=campagna"} << QStringList{"Modello 730 ordinario"} << "1";
        // Three blanks neither narrow the search nor count as filled. Were they applied as text,
        // the IMU record, which has no note, would drop out and the count would be 2.
        QTest::newRow("blank filter ignored") << QStringList{"txtID=imu", "txtNote=   "} << QStringList{"Calcolo IMU"}
                                              << "1";
        // Filters are joined by "and": "modello" alone finds two records and "previ" keeps just
        // one of them.
        QTest::newRow("both must hit") << QStringList{"txtDescrizione=modello", "txtTipologia=previ"}
                                       << QStringList{"Modello RED"} << "2";
    }
    void filters()
    {
        QFETCH(QStringList, filters);
        QFETCH(QStringList, descriptions);
        QFETCH(QString, filled);
        TestEnv env;
        Shell shell;
        WriteFiveTariffs(env);
        // The checks have to run inside the handler, while the dialog and its list are still open.
        RunSearch(env, "tariffario", [&](QDialog* w) {
            SearchWith(w, filters);
            // The 40 is the width of the description column at the start of each line; the names
            // come back without their padding, in list order.
            QCOMPARE(ListedNames(w, 40), descriptions);
            QCOMPARE(Find<QLabel>(w, "lblConta")->text(), filled);
            // The sentence has no singular form, so one hit reads "1 schede".
            QCOMPARE(Find<QLabel>(w, "lblTrovate")->text(),
                     QString("Il presente riepilogo contiene %1 schede.").arg(descriptions.size()));
            // A search swaps the start panel for the result panel, and it does so even when
            // nothing was found, since the rows with no hits pass through here too.
            QVERIFY(Find(w, "panContainer")->isVisible());
            QVERIFY(!Find(w, "panAvvio")->isVisible());
            QCOMPARE(QApplication::focusWidget(), Find(w, "txtTrova"));
        });
        // An empty result is not reported in a message box; the count in the label is all the user
        // gets.
        QVERIFY(env.messages.shown.isEmpty());
    }

    void theLineHoldsFiveColumns()
    {
        TestEnv env;
        Shell shell;
        WriteFiveTariffs(env);
        RunSearch(env, "tariffario", [&](QDialog* w) {
            SearchWith(w, {"txtID=730"});
            const QString line = ListedLines(w).value(0);
            // Fixed columns: description 40, ID 20, person 30 and telephone 18, each filled up
            // with blanks, then the price at its own length. "Modello 730 ordinario" has 21
            // characters and so gets 19 blanks.
            QCOMPARE(line, "Modello 730 ordinario" + QString(19, ' ') + "  ID: 730-ORD" + QString(13, ' ')
                               + "  Addetto: Rossi Mario" + QString(19, ' ') + "  Tel. 0543 123456" + QString(7, ' ')
                               + "  Costo: \u20AC 120,00");
            // With their captions the parts come to 40 + 26 + 41 + 25 + 17 = 149; the last 17 are
            // the cost caption, the euro sign and "120,00".
            QCOMPARE(line.size(), 149);
            QCOMPARE(RecordOfRow(w, 0), 1);
            auto* v = Find<QListView>(w, "lstRecords");
            // The columns line up on screen through blanks alone, which works just with a font
            // whose characters all have the same width.
            const QFont font = v->model()->index(0, 0).data(Qt::FontRole).value<QFont>();
            QCOMPARE(font.family(), QString("Courier New"));
            QCOMPARE(font.pointSize(), 12);
        });
    }

    void longColumnsAreCutAndStillHandOver()
    {
        TestEnv env;
        Shell shell;
        const QString description = QString(45, 'D');
        // Description, ID, person and telephone are each longer than their list column: 45 against
        // 40, 25 against 20, 35 against 30 and 20 against 18.
        WriteTariffs(env, {{{"ID", QString(25, 'I')}, {"Descrizione", description}, {"Persona", QString(35, 'P')},
                            {"Recapito", QString(20, 'T')}, {"Ordinaria", "1,00"}, {"Note", "lungo"}}});
        auto card = MakeStandIn(TariffControls() << "lblPosizione");
        shell.setStandIn("TfrmTariffario", card.get());
        RunSearch(env, "tariffario", [&](QDialog* w) {
            SearchWith(w, {});
            QCOMPARE(ListedLines(w).value(0), QString(40, 'D') + "  ID: " + QString(20, 'I') + "  Addetto: "
                                                  + QString(30, 'P') + "  Tel. " + QString(18, 'T')
                                                  + "  Costo: \u20AC 1,00");
            // The double click must fetch the record from the archive. If the card were filled
            // from the list line, the description would arrive with 40 characters instead of 45,
            // and the note, which the line does not show, would be missing.
            DoubleClickRow(w, 0);
        });
        QCOMPARE(ControlText(card.get(), "txtDescrizione"), description);
        QCOMPARE(ControlText(card.get(), "txtNote"), QString("lungo"));
        QCOMPARE(ControlText(card.get(), "lblPosizione"), QString("1"));
    }

    void enterOrderWrapsAndHighlights()
    {
        TestEnv env;
        Shell shell;
        RunSearch(env, "tariffario", [&](QDialog* w) {
            QCOMPARE(w->windowTitle(), QString(" Trova servizi in tariffario"));
            const char* order[] = {"txtID", "txtTipologia", "txtDescrizione", "txtSpese", "txtPersona",
                                   "txtCodFisc", "txtUffici", "txtRequisiti", "txtDocumenti", "txtNote"};
            // Each turn expects the focus to have been moved by the Enter of the turn before, so
            // the order of the names is the order under test.
            for (const char* name : order) {
                QCOMPARE(QApplication::focusWidget(), Find(w, name));
                // The highlight shares the field's name after the three-letter prefix: "txtID"
                // goes with "effID". It shows while the field has the focus and is hidden once
                // Enter has moved on.
                const QString eff = "eff" + QString(name).mid(3);
                QVERIFY(w->findChild<QWidget*>(eff)->isVisible());
                QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
                QVERIFY(!w->findChild<QWidget*>(eff)->isVisible());
            }
            // Ten Enters lead from the last field back to the first, and none of them starts the
            // search, so the start panel is still there.
            QCOMPARE(QApplication::focusWidget(), Find(w, "txtID"));
            QVERIFY(Find(w, "panAvvio")->isVisible());
            QCOMPARE(Find<QLabel>(w, "lblID")->text(), QString("Codice ID servizio:"));
            QCOMPARE(Find<QLabel>(w, "lblDocumenti")->text(), QString("Documenti richiesti:"));
            // No limit, no filter, no case change on a filter.
            TypeInto(w, "txtCodFisc", "abc def 123 " + QString(30, 'x'));
            QCOMPARE(Find<QLineEdit>(w, "txtCodFisc")->text(), "abc def 123 " + QString(30, 'x'));
        });
    }

    void emptyArchiveAndFindNext()
    {
        TestEnv env;
        Shell shell;
        RunSearch(env, "tariffario", [&](QDialog* w) {
            // No archive has been written yet. Searching must create an empty one and list
            // nothing, without failing.
            SearchWith(w, {});
            QCOMPARE(Find<QLabel>(w, "lblTrovate")->text(), QString("Il presente riepilogo contiene 0 schede."));
            Click(w, "btnTrova");
        });
        QVERIFY(QFileInfo(env.file("Tariffario.dak")).isFile());
        // The one message comes from the find button on an empty list; the empty search itself
        // puts up none that would replace it.
        QCOMPARE(env.messages.lastText(), QString("Ricerca non applicabile: la lista non contiene nessuna voce."));
        WriteFiveTariffs(env);
        RunSearch(env, "tariffario", [&](QDialog* w) {
            SearchWith(w, {});
            QTest::keyClicks(Find(w, "txtTrova"), "MODELLO");
            // Enter in the find box just moves the focus to the button; the row is not looked for
            // until the button is clicked.
            QTest::keyClick(Find(w, "txtTrova"), Qt::Key_Return);
            QCOMPARE(QApplication::focusWidget(), Find(w, "btnTrova"));
            Click(w, "btnTrova");
            // Rows count from 0 in description order: Calcolo 0, Dichiarazione 1, Modello 730 2,
            // Modello RED 3. The second click must go on from the selected row; starting again
            // from the top would stay on 2.
            QCOMPARE(SelectedRow(w), 2);
            Click(w, "btnTrova");
            QCOMPARE(SelectedRow(w), 3);
        });
    }

    void printsTheListWithItsTitle()
    {
        TestEnv env;
        Shell shell;
        WriteFiveTariffs(env);
        RunSearch(env, "tariffario", [&](QDialog* w) {
            // Narrowing the list first lets the test tell a print of the listed rows from a print
            // of the whole archive.
            SearchWith(w, {"txtDescrizione=modello"});
            Click(w, "btnStampa");
        });
        QCOMPARE(env.print.calls, 1);
        QCOMPARE(env.print.lastPageCount, 1);
        QVERIFY(QFileInfo(env.file("stampa-test.pdf")).size() > 0);
        QVERIFY(env.messages.shown.isEmpty());
        // The checks on the print call, the page count and the file stand before this point so
        // that they run even where the text of the PDF cannot be read.
        if (!HasPdfToText())
            QSKIP("pdftotext is not installed");
        QString text = PdfText(env.file("stampa-test.pdf"));
        text.replace(QChar(0xFB00), QStringLiteral("ff"));  // the PDF's ligature
        QVERIFY(text.contains("Tariffario servizi"));
        QVERIFY(text.indexOf("Modello 730 ordinario") < text.indexOf("Modello RED"));
        QVERIFY(!text.contains("Calcolo IMU"));
    }

    void archiveNotAccessible()
    {
        TestEnv env;
        Shell shell;
        // A directory under the archive's name makes opening it as a file fail without touching
        // any permissions.
        QVERIFY(QDir().mkdir(env.file("Tariffario.dak")));
        RunSearch(env, "tariffario", [&](QDialog* w) {
            Click(w, "btnCerca");
            QCOMPARE(env.messages.lastKind(), Messages::Plain);
            QCOMPARE(env.messages.lastText(), kArchiveErrorText);
            // After the error the dialog stays on its start panel, with the filters still at hand,
            // and does not show an empty result.
            QVERIFY(Find(w, "panAvvio")->isVisible());
            QVERIFY(!Find(w, "panContainer")->isVisible());
        });
    }

    void handOver_data()
    {
        // "target" names the card that must receive the record, and "writes" lists which control
        // gets which field. The field "#" stands for the record number. Controls left out of
        // "writes" must stay untouched.
        QTest::addColumn<QString>("tag");
        QTest::addColumn<QString>("target");
        QTest::addColumn<QStringList>("writes");  // control=field
        QStringList all;
        // Built from the record layout, so a field added there is expected on the tariff card
        // without a change to this table.
        for (int i = 0; i < TariffLayout().fieldCount(); ++i)
            all << QString("%1=%2").arg(TariffLayout().field(i).control, TariffLayout().field(i).name);
        QTest::newRow("tariffario") << "tariffario" << "TfrmTariffario" << (QStringList(all) << "lblPosizione=#");
        // Blanks around a tag are dropped, while the row "other case" below shows that capitals
        // are not folded.
        QTest::newRow("tariffario with blanks") << " tariffario  " << "TfrmTariffario"
                                                << (QStringList(all) << "lblPosizione=#");
        const QStringList service = {"txtID=ID", "txtTipologia=Tipologia", "txtDescrizione=Descrizione",
                                     "txtPagamento=Pagamento"};
        // This tag and the next fill the same card and differ in one source: the ordinary price
        // goes to txtTariffa here, the discounted one there.
        QTest::newRow("serviziord") << "serviziord" << "TfrmServizi"
                                    << (QStringList(service) << "txtTariffa=Ordinaria");
        QTest::newRow("servizisco") << "servizisco" << "TfrmServizi"
                                    << (QStringList(service) << "txtTariffa=Scontata");
        // This card takes the ordinary price in txtCosto, not in txtTariffa.
        QTest::newRow("scadenzario") << "scadenzario" << "TfrmScadenzario"
                                     << QStringList{"txtID=ID", "txtTipologia=Tipologia",
                                                    "txtDescrizione=Descrizione", "txtUffici=Uffici",
                                                    "txtRequisiti=Requisiti", "txtDocumenti=Documenti",
                                                    "txtPersona=Persona", "txtPagamento=Pagamento",
                                                    "txtCosto=Ordinaria", "txtSpese=Spese"};
        // For a tag that is not known the target is empty, so the test demands that all three
        // cards keep their old contents.
        QTest::newRow("other case") << "Tariffario" << "" << QStringList{};
        QTest::newRow("client tag") << "servizi" << "" << QStringList{};
        QTest::newRow("empty tag") << "" << "" << QStringList{};
    }
    void handOver()
    {
        QFETCH(QString, tag);
        QFETCH(QString, target);
        QFETCH(QStringList, writes);
        TestEnv env;
        Shell shell;
        // Record 2 is handed over; its flag is "No", which never keeps the
        // discounted tariff from the service card.
        const RecordLayout& L = TariffLayout();
        // With a value in every field, a control filled from the wrong field shows up.
        TariffFields chosen = EveryTariffField();
        chosen[Tariff::Descrizione].second = "  Scelto ";
        chosen[Tariff::TarScontata].second = "No";
        WriteTariffs(env, {{{"Descrizione", "Altro"}}, chosen});
        // The expected values are encoded and decoded through the layout, so they carry whatever
        // trimming the archive applies. Comparing with the values as typed would fail on "  Scelto
        // ".
        const QStringList stored = L.decode(ArchiveBuilder(L).add(chosen).bytes().constData());

        QStringList controls = TariffControls();
        controls << "lblPosizione" << "txtTariffa" << "txtCosto";
        const char* targets[] = {"TfrmTariffario", "TfrmServizi", "TfrmScadenzario"};
        QMap<QString, std::shared_ptr<QWidget>> standIns;
        for (const char* t : targets) {
            standIns[t] = MakeStandIn(controls);
            shell.setStandIn(t, standIns[t].get());
        }
        RunSearch(env, tag, [&](QDialog* w) {
            SearchWith(w, {});
            // The row is looked up by record number, because the list is sorted by description and
            // need not follow the archive.
            DoubleClickRow(w, RowOfRecord(w, 2));
            // The dialog closes after the choice for unknown tags as well, and without a message.
            QVERIFY(!w->isVisible());
        });
        QVERIFY(env.messages.shown.isEmpty());

        QMap<QString, QString> expected;
        for (const QString& wr : writes) {
            const QString control = wr.section('=', 0, 0);
            const QString field = wr.section('=', 1);
            expected[control] = field == "#" ? QString("2") : stored[L.indexOf(field)];
        }
        // The loop below takes its expected values from the same decoding, so this line pins the
        // trimmed text itself.
        QCOMPARE(stored[Tariff::Descrizione], QString("Scelto"));
        for (const char* t : targets)
            for (const QString& control : controls) {
                // Of 3 cards, at most one may change, and there just the controls named in the
                // row; every other pair must still hold the starting text.
                const QString want = (target == t && expected.contains(control)) ? expected[control] : kUntouched;
                QCOMPARE(ControlText(standIns[t].get(), control), want);
            }
    }

    void identicalLinesHandOverTheirOwnRecord()
    {
        TestEnv env;
        Shell shell;
        // The list line shows the ordinary price but not the discounted one, so records 1 and 3
        // give the same line and differ only in what is handed over.
        const TariffFields same = {{"ID", "X1"}, {"Descrizione", "Uguale"}, {"Persona", "Neri"},
                                   {"Recapito", "02 1234"}, {"Ordinaria", "10,00"}};
        WriteTariffs(env, {same + TariffFields{{"Scontata", "7,00"}}, {{"Descrizione", "Altro"}},
                           same + TariffFields{{"Scontata", "8,00"}}});
        auto card = MakeStandIn({"txtID", "txtTipologia", "txtDescrizione", "txtTariffa", "txtPagamento"});
        shell.setStandIn("TfrmServizi", card.get());
        // Both rows are tried, and the record behind each is asked for, because the order of two
        // equal lines is not assumed. A lookup by line text would return the same price twice.
        for (int row : {0, 1}) {
            int record = 0;
            RunSearch(env, "servizisco", [&](QDialog* w) {
                SearchWith(w, {"txtDescrizione=uguale"});
                QCOMPARE(ListedLines(w)[0], ListedLines(w)[1]);
                record = RecordOfRow(w, row);
                DoubleClickRow(w, row);
            });
            QCOMPARE(ControlText(card.get(), "txtTariffa"), record == 1 ? QString("7,00") : QString("8,00"));
        }
    }

    void recordGoneIsSaidAndNothingHandedOver()
    {
        TestEnv env;
        Shell shell;
        WriteFiveTariffs(env);
        auto card = MakeStandIn({"txtID", "txtTariffa"});
        shell.setStandIn("TfrmServizi", card.get());
        RunSearch(env, "serviziord", [&](QDialog* w) {
            SearchWith(w, {});
            // Cuts the archive to four whole records after the list was filled, so row data for
            // record 5 is still on screen while the record itself is gone.
            QFile::resize(env.file("Tariffario.dak"), qint64(TariffLayout().size()) * 4);
            DoubleClickRow(w, RowOfRecord(w, 5));
            // The dialog closes even though the read failed; the user gets one message and the
            // card keeps its contents.
            QVERIFY(!w->isVisible());
        });
        QCOMPARE(env.messages.shown.size(), 1);
        QCOMPARE(env.messages.lastKind(), Messages::Plain);
        QCOMPARE(env.messages.lastText(), kArchiveErrorText);
        QCOMPARE(ControlText(card.get(), "txtID"), kUntouched);
    }

    void windowSetHasItsInstance()
    {
        TestEnv env;
        Shell shell;
        // Creating the Shell is enough to create the window, and the global pointer must be that
        // same object, hidden until a search opens it.
        QCOMPARE(shell.window("TfrmTrovaTariffario"), static_cast<QWidget*>(frmTrovaTariffario));
        QVERIFY(frmTrovaTariffario && !frmTrovaTariffario->isVisible());
    }
};

// The tests show real widgets, so this main creates a QApplication first. The moc file is included
// because the class with Q_OBJECT is declared in a source file.
QTEST_MAIN(TestTrovaTariffario)
#include "test_trovatariffario.moc"
