// Two workstations numbering documents in one register: both press "Nuovo"
// before either saves. At Save the number is looked for again in the archive;
// a number still as proposed moves on to the next free one, any other number
// already held is stored again only when the user says so, on a new card as
// on one already saved.
#include <QApplication>
#include <QDir>
#include <QFile>
#include <cstring>

#include "ArchiveFaults.h"
#include "ProtocolTestSupport.h"
#include "core/CardProtocol.h"
#include "core/TextRoutines.h"
#include "protocol/ProtocolNumbering.h"

namespace {

QByteArray bom(const char* text)
{
    return QByteArray("\xEF\xBB\xBF") + text;
}

// The numbers of the register's documents, in archive order.
QStringList storedNumbers(const TestEnv& env)
{
    const QByteArray bytes = env.readFile("2025.prt");
    QStringList out;
    for (qint64 at = 0; at + ProtocolLayout().size() <= bytes.size(); at += ProtocolLayout().size())
        out << ProtocolLayout().decodeField(bytes.constData() + at, Protocol::Numero);
    return out;
}

// The register of 2025 with documents of these numbers, in this order. The
// numbers are put in byte by byte, blanks and all, as another program may
// have stored them.
void writeRegister(const TestEnv& env, const QStringList& numbers)
{
    const RecordLayout& L = ProtocolLayout();
    ArchiveBuilder b(L);
    for (const QString& n : numbers) {
        QByteArray record = ArchiveBuilder(L).add(Document(1, "02/01/2025")).bytes();
        const QByteArray raw = n.toLatin1();
        char* field = record.data() + L.offset(Protocol::Numero);
        field[0] = char(raw.size());
        std::memcpy(field + 1, raw.constData(), size_t(raw.size()));
        b.addRaw(record);
    }
    b.writeTo(env.file("2025.prt"));
}

// The other workstation stores a document numbered `number`.
void otherStores(const TestEnv& env, const QString& number)
{
    WorkstationCard card;
    const QString path = env.file("2025.prt");
    CardProtocol other(ProtocolLayout(), [&] { return path; }, card);
    QStringList v;
    for (int i = 0; i < ProtocolLayout().fieldCount(); ++i)
        v << QString();
    v[Protocol::Numero] = number;
    v[Protocol::TipoPosta] = QStringLiteral("In entrata");
    v[Protocol::DataReg] = QStringLiteral("20/05/2025");
    v[Protocol::Categoria] = QStringLiteral("Posta");
    v[Protocol::Oggetto] = QStringLiteral("dall'altra postazione");
    card.fields = v;
    QVERIFY(other.save());
}

// The other workstation changes the object of record `n`, its number kept.
void otherEdits(const TestEnv& env, int n)
{
    WorkstationCard card;
    const QString path = env.file("2025.prt");
    CardProtocol other(ProtocolLayout(), [&] { return path; }, card);
    QVERIFY(other.reopen(n));
    card.fields[Protocol::Oggetto] = QStringLiteral("corretto dall'altra postazione");
    QVERIFY(other.save());
}

}  // namespace

class TestProtocolNumbering : public QObject {
    Q_OBJECT
private slots:
    void numberCheckedAgainAtSave_data()
    {
        QTest::addColumn<QString>("settings");   // "start;flag"
        QTest::addColumn<QStringList>("before");  // numbers already in the register
        QTest::addColumn<QString>("proposed");
        QTest::addColumn<QStringList>("meanwhile");  // stored by the other workstation after "Nuovo"
        QTest::addColumn<QString>("typed");          // empty: the proposal kept
        QTest::addColumn<QString>("answer");         // "" no question expected, "si", "no"
        QTest::addColumn<QString>("stored");         // the number stored, empty: nothing
        QTest::addColumn<QString>("told");           // the information after the save
        const QStringList two = {"1", "2"};
        QTest::newRow("nobody else saved") << "1;No" << two << "3" << QStringList{} << "" << "" << "3"
                                           << kRecordInsertedText;
        QTest::newRow("both pressed Nuovo") << "1;No" << two << "3" << QStringList{"3"} << "" << "" << "4"
                                            << RenumberedText("4");
        QTest::newRow("both pressed Nuovo, with the year")
            << "1;S\u00EC" << QStringList{"1/2025", "2/2025"} << "3/2025" << QStringList{"3/2025"} << "" << ""
            << "4/2025" << RenumberedText("4/2025");
        QTest::newRow("the other one saved twice") << "1;No" << two << "3" << QStringList{"3", "4"} << "" << ""
                                                   << "5" << RenumberedText("5");
        QTest::newRow("the next number is taken too, Yes")
            << "1;No" << two << "3" << QStringList{"3", "5"} << "" << "si" << "3" << kRecordInsertedText;
        QTest::newRow("start lowered, the proposal taken, No")
            << "95;No" << QStringList{"100", "101", "102", "103", "104", "105", "106", "107", "108", "109"} << "105"
            << QStringList{} << "" << "no" << "" << "";
        QTest::newRow("typed by hand, taken, Yes") << "1;No" << two << "3" << QStringList{} << "1" << "si" << "1"
                                                   << kRecordInsertedText;
        QTest::newRow("typed by hand, taken, No") << "1;No" << two << "3" << QStringList{} << " 2 " << "no" << ""
                                                  << "";
        QTest::newRow("typed by hand, free") << "1;No" << two << "3" << QStringList{"3"} << "7" << "" << "7"
                                             << kRecordInsertedText;
    }
    void numberCheckedAgainAtSave()
    {
        QFETCH(QString, settings);
        QFETCH(QStringList, before);
        QFETCH(QString, proposed);
        QFETCH(QStringList, meanwhile);
        QFETCH(QString, typed);
        QFETCH(QString, answer);
        QFETCH(QString, stored);
        QFETCH(QString, told);
        CardFixture f;
        const QStringList s = settings.split(';');
        f.env.writeFile("Varlendo.ini", bom(QStringLiteral("[Numerazione Protocollo]\nInizio=%1\nIndicazione Anno "
                                                           "Solare=%2\n\n")
                                                .arg(s[0], s[1])
                                                .toUtf8()
                                                .constData()));
        writeRegister(f.env, before);
        f.click("cmdNuovo");
        QCOMPARE(f.text("txtNumero"), proposed);
        for (const QString& n : meanwhile)
            otherStores(f.env, n);
        if (!typed.isEmpty())
            f.type("txtNumero", typed);
        f.type("txtCategoria", "Fatture");
        f.type("txtOggetto", "Fattura n. 12");
        f.radio("optUscita")->click();
        f.env.messages.clear();
        if (!answer.isEmpty())
            f.env.messages.answers << (answer == "si");
        f.click("cmdSalva");

        const QStringList expectedBefore = before + meanwhile;
        const QString shown = Trim(typed.isEmpty() ? proposed : typed);
        int next = 0;
        if (!answer.isEmpty()) {
            QCOMPARE(f.env.messages.shown.value(0).kind, Messages::Confirm);
            QCOMPARE(f.env.messages.shown.value(0).text, NumberTakenText(shown));
            next = 1;
        }
        if (stored.isEmpty()) {
            QCOMPARE(f.env.messages.shown.size(), next);
            QCOMPARE(storedNumbers(f.env), expectedBefore);
            QCOMPARE(f.text("lblPosizione"), QString());
            QCOMPARE(Trim(f.text("txtNumero")), shown);
            QCOMPARE(QApplication::focusWidget(), Ctl(frmProtocollo, "txtNumero"));
            return;
        }
        QCOMPARE(f.env.messages.shown.size(), next + 1);
        QCOMPARE(f.env.messages.lastKind(), Messages::Information);
        QCOMPARE(f.env.messages.lastText(), told);
        QCOMPARE(storedNumbers(f.env), expectedBefore + QStringList{stored});
        QCOMPARE(f.text("txtNumero"), stored);
        QCOMPARE(f.text("lblPosizione"), QString::number(expectedBefore.size() + 1));
        // Saved again, the card updates its own record: no number check, no question.
        f.env.messages.clear();
        f.click("cmdSalva");
        QCOMPARE(f.env.messages.shown.size(), 1);
        QCOMPARE(f.env.messages.lastText(), kRecordUpdatedText);
    }

    // An existing card saved under a number another record holds is asked
    // about as a new card is; its own number, or one nobody holds, is not.
    void numberOfAnExistingCard_data()
    {
        QTest::addColumn<QStringList>("before");     // the register; the card shows the last record
        QTest::addColumn<QStringList>("meanwhile");  // stored by the other workstation once the card shows
        QTest::addColumn<bool>("editedElsewhere");   // the other workstation changed the shown record too
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QStringList>("asked");      // the questions, in order
        QTest::addColumn<QString>("answers");        // "s" Yes, "n" No, one per question
        QTest::addColumn<QStringList>("after");      // the register's numbers after the Save
        const QStringList three = {"1", "2", "3"};
        const QString taken2 = NumberTakenText("2");
        QTest::newRow("changed to a number held, No") << three << QStringList{} << false << "2"
                                                      << QStringList{taken2} << "n" << three;
        QTest::newRow("changed to a number held, Yes") << three << QStringList{} << false << "2"
                                                       << QStringList{taken2} << "s"
                                                       << QStringList{"1", "2", "2"};
        QTest::newRow("changed to a number stored meanwhile, No")
            << three << QStringList{"4"} << false << "4" << QStringList{NumberTakenText("4")} << "n"
            << QStringList{"1", "2", "3", "4"};
        QTest::newRow("changed to a free number") << three << QStringList{"4"} << false << "9" << QStringList{}
                                                  << "" << QStringList{"1", "2", "9", "4"};
        QTest::newRow("unchanged") << three << QStringList{} << false << "" << QStringList{} << ""
                                   << three;
        QTest::newRow("unchanged, with blanks") << three << QStringList{} << false << " 3 " << QStringList{}
                                                << "" << three;
        QTest::newRow("unchanged, though another holds it too")
            << QStringList{"1", "3", "3"} << QStringList{} << false << "" << QStringList{} << ""
            << QStringList{"1", "3", "3"};
        // A register written elsewhere, with blanks around its numbers (the
        // list shows them trimmed): they are compared as read, trimmed.
        const QStringList padded = {" 1 ", "  2", "3  "};
        QTest::newRow("blanks in the register, changed to a number held")
            << padded << QStringList{} << false << "2" << QStringList{taken2} << "n" << three;
        QTest::newRow("blanks in the register, unchanged, though another holds it")
            << QStringList{" 1 ", "3 ", " 3"} << QStringList{} << false << "" << QStringList{} << ""
            << QStringList{"1", "3", "3"};
        QTest::newRow("changed elsewhere too: both asked, No to the number")
            << three << QStringList{} << true << "1" << QStringList{kChangedElsewhereText, NumberTakenText("1")}
            << "sn" << three;
        QTest::newRow("changed elsewhere too: both asked, Yes to both")
            << three << QStringList{} << true << "1" << QStringList{kChangedElsewhereText, NumberTakenText("1")}
            << "ss" << QStringList{"1", "2", "1"};
    }
    void numberOfAnExistingCard()
    {
        QFETCH(QStringList, before);
        QFETCH(QStringList, meanwhile);
        QFETCH(bool, editedElsewhere);
        QFETCH(QString, typed);
        QFETCH(QStringList, asked);
        QFETCH(QString, answers);
        QFETCH(QStringList, after);
        CardFixture f;
        writeRegister(f.env, before);
        f.click("cmdUltimo");
        QCOMPARE(f.text("lblPosizione"), QString::number(before.size()));
        for (const QString& n : meanwhile)
            otherStores(f.env, n);
        if (editedElsewhere)
            otherEdits(f.env, int(before.size()));
        if (!typed.isEmpty())
            f.type("txtNumero", typed);
        f.type("txtNote", "rivista");
        f.env.messages.clear();
        for (const QChar a : answers)
            f.env.messages.answers << (a == QLatin1Char('s'));
        f.click("cmdSalva");

        QStringList questions;
        for (const auto& shown : f.env.messages.shown)
            if (shown.kind == Messages::Confirm)
                questions << shown.text;
        QCOMPARE(questions, asked);
        QCOMPARE(storedNumbers(f.env), after);
        QCOMPARE(f.text("lblPosizione"), QString::number(before.size()));
        if (answers.endsWith(QLatin1Char('n'))) {
            QCOMPARE(f.env.messages.shown.size(), asked.size());
            QCOMPARE(QApplication::focusWidget(), Ctl(frmProtocollo, "txtNumero"));
            QCOMPARE(Trim(f.text("txtNumero")), Trim(typed));
        } else {
            QCOMPARE(f.env.messages.shown.size(), asked.size() + 1);
            QCOMPARE(f.env.messages.lastText(), kRecordUpdatedText);
        }
    }

    // Settings that cannot be read at Save give no other number: the user is
    // asked, as for a number typed by hand.
    void unreadableSettingsLeaveTheQuestion()
    {
        CardFixture f;
        WriteDocuments(f.env, "2025.prt", {Document(1, "02/01/2025")});
        f.click("cmdNuovo");
        QCOMPARE(f.text("txtNumero"), QString("2"));
        otherStores(f.env, "2");
        QFile::remove(f.env.file("Varlendo.ini"));
        QVERIFY(QDir(f.env.folder()).mkdir("Varlendo.ini"));
        f.type("txtCategoria", "Fatture");
        f.type("txtOggetto", "Fattura");
        f.radio("optEntrata")->click();
        f.env.messages.clear();
        f.env.messages.answers << false;
        f.click("cmdSalva");
        QCOMPARE(f.env.messages.shown.size(), 1);
        QCOMPARE(f.env.messages.lastText(), NumberTakenText("2"));
        QCOMPARE(storedNumbers(f.env), (QStringList{"1", "2"}));
    }

    // The check runs under the lock of the Save: the number is compared with
    // the archive as it is when the record goes in, so two cards saved one
    // after the other never end with one number.
    void twoCardsOfOneProposalEndWithTwoNumbers()
    {
        CardFixture f;
        f.click("cmdNuovo");
        QCOMPARE(f.text("txtNumero"), QString("1"));
        // The other workstation's card, with the same proposal, saved first
        // through the same check.
        QByteArray record = ProtocolLayout().encode({"1", "In entrata", "20/05/2025"});
        {
            RecordArchive archive(f.env.file("2025.prt"), ProtocolLayout().size(), RecordArchive::Access::Write);
            const NumberingSettings settings{"1", "No"};
            const NumberCheck check = CheckNewProtocolNumber(archive, record, "1", &settings, 2025);
            QCOMPARE(check.outcome, NumberCheck::Free);
            archive.append(record);
        }
        f.type("txtCategoria", "Fatture");
        f.type("txtOggetto", "Fattura");
        f.radio("optEntrata")->click();
        f.click("cmdSalva");
        QCOMPARE(storedNumbers(f.env), (QStringList{"1", "2"}));
        QCOMPARE(f.env.messages.lastText(), RenumberedText("2"));
    }
};

QTEST_MAIN(TestProtocolNumbering)
#include "test_protocolnumbering.moc"
