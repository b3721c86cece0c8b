#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTest>
#include <thread>

#include "TestSupport.h"
#include "clients/ClientRecord.h"
#include "core/CardProtocol.h"
#include "core/RecordArchive.h"
#include "core/SafeFile.h"

namespace {

// A card without a window: what the protocol shows and loads is recorded.
class FakeCard : public CardView {
public:
    QString label;
    QStringList fields;
    QStringList infos;
    int errors = 0;
    QString positionLabel() const override { return label; }
    void setPositionLabel(const QString& t) override { label = t; }
    QStringList values() const override { return fields; }
    void load(const QStringList& v) override { fields = v; }
    void information(const QString& t) override { infos << t; }
    void archiveError() override { ++errors; }
};

QStringList clientValues(const QString& surname)
{
    QStringList v;
    for (int i = 0; i < ClientLayout().fieldCount(); ++i)
        v << QString();
    v[Client::Cognome] = surname;
    v[Client::Nome] = QStringLiteral("Mario");
    return v;
}

QByteArray fileBytes(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

void writeArchive(const QString& path, int records, int extraBytes = 0)
{
    ArchiveBuilder b(ClientLayout());
    for (int i = 1; i <= records; ++i)
        b.add({{"Cognome", QStringLiteral("Cliente%1").arg(i)}});
    b.addRaw(QByteArray(extraBytes, 'x'));
    b.writeTo(path);
}

// Child mode: appends `n` records tagged `tag`, one command each, as a card would.
int appendChild(const QString& path, int n, const QString& tag)
{
    FakeCard card;
    CardProtocol p(ClientLayout(), [&] { return path; }, card);
    for (int i = 0; i < n; ++i) {
        card.label.clear();
        card.fields = clientValues(QStringLiteral("%1-%2").arg(tag).arg(i));
        if (!p.save())
            return 1;
    }
    return 0;
}

}  // namespace

class TestArchive : public QObject {
    Q_OBJECT
private slots:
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
        char buf[51];
        FixedText::encode(QString(60, QLatin1Char('a')) , 50, buf);
        QCOMPARE(int(static_cast<unsigned char>(buf[0])), 50);
        QCOMPARE(QByteArray(buf + 1, 50), QByteArray(50, 'a'));
        char flag[3];
        FixedText::encode(YesNoFlag::text(true), 2, flag);
        QCOMPARE(QByteArray(flag, 3), QByteArray("\x02\x53\xEC", 3));
        FixedText::encode(YesNoFlag::text(false), 2, flag);
        QCOMPARE(QByteArray(flag, 3), QByteArray("\x02\x4E\x6F", 3));
        char euro[6];
        FixedText::encode(QStringLiteral("  € 5 "), 5, euro);
        QCOMPARE(QByteArray(euro, 6), QByteArray("\x03\x80\x20\x35\x00\x00", 6));
        // A length byte above the capacity reads as the capacity.
        const char damaged[4] = {char(200), 'a', 'b', 'c'};
        QCOMPARE(FixedText::decode(damaged, 3), QString("abc"));
        QVERIFY(YesNoFlag::isTicked(QStringLiteral("Sì")));
        QVERIFY(!YesNoFlag::isTicked(QStringLiteral("si")));
        QVERIFY(!YesNoFlag::isTicked(QString()));
    }

    void newClientSavedByteForByte()
    {
        TestEnv env;
        const QString path = env.file("Clienti.dak");
        FakeCard card;
        card.fields = clientValues(QStringLiteral("  Città €  "));
        card.fields[Client::Zona] = QString(60, QLatin1Char('Z'));
        card.fields[Client::Decorrenza] = QStringLiteral("20/05/2025");
        CardProtocol p(ClientLayout(), [&] { return path; }, card);
        QVERIFY(p.save());
        QCOMPARE(card.label, QString("1"));
        QCOMPARE(card.infos, QStringList{kRecordInsertedText});
        const QByteArray bytes = fileBytes(path);
        QCOMPARE(bytes.size(), 4043);
        QCOMPARE(bytes.mid(0, 8), QByteArray("\x07" "Citt\xE0 \x80", 8));
        QCOMPARE(bytes.mid(8, 43), QByteArray(43, '\0'));
        QCOMPARE(bytes.mid(51, 6), QByteArray("\x05Mario"));
        QCOMPARE(bytes.at(2291), char(50));
        QCOMPARE(bytes.mid(2292, 50), QByteArray(50, 'Z'));
        QCOMPARE(bytes.mid(2393, 11), QByteArray("\x0A" "20/05/2025"));
        QCOMPARE(bytes.mid(3792, 251), QByteArray(251, '\0'));
    }

    void navigation_data()
    {
        QTest::addColumn<int>("records");
        QTest::addColumn<int>("extra");
        QTest::newRow("empty") << 0 << 0;
        QTest::newRow("one") << 1 << 0;
        QTest::newRow("seven") << 7 << 0;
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
        const auto surname = [&] { return card.fields.value(Client::Cognome); };
        if (records == 0) {
            card.label = "3";
            p.first();
            p.last();
            p.previous();
            QCOMPARE(card.label, QString("3"));  // left as it was
            p.next();
            QCOMPARE(card.label, QString());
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
        card.fields.clear();
        p.previous();  // on record 1: nothing, not even a read
        QVERIFY(card.fields.isEmpty());
        card.label.clear();  // a new card
        p.next();
        QCOMPARE(card.label, QString("1"));
        card.label = " ";
        p.previous();
        QCOMPARE(card.label, QString("1"));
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
        card.fields[Client::Nome] = "Cambiato";
        QVERIFY(p.save());
        QCOMPARE(card.infos.last(), kRecordUpdatedText);
        QCOMPARE(fileBytes(path).size(), 8 * 4043);
        card.label = "3";
        card.fields = clientValues("Terzo");
        QVERIFY(p.save());
        const QByteArray bytes = fileBytes(path);
        QCOMPARE(bytes.size(), 8 * 4043);
        QCOMPARE(ClientLayout().decodeField(bytes.constData() + 2 * 4043, Client::Cognome), QString("Terzo"));
        QCOMPARE(ClientLayout().decodeField(bytes.constData() + 7 * 4043, Client::Nome), QString("Cambiato"));
    }

    void raggedArchiveAppendsAtWholeRecord()
    {
        TestEnv env;
        const QString path = env.file("Clienti.dak");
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
        QCOMPARE(card.errors, 2);
        QCOMPARE(card.label, label);
        QCOMPARE(card.fields.value(Client::Cognome), QString("Intatto"));
        QCOMPARE(fileBytes(path), before);
    }

    void notAccessibleArchive()
    {
        TestEnv env;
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
        QTest::newRow("append, write fails") << "" << false << 0;
        QTest::newRow("append, flush fails") << "" << true << 0;
        QTest::newRow("append over a ragged tail, flush fails") << "" << true << 100;
        QTest::newRow("update, write fails") << "2" << false << 0;
        QTest::newRow("update, flush fails") << "2" << true << 0;
    }
    void failingWriteLeavesTheArchiveAsItWas()
    {
        QFETCH(QString, label);
        QFETCH(bool, onFlush);
        QFETCH(int, tail);
        TestEnv env;
        const QString path = env.file("Clienti.dak");
        writeArchive(path, 4, tail);
        const QByteArray before = fileBytes(path);
        FakeCard card;
        card.label = label;
        card.fields = clientValues("Guasto");
        CardProtocol p(ClientLayout(), [&] { return path; }, card);
        if (onFlush)
            FileFaults::failOnCommit();
        else
            FileFaults::failOnWrite(1);
        QVERIFY(!p.save());
        QCOMPARE(card.errors, 1);
        QCOMPARE(card.label, label);
        QVERIFY(card.infos.isEmpty());
        QCOMPARE(fileBytes(path), before);
        // The next save goes through.
        QVERIFY(p.save());
        QCOMPARE(fileBytes(path).size(), label.isEmpty() ? 5 * 4043 : 4 * 4043 + tail);
    }

    void shortReadIsAFailure()
    {
        TestEnv env;
        const QString path = env.file("Clienti.dak");
        writeArchive(path, 1, 4000);  // one record and most of a second
        RecordArchive a(path, 4043, RecordArchive::Access::Read);
        QCOMPARE(a.count(), 1);
        QVERIFY_THROWS_EXCEPTION(ArchiveError, a.read(2));
        QVERIFY_THROWS_EXCEPTION(ArchiveError, a.read(0));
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
        auto collect = [&](int from, int to, QStringList* out) {
            a.forEach(from, to, [&](int n, const char* record) {
                *out << QString::number(n) + "=" + ClientLayout().decodeField(record, Client::Cognome);
                return true;
            });
        };
        std::thread other(collect, 301, 600, &secondHalf);
        collect(1, 300, &firstHalf);
        other.join();
        QCOMPARE(firstHalf.size(), 300);
        QCOMPARE(secondHalf.size(), 300);
        QCOMPARE(firstHalf.first(), QString("1=Cliente1"));
        QCOMPARE(secondHalf.first(), QString("301=Cliente301"));
        QCOMPARE(secondHalf.last(), QString("600=Cliente600"));
        int visited = 0;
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
        const QString self = QCoreApplication::applicationFilePath();
        a.start(self, {"--append-child", path, "500", "A"});
        b.start(self, {"--append-child", path, "500", "B"});
        QVERIFY(a.waitForFinished(300000));
        QVERIFY(b.waitForFinished(300000));
        QCOMPARE(a.exitCode(), 0);
        QCOMPARE(b.exitCode(), 0);
        const QByteArray bytes = fileBytes(path);
        QCOMPARE(bytes.size(), 1000 * 4043);
        QSet<QString> seen;
        for (int i = 0; i < 1000; ++i) {
            const QStringList v = ClientLayout().decode(bytes.constData() + qint64(i) * 4043);
            QCOMPARE(v.value(Client::Nome), QString("Mario"));
            seen.insert(v.value(Client::Cognome));
        }
        QCOMPARE(seen.size(), 1000);
    }
};

int main(int argc, char** argv)
{
    if (argc == 5 && QByteArray(argv[1]) == "--append-child")
        return appendChild(QString::fromLocal8Bit(argv[2]), QByteArray(argv[3]).toInt(), QString::fromLocal8Bit(argv[4]));
    QCoreApplication app(argc, argv);
    TestArchive t;
    return QTest::qExec(&t, argc, argv);
}

#include "test_archive.moc"
