// The year export: the grid over the card's year and "Protocollo.xls".
#include <QDir>
#include <QTableView>

#include "ExportChecks.h"
#include "ProtocolTestSupport.h"
#include "protocol/ExpProtocollo.h"

namespace {

// Opens the export window from the card and runs `act` on it once it is active. The handler is
// registered before the click, since the modal window runs while the click is being handled.
void RunExport(CardFixture& f, const std::function<void(QDialog*)>& act)
{
    f.env.modal.expect([&](QDialog* w) {
        QVERIFY(ShowActive(w));
        act(w);
    });
    // The log keeps growing when a test opens several windows, so the new entry is the one at the
    // old size. value() gives an empty string if no window ran, and the comparison then fails
    // cleanly.
    const int before = int(f.env.modal.ran.size());
    f.click("cmdEsporta");
    QCOMPARE(f.env.modal.ran.value(before), QString("TfrmExpProtocollo"));
}

QTableView* grid(QDialog* w)
{
    return Ctl<QTableView>(w, "grdRecords");
}

// Fills all 18 exported columns with different values, so that swapped columns show up. The
// subject and note carry characters that HTML must escape, "012" has a leading zero to keep, and
// the last three fields must not reach the file.
Fields fullDocument()
{
    return {{"Numero", "3/2025"},
            {"TipoPosta", "In uscita"},
            {"DataReg", "04/03/2025"},
            {"Ufficio", QStringLiteral("Contabilit\u00E0")},
            {"Operatore", "Rossi"},
            {"Categoria", "Fatture"},
            {"Collocazione", "Armadio 2, ripiano 3"},
            {"Oggetto", QStringLiteral("Fattura <n. 12> & nota di credito da 50 \u20AC")},
            {"DataSpe", "05/03/2025"},
            {"DataRic", "06/03/2025"},
            {"Formato", "A4"},
            {"Pagine", "012"},
            {"Riferimenti", "Prot. 1/2025"},
            {"Note", "\"urgente\""},
            {"Mittente", "Studio"},
            {"RecapitoMit", "Via Roma 1"},
            {"Destinatario", "Cliente"},
            {"RecapitoDes", "Via Po 2"},
            {"Copia", "/doc/copia.pdf"},
            {"File01", "/doc/a.pdf"},
            {"Desc01", "Allegato"}};
}

}  // namespace

// Each test starts from a CardFixture on the year 2025 and reads the written file back through
// SheetDataRows, so the checks cover the exported bytes as well as the window.
class TestExpProtocollo : public QObject {
    Q_OBJECT
private slots:
    void gridAndFileOfThreeDocuments()
    {
        CardFixture f;
        WriteDocuments(f.env, "2025.prt", {Document(1, "02/01/2025"), Document(2, "03/01/2025"), fullDocument()});
        // Yes to the export, then No to opening the file, which is why two messages are counted
        // and nothing is opened at the end.
        f.env.messages.answers << true << false;
        RunExport(f, [&](QDialog* w) {
            QCOMPARE(w->windowTitle(), QString(" Esporta protocollo documenti in Microsoft Excel"));
            QCOMPARE(ControlText(w, "panInfo"), QString("Esportazione archivio in Microsoft Excel."));
            QCOMPARE(GridRows(grid(w)), 3);
            // Column 0 is a running row number and the 18 exported columns follow it, so the
            // subject is column 8 in the grid but cell 7 in the file.
            QCOMPARE(GridColumns(grid(w)), 19);
            for (int r = 0; r < 3; ++r)
                QCOMPARE(GridText(grid(w), r, 0), QString::number(r + 1));
            QCOMPARE(GridText(grid(w), 2, 8), QStringLiteral("Fattura <n. 12> & nota di credito da 50 \u20AC"));
            // The grid is a preview: nothing is typed into it.
            TypeInGrid(grid(w), 0, 1, "99");
            QCOMPARE(GridText(grid(w), 0, 1), QString("1"));
            ClickOn(w, "cmdEsporta");
        });
        const QByteArray file = f.env.readFile("Protocollo.xls");
        QVERIFY(file.startsWith(kProtocolSheetHead + ProtocolHeaderRow()));
        QVERIFY(!file.contains('\r') && !file.contains('\n'));
        const QList<QStringList> rows = SheetDataRows(file);
        QCOMPARE(rows.size(), 3);
        for (const QStringList& r : rows)
            QCOMPARE(r.size(), 18);
        QCOMPARE(rows[0][0], QString("1"));
        // The cells are compared in their escaped form, because SheetDataRows does not turn
        // entities back into characters.
        QCOMPARE(rows[2], QStringList({"3/2025", "In uscita", "04/03/2025", QStringLiteral("Contabilit\u00E0"), "Rossi",
                                       "Fatture", "Armadio 2, ripiano 3",
                                       QStringLiteral("Fattura &lt;n. 12&gt; &amp; nota di credito da 50 \u20AC"),
                                       "05/03/2025", "06/03/2025", "A4", "012", "Prot. 1/2025",
                                       "&quot;urgente&quot;", "Studio", "Via Roma 1", "Cliente", "Via Po 2"}));
        // Windows-1252: the euro sign is one byte; the paths are not exported.
        QVERIFY(file.contains("50 \x80"));
        QVERIFY(!file.contains("copia.pdf") && !file.contains("a.pdf"));
        QCOMPARE(f.env.messages.shown.size(), 2);
        QVERIFY(f.env.opener.opened.isEmpty());
    }

    void emptyYearExportsTenEmptyRows()
    {
        CardFixture f;
        // No archive and no answers are prepared here. The ten empty grid rows are exported as
        // they are, and the file is then opened, unlike in the test above.
        RunExport(f, [&](QDialog* w) {
            QCOMPARE(GridRows(grid(w)), 10);
            ClickOn(w, "cmdEsporta");
        });
        const QList<QStringList> rows = SheetDataRows(f.env.readFile("Protocollo.xls"));
        QCOMPARE(rows.size(), 10);
        // Each row must have 18 empty cells. Qt treats null and empty strings as equal, so
        // default-constructed strings will do for the comparison.
        for (const QStringList& r : rows)
            QCOMPARE(r, QStringList(QVector<QString>(18).toList()));
        QCOMPARE(f.env.opener.opened, QStringList{f.env.file("Protocollo.xls")});
    }

    void answeringNoWritesNothing()
    {
        CardFixture f;
        // The old content shows that refusing leaves an existing file untouched; the single
        // message shows that the second question is not asked.
        f.env.writeFile("Protocollo.xls", "vecchio");
        f.env.messages.answers << false;
        RunExport(f, [&](QDialog* w) { ClickOn(w, "cmdEsporta"); });
        QCOMPARE(f.env.readFile("Protocollo.xls"), QByteArray("vecchio"));
        QCOMPARE(f.env.messages.shown.size(), 1);
    }

    void summaryAndYearExportShareTheFile()
    {
        CardFixture f;
        WriteDocuments(f.env, "2025.prt", {Document(1, "02/01/2025"), Document(2, "03/03/2025")});
        // Three exports follow, each using one pair of answers: Yes to write, No to open.
        f.env.messages.answers << true << false << true << false << true << false;
        RunExport(f, [&](QDialog* w) { ClickOn(w, "cmdEsporta"); });
        QCOMPARE(SheetDataRows(f.env.readFile("Protocollo.xls")).size(), 2);
        f.env.modal.expect([&](QDialog* w) {
            // From 1 March on, only document 2 (03/03/2025) is left; document 1 is of 2 January.
            TypeIn(w, "txtDataInizio", "01/03/2025");
            ClickOn(w, "cmdTrova");
            ClickOn(w, "cmdEsporta");
        });
        f.click("cmdRiepilogo");
        QList<QStringList> rows = SheetDataRows(f.env.readFile("Protocollo.xls"));
        // One row instead of two: the summary replaced the year export's file and did not append
        // to it. The last export brings it back to two.
        QCOMPARE(rows.size(), 1);
        QCOMPARE(rows[0][0], QString("2"));
        RunExport(f, [&](QDialog* w) { ClickOn(w, "cmdEsporta"); });
        QCOMPARE(SheetDataRows(f.env.readFile("Protocollo.xls")).size(), 2);
    }

    void helpAndDescriptions()
    {
        CardFixture f;
        RunExport(f, [&](QDialog* w) {
            Hover(Ctl(w, "cmdEsporta"));
            QCOMPARE(ControlText(w, "panInfo"), QString("Esporta l'archivio in formato Microsoft Excel."));
            Hover(Ctl(w, "cmdGuida"));
            QCOMPARE(ControlText(w, "panInfo"), QString("Visualizza la pagina della guida sensibile al contesto."));
            Hover(grid(w));
            // The grid has no description of its own, so moving onto it must clear the text left
            // by the previous button.
            QCOMPARE(ControlText(w, "panInfo"), QString());
            QString title, text;
            f.env.modal.expect([&](QDialog* h) {
                title = ControlText(h, "lblTitolo");
                text = ControlText(h, "txtGuida");
            });
            ClickOn(w, "cmdGuida");
            QCOMPARE(title, QString("Esportazione protocollo documenti in Microsoft Excel."));
            QVERIFY(text.contains("\".XLS\""));
        });
    }
};

QTEST_MAIN(TestExpProtocollo)
#include "test_expprotocollo.moc"
