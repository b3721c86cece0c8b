// Two workstations on one program folder: a Save never silently replaces
// what the other saved meanwhile, and reading commands keep the lock only
// while they copy bytes, so the other workstation's save goes through while
// a list is being built.
#include <QCoreApplication>
#include <QFile>
#include <QTest>

#include "ArchiveFaults.h"
#include "TestSupport.h"
#include "clients/ClientExport.h"
#include "clients/ClientLists.h"
#include "clients/ClientRecord.h"
#include "core/ArchiveCopy.h"
#include "core/ArchiveFailure.h"
#include "core/CardProtocol.h"
#include "core/ExportTable.h"
#include "core/ListLines.h"
#include "core/RecordArchive.h"

namespace {

// Reads the file directly, without RecordArchive. A file that cannot be opened gives empty bytes.
QByteArray fileBytes(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Records are counted from 1, so record 2 starts one record size into the file. The number is
// widened before the multiplication to keep the offset from overflowing an int.
QByteArray recordAt(const QString& path, int n)
{
    return fileBytes(path).mid(qint64(n - 1) * ClientLayout().size(), ClientLayout().size());
}

// decodeField gets a bare pointer, so n must be a record that is wholly in the file.
QString fieldAt(const QString& path, int n, int field)
{
    return ClientLayout().decodeField(recordAt(path, n).constData(), field);
}

// Three clients: "Cliente1" to "Cliente3", each with a note and a fax.
QString writeClients(const TestEnv& env)
{
    // File order gives the record numbers, so "Cliente2" is record 2 and its fax ends in 2. The
    // tests rely on this.
    ArchiveBuilder b(ClientLayout());
    for (int i = 1; i <= 3; ++i)
        b.add({{"Cognome", QStringLiteral("Cliente%1").arg(i)},
               {"Nome", "Mario"},
               {"Note", QStringLiteral("nota %1").arg(i)},
               {"Fax", QStringLiteral("0541 00000%1").arg(i)}});
    const QString path = env.file("Clienti.dak");
    b.writeTo(path);
    return path;
}

// Walks the card to record n.
void show(CardProtocol& p, WorkstationCard& card, int n)
{
    // The label holds the number of the record on the card. n must exist in the archive, because
    // the loop ends only when its label turns up.
    p.first();
    while (card.label != QString::number(n))
        p.next();
}

}  // namespace

// Two workstations are played by two CardProtocol objects, each with its own card, on the same
// archive path. Messages and questions land in lists on the card, where the tests read them. The
// questions about locking go to OtherProcessCouldLock and LockHolder, which act on the same file.
class TestWorkstations : public QObject {
    Q_OBJECT
private slots:
    // --- a Save after a change made elsewhere -----------------------------
    void saveAfterAChangeElsewhere_data()
    {
        QTest::addColumn<int>("changesElsewhere");  // saves of A before B's, and while B is asked
        QTest::addColumn<QList<bool>>("answers");
        QTest::addColumn<int>("questions");
        QTest::addColumn<bool>("bWrites");
        QTest::newRow("unchanged: no question") << 0 << QList<bool>{} << 0 << true;
        QTest::newRow("changed, No") << 1 << QList<bool>{false} << 1 << false;
        QTest::newRow("changed, Yes") << 1 << QList<bool>{true} << 1 << true;
        // A saves once before B and once more while B is being asked. The first Yes agreed to
        // replace the first change only, so B must be asked again about the second.
        QTest::newRow("changed again while asked, Yes, Yes") << 2 << QList<bool>{true, true} << 2 << true;
        // The second answer counts: after Yes and then No nothing of B is written, and the record
        // keeps "nota di A 2".
        QTest::newRow("changed again while asked, Yes, No") << 2 << QList<bool>{true, false} << 2 << false;
    }
    // Both cards show record 2 before anything changes. A then alters the note, B types a new fax
    // and saves, and the result depends on B's answers. A and B touch different fields, so the
    // file shows afterwards whose whole record was kept.
    void saveAfterAChangeElsewhere()
    {
        QFETCH(int, changesElsewhere);
        QFETCH(QList<bool>, answers);
        QFETCH(int, questions);
        QFETCH(bool, bWrites);
        TestEnv env;
        const QString path = writeClients(env);
        WorkstationCard a;
        WorkstationCard b;
        CardProtocol pa(ClientLayout(), [&] { return path; }, a);
        CardProtocol pb(ClientLayout(), [&] { return path; }, b);
        show(pa, a, 2);
        show(pb, b, 2);
        int changes = 0;
        // Each call writes a new text, so a second change differs from the first. The messages are
        // cleared beforehand to see that this save reported exactly one. A failing check inside
        // the lambda returns from the lambda only, not from the test.
        auto aChangesTheNote = [&] {
            ++changes;
            a.fields[Client::Note] = QStringLiteral("nota di A %1").arg(changes);
            a.infos.clear();
            QVERIFY(pa.save());
            QCOMPARE(a.infos, QStringList{kRecordUpdatedText});
        };
        // This first change comes after B has read the record, so B's copy is out of date when it
        // saves.
        if (changesElsewhere > 0)
            aChangesTheNote();
        // Runs while a question is open. With changesElsewhere at 2, the first question lets A
        // save again and the second finds the count reached; with 1 nothing more happens.
        b.whileAsked = [&] {
            if (changes < changesElsewhere)
                aChangesTheNote();
        };
        for (bool yes : answers)
            b.answers.enqueue(yes);
        const QByteArray aVersion = fileBytes(path);

        b.fields[Client::Fax] = QStringLiteral("0541 999999");
        // Holds the new fax with the old note "nota 2", since B never read what A wrote.
        const QStringList typed = b.fields;
        const bool saved = pb.save();

        QCOMPARE(saved, bWrites);
        QCOMPARE(b.questions.size(), questions);
        // Every question must use the same text, the repeated one included.
        for (const QString& q : b.questions)
            QCOMPARE(q, kChangedElsewhereText);
        QVERIFY(b.errors.isEmpty());
        QCOMPARE(b.label, QString("2"));
        QCOMPARE(b.fields, typed);  // the card as typed, whatever the answer
        // Yes writes the whole of B's record, so A's note is replaced as well, although B changed
        // only the fax.
        if (bWrites) {
            QCOMPARE(b.infos.last(), kRecordUpdatedText);
            QCOMPARE(fieldAt(path, 2, Client::Fax), QString("0541 999999"));
            QCOMPARE(fieldAt(path, 2, Client::Note), QString("nota 2"));  // B's screen, as agreed
        } else {
            QVERIFY(b.infos.isEmpty());
            // The fax is still the original one: A saved its own screen, which held it unchanged.
            QCOMPARE(fieldAt(path, 2, Client::Fax), QString("0541 000002"));
            QCOMPARE(fieldAt(path, 2, Client::Note), QStringLiteral("nota di A %1").arg(changesElsewhere));
            // The other version is there to look at.
            pb.previous();
            // Leaving the record and returning reads it from the archive again, which puts A's
            // note on B's card.
            pb.next();
            QCOMPARE(b.fields.value(Client::Note), QStringLiteral("nota di A %1").arg(changesElsewhere));
        }
        if (changesElsewhere == 0)
            QCOMPARE(fileBytes(path).size(), aVersion.size());
        // Still three records: a save of an existing record, asked about or not, writes in place
        // and appends nothing.
        QCOMPARE(fileBytes(path).size(), 3 * ClientLayout().size());
    }

    // The question waits for the user with the archive free: the other
    // workstation can save meanwhile.
    void theQuestionLeavesTheArchiveFree()
    {
        TestEnv env;
        const QString path = writeClients(env);
        WorkstationCard a;
        WorkstationCard b;
        CardProtocol pa(ClientLayout(), [&] { return path; }, a);
        CardProtocol pb(ClientLayout(), [&] { return path; }, b);
        show(pa, a, 1);
        show(pb, b, 1);
        // A saves first so that B's save has something to ask about.
        a.fields[Client::Note] = QStringLiteral("di A");
        QVERIFY(pa.save());
        bool free = false;
        // Tries the lock at the moment the question is open. A write lock conflicts with read
        // locks too, so success means that the asking card holds neither kind.
        b.whileAsked = [&] { free = OtherProcessCouldLock(path, F_WRLCK); };
        // No answer is queued, and the save must come back as not done.
        QVERIFY(!pb.save());
        QCOMPARE(b.questions.size(), 1);
        QVERIFY(free);
    }

    // What this card saved itself, and new cards, need no question.
    void ownSavesAndAppendsAskNothing()
    {
        TestEnv env;
        const QString path = writeClients(env);
        WorkstationCard a;
        WorkstationCard b;
        CardProtocol pa(ClientLayout(), [&] { return path; }, a);
        CardProtocol pb(ClientLayout(), [&] { return path; }, b);
        show(pa, a, 1);
        show(pb, b, 3);
        b.fields[Client::Note] = QStringLiteral("prima");
        QVERIFY(pb.save());
        b.fields[Client::Note] = QStringLiteral("seconda");
        // The second save has to be compared with what B wrote the first time, not with what it
        // read at the start; otherwise B would be asked about its own change.
        QVERIFY(pb.save());
        // Both press "Nuovo" and save: two records, nobody asked.
        a.label.clear();
        // With an empty label, save() appends a record and puts its number in the label. A saves
        // first and gets 4, B gets 5.
        b.label.clear();
        a.fields[Client::Cognome] = QStringLiteral("Nuovo A");
        b.fields[Client::Cognome] = QStringLiteral("Nuovo B");
        QVERIFY(pa.save());
        QVERIFY(pb.save());
        QCOMPARE(a.label, QString("4"));
        QCOMPARE(b.label, QString("5"));
        // B saves its new record again: still its own.
        b.fields[Client::Note] = QStringLiteral("terza");
        // The label is now 5, so this save updates the appended record. Appending must therefore
        // also remember what was written, or a question would follow.
        QVERIFY(pb.save());
        QVERIFY(a.questions.isEmpty());
        QVERIFY(b.questions.isEmpty());
        QCOMPARE(fieldAt(path, 3, Client::Note), QString("seconda"));
        QCOMPARE(fieldAt(path, 5, Client::Note), QString("terza"));
        QCOMPARE(fieldAt(path, 4, Client::Cognome), QString("Nuovo A"));
    }

    // --- reading commands and the lock -------------------------------------
    void aListIsBuiltWithTheArchiveFree()
    {
        TestEnv env;
        const QString path = writeClients(env);
        int seen = 0;
        bool free = true;
        // The callback asks for Fax only, yet the finished line shows name and note: ListArchive
        // has to add the fields its line format needs. The lock is tried at the first record,
        // because the copying must be over before any record is judged.
        const Listing l = ListArchive(path, ClientLayout(), ClientLineFormat(), {Client::Fax}, [&](const char* record) {
            if (seen++ == 0)
                free = OtherProcessCouldLock(path, F_WRLCK);
            // The faxes end in 1, 2 and 3, so record 2 is skipped.
            return ClientLayout().decodeField(record, Client::Fax).endsWith(QLatin1Char('2')) ? Verdict::Skip
                                                                                                 : Verdict::List;
        });
        // Without this check a callback that never ran would leave free at its initial true and
        // prove nothing.
        QCOMPARE(seen, 3);
        QVERIFY(free);
        QCOMPARE(l.entries.size(), 2);
        QVERIFY(l.entries[0].line.startsWith(QLatin1String("Cliente1 Mario")));
        QVERIFY(l.entries[0].line.endsWith(QLatin1String("Note: nota 1")));
        // An entry keeps its record number in the archive, 3, and not its place in the list, 2.
        QCOMPARE(l.entries[1].record, 3);
    }

    void anExportChoosesWithTheArchiveFree()
    {
        TestEnv env;
        const QString path = writeClients(env);
        ExportSpec table = ClientExportSpec();
        // Points the export at the test archive in place of the path that the spec came with.
        table.archivePath = [path] { return path; };
        int seen = 0;
        bool free = true;
        table.select = [&](const char* record) {
            if (seen++ == 0)
                free = OtherProcessCouldLock(path, F_WRLCK);
            return ClientLayout().decodeField(record, Client::Cognome) != QLatin1String("Cliente2");
        };
        const ExportRows rows = CollectExportRows(table);
        QVERIFY(free);
        // recordCount covers all records read, while rows holds the chosen ones.
        QCOMPARE(rows.recordCount, 3);
        QCOMPARE(rows.rows.size(), 2);
        QCOMPARE(rows.rows[1].record, 3);
        seen = 0;
        // The second pass has to earn its result: free starts at false and turns true only if
        // select runs and finds the archive unlocked.
        free = false;
        QStringList first;
        // The scanning form hands over rows one by one; it must leave out the same record as the
        // collecting form.
        ScanExportRows(table, nullptr, [&](int, const QVector<QString>& cells) { first << cells.value(0); });
        QVERIFY(free);
        QCOMPARE(first.size(), 2);
    }

    // The copy a reading command works on: the fields asked for, each as it
    // reads from the archive, every other field empty.
    void theCopyHoldsTheFieldsAskedFor()
    {
        TestEnv env;
        ArchiveBuilder b(ClientLayout());
        b.add({{"Cognome", "Lunghissimo cognome di prova"}, {"Nome", "Anna"}, {"Note", "una nota"}});
        b.add({{"Cognome", "Re"}, {"Nome", "Ugo"}});
        // Built as a single record first, so that its bytes can be altered before it is added. The
        // first byte of the field is its length.
        QByteArray damaged = ArchiveBuilder(ClientLayout()).add({{"Cognome", "Rotto"}, {"Nome", "Ada"}}).bytes();
        damaged[ClientLayout().offset(Client::Nome)] = char(250);  // beyond the capacity: read as the capacity
        b.addRaw(damaged);
        b.addRaw(QByteArray(100, 'x'));  // a partial tail is no record
        const QString path = env.file("Clienti.dak");
        b.writeTo(path);
        // Nome is named twice and before Cognome, so neither a repeated field nor the order of the
        // list may upset the copy.
        const ArchiveCopy copy(path, ClientLayout(), {Client::Nome, Client::Cognome, Client::Nome});
        QCOMPARE(copy.count(), 3);
        QStringList seen;
        copy.forEach([&](int n, const char* record) {
            const QByteArray original = recordAt(path, n);
            // A difference adds an extra line to seen, so the comparison at the end fails and
            // shows which field and record it was.
            for (int f : {Client::Cognome, Client::Nome})
                if (ClientLayout().decodeField(record, f) != ClientLayout().decodeField(original.constData(), f))
                    seen << QStringLiteral("field %1 of %2 differs").arg(f).arg(n);
            // Note was not asked for and must read empty, even in the first record, where the
            // archive holds "una nota".
            seen << ClientLayout().decodeField(record, Client::Cognome) + QLatin1Char('|')
                    + ClientLayout().decodeField(record, Client::Note);
            return true;
        });
        QCOMPARE(seen, (QStringList{"Lunghissimo cognome di prova|", "Re|", "Rotto|"}));
        int visited = 0;
        // Both bounds are included, so 2, 2 means record 2 alone. The callback returns 1 == 1,
        // which is true and asks to go on; it is the upper bound that ends the walk after one
        // visit.
        copy.forEach(2, 2, [&](int n, const char*) { return ++visited == n - 1; });
        QCOMPARE(visited, 1);
    }

    // Read in parts at once, the copy is the same as read in one go.
    void theCopyInPartsIsTheSame()
    {
        TestEnv env;
        ArchiveBuilder b(ClientLayout());
        // Notes grow from 4 to 228 characters, so every record differs and one that is misplaced
        // or cut shows up. 57 does not divide by 4, which makes the parts uneven.
        for (int i = 1; i <= 57; ++i)
            b.add({{"Cognome", QStringLiteral("Cliente%1").arg(i)}, {"Note", QString(i * 4, QLatin1Char('n'))}});
        const QString path = env.file("Clienti.dak");
        b.writeTo(path);
        auto read = [&](int parts) {
            const ArchiveCopy copy(path, ClientLayout(), {Client::Note, Client::Cognome}, parts);
            QStringList out;
            copy.forEach([&](int n, const char* record) {
                // The record number goes in front, so a wrong order or a wrong numbering after
                // joining the parts is seen too.
                out << QString::number(n) + ClientLayout().decodeField(record, Client::Cognome)
                        + ClientLayout().decodeField(record, Client::Note);
                return true;
            });
            return out;
        };
        const QStringList whole = read(1);
        QCOMPARE(whole.size(), 57);
        QCOMPARE(whole.last(), QStringLiteral("57Cliente57") + QString(228, QLatin1Char('n')).left(250));
        QCOMPARE(read(4), whole);
        // More parts than records must still give each record once and in order.
        QCOMPARE(read(100), whole);
    }

    void aLockKeptElsewhereIsToldApart()
    {
        TestEnv env;
        const QString path = writeClients(env);
        // Keeps the write lock until the end of the test, so all the attempts below meet a locked
        // archive.
        LockHolder other(path, F_WRLCK);
        QVERIFY(other.locked());
        QVERIFY_THROWS_EXCEPTION(ArchiveBusy, ArchiveCopy(path, ClientLayout(), {Client::Cognome}));
        try {
            RecordArchive(path, ClientLayout().size(), RecordArchive::Access::Read);
            QFAIL("opened while locked elsewhere");
        } catch (const ArchiveError&) {
            // The exception is caught as ArchiveError, but current_exception() keeps the type that
            // was thrown, so the text can still tell a busy archive from a damaged one. The busy
            // text also wins over a text the caller supplies.
            QCOMPARE(ArchiveFailureText(std::current_exception()), kArchiveBusyText);
            QCOMPARE(ArchiveFailureText(std::current_exception(), QStringLiteral("altro")), kArchiveBusyText);
        }
        try {
            // A plain archive error gives the general text, or the caller's own text if there is
            // one.
            throw ArchiveError("short read");
        } catch (...) {
            QCOMPARE(ArchiveFailureText(std::current_exception()), kArchiveErrorText);
            QCOMPARE(ArchiveFailureText(std::current_exception(), QStringLiteral("altro")), QString("altro"));
        }
    }
};

QTEST_GUILESS_MAIN(TestWorkstations)
#include "test_workstations.moc"
