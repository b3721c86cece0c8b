// The protocol search: its filters over the card's year, the list line and
// order, and the hand-over of the chosen document to the card.
#include <QDir>
#include <QListView>

#include "ListTestSupport.h"
#include "ProtocolTestSupport.h"
#include "core/CardProtocol.h"
#include "protocol/TrovaProtocollo.h"
#include "ui/ReportChecks.h"

namespace {

// Eleven documents numbered 1 to 11 in 2025, with a few fields to tell them apart.
void WriteYear(const TestEnv& env)
{
    // The list index is one less than the document number, so docs[4] below is number 5 and
    // becomes the fifth record of the archive.
    QList<Fields> docs;
    for (int n = 1; n <= 11; ++n) {
        // The day is 10 + n, so it keeps two digits, and the month changes after number 5: 5 gives
        // 15/03/2025, 6 gives 16/04/2025. The post type goes by n % 3: 3, 6 and 9 are internal, 1,
        // 4, 7 and 10 incoming, 2, 5, 8 and 11 outgoing.
        Fields d = Document(n, QStringLiteral("%1/0%2/2025").arg(10 + n).arg(n <= 5 ? 3 : 4),
                            n % 3 == 0 ? QStringLiteral("Interna")
                                       : (n % 3 == 1 ? QStringLiteral("In entrata") : QStringLiteral("In uscita")));
        docs << d;
    }
    // The operator is written in two different mixes of case, so that one lower-case filter has to
    // find both documents 2 and 5.
    docs[1] << qMakePair(QString("Operatore"), QString("BiAnChI")) << qMakePair(QString("Categoria"), QString("Fatture"));
    docs[4] << qMakePair(QString("Operatore"), QString("Bianchi")) << qMakePair(QString("Note"), QString("urgente"));
    docs[6] << qMakePair(QString("Riferimenti"), QString("vedi prot. 2"));
    // Subject and sender are longer than their columns in the list, which lets lineOfADocument
    // check where they are cut.
    docs[7] << qMakePair(QString("Oggetto"), QString("Richiesta di accesso agli atti del procedimento edilizio"))
            << qMakePair(QString("Mittente"), QString("Studio Legale Associato Bianchi"));
    WriteDocuments(env, "2025.prt", docs);
}

// The search opened from the card, acted on while it is open.
void RunSearch(CardFixture& f, const std::function<void(QDialog*)>& act)
{
    // The handler must be in place before the click, because the search runs modally inside it. A
    // failed check in act leaves only the handler, not the test that called RunSearch.
    f.env.modal.expect([&](QDialog* w) {
        QVERIFY(ShowActive(w));
        act(w);
    });
    f.click("cmdTrova");
    QCOMPARE(f.env.modal.ran.last(), QString("TfrmTrovaProtocollo"));
}

// The numbers of the listed documents, in list order.
QStringList ListedNumbers(QWidget* w)
{
    QStringList out;
    // A line starts with the nine characters "Prot. n. "; the next 14 hold the number padded with
    // blanks and end before "Data:".
    for (const QString& line : ListedLines(w))
        out << Trim(line.mid(9, 14));
    return out;
}

}  // namespace

class TestTrovaProtocollo : public QObject {
    Q_OBJECT
private slots:
    void filters_data()
    {
        QTest::addColumn<QStringList>("filters");
        QTest::addColumn<QStringList>("numbers");
        // Numbers are sorted as text, so "10" and "11" come before "2". The other rows expect the
        // same order.
        QTest::newRow("no filter lists all, by the text of the number")
            << QStringList{} << QStringList{"1", "10", "11", "2", "3", "4", "5", "6", "7", "8", "9"};
        QTest::newRow("outgoing") << QStringList{"txtTipologia=uscita"} << QStringList{"11", "2", "5", "8"};
        QTest::newRow("internal") << QStringList{"txtTipologia=INTERNA"} << QStringList{"3", "6", "9"};
        // A filter matches anywhere in the field and ignores case: "in" is found in "In entrata",
        // "In uscita" and "Interna" alike.
        QTest::newRow("in: every post type")
            << QStringList{"txtTipologia=in"} << QStringList{"1", "10", "11", "2", "3", "4", "5", "6", "7", "8", "9"};
        QTest::newRow("operator, any case") << QStringList{"txtOperatore=bianchi"} << QStringList{"2", "5"};
        // Filters narrow each other: document 5 has the operator but not the category, so only 2
        // is left.
        QTest::newRow("operator and category") << QStringList{"txtOperatore=bianchi", "txtCategoria=fatt"}
                                               << QStringList{"2"};
        QTest::newRow("blank filter ignored") << QStringList{"txtOperatore=bianchi", "txtNote=   "}
                                              << QStringList{"2", "5"};
        // The blank is part of the text searched for, and " accesso" does occur in "Richiesta di
        // accesso". Only a filter made of nothing but blanks is dropped.
        QTest::newRow("leading blank as typed") << QStringList{"txtOggetto= accesso"} << QStringList{"8"};
        // The operator's name has no blank before it, so trimming the filter would wrongly list 2
        // and 5.
        QTest::newRow("leading blank matches nothing else") << QStringList{"txtOperatore= bianchi"} << QStringList{};
        // Part of a date is enough: "03/2025" is found in 11/03/2025 to 15/03/2025, the dates of
        // documents 1 to 5.
        QTest::newRow("registered in March") << QStringList{"txtDataReg=03/2025"}
                                             << QStringList{"1", "2", "3", "4", "5"};
        QTest::newRow("number") << QStringList{"txtNumero=1"} << QStringList{"1", "10", "11"};
        QTest::newRow("sender") << QStringList{"txtMittente=legale"} << QStringList{"8"};
        QTest::newRow("addressee") << QStringList{"txtDestinatario=tario 7"} << QStringList{"7"};
        QTest::newRow("references") << QStringList{"txtRiferimenti=PROT. 2"} << QStringList{"7"};
        QTest::newRow("notes") << QStringList{"txtNote=urg"} << QStringList{"5"};
    }
    void filters()
    {
        QFETCH(QStringList, filters);
        QFETCH(QStringList, numbers);
        CardFixture f;
        WriteYear(f.env);
        RunSearch(f, [&](QDialog* w) {
            QCOMPARE(w->windowTitle(), QString(" Trova documenti protocollati"));
            QCOMPARE(ControlText(w, "lblMemory"), QString("protocollo"));
            SearchWith(w, filters);
            QCOMPARE(ListedNumbers(w), numbers);
            QCOMPARE(ControlText(w, "lblTrovate"),
                     QString("Il presente riepilogo contiene %1 schede.").arg(numbers.size()));
            // The results panel takes the place of the starting panel, even when the list is
            // empty.
            QVERIFY(Find(w, "panContainer")->isVisible());
            QVERIFY(!Find(w, "panAvvio")->isVisible());
        });
        QVERIFY(f.env.messages.shown.isEmpty());
    }

    void lineOfADocument()
    {
        CardFixture f;
        WriteYear(f.env);
        RunSearch(f, [&](QDialog* w) {
            SearchWith(w, {"txtNumero=8"});
            QCOMPARE(ListedLines(w), QStringList{"Prot. n. 8               Data: 18/04/2025  Posta: In uscita   "
                                                 "Richiesta di accesso agli atti del   Da: Studio Legale Associato   "
                                                 "A: Destinatario 8"});
            // The row carries the position of the record in the archive, counted from 1; here it
            // equals the document number because WriteYear writes them in order.
            QCOMPARE(RecordOfRow(w, 0), 8);
        });
    }

    void enterOrderWraps()
    {
        CardFixture f;
        RunSearch(f, [&](QDialog* w) {
            // The first field is repeated at the end to stand for the wrap. Eleven entries make
            // ten key presses, the last one going from txtNote back to txtNumero.
            const char* order[] = {"txtNumero", "txtTipologia", "txtDataReg", "txtOperatore", "txtCategoria",
                                   "txtOggetto", "txtMittente", "txtDestinatario", "txtRiferimenti", "txtNote",
                                   "txtNumero"};
            QCOMPARE(QApplication::focusWidget(), Find(w, "txtNumero"));
            for (int i = 0; i + 1 < 11; ++i) {
                QCOMPARE(QApplication::focusWidget(), Find(w, order[i]));
                QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
            }
            QCOMPARE(QApplication::focusWidget(), Find(w, "txtNumero"));
            QCOMPARE(ControlText(w, "lblTipologia"), QString("Tipologia posta (in entrata, in uscita, interna):"));
        });
    }

    void emptyYearListsNothing()
    {
        CardFixture f;
        RunSearch(f, [&](QDialog* w) {
            // Before a search the label says "elenco", after it "riepilogo", so the second check
            // proves that the search really ran.
            QCOMPARE(ControlText(w, "lblTrovate"), QString("Il presente elenco contiene 0 schede."));
            SearchWith(w, {});
            QCOMPARE(ListedLines(w), QStringList{});
            QCOMPARE(ControlText(w, "lblTrovate"), QString("Il presente riepilogo contiene 0 schede."));
        });
    }

    void inaccessibleArchiveKeepsTheFilters()
    {
        CardFixture f;
        // A directory with the archive's name cannot be opened as a file, whatever permissions the
        // test runs with.
        QVERIFY(QDir(f.env.folder()).mkdir("2025.prt"));
        RunSearch(f, [&](QDialog* w) {
            SearchWith(w, {"txtNumero=1"});
            QCOMPARE(f.env.messages.lastKind(), Messages::Plain);
            QCOMPARE(f.env.messages.lastText(), kArchiveText);
            // The filters stay on screen for another try, and the waiting label must not be left
            // behind by the failed search.
            QVERIFY(Find(w, "panAvvio")->isVisible());
            QVERIFY(!Find(w, "lblAttendere")->isVisible());
        });
    }

    void doubleClickReopensTheDocumentInTheCard()
    {
        CardFixture f;
        WriteYear(f.env);
        // The card starts with a different post type, so optUscita further down can only come from
        // the reopened document.
        f.radio("optInterna")->click();
        RunSearch(f, [&](QDialog* w) {
            SearchWith(w, {"txtTipologia=uscita"});
            // The filtered list is 11, 2, 5, 8, so record 5 sits in row 2; the row has to be
            // looked up from the record number.
            DoubleClickRow(w, RowOfRecord(w, 5));
            QVERIFY(!w->isVisible());
        });
        QCOMPARE(f.text("lblPosizione"), QString("5"));
        QCOMPARE(f.text("txtNumero"), QString("5"));
        QCOMPARE(f.text("txtOperatore"), QString("Bianchi"));
        QCOMPARE(f.text("txtNote"), QString("urgente"));
        QCOMPARE(f.postType(), QString("optUscita"));
        // Saving it again updates that record in place.
        f.type("txtNote", "evaso");
        f.click("cmdSalva");
        QCOMPARE(f.env.messages.lastText(), kRecordUpdatedText);
        const QByteArray bytes = f.env.readFile("2025.prt");
        // The file still holds eleven records of 3403 bytes, so nothing was appended. Record 5
        // starts after four of them, at byte 13612.
        QCOMPARE(bytes.size(), 11 * 3403);
        QCOMPARE(ProtocolLayout().decode(bytes.constData() + 4 * 3403)[Protocol::Note], QString("evaso"));
    }

    // The notes are not part of the list line, so these two documents look the same. A search by
    // line text would reopen the first; the row must lead to its own record.
    void identicalLinesEachReopenTheirOwnRecord()
    {
        CardFixture f;
        Fields a = Document(7, "01/02/2025");
        Fields b = Document(7, "01/02/2025");
        a << qMakePair(QString("Note"), QString("prima"));
        b << qMakePair(QString("Note"), QString("seconda"));
        WriteDocuments(f.env, "2025.prt", {a, b});
        RunSearch(f, [&](QDialog* w) {
            SearchWith(w, {});
            QCOMPARE(ListedLines(w).size(), 2);
            QCOMPARE(ListedLines(w)[0], ListedLines(w)[1]);
            DoubleClickRow(w, 1);
        });
        QCOMPARE(f.text("lblPosizione"), QString("2"));
        QCOMPARE(f.text("txtNote"), QString("seconda"));
    }

    void listPrintsWithItsTitle()
    {
        CardFixture f;
        WriteYear(f.env);
        RunSearch(f, [&](QDialog* w) {
            SearchWith(w, {"txtTipologia=interna"});
            Click(w, "btnStampa");
        });
        QCOMPARE(f.env.print.calls, 1);
        QVERIFY(QFile::exists(f.env.file("stampa-test.pdf")));
        // Checked first, so that a missing tool is reported as such and not as a wrong title.
        QVERIFY2(HasPdfToText(), "pdftotext is needed to read the printed title");
        QCOMPARE(PdfTitleLine(f.env.file("stampa-test.pdf")), QString("Protocollo documenti"));
        QVERIFY(PdfText(f.env.file("stampa-test.pdf")).contains("Posta: Interna"));
    }
};

QTEST_MAIN(TestTrovaProtocollo)
#include "test_trovaprotocollo.moc"
