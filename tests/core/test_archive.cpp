/*
 * Checks the fixed-length record archive and the card commands built on it, down to the exact
 * bytes on disk. Most tests set a label and values on a FakeCard, run CardProtocol commands on an
 * archive under a TestEnv folder, then compare the card and the file with what is expected. The
 * recovery tests leave a journal behind or arm a fault just before the step it should hit, then
 * open the archive again and look at what became of the record. The same executable also runs as
 * an appending child process, which the concurrency test starts twice.
 */
#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTest>
#include <sys/stat.h>
#include <thread>

#include "ArchiveFaults.h"
#include "TestSupport.h"
#include "clients/ClientRecord.h"
#include "core/CardProtocol.h"
#include "core/RecordArchive.h"
#include "core/SafeFile.h"

namespace {

// A card without a window: what the protocol shows and loads is recorded.
class FakeCard : public CardView {
public:
    // Record number as text, counted from 1; empty or blank stands for a new card. A save appends
    // when it is empty and otherwise updates that record, so a test picks the record by setting
    // this.
    QString label;
    QStringList fields;
    QStringList infos;
    // Tests compare the exact count, so a command that reported one failure twice would be caught.
    int errors = 0;
    QString errorText;
    QVector<QPair<int, QString>> refused;  // field, character
    QString positionLabel() const override { return label; }
    void setPositionLabel(const QString& t) override { label = t; }
    QStringList values() const override { return fields; }
    void load(const QStringList& v) override { fields = v; }
    void information(const QString& t) override { infos << t; }
    void archiveError(const QString& t) override
    {
        ++errors;
        errorText = t;
    }
    void unstorableCharacter(int field, const QString& character) override { refused.append({field, character}); }
};

// Builds one string per field of the layout, so that any Client index can be assigned afterwards
// without growing the list. The fixed "Mario" is what twoProcessesAppendConcurrently looks for in
// each record.
QStringList clientValues(const QString& surname)
{
    QStringList v;
    for (int i = 0; i < ClientLayout().fieldCount(); ++i)
        v << QString();
    v[Client::Cognome] = surname;
    v[Client::Nome] = QStringLiteral("Mario");
    return v;
}

// A file that cannot be opened gives the same empty result as an empty file, so tests that care
// about the difference also ask QFile::exists.
QByteArray fileBytes(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Writes records "Cliente1", "Cliente2" and so on, followed by `extraBytes` of filler. A non-zero
// filler shorter than a record makes a ragged archive, whose size is not a whole number of
// records.
void writeArchive(const QString& path, int records, int extraBytes = 0)
{
    ArchiveBuilder b(ClientLayout());
    for (int i = 1; i <= records; ++i)
        b.add({{"Cognome", QStringLiteral("Cliente%1").arg(i)}});
    b.addRaw(QByteArray(extraBytes, 'x'));
    b.writeTo(path);
}

// A client record with every field filled from `tag`, so that a record half
// of one version and half of another differs from both.
QByteArray filledRecord(const QString& tag)
{
    QStringList v;
    // The repeat count gives at least 250 characters, enough for the 250 of Desc03: "nuovo" is
    // repeated 250 / 5 + 1 = 51 times, 255 characters, and encoding cuts each field to its
    // capacity. The tag must not be empty, since its size is the divisor.
    for (int i = 0; i < ClientLayout().fieldCount(); ++i)
        v << tag.repeated(250 / int(tag.size()) + 1);
    return ClientLayout().encode(v);
}

// Four records "vecchio1".."vecchio4"; returns the file's bytes.
QByteArray writeFilledArchive(const QString& path)
{
    ArchiveBuilder b(ClientLayout());
    for (int i = 1; i <= 4; ++i)
        b.addRaw(filledRecord(QStringLiteral("vecchio%1").arg(i)));
    b.writeTo(path);
    return b.bytes();
}

QByteArray withRecord(QByteArray bytes, int n, const QByteArray& record)
{
    // `n` counts from 1, so record 3 of 4043 bytes starts at 2 * 4043 = 8086. As many bytes go in
    // as come out, so the length stays the same, and the caller's array is untouched because
    // `bytes` is a copy.
    return bytes.replace(qsizetype(n - 1) * record.size(), record.size(), record);
}

// Child mode: appends `n` records tagged `tag`, one command each, as a card would.
int appendChild(const QString& path, int n, const QString& tag)
{
    // Stops at the first failed save and returns 1, which becomes the child's exit code and fails
    // the parent test.
    FakeCard card;
    CardProtocol p(ClientLayout(), [&] { return path; }, card);
    for (int i = 0; i < n; ++i) {
        // A successful save puts the new record's number in the label. Without clearing it, the
        // second save would update the first record instead of appending.
        card.label.clear();
        // Tag and counter together make each surname unique across both children, for example
        // "A-0" and "B-0", so the parent can tell a lost record from a repeated one.
        card.fields = clientValues(QStringLiteral("%1-%2").arg(tag).arg(i));
        if (!p.save())
            return 1;
    }
    return 0;
}

}  // namespace

// Qt Test runs each private slot as a test and calls the slot with the same name plus "_data"
// first, to fill the rows that QFETCH reads. Tests that touch files make their own TestEnv, so
// they do not depend on the order they run in.
class TestArchive : public QObject {
    Q_OBJECT
private slots:
    // Pins the on-disk layout. Records carry no field names, so a field that moved by one byte
    // would make existing archives read wrongly. Each field takes its capacity plus one length
    // byte: Desc03 starts at 3792 and its 251 bytes end at 4043, the record size.
    void clientLayoutOffsets()
    {
        const RecordLayout& L = ClientLayout();
        QCOMPARE(L.fieldCount(), 51);
        QCOMPARE(L.size(), 4043);
        QCOMPARE(L.offset(L.indexOf("Zona")), 2291);
        QCOMPARE(L.offset(L.indexOf("Rata")), 2486);
        QCOMPARE(L.offset(L.indexOf("Desc03")), 3792);
        QCOMPARE(L.offset(L.indexOf("Preavviso")), 2415);
        QCOMPARE(L.field(L.indexOf("Rata")).capacity, 50);
        QCOMPARE(QString(L.field(L.indexOf("Desc03")).control), QString("lblDesc03"));
    }

    void fixedTextBytes()
    {
        // One length byte plus a capacity of 50.
        char buf[51];
        // Text longer than the capacity is cut, not refused: of 60 characters, 50 are kept and the
        // length byte says 50.
        FixedText::encode(QString(60, QLatin1Char('a')) , 50, buf);
        QCOMPARE(int(static_cast<unsigned char>(buf[0])), 50);
        QCOMPARE(QByteArray(buf + 1, 50), QByteArray(50, 'a'));
        char flag[3];
        FixedText::encode(YesNoFlag::text(true), 2, flag);
        // The length byte 2, then "S" and "ì". The accented letter is the single byte EC of
        // Windows-1252, so "Sì" fits a capacity of 2; in UTF-8 it would need three bytes.
        QCOMPARE(QByteArray(flag, 3), QByteArray("\x02\x53\xEC", 3));
        FixedText::encode(YesNoFlag::text(false), 2, flag);
        QCOMPARE(QByteArray(flag, 3), QByteArray("\x02\x4E\x6F", 3));
        char euro[6];
        FixedText::encode(QStringLiteral("  € 5 "), 5, euro);
        // Outer spaces are trimmed before encoding while the inner one stays, leaving the three
        // characters "€ 5". The euro sign is the one byte 80, and the two unused bytes are zeroed
        // so that no old buffer content reaches the file.
        QCOMPARE(QByteArray(euro, 6), QByteArray("\x03\x80\x20\x35\x00\x00", 6));
        // A length byte above the capacity reads as the capacity.
        const char damaged[4] = {char(200), 'a', 'b', 'c'};
        QCOMPARE(FixedText::decode(damaged, 3), QString("abc"));
        // Only the exact accented text counts as ticked; the plain "si" and an empty field both
        // read as not ticked.
        QVERIFY(YesNoFlag::isTicked(QStringLiteral("Sì")));
        QVERIFY(!YesNoFlag::isTicked(QStringLiteral("si")));
        QVERIFY(!YesNoFlag::isTicked(QString()));
    }

    void newClientSavedByteForByte()
    {
        TestEnv env;
        const QString path = env.file("Clienti.dak");
        FakeCard card;
        // Spaces around the surname and the euro sign inside it exercise trimming and the code
        // page through a whole save, not just through the encoder.
        card.fields = clientValues(QStringLiteral("  Città €  "));
        card.fields[Client::Zona] = QString(60, QLatin1Char('Z'));
        card.fields[Client::Decorrenza] = QStringLiteral("20/05/2025");
        CardProtocol p(ClientLayout(), [&] { return path; }, card);
        // The archive does not exist yet and the label is empty, so this save both creates the
        // file and appends record 1.
        QVERIFY(p.save());
        QCOMPARE(card.label, QString("1"));
        QCOMPARE(card.infos, QStringList{kRecordInsertedText});
        const QByteArray bytes = fileBytes(path);
        QCOMPARE(bytes.size(), 4043);
        // The literal is split after \x07 because "C" is a hex digit and would otherwise be taken
        // into the escape. Seven characters remain after trimming, hence the length byte 7.
        QCOMPARE(bytes.mid(0, 8), QByteArray("\x07" "Citt\xE0 \x80", 8));
        // The surname field fills bytes 0 to 50: 8 are used by the length and the text, and the
        // other 43 must be zero.
        QCOMPARE(bytes.mid(8, 43), QByteArray(43, '\0'));
        QCOMPARE(bytes.mid(51, 6), QByteArray("\x05Mario"));
        QCOMPARE(bytes.at(2291), char(50));
        QCOMPARE(bytes.mid(2292, 50), QByteArray(50, 'Z'));
        // Split for the same reason as the surname: the "2" of the date would join the \x0A
        // escape. The length byte is 10, the size of a dd/mm/yyyy date.
        QCOMPARE(bytes.mid(2393, 11), QByteArray("\x0A" "20/05/2025"));
        // An empty field is a zero length byte and 250 zero bytes.
        QCOMPARE(bytes.mid(3792, 251), QByteArray(251, '\0'));
    }

    // A character the code page lacks is refused by name and field, before
    // the archive is even opened: nothing is written, the label stays.
    void saveRefusesCharactersTheArchiveCannotHold_data()
    {
        QTest::addColumn<int>("field");
        QTest::addColumn<QString>("typed");
        // Held as a string because a character outside the Basic Multilingual Plane, such as the
        // emoji row, takes two UTF-16 units and has to be reported whole.
        QTest::addColumn<QString>("character");
        QTest::addColumn<QString>("message");
        // Builds the full message expected for a character and a caption, so that each row states
        // just the two parts that vary.
        const auto text = [](const char* character, const char* caption) {
            return QStringLiteral("Attenzione: il carattere \u00AB") + QString::fromUtf8(character)
                + QStringLiteral("\u00BB del campo \u00AB") + QString::fromUtf8(caption)
                + QStringLiteral("\u00BB non pu\u00F2 essere memorizzato in archivio. Sostituirlo con un carattere "
                                 "consentito prima di salvare.");
        };
        // Both "ś" and "Ł" are missing from the code page; only the first one met is reported.
        QTest::newRow("surname") << int(Client::Cognome) << QStringLiteral("Wiśniewski Łukasz") << QStringLiteral("ś")
                                 << text("ś", "Cognome");
        // The caption in the message ends before the colon, so what follows the colon on the card
        // does not appear in it.
        QTest::newRow("caption with a symbol after the colon")
            << int(Client::Totale) << QStringLiteral("12 ₽") << QStringLiteral("₽") << text("₽", "Importo totale");
        QTest::newRow("caption without a colon")
            << int(Client::Carta) << QStringLiteral("😀") << QStringLiteral("😀") << text("😀", "Carta di credito n.");
        // With no caption to show, the message falls back to the field's own name.
        QTest::newRow("hidden field, named by the field")
            << int(Client::Desc02) << QStringLiteral("Atto ✓") << QStringLiteral("✓") << text("✓", "Desc02");
    }
    void saveRefusesCharactersTheArchiveCannotHold()
    {
        QFETCH(int, field);
        QFETCH(QString, typed);
        QFETCH(QString, character);
        QFETCH(QString, message);
        TestEnv env;
        const QString path = env.file("Clienti.dak");
        FakeCard card;
        CardProtocol p(ClientLayout(), [&] { return path; }, card);
        card.fields = clientValues(QStringLiteral("Rossi"));
        card.fields[Client::Desc03] = QStringLiteral("Nota ✓");  // the last field: only the first is named
        card.fields[field] = typed;
        QVERIFY(!p.save());
        // Exactly one refusal is expected although Desc03 holds a bad character too: checking
        // stops at the first field that fails.
        QCOMPARE(card.refused, (QVector<QPair<int, QString>>{{field, character}}));
        QCOMPARE(UnstorableCharacterText(character, FieldCaptionText(ClientLayout().field(field))), message);
        QVERIFY(card.infos.isEmpty());
        // A refused character is the user's to correct, so it is reported through its own call and
        // not counted as an archive error.
        QCOMPARE(card.errors, 0);
        QVERIFY(!QFile::exists(path));
        // On a saved card too: the record on disk stays as it was.
        card.fields = clientValues(QStringLiteral("Rossi"));
        QVERIFY(p.save());
        const QByteArray saved = fileBytes(path);
        card.fields[field] = typed;
        QVERIFY(!p.save());
        QCOMPARE(card.label, QString("1"));
        QCOMPARE(fileBytes(path), saved);
    }

    void navigation_data()
    {
        QTest::addColumn<int>("records");
        QTest::addColumn<int>("extra");
        QTest::newRow("empty") << 0 << 0;
        QTest::newRow("one") << 1 << 0;
        QTest::newRow("seven") << 7 << 0;
        // Two records and 100 bytes more: the number of whole records is 2, and navigation must
        // behave as if the tail were not there.
        QTest::newRow("ragged") << 2 << 100;
    }
    void navigation()
    {
        QFETCH(int, records);
        QFETCH(int, extra);
        TestEnv env;
        const QString path = env.file("Clienti.dak");
        writeArchive(path, records, extra);
        FakeCard card;
        CardProtocol p(ClientLayout(), [&] { return path; }, card);
        // Uses value() so that a card whose fields were cleared gives an empty string instead of
        // an out-of-range access.
        const auto surname = [&] { return card.fields.value(Client::Cognome); };
        if (records == 0) {
            // A label left over from elsewhere shows which commands touch it when there is no
            // record to go to.
            card.label = "3";
            p.first();
            p.last();
            p.previous();
            QCOMPARE(card.label, QString("3"));  // left as it was
            // Unlike the other three commands, next on an empty archive turns the card into a new
            // one by clearing the label.
            p.next();
            QCOMPARE(card.label, QString());
            // One message for each of the four commands, and no error: an empty archive is a
            // normal state.
            QCOMPARE(card.infos.size(), 4);
            QVERIFY(card.infos.contains(kEmptyArchiveText));
            QCOMPARE(card.errors, 0);
            return;
        }
        p.last();
        QCOMPARE(card.label, QString::number(records));
        QCOMPARE(surname(), QStringLiteral("Cliente%1").arg(records));
        p.next();  // on the last record: nothing
        QCOMPARE(card.label, QString::number(records));
        p.first();
        QCOMPARE(card.label, QString("1"));
        // With the fields emptied, any load made by previous would show up as a non-empty list.
        card.fields.clear();
        p.previous();  // on record 1: nothing, not even a read
        QVERIFY(card.fields.isEmpty());
        card.label.clear();  // a new card
        p.next();
        QCOMPARE(card.label, QString("1"));
        // A label of blanks counts as a new card, just like an empty one, and previous from a new
        // card goes to record 1.
        card.label = " ";
        p.previous();
        QCOMPARE(card.label, QString("1"));
        // With a single record, next on record 1 is already on the last one and would do nothing,
        // so this step needs at least two.
        if (records > 1) {
            p.next();
            QCOMPARE(card.label, QString("2"));
            QCOMPARE(surname(), QString("Cliente2"));
            p.previous();
            QCOMPARE(surname(), QString("Cliente1"));
        }
        QVERIFY(card.infos.isEmpty());
        QCOMPARE(card.errors, 0);
    }

    void saveAppendsThenUpdatesInPlace()
    {
        TestEnv env;
        const QString path = env.file("Clienti.dak");
        writeArchive(path, 7);
        FakeCard card;
        CardProtocol p(ClientLayout(), [&] { return path; }, card);
        card.fields = clientValues("Nuovo");
        QVERIFY(p.save());
        QCOMPARE(card.label, QString("8"));
        // The label is now "8" from the append, so the next save rewrites record 8 and the file
        // stays at eight records.
        card.fields[Client::Nome] = "Cambiato";
        QVERIFY(p.save());
        QCOMPARE(card.infos.last(), kRecordUpdatedText);
        QCOMPARE(fileBytes(path).size(), 8 * 4043);
        // Changing the label alone redirects the save to record 3, whatever record the card loaded
        // or saved before.
        card.label = "3";
        card.fields = clientValues("Terzo");
        QVERIFY(p.save());
        const QByteArray bytes = fileBytes(path);
        QCOMPARE(bytes.size(), 8 * 4043);
        // Record 3 starts after two whole records, at byte 8086, and record 8 after seven, at byte
        // 28301. The second check shows that updating record 3 left the last record alone.
        QCOMPARE(ClientLayout().decodeField(bytes.constData() + 2 * 4043, Client::Cognome), QString("Terzo"));
        QCOMPARE(ClientLayout().decodeField(bytes.constData() + 7 * 4043, Client::Nome), QString("Cambiato"));
    }

    void raggedArchiveAppendsAtWholeRecord()
    {
        TestEnv env;
        const QString path = env.file("Clienti.dak");
        // The file is 2 * 4043 + 100 = 8186 bytes long. The new record must start at 8086, over
        // the tail; placed at the end of the file it would be shifted by 100 bytes, and so would
        // each record after it.
        writeArchive(path, 2, 100);
        FakeCard card;
        card.fields = clientValues("Terzo");
        CardProtocol p(ClientLayout(), [&] { return path; }, card);
        QVERIFY(p.save());
        QCOMPARE(card.label, QString("3"));
        const QByteArray bytes = fileBytes(path);
        QCOMPARE(bytes.size(), 3 * 4043);
        QCOMPARE(ClientLayout().decodeField(bytes.constData() + 2 * 4043, Client::Cognome), QString("Terzo"));
    }

    void failuresChangeNothing_data()
    {
        QTest::addColumn<QString>("label");
        // A label that is present but does not name an existing record is an error, not a request
        // to append; otherwise a card left over from a longer archive would quietly create a
        // duplicate.
        QTest::newRow("stale label beyond the end") << "9";
        QTest::newRow("label zero") << "0";
        QTest::newRow("label not a number") << "x1";
    }
    void failuresChangeNothing()
    {
        QFETCH(QString, label);
        TestEnv env;
        const QString path = env.file("Clienti.dak");
        writeArchive(path, 3);
        const QByteArray before = fileBytes(path);
        FakeCard card;
        card.label = label;
        card.fields = clientValues("Intatto");
        CardProtocol p(ClientLayout(), [&] { return path; }, card);
        QVERIFY(!p.save());
        p.previous();
        // One error from the save and one from previous. Neither changes the label or the typed
        // values, so the user loses nothing.
        QCOMPARE(card.errors, 2);
        QCOMPARE(card.label, label);
        QCOMPARE(card.fields.value(Client::Cognome), QString("Intatto"));
        QCOMPARE(fileBytes(path), before);
    }

    void notAccessibleArchive()
    {
        TestEnv env;
        // A folder under the archive's name cannot be opened as a file, so each command fails at
        // the opening step.
        QVERIFY(QDir(env.folder()).mkdir("Clienti.dak"));
        FakeCard card;
        card.label = "2";
        card.fields = clientValues("Fermo");
        CardProtocol p(ClientLayout(), [&] { return env.file("Clienti.dak"); }, card);
        p.first();
        p.previous();
        p.next();
        p.last();
        QVERIFY(!p.save());
        // Four moves and one save, each reported once.
        QCOMPARE(card.errors, 5);
        QCOMPARE(card.label, QString("2"));
        QCOMPARE(card.fields.value(Client::Cognome), QString("Fermo"));
        QVERIFY(QFileInfo(env.file("Clienti.dak")).isDir());
    }

    void absentArchiveIsCreatedEmpty()
    {
        TestEnv env;
        FakeCard card;
        CardProtocol p(ClientLayout(), [&] { return env.file("Clienti.dak"); }, card);
        // Even a command that only reads creates a missing archive, with zero bytes, and then
        // reports it as empty rather than failing.
        p.first();
        QVERIFY(QFile::exists(env.file("Clienti.dak")));
        QCOMPARE(QFileInfo(env.file("Clienti.dak")).size(), 0);
        QCOMPARE(card.infos, QStringList{kEmptyArchiveText});
    }

    void failingWriteLeavesTheArchiveAsItWas_data()
    {
        QTest::addColumn<QString>("label");
        QTest::addColumn<bool>("onFlush");
        QTest::addColumn<int>("tail");
        // Which write fails, counted from 1. An append has no journal, so write 1 is the record
        // itself; an update writes the journal first and the record second. Rows that fail on the
        // flush ignore this number.
        QTest::addColumn<int>("failingWrite");
        QTest::newRow("append, write fails") << "" << false << 0 << 1;
        QTest::newRow("append, flush fails") << "" << true << 0 << 1;
        QTest::newRow("append over a ragged tail, flush fails") << "" << true << 100 << 1;
        QTest::newRow("update, journal write fails") << "2" << false << 0 << 1;
        QTest::newRow("update, write in place fails") << "2" << false << 0 << 2;
        QTest::newRow("update, flush fails") << "2" << true << 0 << 1;
    }
    void failingWriteLeavesTheArchiveAsItWas()
    {
        QFETCH(QString, label);
        QFETCH(bool, onFlush);
        QFETCH(int, tail);
        QFETCH(int, failingWrite);
        TestEnv env;
        const QString path = env.file("Clienti.dak");
        writeArchive(path, 4, tail);
        const QByteArray before = fileBytes(path);
        FakeCard card;
        card.label = label;
        card.fields = clientValues("Guasto");
        CardProtocol p(ClientLayout(), [&] { return path; }, card);
        // Armed just before the save so that the count starts with the save's own writes. The
        // fault is spent by that one failure, since the second save below succeeds without any
        // reset.
        if (onFlush)
            FileFaults::failOnCommit();
        else
            FileFaults::failOnWrite(failingWrite);
        QVERIFY(!p.save());
        QCOMPARE(card.errors, 1);
        QCOMPARE(card.label, label);
        QVERIFY(card.infos.isEmpty());
        // `before` includes the ragged tail, so a failed append that had already overwritten those
        // 100 bytes must have put them back.
        QCOMPARE(fileBytes(path), before);
        // Nothing left for the next opener to bring in after a reported failure.
        QVERIFY(!QFile::exists(RecordArchive::JournalPath(path)));
        // The next save goes through.
        QVERIFY(p.save());
        // A completed append swallows the tail, giving exactly five records, while an update
        // leaves the file's length alone.
        QCOMPARE(fileBytes(path).size(), label.isEmpty() ? 5 * 4043 : 4 * 4043 + tail);
    }

    void shortReadIsAFailure()
    {
        TestEnv env;
        const QString path = env.file("Clienti.dak");
        // 8043 bytes hold one whole record; reading a second would come up 43 bytes short and must
        // throw rather than return a partly filled record. Record 0 throws too, as numbering
        // starts at 1.
        writeArchive(path, 1, 4000);  // one record and most of a second
        RecordArchive a(path, 4043, RecordArchive::Access::Read);
        QCOMPARE(a.count(), 1);
        QVERIFY_THROWS_EXCEPTION(ArchiveError, a.read(2));
        QVERIFY_THROWS_EXCEPTION(ArchiveError, a.read(0));
    }

    // --- updates in place that stop half-way ------------------------------
    void stopHalfWayLeavesTheRecordWhole_data()
    {
        QTest::addColumn<int>("write");  // 1: the journal, 2: the record in place
        QTest::addColumn<int>("keep");   // bytes of that write that reach the file
        QTest::addColumn<bool>("becomesNew");
        // The journal is the record plus 16 bytes, 4059 in all. Whether it was complete decides
        // the outcome: with one byte missing the old record stands, once whole the new one wins
        // however little of it reached the archive.
        const int journal = 4043 + 16;
        QTest::newRow("journal not begun") << 1 << 0 << false;
        QTest::newRow("journal cut in its head") << 1 << 7 << false;
        QTest::newRow("journal cut in the record") << 1 << 2000 << false;
        QTest::newRow("journal without its last byte") << 1 << journal - 1 << false;
        QTest::newRow("journal whole, record not begun") << 2 << 0 << true;
        QTest::newRow("record cut after one byte") << 2 << 1 << true;
        // Record 3 starts at 8086 and the next 4096-byte page boundary is at 8192, so 106 bytes of
        // the new record reach the file.
        QTest::newRow("record cut at a page boundary") << 2 << 8192 - 2 * 4043 << true;
        QTest::newRow("record cut one byte short") << 2 << 4042 << true;
    }
    void stopHalfWayLeavesTheRecordWhole()
    {
        QFETCH(int, write);
        QFETCH(int, keep);
        QFETCH(bool, becomesNew);
        TestEnv env;
        const QString path = env.file("Clienti.dak");
        const QString journal = RecordArchive::JournalPath(path);
        const QByteArray before = writeFilledArchive(path);
        const QByteArray fresh = filledRecord("nuovo");
        {
            RecordArchive a(path, 4043, RecordArchive::Access::Write);
            // Armed after the archive is open, so write 1 is the journal and write 2 the record in
            // place.
            FileFaults::stopDuringWrite(write, keep);
            QVERIFY_THROWS_EXCEPTION(FileFaults::SimulatedStop, a.write(3, fresh));
        }  // the stopped program's descriptor and lock go with it
        // A stop differs from a reported failure: nobody is left to clean up, so the journal
        // stays, even with no bytes in it.
        QVERIFY(QFile::exists(journal));
        if (write == 2 && keep > 0) {
            // The stop really left the record half new and half old in place.
            const QByteArray torn = fileBytes(path).mid(2 * 4043, 4043);
            QCOMPARE(torn.left(keep), fresh.left(keep));
            QCOMPARE(torn.mid(keep), before.mid(2 * 4043 + keep, 4043 - keep));
        }
        // Opening is what settles the journal, and opening just to read is enough. The reader must
        // see a whole record, either the old one or the new one.
        RecordArchive next(path, 4043, RecordArchive::Access::Read);
        QCOMPARE(next.count(), 4);
        QCOMPARE(next.read(3), becomesNew ? fresh : filledRecord("vecchio3"));
        next.close();
        QVERIFY(!QFile::exists(journal));
        QCOMPARE(fileBytes(path), becomesNew ? withRecord(before, 3, fresh) : before);
    }

    void leftoverJournalIsSettledByWhoeverOpensNext_data()
    {
        QTest::addColumn<QString>("command");
        QTest::newRow("a card walking the archive") << "next";
        QTest::newRow("a card saving a new record") << "append";
        QTest::newRow("a card saving another record") << "update";
        QTest::newRow("a list reading every record") << "list";
    }
    void leftoverJournalIsSettledByWhoeverOpensNext()
    {
        QFETCH(QString, command);
        TestEnv env;
        const QString path = env.file("Clienti.dak");
        const QByteArray before = writeFilledArchive(path);
        const QByteArray fresh = filledRecord("nuovo");
        // Sets up the state after a stop between the journal and the record: the journal holds the
        // new record 3 and the archive still holds the old one.
        LeaveJournal(path, 4043, 3, fresh);
        FakeCard card;
        CardProtocol p(ClientLayout(), [&] { return path; }, card);
        card.fields = ClientLayout().decode(filledRecord("altro").constData());
        // Whatever the command, record 3 must end up new; append and update then add their own
        // change on top.
        QByteArray expected = withRecord(before, 3, fresh);
        if (command == "next") {
            // Next from record 2 lands on record 3, the one still waiting in the journal, so the
            // card must show the new version.
            card.label = "2";
            p.next();
            QCOMPARE(card.fields, ClientLayout().decode(fresh.constData()));
        } else if (command == "append") {
            QVERIFY(p.save());
            expected += filledRecord("altro");
        } else if (command == "update") {
            // Updating record 1 needs the same journal file, so the pending record 3 has to be
            // settled first or its only complete copy would be overwritten.
            card.label = "1";
            QVERIFY(p.save());
            expected = withRecord(expected, 1, filledRecord("altro"));
        } else {
            QStringList seen;
            RecordArchive a(path, 4043, RecordArchive::Access::Read);
            a.forEach([&](int, const char* r) {
                seen << ClientLayout().decodeField(r, Client::Cognome).left(6);
                return true;
            });
            // The first six letters of the repeated tags: "vecchio1vecchio1" gives "vecchi" and
            // "nuovonuovo" gives "nuovon".
            QCOMPARE(seen, (QStringList{"vecchi", "vecchi", "nuovon", "vecchi"}));
        }
        QCOMPARE(card.errors, 0);
        QVERIFY(!QFile::exists(RecordArchive::JournalPath(path)));
        QCOMPARE(fileBytes(path), expected);
    }

    void stopWhileSettlingIsSettledNextTime()
    {
        TestEnv env;
        const QString path = env.file("Clienti.dak");
        const QByteArray before = writeFilledArchive(path);
        const QByteArray fresh = filledRecord("nuovo");
        LeaveJournal(path, 4043, 3, fresh);
        // Settling writes the record straight from the journal, so here write 1 is the record in
        // place, cut after 1000 bytes.
        FileFaults::stopDuringWrite(1, 1000);
        QVERIFY_THROWS_EXCEPTION(FileFaults::SimulatedStop, RecordArchive(path, 4043, RecordArchive::Access::Read));
        // The journal may go only once the record is whole. Removing it earlier would leave record
        // 3 torn with nothing to repair it from.
        QVERIFY(QFile::exists(RecordArchive::JournalPath(path)));
        QCOMPARE(fileBytes(path).mid(2 * 4043, 1000), fresh.left(1000));
        // The next opener starts the copy again from the first byte; repeating it is harmless
        // because the same bytes go to the same place.
        RecordArchive a(path, 4043, RecordArchive::Access::Read);
        QCOMPARE(a.read(3), fresh);
        a.close();
        QVERIFY(!QFile::exists(RecordArchive::JournalPath(path)));
        QCOMPARE(fileBytes(path), withRecord(before, 3, fresh));
    }

    void damagedJournalIsDiscarded_data()
    {
        QTest::addColumn<QString>("damage");
        QTest::newRow("a record byte changed") << "record";
        QTest::newRow("the checksum changed") << "checksum";
        QTest::newRow("cut short by one byte") << "short";
        QTest::newRow("cut to its head") << "head";
        QTest::newRow("empty") << "empty";
        QTest::newRow("one byte too many") << "long";
        QTest::newRow("for a record beyond the end (an older copy put back)") << "beyond";
        QTest::newRow("for records of another size") << "size";
    }
    void damagedJournalIsDiscarded()
    {
        QFETCH(QString, damage);
        TestEnv env;
        const QString path = env.file("Clienti.dak");
        const QString journal = RecordArchive::JournalPath(path);
        const QByteArray before = writeFilledArchive(path);
        if (damage == "beyond") {
            // The journal of record 5 of a longer copy of the archive.
            const QString copy = env.file("Copia.dak");
            QFile::copy(path, copy);
            // The temporary archive is destroyed at the end of this statement, which closes the
            // copy before LeaveJournal works on it.
            RecordArchive(copy, 4043, RecordArchive::Access::Write).append(filledRecord("quinto"));
            LeaveJournal(copy, 4043, 5, filledRecord("nuovo"));
            // Moved next to the four-record archive, this intact journal names a record 5 that
            // does not exist there. Applying it would lengthen the archive.
            QVERIFY(QFile::rename(RecordArchive::JournalPath(copy), journal));
        } else if (damage == "size") {
            const QString other = env.file("2025.sca");
            env.writeFile("2025.sca", QByteArray(3 * 2318, 'o'));
            // This journal is complete as well, but for records of 2318 bytes; written into an
            // archive of 4043-byte records it would cover only part of one.
            LeaveJournal(other, 2318, 1, QByteArray(2318, 'n'));
            QVERIFY(QFile::rename(RecordArchive::JournalPath(other), journal));
        } else {
            LeaveJournal(path, 4043, 3, filledRecord("nuovo"));
            QByteArray j = env.readFile("Clienti.dak.jnl");
            // The edits below rely on this size: byte 2016 falls inside the record and the last
            // byte belongs to the checksum. Each of those two edits flips a single bit.
            QCOMPARE(j.size(), 4043 + 16);
            if (damage == "record")
                j[16 + 2000] = char(j[16 + 2000] ^ 0x01);
            else if (damage == "checksum")
                j[j.size() - 1] = char(j[j.size() - 1] ^ 0x80);
            else if (damage == "short")
                j.chop(1);
            else if (damage == "head")
                j.truncate(12);
            else if (damage == "empty")
                j.clear();
            else if (damage == "long")
                j += '\0';
            env.writeFile("Clienti.dak.jnl", j);
        }
        // Shows that preparing the journal did not touch the archive, so the same check at the end
        // speaks for the opening alone.
        QCOMPARE(fileBytes(path), before);
        FakeCard card;
        // Moves on to record 3, the one the damaged journals were written for, where a wrongly
        // applied journal would be visible.
        card.label = "2";
        CardProtocol p(ClientLayout(), [&] { return path; }, card);
        p.next();
        // A journal that cannot be used is dropped without telling the user: the archive is still
        // whole and the command goes on.
        QCOMPARE(card.errors, 0);
        QCOMPARE(card.fields, ClientLayout().decode(filledRecord("vecchio3").constData()));
        QVERIFY(!QFile::exists(journal));
        QCOMPARE(fileBytes(path), before);
    }

    // Each archive has its own journal: the yearly archives of one year (and
    // the fixed ones) interrupted together are each settled with their own.
    void everyArchiveHasItsOwnJournal()
    {
        TestEnv env;
        // Three of the names differ only in their extension, so a journal named after "2024" alone
        // would be shared between them.
        const struct {
            const char* name;
            int size;
        } archives[] = {{"Clienti.dak", 4043}, {"Tariffario.dak", 4042}, {"2024.ser", 3758},
                        {"2024.sca", 2318},    {"2024.prt", 3403}};
        // Tags advance by two: the first archive is filled with "a" and its journal with "b", the
        // next with "c" and "d". A journal applied to the wrong archive would leave a letter that
        // does not belong there.
        char tag = 'a';
        for (const auto& a : archives) {
            env.writeFile(a.name, QByteArray(3 * a.size, tag));
            LeaveJournal(env.file(a.name), a.size, 2, QByteArray(a.size, char(tag + 1)));
            tag = char(tag + 2);
        }
        // Five archives and five journals.
        QCOMPARE(QDir(env.folder()).entryList(QDir::Files).size(), 10);
        tag = 'a';
        for (const auto& a : archives) {
            RecordArchive(env.file(a.name), a.size, RecordArchive::Access::Read).close();
            // Just the middle record comes from the journal, so the first archive reads as a
            // record of "a", one of "b" and one of "a".
            QCOMPARE(env.readFile(a.name),
                     QByteArray(a.size, tag) + QByteArray(a.size, char(tag + 1)) + QByteArray(a.size, tag));
            tag = char(tag + 2);
        }
        QCOMPARE(QDir(env.folder()).entryList(QDir::Files).size(), 5);
    }

    // Something other than a journal under the journal's name is never
    // followed, written or removed: reads and appends go on, updates in place
    // fail and change nothing.
    void somethingElseInTheJournalsPlace_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::newRow("a folder") << "folder";
        QTest::newRow("a link to another file") << "link";
        QTest::newRow("a pipe") << "pipe";
    }
    void somethingElseInTheJournalsPlace()
    {
        QFETCH(QString, kind);
        TestEnv env;
        const QString path = env.file("Clienti.dak");
        const QString journal = RecordArchive::JournalPath(path);
        writeArchive(path, 3);
        const QByteArray before = fileBytes(path);
        // The link's target. If a save followed the link, or truncated what it opened, this text
        // would change.
        env.writeFile("altro.txt", "non toccare");
        // For a pipe, an ordinary open waits until the other end is opened, so code that did not
        // look at the file type first could hang here instead of failing.
        if (kind == "link")
            QVERIFY(QFile::link(env.file("altro.txt"), journal));
        else if (kind == "folder")
            QVERIFY(QDir(env.folder()).mkdir("Clienti.dak.jnl"));
        else
            QCOMPARE(::mkfifo(QFile::encodeName(journal).constData(), 0666), 0);
        FakeCard card;
        CardProtocol p(ClientLayout(), [&] { return path; }, card);
        p.last();
        QCOMPARE(card.label, QString("3"));
        card.fields = clientValues("Cambiato");
        // The label is "3" after last, so this is an update, which cannot go ahead without a
        // journal to protect the record.
        QVERIFY(!p.save());
        QCOMPARE(card.errors, 1);
        QCOMPARE(fileBytes(path), before);
        // With an empty label the save becomes an append, which needs no journal and so still
        // works.
        card.label.clear();
        QVERIFY(p.save());
        QCOMPARE(card.label, QString("4"));
        QCOMPARE(env.readFile("altro.txt"), QByteArray("non toccare"));
        QCOMPARE(QFileInfo(journal).isSymLink(), kind == "link");
        QCOMPARE(QFileInfo(journal).isDir(), kind == "folder");
        // exists() follows a link, which is why the link case depends on altro.txt still being
        // there.
        QVERIFY(QFileInfo::exists(journal));  // left where it was
    }

    // --- another workstation's lock ---------------------------------------
    void lockHeldElsewhere_data()
    {
        QTest::addColumn<int>("held");
        QTest::addColumn<int>("holdMs");  // -1: until the end
        QTest::addColumn<bool>("save");   // a save (exclusive lock) or a walk (shared)
        QTest::addColumn<bool>("refused");
        QTest::newRow("save while another saves") << int(F_WRLCK) << -1 << true << true;
        QTest::newRow("walk while another saves") << int(F_WRLCK) << -1 << false << true;
        QTest::newRow("save while another reads") << int(F_RDLCK) << -1 << true << true;
        // Shared locks can be held together, so a walk goes through while another reader holds
        // one; an exclusive lock on either side excludes the other.
        QTest::newRow("walk while another reads") << int(F_RDLCK) << -1 << false << false;
        // The holder lets go after 300 ms, well within the time a command is prepared to wait, so
        // the save succeeds instead of giving up at once.
        QTest::newRow("save once the other lets go") << int(F_WRLCK) << 300 << true << false;
    }
    void lockHeldElsewhere()
    {
        QFETCH(int, held);
        QFETCH(int, holdMs);
        QFETCH(bool, save);
        QFETCH(bool, refused);
        TestEnv env;
        const QString path = env.file("Clienti.dak");
        writeArchive(path, 3);
        const QByteArray before = fileBytes(path);
        FakeCard card;
        card.label = "2";
        card.fields = clientValues("Atteso");
        CardProtocol p(ClientLayout(), [&] { return path; }, card);
        LockHolder other(path, short(held), holdMs);
        // The lock must really be held before the clock starts, or the command could slip in first
        // and the test would prove nothing.
        QVERIFY(other.locked());
        QElapsedTimer clock;
        clock.start();
        if (save)
            p.save();
        else
            p.next();
        const qint64 waited = clock.elapsed();
        if (refused) {
            QCOMPARE(card.errors, 1);
            QCOMPARE(card.label, QString("2"));
            QCOMPARE(card.fields.value(Client::Cognome), QString("Atteso"));
            QCOMPARE(fileBytes(path), before);
            // Waited for a while, then gave up rather than freezing.
            QVERIFY2(waited >= 1500 && waited < 20000, qPrintable(QString::number(waited)));
        } else {
            QCOMPARE(card.errors, 0);
            // A save updates record 2 and keeps its label, while a walk moves on to record 3.
            QCOMPARE(card.label, QString(save ? "2" : "3"));
        }
    }

    void rangesOfRecordsReadAtOnce()
    {
        TestEnv env;
        const QString path = env.file("Clienti.dak");
        writeArchive(path, 600, 100);  // more than one block, and a ragged tail
        RecordArchive a(path, 4043, RecordArchive::Access::Read);
        QCOMPARE(a.count(), 600);
        // Two threads read disjoint ranges of the same open archive.
        QStringList firstHalf, secondHalf;
        // Each thread fills a list of its own, so the one thing they share is the open archive.
        // Both ends of a range are included: 1 to 300 and 301 to 600 meet without a gap or an
        // overlap.
        auto collect = [&](int from, int to, QStringList* out) {
            a.forEach(from, to, [&](int n, const char* record) {
                *out << QString::number(n) + "=" + ClientLayout().decodeField(record, Client::Cognome);
                return true;
            });
        };
        std::thread other(collect, 301, 600, &secondHalf);
        collect(1, 300, &firstHalf);
        // The second list may be read only after the join, as the other thread writes to it until
        // then.
        other.join();
        QCOMPARE(firstHalf.size(), 300);
        QCOMPARE(secondHalf.size(), 300);
        QCOMPARE(firstHalf.first(), QString("1=Cliente1"));
        QCOMPARE(secondHalf.first(), QString("301=Cliente301"));
        QCOMPARE(secondHalf.last(), QString("600=Cliente600"));
        int visited = 0;
        // A range that ends just before it starts is valid and empty, so the callback is not
        // called. A range starting at 0 or reaching past record 600 throws instead.
        a.forEach(5, 4, [&](int, const char*) { return ++visited > 0; });
        QCOMPARE(visited, 0);
        QVERIFY_THROWS_EXCEPTION(ArchiveError, a.forEach(0, 3, [](int, const char*) { return true; }));
        QVERIFY_THROWS_EXCEPTION(ArchiveError, a.forEach(599, 601, [](int, const char*) { return true; }));
    }

    void twoProcessesAppendConcurrently()
    {
        TestEnv env;
        const QString path = env.file("Clienti.dak");
        QProcess a, b;
        // The children are this same program; main recognises their first argument and appends
        // instead of running the tests.
        const QString self = QCoreApplication::applicationFilePath();
        // Both are started before either is waited for, so their saves overlap. The archive does
        // not exist yet, so they also compete to create it.
        a.start(self, {"--append-child", path, "500", "A"});
        b.start(self, {"--append-child", path, "500", "B"});
        QVERIFY(a.waitForFinished(300000));
        QVERIFY(b.waitForFinished(300000));
        QCOMPARE(a.exitCode(), 0);
        QCOMPARE(b.exitCode(), 0);
        const QByteArray bytes = fileBytes(path);
        // 500 records from each child. Two appends that took the same position would leave the
        // file shorter than 1000 records.
        QCOMPARE(bytes.size(), 1000 * 4043);
        QSet<QString> seen;
        for (int i = 0; i < 1000; ++i) {
            const QStringList v = ClientLayout().decode(bytes.constData() + qint64(i) * 4043);
            QCOMPARE(v.value(Client::Nome), QString("Mario"));
            seen.insert(v.value(Client::Cognome));
        }
        // A thousand different surnames, with "Mario" found in each record, show that no record
        // was written twice, lost or mixed with another.
        QCOMPARE(seen.size(), 1000);
    }
};

int main(int argc, char** argv)
{
    // Tested before Qt Test sees the arguments, since it would not know this option. The count of
    // 5 is the program name, the option, the path, the number of records and the tag.
    if (argc == 5 && QByteArray(argv[1]) == "--append-child")
        return appendChild(QString::fromLocal8Bit(argv[2]), QByteArray(argv[3]).toInt(), QString::fromLocal8Bit(argv[4]));
    // Has to exist before the tests run, because applicationFilePath, used to start the children,
    // depends on it.
    QCoreApplication app(argc, argv);
    TestArchive t;
    return QTest::qExec(&t, argc, argv);
}

#include "test_archive.moc"
