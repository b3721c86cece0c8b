// The protocol card driven like a user: a new card, numbering, saving,
// navigating, the remembered office and operator, the registration date,
// the digital copy and the windows the card opens.
#include <QCalendarWidget>
#include <QDir>
#include <QFile>
#include <QPlainTextEdit>
#include <QPushButton>

#include "ArchiveFaults.h"
#include "ProtocolTestSupport.h"
#include "core/ArchiveFailure.h"
#include "core/CardProtocol.h"
#include "protocol/ProtocolHelp.h"
#include "protocol/ProtocolSettings.h"

namespace {

// Works the protocol card through its buttons and fields and judges it by its controls, the
// messages shown and the bytes of the archive and of "Varlendo.ini". Each test builds a
// CardFixture, which opens the card on the archive of 2025 unless another year is given, on a day
// fixed at 20 May 2025. Answers for dialogs and the file chooser are queued before the click that
// opens them. "Nuovo" proposes a number from the settings and the record count, "Salva" checks the
// fields and then appends or overwrites one record, and leaving the card stores the office and
// operator.
QByteArray bom(const char* text)
{
    return QByteArray("\xEF\xBB\xBF") + text;
}

// A card that passes every check of Save.
void fillValid(const CardFixture& f)
{
    // The registration date is not filled here, because the card already opens with today's date
    // in it.
    f.type("txtNumero", "5");
    f.type("txtCategoria", "Fatture");
    f.type("txtOggetto", "Fattura n. 12");
    f.radio("optUscita")->click();
}

// Chooses the registration date in the date picker, as a user does.
void PickRegistrationDate(TestEnv& env, const QDate& day)
{
    // The handler is queued now and runs during the key press below, when the picker opens. `day`
    // is captured by value, so the handler has its own copy.
    env.modal.expect([day](QDialog* d) {
        Ctl<QCalendarWidget>(d, "calAppuntamenti")->setSelectedDate(day);
        ClickOn(d, "btnImportaData");
    });
    auto* date = Ctl<QLineEdit>(frmProtocollo, "txtDataReg");
    date->setFocus();
    // The field cannot be typed into; a key pressed in it opens the picker, and the letter itself
    // does not matter.
    QTest::keyClick(date, Qt::Key_M);
    ShowActive(frmProtocollo);  // the card is the active window again once the picker is gone
}

// Save on a card that starts empty, one field filled after each refusal:
// each Save reports the first check still failing. `fill` is what the user
// does after the refusal of its row.
struct SaveStep {
    const char* name;
    QString message;
    // The control that must have the focus after the refusal. For the post type it is the first
    // option button, not the one that `fill` clicks.
    const char* focus;
    std::function<void(CardFixture&)> fill;
};

// The rows must stand in the order of Save's own checks, because the test fills the rows before
// `step` and expects the message of row `step`. With step 2 the number and the date are there and
// the category is asked for.
QList<SaveStep> ProtocolSaveSteps()
{
    const QString need = QStringLiteral("Attenzione: per salvare la scheda \u00E8 necessario indicare ");
    return {
        {"number", need + "il numero di protocollo del documento.", "txtNumero",
         [](CardFixture& f) { f.type("txtNumero", "5"); }},
        {"registration date", need + "la data di registrazione del documento.", "txtDataReg",
         [](CardFixture& f) { PickRegistrationDate(f.env, QDate(2025, 3, 7)); }},
        {"category", need + "la categoria del documento.", "txtCategoria",
         [](CardFixture& f) { f.type("txtCategoria", "Fatture"); }},
        {"subject", need + "l'oggetto del documento.", "txtOggetto",
         [](CardFixture& f) { f.type("txtOggetto", "Fattura n. 12"); }},
        {"post type", need + "la tipologia di posta (in entrata, in uscita o interna).", "optEntrata",
         [](CardFixture& f) { f.radio("optUscita")->click(); }},
    };
}

}  // namespace

class TestProtocollo : public QObject {
    Q_OBJECT
private slots:
    void showsAnEmptyCardWithTheRememberedOfficeAndOperator()
    {
        CardFixture f;
        f.env.clock.day = QDate(2025, 3, 15);
        f.env.writeFile("Varlendo.ini", bom("[Protocollo Documenti]\nUfficio=Segreteria\nOperatore=Bianchi\n\n"));
        // The fixture has already shown the card, before the day and the file were changed. Both
        // are read when the card is shown, so it is hidden and shown again.
        frmProtocollo->hide();
        ShowWindow(frmProtocollo);
        QVERIFY(ShowActive(frmProtocollo));
        QCOMPARE(f.text("txtNumero"), QString());
        QCOMPARE(f.text("txtDataReg"), QString("15/03/2025"));
        QCOMPARE(f.text("txtUfficio"), QString("Segreteria"));
        QCOMPARE(f.text("txtOperatore"), QString("Bianchi"));
        QCOMPARE(f.postType(), QString());
        // An empty position marks a card that is not in the archive yet; a stored record shows its
        // number in the archive here.
        QCOMPARE(f.text("lblPosizione"), QString());
        QCOMPARE(QApplication::focusWidget(), Ctl(frmProtocollo, "txtNumero"));
        QCOMPARE(f.text("panInfo"), QString("Pronto per archiviare una nuova scheda..."));
        // The button opens the digital copy, so it is enabled only while there is a path.
        QVERIFY(!Ctl<QPushButton>(frmProtocollo, "btnApri")->isEnabled());
        QVERIFY(Ctl<QLineEdit>(frmProtocollo, "txtDataReg")->isReadOnly());
        QVERIFY(Ctl<QLineEdit>(frmProtocollo, "txtCopia")->isReadOnly());
        QVERIFY(f.env.messages.shown.isEmpty());
    }

    void newNumbersFollowTheArchive()
    {
        CardFixture f;
        // No settings file, an empty archive: the first document is number 1.
        f.click("cmdNuovo");
        QCOMPARE(f.text("txtNumero"), QString("1"));
        QCOMPARE(f.text("txtDataReg"), QString("20/05/2025"));
        // The number and the date are already filled in, so the user goes on at the category.
        QCOMPARE(QApplication::focusWidget(), Ctl(frmProtocollo, "txtCategoria"));
        // The start number that was used stays on the card; without a settings file it is 1.
        QCOMPARE(f.text("lblInizio"), QString("1"));
        // The card made above was never saved and so used up no number: the first round proposes 1
        // again.
        for (int i = 0; i < 3; ++i) {
            f.click("cmdNuovo");
            f.type("txtCategoria", "Posta");
            f.type("txtOggetto", QStringLiteral("Oggetto %1").arg(i));
            f.radio("optEntrata")->click();
            f.click("cmdSalva");
            QCOMPARE(f.env.messages.lastText(), kRecordInsertedText);
        }
        QCOMPARE(f.env.readFile("2025.prt").size(), 3 * 3403);
        f.click("cmdNuovo");
        // Start 1 plus three saved records gives 4.
        QCOMPARE(f.text("txtNumero"), QString("4"));
        QCOMPARE(f.text("lblPosizione"), QString());
        QCOMPARE(f.postType(), QString());
    }

    void yearFollowsTheNumberWithTheArchivesYear()
    {
        CardFixture f("2024");
        f.env.writeFile("Varlendo.ini", bom("[Numerazione Protocollo]\nInizio=100\nIndicazione Anno Solare=S\xC3\xAC\n\n"));
        // Two records and a start of 100 make the next number 100 + 2. The records' own numbers
        // are not looked at.
        WriteDocuments(f.env, "2024.prt", {Document(100, "02/01/2024"), Document(101, "03/01/2024")});
        f.click("cmdNuovo");
        // Today is in 2025, but the number goes into the register of 2024.
        QCOMPARE(f.text("txtNumero"), QString("102/2024"));
        QCOMPARE(f.text("lblSolare"), QStringLiteral("S\u00EC"));
        // Only the number takes the year of the archive. The registration date is still today's.
        QCOMPARE(f.text("txtDataReg"), QString("20/05/2025"));
        QVERIFY(f.env.messages.shown.isEmpty());
    }

    void badStartNumberLeavesTheEmptyCard()
    {
        CardFixture f;
        // "dieci" is no whole number, so no number can be proposed.
        f.env.writeFile("Varlendo.ini", bom("[Numerazione Protocollo]\nInizio=dieci\n\n"));
        f.type("txtOggetto", "scritto prima");
        f.click("cmdNuovo");
        QCOMPARE(f.env.messages.shown.size(), 1);
        QCOMPARE(f.env.messages.lastKind(), Messages::Error);
        QCOMPARE(f.env.messages.lastText(), kArchiveText);
        QCOMPARE(f.text("txtNumero"), QString());
        // The card is emptied before the number is worked out, so the typed subject is lost here,
        // unlike in the two tests below, where the archive itself fails first.
        QCOMPARE(f.text("txtOggetto"), QString());
        QCOMPARE(f.text("txtDataReg"), QString("20/05/2025"));
        QCOMPARE(QApplication::focusWidget(), Ctl(frmProtocollo, "txtNumero"));
    }

    void archiveInUseElsewhereIsReportedByNuovo()
    {
        CardFixture f;
        WriteDocuments(f.env, "2025.prt", {Document(1, "02/01/2025")});
        LockHolder other(f.env.file("2025.prt"), F_WRLCK);
        // Without the lock "Nuovo" would succeed, so the test makes sure of it before going on.
        QVERIFY(other.locked());
        f.type("txtOggetto", "resta");
        f.click("cmdNuovo");
        QCOMPARE(f.env.messages.lastKind(), Messages::Error);
        // A locked archive has a message of its own, apart from the general text for an archive
        // that cannot be used.
        QCOMPARE(f.env.messages.lastText(), kArchiveBusyText);
        // The archive is tried before the card is emptied, so what the user typed stays.
        QCOMPARE(f.text("txtOggetto"), QString("resta"));
    }

    void inaccessibleArchiveIsReportedByNuovo()
    {
        CardFixture f;
        // A folder under the archive's name cannot be opened as a file.
        QVERIFY(QDir(f.env.folder()).mkdir("2025.prt"));
        f.type("txtOggetto", "resta");
        f.click("cmdNuovo");
        QCOMPARE(f.env.messages.lastText(), kArchiveText);
        // The card was not emptied: the failure came before.
        QCOMPARE(f.text("txtOggetto"), QString("resta"));
    }

    void saveChecksInOrder_data()
    {
        QTest::addColumn<QString>("field");
        QTest::addColumn<QString>("message");
        QTest::addColumn<QString>("focus");
        QTest::newRow("number") << "txtNumero"
                                << "Attenzione: per salvare la scheda è necessario indicare il numero di protocollo "
                                   "del documento."
                                << "txtNumero";
        QTest::newRow("date") << "txtDataReg"
                              << "Attenzione: per salvare la scheda è necessario indicare la data di registrazione "
                                 "del documento."
                              << "txtDataReg";
        QTest::newRow("category") << "txtCategoria"
                                  << "Attenzione: per salvare la scheda è necessario indicare la categoria del "
                                     "documento."
                                  << "txtCategoria";
        QTest::newRow("subject") << "txtOggetto"
                                 << "Attenzione: per salvare la scheda è necessario indicare l'oggetto del documento."
                                 << "txtOggetto";
        // "opt" stands for the group of option buttons and is not the name of a control, so the
        // test handles this row separately.
        QTest::newRow("post type") << "opt"
                                   << "Attenzione: per salvare la scheda è necessario indicare la tipologia di posta "
                                      "(in entrata, in uscita o interna)."
                                   << "optEntrata";
    }
    void saveChecksInOrder()
    {
        QFETCH(QString, field);
        QFETCH(QString, message);
        QFETCH(QString, focus);
        CardFixture f;
        // Starts from a card that would be saved and then spoils one field, so the message can
        // only come from that field.
        fillValid(f);
        // A click cannot clear an option button that is on, so this case starts over with "Nuovo"
        // and leaves the post type out.
        if (field == "opt") {
            // No post type, everything else filled.
            f.click("cmdNuovo");
            f.type("txtNumero", "5");
            f.type("txtCategoria", "Fatture");
            f.type("txtOggetto", "Fattura");
        } else if (field == "txtDataReg") {
            // The date field is read-only; Backspace is the way to empty it.
            Ctl<QLineEdit>(frmProtocollo, "txtDataReg")->setFocus();
            QTest::keyClick(Ctl(frmProtocollo, "txtDataReg"), Qt::Key_Backspace);
            QCOMPARE(f.text("txtDataReg"), QString());
        } else {
            // Three blanks count as nothing entered.
            f.type(qPrintable(field), "   ");
        }
        // Drops what the preparation may have reported, so the count of one below belongs to Save.
        f.env.messages.clear();
        f.click("cmdSalva");
        QCOMPARE(f.env.messages.shown.size(), 1);
        QCOMPARE(f.env.messages.lastKind(), Messages::Warning);
        QCOMPARE(f.env.messages.lastText(), message);
        QCOMPARE(QApplication::focusWidget(), Ctl(frmProtocollo, qPrintable(focus)));
        // In the post type row "Nuovo" has used the archive and may have created it, so an empty
        // file is accepted as well as none.
        QVERIFY(!QFile::exists(f.env.file("2025.prt")) || f.env.readFile("2025.prt").isEmpty());
        QCOMPARE(f.text("lblPosizione"), QString());
    }

    void saveChecksFollowOneAnother_data()
    {
        QTest::addColumn<int>("step");
        const QList<SaveStep> steps = ProtocolSaveSteps();
        for (int i = 0; i < steps.size(); ++i)
            QTest::newRow(steps[i].name) << i;
        // One row past the last step: every field is filled and Save has nothing left to refuse.
        QTest::newRow("saved") << int(steps.size());
    }
    void saveChecksFollowOneAnother()
    {
        QFETCH(int, step);
        CardFixture f;
        // Nothing filled: the registration date emptied by Backspace.
        Ctl<QLineEdit>(frmProtocollo, "txtDataReg")->setFocus();
        QTest::keyClick(Ctl(frmProtocollo, "txtDataReg"), Qt::Key_Backspace);
        // Moves the focus off the date field. If it stayed there, the check that the refusal of
        // the date puts it there would prove nothing.
        Ctl(frmProtocollo, "txtNote")->setFocus();
        const QList<SaveStep> steps = ProtocolSaveSteps();
        // With step 0 nothing is filled and the number is asked for; with step 5 all five fills
        // run.
        for (int i = 0; i < step; ++i)
            steps[i].fill(f);
        f.env.messages.clear();
        f.click("cmdSalva");
        QCOMPARE(f.env.messages.shown.size(), 1);
        // This branch must return, because steps[step] would read past the end of the list.
        if (step == steps.size()) {
            QCOMPARE(f.env.messages.lastKind(), Messages::Information);
            QCOMPARE(f.env.messages.lastText(), QString("La scheda corrente \u00E8 stata inserita in archivio."));
            const QByteArray bytes = f.env.readFile("2025.prt");
            QCOMPARE(bytes.size(), 3403);
            // The date is the one chosen in the picker by the second step, not the day of the
            // test.
            QCOMPARE(ProtocolLayout().decodeField(bytes.constData(), Protocol::DataReg), QString("07/03/2025"));
            QCOMPARE(ProtocolLayout().decodeField(bytes.constData(), Protocol::TipoPosta), QString("In uscita"));
            return;
        }
        QCOMPARE(f.env.messages.lastKind(), Messages::Warning);
        QCOMPARE(f.env.messages.lastText(), steps[step].message);
        QCOMPARE(QApplication::focusWidget(), Ctl(frmProtocollo, steps[step].focus));
        // "Nuovo" is not used here, so the check is stricter than above: a refused Save must not
        // even create the archive.
        QVERIFY(!QFile::exists(f.env.file("2025.prt")));
        QCOMPARE(f.text("lblPosizione"), QString());
    }

    void nuovoClearsEveryFieldButOfficeAndOperator()
    {
        CardFixture f;
        const RecordLayout& L = ProtocolLayout();
        Fields every;
        // Each field gets its own text, name and index, such as "Ufficio 3", so a value left over
        // or put in the wrong field can be recognised.
        for (int i = 0; i < L.fieldCount(); ++i)
            every << qMakePair(QString::fromLatin1(L.field(i).name), QStringLiteral("%1 %2").arg(L.field(i).name).arg(i));
        // The post type has to be one of the known texts, or no option button would be on before
        // "Nuovo" and its clearing would not be tested.
        every[Protocol::TipoPosta].second = "Interna";
        WriteDocuments(f.env, "2025.prt", {every});
        f.click("cmdPrimo");
        QCOMPARE(f.text("lblPosizione"), QString("1"));
        QCOMPARE(f.postType(), QString("optInterna"));
        // Puts the focus far from the category, so the check at the end shows that "Nuovo" moved
        // it.
        Ctl(frmProtocollo, "txtNote")->setFocus();
        f.click("cmdNuovo");
        // Every field of the record, in record order, as the new card holds it:
        // the next number, today's date, and the office and operator of the
        // card shown before.
        const QList<QPair<const char*, QString>> expected = {
            {"txtNumero", "2"}, {"opt", ""}, {"txtDataReg", "20/05/2025"}, {"txtUfficio", "Ufficio 3"},
            {"txtOperatore", "Operatore 4"}, {"txtCategoria", ""}, {"txtCollocazione", ""}, {"txtOggetto", ""},
            {"txtDataSpe", ""}, {"txtDataRic", ""}, {"txtFormato", ""}, {"txtPagine", ""}, {"txtRiferimenti", ""},
            {"txtNote", ""}, {"txtMittente", ""}, {"txtRecapitoMit", ""}, {"txtDestinatario", ""},
            {"txtRecapitoDes", ""}, {"txtCopia", ""}, {"lblFile01", ""}, {"lblFile02", ""}, {"lblFile03", ""},
            {"lblDesc01", ""}, {"lblDesc02", ""}, {"lblDesc03", ""}, {"lblPosizione", ""}};
        // Name and value go into the lists together, so a difference shows which field it belongs
        // to.
        QStringList want, have;
        for (const auto& e : expected) {
            want << QString::fromLatin1(e.first) + "=" + e.second;
            // The option group has no text of its own; postType() gives the name of the button
            // that is on, or an empty string.
            const QString value = QByteArray(e.first) == "opt" ? f.postType() : f.text(e.first);
            have << QString::fromLatin1(e.first) + "=" + value;
        }
        QCOMPARE(have, want);
        QCOMPARE(QApplication::focusWidget(), Ctl(frmProtocollo, "txtCategoria"));
        QVERIFY(!Ctl<QPushButton>(frmProtocollo, "btnApri")->isEnabled());
    }

    void saveAppendsThenUpdatesInPlace()
    {
        CardFixture f;
        WriteDocuments(f.env, "2025.prt", {Document(1, "02/01/2025")});
        f.click("cmdNuovo");
        QCOMPARE(f.text("txtNumero"), QString("2"));
        // Save takes the blanks off both ends; the expected record below holds "Protocollo".
        f.type("txtUfficio", "  Protocollo ");
        f.type("txtCategoria", "Fatture");
        f.type("txtOggetto", QStringLiteral("Fattura n. 12 \u20AC"));
        f.type("txtPagine", "3");
        f.type("txtRecapitoDes", "Via Roma 1");
        // The attachments are held in labels that nobody can type into, so the test sets them
        // directly.
        SetControlText(frmProtocollo, "lblFile02", "/doc/allegato.pdf");
        SetControlText(frmProtocollo, "lblDesc02", "Allegato");
        f.radio("optInterna")->click();
        f.click("cmdSalva");
        QCOMPARE(f.env.messages.lastKind(), Messages::Information);
        QCOMPARE(f.env.messages.lastText(), kRecordInsertedText);
        // The card now stands for record 2. This position makes the next Save overwrite the record
        // instead of adding one.
        QCOMPARE(f.text("lblPosizione"), QString("2"));
        QStringList v;
        for (int i = 0; i < 25; ++i)
            v << QString();
        v[Protocol::Numero] = "2";
        v[Protocol::TipoPosta] = "Interna";
        v[Protocol::DataReg] = "20/05/2025";
        v[Protocol::Ufficio] = "Protocollo";
        v[Protocol::Categoria] = "Fatture";
        v[Protocol::Oggetto] = QStringLiteral("Fattura n. 12 \u20AC");
        v[Protocol::Pagine] = "3";
        v[Protocol::RecapitoDes] = "Via Roma 1";
        v[Protocol::File02] = "/doc/allegato.pdf";
        v[Protocol::Desc02] = "Allegato";
        const QByteArray bytes = f.env.readFile("2025.prt");
        QCOMPARE(bytes.size(), 2 * 3403);
        // The second record starts at byte 3403. It is compared as a whole, so the fields left
        // empty and the zeros behind each text are checked too.
        QCOMPARE(bytes.mid(3403), ProtocolLayout().encode(v));

        f.radio("optEntrata")->click();
        f.click("cmdSalva");
        QCOMPARE(f.env.messages.lastText(), kRecordUpdatedText);
        QCOMPARE(f.text("lblPosizione"), QString("2"));
        // Still two records: the second Save wrote over the record and did not append a third.
        QCOMPARE(f.env.readFile("2025.prt").size(), 2 * 3403);
        QCOMPARE(ProtocolLayout().decode(f.env.readFile("2025.prt").constData() + 3403)[Protocol::TipoPosta],
                 QString("In entrata"));
    }

    void navigationShowsRecordsAndTheirOfficeAndOperator()
    {
        CardFixture f;
        Fields odd = Document(2, "05/02/2025", "Raccomandata");  // not one of the three post types
        odd << qMakePair(QString("Ufficio"), QString("Archivio")) << qMakePair(QString("Operatore"), QString("Verdi"))
            << qMakePair(QString("Copia"), QString("/doc/copia.pdf"));
        WriteDocuments(f.env, "2025.prt", {Document(1, "02/01/2025", "In uscita"), odd});
        // This office was typed but never saved. It must give way to the one of the record shown
        // next.
        f.type("txtUfficio", "Mio ufficio");
        f.click("cmdPrimo");
        QCOMPARE(f.text("lblPosizione"), QString("1"));
        QCOMPARE(f.text("txtNumero"), QString("1"));
        QCOMPARE(f.text("txtUfficio"), QString("Segreteria"));
        QCOMPARE(f.postType(), QString("optUscita"));
        QVERIFY(!Ctl<QPushButton>(frmProtocollo, "btnApri")->isEnabled());
        f.click("cmdAvanti");
        QCOMPARE(f.text("lblPosizione"), QString("2"));
        // An unknown post type clears the buttons, so Save asks for one.
        QCOMPARE(f.postType(), QString());
        QCOMPARE(f.text("txtUfficio"), QString("Archivio"));
        QCOMPARE(f.text("txtOperatore"), QString("Verdi"));
        QCOMPARE(f.text("txtCopia"), QString("/doc/copia.pdf"));
        QVERIFY(Ctl<QPushButton>(frmProtocollo, "btnApri")->isEnabled());
        f.env.messages.clear();
        // With no option button on, Save is refused, so the unknown text in the archive is not
        // overwritten.
        f.click("cmdSalva");
        QCOMPARE(f.env.messages.lastText(),
                 QStringLiteral("Attenzione: per salvare la scheda è necessario indicare la tipologia di posta (in "
                                "entrata, in uscita o interna)."));
        f.click("cmdAvanti");  // on the last record: nothing
        QCOMPARE(f.text("lblPosizione"), QString("2"));
        f.click("cmdIndietro");
        QCOMPARE(f.text("lblPosizione"), QString("1"));
        f.click("cmdUltimo");
        QCOMPARE(f.text("lblPosizione"), QString("2"));

        // Leaving the card remembers the office and operator of the record shown.
        f.click("cmdEsci");
        QVERIFY(!frmProtocollo->isVisible());
        QVERIFY(frmAvvio->isVisible());
        // The office stored is "Archivio" from the record, not the "Mio ufficio" typed at the
        // start. The file did not exist before and now holds just this section.
        QCOMPARE(f.env.readFile("Varlendo.ini"), bom("[Protocollo Documenti]\nUfficio=Archivio\nOperatore=Verdi\n\n"));
    }

    void emptyArchiveNavigation()
    {
        CardFixture f;
        // An empty archive is no failure, so the user gets an information and not an error.
        f.click("cmdUltimo");
        QCOMPARE(f.env.messages.lastKind(), Messages::Information);
        QCOMPARE(f.env.messages.lastText(), kEmptyArchiveText);
    }

    void closingWritesOfficeAndOperatorEvenWhenEmpty()
    {
        CardFixture f;
        f.env.writeFile("Varlendo.ini", bom("[Numerazione Protocollo]\nInizio=3\nIndicazione Anno Solare=No\n\n"));
        f.type("txtUfficio", "");
        f.type("txtOperatore", "");
        // Closing the window directly has the same effect as "cmdEsci": the settings are written
        // and the launcher comes back.
        frmProtocollo->close();
        QVERIFY(frmAvvio->isVisible());
        // The two keys are written without values, so an office remembered earlier would not come
        // back. The numbering section is kept as it was.
        QCOMPARE(f.env.readFile("Varlendo.ini"),
                 bom("[Numerazione Protocollo]\nInizio=3\nIndicazione Anno Solare=No\n\n"
                     "[Protocollo Documenti]\nUfficio=\nOperatore=\n\n"));
    }

    void unwritableSettingsStillLeaveTheCard()
    {
        CardFixture f;
        // Showing the card only read the settings.
        QVERIFY(!QFile::exists(f.env.file("Varlendo.ini")));
        // From here on the settings can be neither read nor written, because a folder has taken
        // the file's name.
        QVERIFY(QDir(f.env.folder()).mkdir("Varlendo.ini"));
        f.type("txtUfficio", "Segreteria");
        f.click("cmdEsci");
        QCOMPARE(f.env.messages.shown.size(), 1);
        // The failed write is reported once, and the user still gets out of the card.
        QCOMPARE(f.env.messages.lastKind(), Messages::Plain);
        QVERIFY(f.env.messages.lastText().contains("Varlendo.ini"));
        QVERIFY(!frmProtocollo->isVisible());
        QVERIFY(frmAvvio->isVisible());
        // Showing it again reports the reading, and the card still opens empty.
        f.env.messages.clear();
        ShowWindow(frmProtocollo);
        QCOMPARE(f.env.messages.shown.size(), 1);
        QVERIFY(frmProtocollo->isVisible());
        QCOMPARE(f.text("txtDataReg"), QString("20/05/2025"));
    }

    void registrationDateComesFromThePicker()
    {
        CardFixture f;
        auto* date = Ctl<QLineEdit>(frmProtocollo, "txtDataReg");
        date->setFocus();
        QString tag;
        f.env.modal.expect([&](QDialog* d) {
            // The tag tells the calendar which field asked for the date.
            tag = ControlText(d, "lblMemory");
            Ctl<QCalendarWidget>(d, "calAppuntamenti")->setSelectedDate(QDate(2025, 2, 3));
            ClickOn(d, "btnImportaData");
        });
        QTest::keyClick(date, Qt::Key_M);
        QCOMPARE(f.env.modal.ran, QStringList{"TfrmCalendario"});
        QCOMPARE(tag, QString("datareg"));
        QCOMPARE(date->text(), QString("03/02/2025"));
        // Enter opens it too; Tab only moves on.
        QTest::keyClick(date, Qt::Key_Return);
        // `ran` lists the dialogs that were opened: Enter makes it two, and Tab must leave it at
        // two.
        QCOMPARE(f.env.modal.ran.size(), 2);
        QTest::keyClick(date, Qt::Key_Tab);
        QCOMPARE(f.env.modal.ran.size(), 2);
        date->setFocus();
        // Delete empties the field just as Backspace does, without opening the picker.
        QTest::keyClick(date, Qt::Key_Delete);
        QCOMPARE(date->text(), QString());
    }

    void enterFollowsTheRecordOrder()
    {
        CardFixture f;
        // The registration date is not in this list because Enter opens the picker there instead
        // of moving on.
        const char* chain[] = {"txtUfficio", "txtOperatore", "txtCategoria", "txtCollocazione", "txtOggetto",
                               "txtDataSpe", "txtDataRic", "txtFormato", "txtPagine", "txtRiferimenti", "txtNote",
                               "txtMittente", "txtRecapitoMit", "txtDestinatario", "txtRecapitoDes", "txtCopia"};
        // The step from the number to the date is checked by itself; the list then starts behind
        // the date.
        Ctl(frmProtocollo, "txtNumero")->setFocus();
        QTest::keyClick(Ctl(frmProtocollo, "txtNumero"), Qt::Key_Return);
        QCOMPARE(QApplication::focusWidget(), Ctl(frmProtocollo, "txtDataReg"));
        Ctl(frmProtocollo, chain[0])->setFocus();
        // Sixteen names give fifteen presses of Enter. The last field is checked after the loop,
        // because Enter does something else in it.
        for (int i = 0; i + 1 < 16; ++i) {
            QCOMPARE(QApplication::focusWidget(), Ctl(frmProtocollo, chain[i]));
            // The marker of a field has the field's name with "eff" in place of "txt": txtUfficio
            // belongs to effUfficio. It is visible while its field has the focus.
            QVERIFY(Ctl(frmProtocollo, qPrintable("eff" + QString(chain[i]).mid(3)))->isVisible());
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        }
        QCOMPARE(QApplication::focusWidget(), Ctl(frmProtocollo, "txtCopia"));
        // Enter in the copy path opens the file chooser.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        // No answer was queued, but the chooser still notes the title and the filter it was opened
        // with.
        QCOMPARE(f.env.files.titles, QStringList{"Selezionare il file da allegare:"});
        QCOMPARE(f.env.files.filters, QStringList{"Tutti i file (*.*)"});
    }

    void typingIsLimitedToTheFields()
    {
        CardFixture f;
        f.type("txtPagine", "12345678901234567");
        // Seventeen keys are pressed and twelve characters stay, the capacity of Pagine in the
        // record, so Save has nothing to cut.
        QCOMPARE(f.text("txtPagine"), QString("123456789012"));
        f.type("txtNumero", QString(20, '9'));
        // The number stops at 16 characters, which together with the length byte fill its 17
        // bytes.
        QCOMPARE(f.text("txtNumero").size(), 16);
    }

    void digitalCopy()
    {
        CardFixture f;
        auto* copy = Ctl<QLineEdit>(frmProtocollo, "txtCopia");
        auto* open = Ctl<QPushButton>(frmProtocollo, "btnApri");
        // The chooser takes its answer from this list, so the answer must be there before the
        // button is clicked.
        f.env.files.choices << FileChoice{FileChoice::Chosen, "/documenti/lettera 1.pdf"};
        f.click("btnSfoglia");
        QCOMPARE(copy->text(), QString("/documenti/lettera 1.pdf"));
        QVERIFY(open->isEnabled());
        f.click("btnApri");
        // The path is handed over as a file URL, in which the blank becomes %20.
        QCOMPARE(f.env.opener.opened, QStringList{"file:///documenti/lettera%201.pdf"});
        // Cancelling keeps the path; a failing chooser empties it.
        f.click("btnSfoglia");
        QCOMPARE(copy->text(), QString("/documenti/lettera 1.pdf"));
        // A failure is not the same as cancelling: it takes the old path away, and with it the
        // means to open the copy.
        f.env.files.choices << FileChoice{FileChoice::Failed, QString()};
        f.click("btnSfoglia");
        QCOMPARE(copy->text(), QString());
        QVERIFY(!open->isEnabled());
        // Any key in the field opens the chooser; Backspace empties it.
        f.env.files.choices << FileChoice{FileChoice::Chosen, "/documenti/b.pdf"};
        copy->setFocus();
        // The X only opens the chooser; it does not end up in the path.
        QTest::keyClick(copy, Qt::Key_X);
        QCOMPARE(copy->text(), QString("/documenti/b.pdf"));
        QTest::keyClick(copy, Qt::Key_Backspace);
        QCOMPARE(copy->text(), QString());
        SetControlText(frmProtocollo, "txtCopia", "/documenti/c.pdf");
        // The button follows the field's text even when the program and not the user sets it.
        QVERIFY(open->isEnabled());
        f.click("imgCancella01");
        QCOMPARE(copy->text(), QString());
        QVERIFY(!open->isEnabled());
    }

    void pathThatWouldNotSurviveIsRefused_data()
    {
        QTest::addColumn<QString>("path");
        // The slash and 299 letters make 300 characters, but the field holds 250, and a path cut
        // short would point to another file.
        QTest::newRow("300 characters") << "/" + QString(299, 'a');
        // The Cyrillic letter has no place in the record's one-byte character set.
        QTest::newRow("outside the code page") << QStringLiteral("/documenti/\u0416.pdf");
        // A blank at the end would not come back from the archive, and the path would then name a
        // different file.
        QTest::newRow("trailing blank") << "/documenti/a.pdf ";
    }
    void pathThatWouldNotSurviveIsRefused()
    {
        QFETCH(QString, path);
        CardFixture f;
        SetControlText(frmProtocollo, "txtCopia", "/documenti/prima.pdf");
        f.env.files.choices << FileChoice{FileChoice::Chosen, path};
        f.click("btnSfoglia");
        QCOMPARE(f.env.messages.shown.size(), 1);
        QCOMPARE(f.env.messages.lastKind(), Messages::Warning);
        // Only the beginning of the message is compared; what follows it is left open.
        QVERIFY(f.env.messages.lastText().startsWith(
            QStringLiteral("Attenzione: il percorso della copia digitale del documento non può essere salvato nella scheda.")));
        // A refusal keeps the earlier path, as cancelling does.
        QCOMPARE(f.text("txtCopia"), QString("/documenti/prima.pdf"));
    }

    void attachmentsGoThroughTheAttachWindow()
    {
        CardFixture f;
        // The card's labels fill the fields of the same number in the window, lblFile01 going to
        // txtFile01, and "Applica" brings them back.
        SetControlText(frmProtocollo, "lblFile01", "/a.pdf");
        SetControlText(frmProtocollo, "lblDesc01", "Primo");
        QString tag, path;
        f.env.modal.expect([&](QDialog* d) {
            tag = ControlText(d, "lblMemory");
            path = ControlText(d, "txtFile01");
            // The third pair was empty on the card, so finding it there afterwards shows that the
            // values came from the window.
            SetControlText(d, "txtFile03", "/c.pdf");
            SetControlText(d, "txtDesc03", "Terzo");
            ClickOn(d, "btnApplica");
        });
        f.click("cmdFile");
        QCOMPARE(f.env.modal.ran, QStringList{"TfrmAllegaCartella"});
        QCOMPARE(tag, QString("protocollo"));
        QCOMPARE(path, QString("/a.pdf"));
        QCOMPARE(f.text("lblFile03"), QString("/c.pdf"));
        QCOMPARE(f.text("lblDesc03"), QString("Terzo"));
    }

    void openedWindows()
    {
        CardFixture f;
        QString title;
        // Each handler serves one dialog, so a new one is queued before each window from which
        // something is read.
        f.env.modal.expect([&](QDialog* d) { title = Ctl<QLabel>(d, "lblTitolo")->text(); });
        f.click("cmdGuida");
        QCOMPARE(title, QString("Applicazione Protocollo Documenti."));
        QString tag;
        f.env.modal.expect([&](QDialog* d) { tag = ControlText(d, "lblMemory"); });
        f.click("cmdTrova");
        QCOMPARE(tag, QString("protocollo"));
        f.env.modal.expect([&](QDialog* d) { tag = ControlText(d, "lblMemory"); });
        f.click("cmdNumerazione");
        QCOMPARE(tag, QString("protocollo"));
        f.click("cmdRiepilogo");
        f.click("cmdEsporta");
        // The summary and the export had no handler of their own, but they are listed like the
        // others, in the order of the clicks.
        QCOMPARE(f.env.modal.ran, QStringList({"TfrmGuida", "TfrmTrovaProtocollo", "TfrmNumerazione",
                                               "TfrmRiepProtocollo", "TfrmExpProtocollo"}));
    }

    void descriptionLine()
    {
        CardFixture f;
        Hover(Ctl(frmProtocollo, "cmdNumerazione"));
        QCOMPARE(f.text("panInfo"), QString("Imposta il numero iniziale per la numerazione del protocollo."));
        Hover(Ctl(frmProtocollo, "txtDataReg"));
        QCOMPARE(f.text("panInfo"), QString("Fai clic su questo campo e premi un tasto qualsiasi per importare una "
                                            "data dal calendario."));
        // A control without a description empties the line, so the text of the control before it
        // does not stay.
        Hover(Ctl(frmProtocollo, "panRecord"));
        QCOMPARE(f.text("panInfo"), QString());
    }
};

QTEST_MAIN(TestProtocollo)
#include "test_protocollo.moc"
