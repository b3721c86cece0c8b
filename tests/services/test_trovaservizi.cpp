/*
 * Drives the service search window from the card's search button to its results: filtering, the
 * text of a listed line, reopening a record, printing the list, and the cases of an unreadable or
 * missing archive. Each test prepares the archive first, then hands its checks to RunSearch, which
 * runs them while the modal window is open. What the search changes in the card, on paper or on
 * disk is checked after RunSearch returns, when the window is done. The filter cases are table
 * rows, and each runs with a fixture and an archive of its own.
 */
#include <QDir>
#include <QFileInfo>
#include <QTest>

#include "ServiceTestSupport.h"
#include "ListTestSupport.h"
#include "core/CardProtocol.h"
#include "core/ListLines.h"
#include "services/TrovaServizi.h"
#include "ui/ReportChecks.h"

namespace {

// Five services, each found by a different filter.
void WriteFive(const QString& path)
{
    // Stored out of order (S03, s01, S02, S05, S04) and with one lowercase code, so that a sorted
    // result can't come from the file order. S03 and S04 share client and tax code, and Russo is
    // there as a near miss for "rossi".
    WriteServices(path, {
        {{"ID", "S03"}, {"Tipologia", "Consulenza"}, {"Descrizione", "Parere scritto"}, {"Tariffa", "100,00"},
         {"DataRic", "01/03/2025"}, {"Cliente", "Rossi Mario"}, {"CodFisc", "RSSMRA80A01H501U"},
         {"Stato", "Avviata"}, {"Ditta", "Rossi s.r.l."}, {"Iva", "01234567890"}},
        {{"ID", "s01"}, {"Tipologia", "consulenza fiscale"}, {"Descrizione", "Dichiarazione"}, {"Tariffa", "50,5"},
         {"DataRic", "15/03/2025"}, {"Cliente", "Bianchi Anna"}, {"CodFisc", "BNCNNA70B41F205X"},
         {"Questioni", "Manca la delega"}},
        {{"ID", "S02"}, {"Tipologia", "Pratica edilizia"}, {"Descrizione", "SCIA"}, {"Tariffa", "0,10"},
         {"DataRic", "31/03/2025"}, {"Cliente", "Russo Luigi"}, {"CodFisc", "RSSLGU75C10L219K"},
         {"Note", "Urgente"}},
        {{"ID", "S05"}, {"Tipologia", "Successione"}, {"Descrizione", "Dichiarazione di successione"},
         {"Tariffa", "12"}, {"DataRic", "28/02/2025"}, {"Cliente", QStringLiteral("\u00C8rcoli Elena")},
         {"CodFisc", "RCLLNE60D50A944Z"}},
        {{"ID", "S04"}, {"Tipologia", "Consulenza"}, {"Descrizione", "Parere orale"}, {"Tariffa", "0,20"},
         {"DataRic", "01/04/2025"}, {"Cliente", "Rossi Mario"}, {"CodFisc", "RSSMRA80A01H501U"}},
    });
}

// The search window as the card's Trova opens it, acted on by `act`.
void RunSearch(ServiceCardFixture& f, const std::function<void(QDialog*)>& act)
{
    // Registered before the click, since the click opens the window and the handler has to be
    // waiting. Capturing by reference is fine as long as the handler runs during that click, while
    // act and f are still alive.
    f.env.modal.expect([&](QDialog* w) {
        // The focus and isVisible checks in the handlers need a window that is really shown and
        // active: without an active window, focusWidget() returns null.
        QVERIFY(ShowActive(w));
        act(w);
    });
    ClickCard("cmdTrova");
    QCOMPARE(f.env.modal.ran.last(), QString("TfrmTrovaServizi"));
}

}  // namespace

class TestTrovaServizi : public QObject {
    Q_OBJECT
private slots:
    void filters_data()
    {
        QTest::addColumn<QStringList>("filters");
        QTest::addColumn<QStringList>("ids");
        QTest::addColumn<QString>("filled");
        // The order ignores case: a plain character sort would put the lowercase s01 after S05.
        // The last column is the number of filters in use, as shown by lblConta.
        QTest::newRow("no filter lists all, by line") << QStringList{} << QStringList{"s01", "S02", "S03", "S04", "S05"}
                                                      << "0";
        QTest::newRow("code") << QStringList{"txtID=s0"} << QStringList{"s01", "S02", "S03", "S04", "S05"} << "1";
        QTest::newRow("type") << QStringList{"txtTipologia=CONSUL"} << QStringList{"s01", "S03", "S04"} << "1";
        QTest::newRow("description") << QStringList{"txtDescrizione=dichiar"} << QStringList{"s01", "S05"} << "1";
        QTest::newRow("progress") << QStringList{"txtStato=avvia"} << QStringList{"S03"} << "1";
        QTest::newRow("client") << QStringList{"txtCliente=rossi"} << QStringList{"S03", "S04"} << "1";
        QTest::newRow("accented as typed") << QStringList{"txtCliente=\u00E8rcoli"} << QStringList{} << "1";
        QTest::newRow("tax code") << QStringList{"txtCodFisc=rss"} << QStringList{"S02", "S03", "S04"} << "1";
        QTest::newRow("firm") << QStringList{"txtDitta=s.r.l"} << QStringList{"S03"} << "1";
        // A filter matches anywhere in the field, not just at its start: 4567 is in the middle of
        // 01234567890.
        QTest::newRow("vat") << QStringList{"txtIva=4567"} << QStringList{"S03"} << "1";
        QTest::newRow("questions") << QStringList{"txtQuestioni=DELEGA"} << QStringList{"s01"} << "1";
        QTest::newRow("notes") << QStringList{"txtNote=urgente"} << QStringList{"S02"} << "1";
        QTest::newRow("both must hit") << QStringList{"txtCliente=rossi", "txtDescrizione=scritto"}
                                       << QStringList{"S03"} << "2";
        // A filter of blanks alone neither excludes records nor counts as filled, so the count
        // stays at 1.
        QTest::newRow("blank filter ignored") << QStringList{"txtCliente=rossi", "txtNote=  "}
                                              << QStringList{"S03", "S04"} << "1";
        // Blanks around a filter are not trimmed: "rossi " matches because a blank follows the
        // surname in "Rossi Mario".
        QTest::newRow("trailing blank as typed") << QStringList{"txtCliente=rossi "} << QStringList{"S03", "S04"}
                                                 << "1";
        // Nothing follows "Mario" in the stored value, so the same trailing blank now finds no
        // record.
        QTest::newRow("blank at the end of a field") << QStringList{"txtCliente=mario "} << QStringList{} << "1";
    }
    void filters()
    {
        QFETCH(QStringList, filters);
        QFETCH(QStringList, ids);
        QFETCH(QString, filled);
        ServiceCardFixture f;
        WriteFive(f.archive());
        RunSearch(f, [&](QDialog* w) {
            SearchWith(w, filters);
            QStringList listed;
            // A line starts with the four characters "ID: ", then the code padded to 20; trimming
            // the padding leaves the bare code to compare with ids.
            for (const QString& line : ListedLines(w))
                listed << Trim(line.mid(4, 20));
            QCOMPARE(listed, ids);
            QCOMPARE(Find<QLabel>(w, "lblConta")->text(), filled);
            QCOMPARE(Find<QLabel>(w, "lblTrovate")->text(),
                     QString("Il presente riepilogo contiene %1 schede.").arg(ids.size()));
            QVERIFY(Find(w, "panContainer")->isVisible());
            QVERIFY(!Find(w, "panAvvio")->isVisible());
        });
        QVERIFY(f.env.messages.shown.isEmpty());
    }

    void theWindowAndItsLine()
    {
        ServiceCardFixture f;
        WriteServices(f.archive(), {{{"ID", "CONS-001"}, {"Descrizione", "Consulenza per la dichiarazione dei redditi"},
                                     {"DataRic", "05/03/2025"}, {"Cliente", "Rossi Mario"},
                                     {"CodFisc", "RSSMRA80A01H501U"}, {"Tariffa", "150,00"}}});
        RunSearch(f, [&](QDialog* w) {
            QCOMPARE(w->windowTitle(), QString(" Trova servizi in archivio"));
            QCOMPARE(Find<QLabel>(w, "lblTrovate")->text(), QString("Il presente elenco contiene 0 schede."));
            QCOMPARE(Find<QLabel>(w, "lblID")->text(), QString("Codice ID servizio:"));
            QCOMPARE(Find<QLabel>(w, "lblQuestioni")->text(), QString("Questioni in sospeso:"));
            // Enter runs through the ten filters and wraps.
            const char* order[] = {"txtID", "txtTipologia", "txtDescrizione", "txtStato", "txtCliente",
                                   "txtCodFisc", "txtDitta", "txtIva", "txtQuestioni", "txtNote", "txtID"};
            QCOMPARE(QApplication::focusWidget(), Find(w, "txtID"));
            // Ten Return presses, i from 0 to 9, each sent to whichever control has the focus. The
            // eleventh entry, txtID again, is the wrap and is checked after the loop.
            for (int i = 0; i + 1 < 11; ++i) {
                QCOMPARE(QApplication::focusWidget(), Find(w, order[i]));
                QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
            }
            QCOMPARE(QApplication::focusWidget(), Find(w, "txtID"));
            SearchWith(w, {});
            const QStringList lines = ListedLines(w);
            QCOMPARE(lines.size(), 1);
            // Fixed columns: the code takes 20 characters, the description 35, the client 28, with
            // two blanks between columns. The description is cut after "dei", losing "redditi".
            // With labels, date, tax code and tariff the line comes to 150 characters.
            QCOMPARE(lines.first(), QString("ID: CONS-001              Consulenza per la dichiarazione dei  Data: "
                                            "05/03/2025  Rossi Mario                   CF: RSSMRA80A01H501U  "
                                            "Tariffa: \u20AC 150,00"));
            QCOMPARE(lines.first().size(), 150);
        });
    }

    void doubleClickReopensTheServiceInTheCard()
    {
        ServiceCardFixture f;
        WriteFive(f.archive());
        // Two services with the same line: the one clicked is the one reopened.
        WriteServices(f.archive(), {EveryServiceField(), With(EveryServiceField(), "Note", "seconda"),
                                    With(EveryServiceField(), "Pagato", "No")});
        RunSearch(f, [&](QDialog* w) {
            // The three records replace the five written before. They differ only in the note and
            // the paid flag, which the line does not show, so the text of a row can't tell which
            // record it stands for.
            SearchWith(w, {"txtID=id"});
            QCOMPARE(ListedLines(w).size(), 3);
            // Records count from 1, so this is the one with the note "seconda". The row is looked
            // up by record number rather than assumed from the sort, as equal lines have no order
            // of their own.
            DoubleClickRow(w, RowOfRecord(w, 2));
            QVERIFY(!w->isVisible());
        });
        QCOMPARE(CardText("lblPosizione"), QString("2"));
        QCOMPARE(CardText("txtNote"), QString("seconda"));
        QCOMPARE(CardText("txtCopia"), QString("Copia 16"));
        QCOMPARE(CardText("lblDesc03"), QString("Desc03 23"));
        // Tells record 2 from record 3, which has the paid flag off; the note above tells it from
        // record 1.
        QVERIFY(PaidBox()->isChecked());
        TypeCard("txtStato", "Chiusa");
        ClickCard("cmdSalva");
        QCOMPARE(f.env.messages.lastText(), kRecordUpdatedText);
        QCOMPARE(f.field(2, Service::Stato), QString("Chiusa"));
        // Still three records: saving a reopened service overwrites it in place instead of
        // appending a copy.
        QCOMPARE(f.bytes().size(), 3 * kServiceSize);
    }

    void printsTheListWithItsTitle()
    {
        ServiceCardFixture f;
        WriteFive(f.archive());
        f.env.print.pdfPath = f.env.file("elenco.pdf");
        RunSearch(f, [&](QDialog* w) {
            SearchWith(w, {"txtCliente=rossi"});
            Click(w, "btnStampa");
        });
        QCOMPARE(f.env.print.calls, 1);
        QVERIFY(QFileInfo(f.env.print.pdfPath).size() > 0);
        if (HasPdfToText()) {
            const QString text = PdfText(f.env.print.pdfPath);
            QVERIFY(text.contains("Registro servizi"));
            QVERIFY(text.contains("ID: S03"));
            // S02 belongs to Russo, so its absence shows that the print holds the filtered list
            // and not the whole archive.
            QVERIFY(!text.contains("ID: S02"));
        }
    }

    void archiveNotAccessible()
    {
        ServiceCardFixture f;
        // A directory in place of the archive file makes opening it fail, without relying on file
        // permissions.
        QVERIFY(QDir().mkdir(f.archive()));
        RunSearch(f, [&](QDialog* w) {
            Click(w, "btnCerca");
            QCOMPARE(f.env.messages.lastKind(), Messages::Plain);
            QCOMPARE(f.env.messages.lastText(), kArchiveErrorText);
            // After the error the window is back at its starting panel with the waiting label
            // hidden, so another search can be started.
            QVERIFY(Find(w, "panAvvio")->isVisible());
            QVERIFY(!Find(w, "lblAttendere")->isVisible());
        });
    }

    void emptyYearGivesAnEmptyList()
    {
        ServiceCardFixture f;
        RunSearch(f, [&](QDialog* w) {
            Click(w, "btnCerca");
            QCOMPARE(ListedLines(w).size(), 0);
            QCOMPARE(Find<QLabel>(w, "lblTrovate")->text(), QString("Il presente riepilogo contiene 0 schede."));
        });
        // No archive was written in this test: the search itself creates the missing file and
        // reports no records.
        QVERIFY(QFile::exists(f.archive()));
    }
};

QTEST_MAIN(TestTrovaServizi)
#include "test_trovaservizi.moc"
