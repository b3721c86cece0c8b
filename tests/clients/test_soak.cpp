// A seeded random run of card commands against the client card and a plain
// in-memory model of the archive. After every command the card agrees with
// the model; at the end the file equals the model byte for byte. Two
// processes doing this on one archive end with every record of both intact.
// A process saving cards, killed at random moments, never leaves a torn
// record nor loses a save it reported.
#include <QApplication>
#include <QComboBox>
#include <QElapsedTimer>
#include <QFile>
#include <QLineEdit>
#include <QProcess>
#include <QRandomGenerator>
#include <QSet>
#include <QTemporaryDir>
#include <QTest>
#include <QTextStream>
#include <csignal>
#include <optional>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

#include "TestSupport.h"
#include "app/Shell.h"
#include "clients/Anagrafica.h"
#include "clients/ClientRecord.h"
#include "clients/TrovaClienti.h"
#include "ui/SearchWindow.h"
#include "core/CardProtocol.h"
#include "core/Cp1252.h"
#include "core/RecordArchive.h"
#include "core/TextRoutines.h"
#include "ui/Widgets.h"

namespace {

// Fields the run types into, with what typing them does to the text.
struct Typed {
    int field;
    bool upper;
};
const Typed kTyped[] = {{Client::Cognome, false}, {Client::Nome, false},     {Client::Cognome, false},
                        {Client::Nome, false},    {Client::CodFisc, true},   {Client::Zona, false},
                        {Client::Recapito, false}, {Client::Note, false},    {Client::Sesso, true},
                        {Client::Categoria, false}};

const QString kAlphabet = QStringLiteral("abcdefghijklmnopqrstuvwxyz ABCDEFGHIJ àèéìòù€'-.0123456789Жλ");

// The text a field holds once stored: trimmed, in the code page, cut to its capacity.
QString stored(const QString& typed, int capacity)
{
    QByteArray b = Cp1252::encode(Trim(typed));
    b.truncate(capacity);
    return Trim(Cp1252::decode(b));
}

class SoakRun {
public:
    SoakRun(quint32 seed, const QString& archive) : m_rng(seed), m_path(archive) {}

    QVector<QStringList> records;  // the model archive
    QMap<int, QStringList> mine;   // for the shared run: record number -> values saved by this process
    bool shared = false;

    bool step()
    {
        // Weighted so that many cards get both names and are saved.
        const int roll = m_rng.bounded(shared ? 70 : 100);
        if (roll < 8) {
            click("cmdNuovo");
            newCard();
            // Most new cards are filled in and saved straight away.
            if (m_rng.bounded(10) < 8) {
                typeInto(kTyped[0], QStringLiteral("Cliente %1").arg(m_rng.bounded(100000)));
                typeInto(kTyped[1], QStringLiteral("Nome%1").arg(m_rng.bounded(100)));
                save();
            }
        } else if (roll < 45) {
            typeSomething();
        } else if (roll < 60) {
            save();
        } else if (roll < 70) {
            reopen();
        } else if (roll < 78) {
            click("cmdPrimo");
            navigate(records.isEmpty() ? -1 : 1);
        } else if (roll < 86) {
            previous();
        } else if (roll < 94) {
            next();
        } else {
            click("cmdUltimo");
            navigate(records.isEmpty() ? -1 : records.size());
        }
        return agrees();
    }

    void newCard()
    {
        m_card = QStringList();
        for (int i = 0; i < ClientLayout().fieldCount(); ++i)
            m_card << QString();
        const QString today = DateToText(Env::clock().today());
        m_card[Client::Decorrenza] = today;
        m_card[Client::Scadenza] = today;
        m_card[Client::Preavviso] = "0";
        m_card[Client::Totale] = "0,00";
        m_card[Client::Rata] = "0,00";
        m_unstorable.clear();
        m_label = 0;
    }

    bool agrees() const
    {
        if (ControlText(frmAnagrafica, "lblPosizione") != (m_label ? QString::number(m_label) : QString())) {
            qWarning() << "label" << ControlText(frmAnagrafica, "lblPosizione") << m_label;
            return false;
        }
        for (int i = 0; i < ClientLayout().fieldCount(); ++i) {
            const QString shown = Trim(ControlText(frmAnagrafica, ClientLayout().field(i).control));
            if (stored(shown, ClientLayout().field(i).capacity) != m_card[i]) {
                qWarning() << "field" << ClientLayout().field(i).name << shown << m_card[i];
                return false;
            }
        }
        return true;
    }

private:
    static void click(const char* name)
    {
        QTest::mouseClick(frmAnagrafica->findChild<ClickLabel*>(QString::fromLatin1(name)), Qt::LeftButton);
    }

    void typeSomething()
    {
        QString text;
        const int len = m_rng.bounded(14);
        for (int i = 0; i < len; ++i)
            text += kAlphabet.at(m_rng.bounded(int(kAlphabet.size())));
        typeInto(kTyped[m_rng.bounded(int(std::size(kTyped)))], text);
    }

    void typeInto(const Typed& t, const QString& text)
    {
        const FieldDef& f = ClientLayout().field(t.field);
        auto* e = frmAnagrafica->findChild<QLineEdit*>(QString::fromLatin1(f.control));
        e->setFocus();
        e->selectAll();
        QTest::keyClick(e, Qt::Key_Delete);
        TypeText(e, text);
        // Key by key: the typing limit, then the rewrite on each release.
        QString expected;
        for (QChar c : text) {
            if (expected.size() < f.capacity)
                expected += c;
            if (t.upper)
                expected = TrimUpper(expected);
        }
        m_card[t.field] = stored(expected, f.capacity);
        // A character the code page cannot hold stays on the card and makes Save refuse it.
        if (Cp1252::canEncode(expected))
            m_unstorable.remove(t.field);
        else
            m_unstorable.insert(t.field);
    }

    void save()
    {
        auto* messages = static_cast<RecordingMessages*>(&Seams::messages());
        messages->clear();
        click("cmdSalva");
        if (m_card[Client::Cognome].isEmpty() || m_card[Client::Nome].isEmpty() || !m_unstorable.isEmpty())
            return;  // refused with a warning; nothing written
        const int n = ControlText(frmAnagrafica, "lblPosizione").toInt();
        if (m_label == 0) {
            if (!shared)
                records.append(m_card);
            m_label = shared ? n : records.size();
        } else if (!shared) {
            records[m_label - 1] = m_card;
        }
        if (shared)
            mine[m_label] = m_card;
    }

    void reopen()
    {
        QList<int> numbers = shared ? mine.keys() : QList<int>();
        if (!shared)
            for (int i = 1; i <= records.size(); ++i)
                numbers << i;
        if (numbers.isEmpty())
            return;
        const int n = numbers.at(m_rng.bounded(int(numbers.size())));
        // As a double click in the client search hands it over.
        HandOverRecord(ClientHandOver(), ClientLayout(), m_path, QStringLiteral("clienti"), n);
        m_unstorable.clear();
        m_label = n;
        m_card = shared ? mine[n] : records[n - 1];
    }

    void navigate(int n)
    {
        if (n < 0)
            return;  // empty archive: the label stays
        m_label = n;
        m_card = records[n - 1];
        m_unstorable.clear();
    }

    void previous()
    {
        click("cmdIndietro");
        if (m_label == 1 || records.isEmpty())
            return;
        navigate(m_label == 0 ? 1 : m_label - 1);
    }

    void next()
    {
        click("cmdAvanti");
        if (records.isEmpty()) {
            m_label = 0;
            return;
        }
        if (m_label < records.size())
            navigate(m_label + 1);
    }

    QRandomGenerator m_rng;
    QString m_path;
    QStringList m_card;
    QSet<int> m_unstorable;  // fields showing a character the archive cannot hold
    int m_label = 0;
};

// Runs `steps` commands; returns false at the first disagreement.
bool runSoak(SoakRun& run, int steps)
{
    run.newCard();
    for (int i = 0; i < steps; ++i)
        if (!run.step()) {
            qWarning() << "disagreement at step" << i;
            return false;
        }
    return true;
}

int sharedChild(const QString& folder, quint32 seed, const QString& dump)
{
    TestEnv env;
    env.programFolder.dir.remove();
    struct Fixed : ProgramFolder {
        QString p;
        QString path() const override { return p; }
    } fixed;
    fixed.p = folder;
    Env::setProgramFolder(&fixed);
    Shell shell;
    ShowWindow(frmAnagrafica);
    SoakRun run(seed, folder + "Clienti.dak");
    run.shared = true;
    if (!runSoak(run, 800))
        return 1;
    QFile out(dump);
    if (!out.open(QIODevice::WriteOnly))
        return 2;
    for (auto it = run.mine.cbegin(); it != run.mine.cend(); ++it)
        out.write(QByteArray::number(it.key()) + ' ' + ClientLayout().encode(it.value()).toHex() + '\n');
    Env::setProgramFolder(nullptr);
    return 0;
}


// --- the kill test -------------------------------------------------------

constexpr int kKillRecords = 6;

// Record n at version v: every field says "n:v;" as often as it fits, so a
// record half of one version and half of another matches neither.
QByteArray versionRecord(int n, int v)
{
    const QString tag = QStringLiteral("%1:%2;").arg(n).arg(v);
    QStringList values;
    for (int i = 0; i < ClientLayout().fieldCount(); ++i)
        values << tag.repeated(250 / int(tag.size()) + 1);
    return ClientLayout().encode(values);
}

// The version a record claims (from its first field), or -1.
int claimedVersion(int n, const QByteArray& record)
{
    const QString first = ClientLayout().decodeField(record.constData(), Client::Cognome);
    const QStringList parts = first.section(QLatin1Char(';'), 0, 0).split(QLatin1Char(':'));
    bool ok = false;
    const int v = parts.size() == 2 && parts[0] == QString::number(n) ? parts[1].toInt(&ok) : -1;
    return ok && record == versionRecord(n, v) ? v : -1;
}

// A card with no window: the same save the client card runs.
class SilentCard : public CardView {
public:
    QString label;
    QStringList fields;
    QString positionLabel() const override { return label; }
    void setPositionLabel(const QString& t) override { label = t; }
    QStringList values() const override { return fields; }
    void load(const QStringList& v) override { fields = v; }
    void information(const QString&) override {}
    void archiveError() override {}
    void unstorableCharacter(int, const QString&) override {}
};

// The child: saves record after record over existing ones, telling the
// parent each save it tries ("T n v") and each one it reported done ("K n v")
// before going on. It runs until it is killed.
[[noreturn]] void savingChild(const QString& path, QVector<int> version, quint32 seed, int out)
{
    SilentCard card;
    CardProtocol protocol(ClientLayout(), [&] { return path; }, card);
    QRandomGenerator rng(seed);
    for (;;) {
        const int n = 1 + int(rng.bounded(kKillRecords));
        const int v = ++version[n];
        const QByteArray tried = "T " + QByteArray::number(n) + ' ' + QByteArray::number(v) + '\n';
        if (::write(out, tried.constData(), size_t(tried.size())) != tried.size())
            ::_exit(2);
        card.label = QString::number(n);
        card.fields = ClientLayout().decode(versionRecord(n, v).constData());
        if (!protocol.save())
            ::_exit(3);
        const QByteArray done = "K" + tried.mid(1);
        if (::write(out, done.constData(), size_t(done.size())) != done.size())
            ::_exit(2);
    }
}

struct KillFigures {
    int kills = 0;
    int acknowledged = 0;
    int journalsLeft = 0;   // kills that left a journal behind
    int tornInPlace = 0;    // records torn in the file itself, before the journal was settled
    qint64 checked = 0;
    int torn = 0;
    int lost = 0;
};

constexpr int kKills = 300;

// Kills a saving child at a random moment `kKills` times over the archive at
// `path` and checks the archive: every record wholly one version, never older
// than the last save reported. Every second kill is checked at once (so the
// check settles what the kill left); otherwise the next child settles it, and
// may itself be killed doing so. Prints the figures; returns 0 when it could
// run, whatever it found.
int killRun(const QString& path)
{
    QTextStream out(stdout);
    const auto broken = [&](const char* what) {
        out << "cannot run: " << what << Qt::endl;
        return 1;
    };
    const QString journal = RecordArchive::JournalPath(path);
    {
        QByteArray start;
        for (int n = 1; n <= kKillRecords; ++n)
            start += versionRecord(n, 0);
        QFile f(path);
        if (!f.open(QIODevice::WriteOnly) || f.write(start) != start.size())
            return broken("archive not written");
    }
    QVector<int> tried(kKillRecords + 1, 0), acked(kKillRecords + 1, 0);

    // How long one save takes here, so the kills fall across whole saves.
    qint64 perSaveUs = 0;
    {
        SilentCard card;
        CardProtocol protocol(ClientLayout(), [&] { return path; }, card);
        QElapsedTimer t;
        t.start();
        for (int i = 0; i < 20; ++i) {
            card.label = QString::number(1 + i % kKillRecords);
            card.fields = ClientLayout().decode(versionRecord(1 + i % kKillRecords, 0).constData());
            if (!protocol.save())
                return broken("save failed");
        }
        perSaveUs = t.nsecsElapsed() / 20000;
    }
    const int windowUs = int(qBound(qint64(50), 2 * perSaveUs, qint64(100000)));

    KillFigures f;
    QRandomGenerator rng(20250520);
    const auto check = [&] {
        f.journalsLeft += QFile::exists(journal) ? 1 : 0;
        QFile file(path);
        if (!file.open(QIODevice::ReadOnly))
            return false;
        const QByteArray raw = file.readAll();
        for (int n = 1; n <= kKillRecords; ++n)
            if (claimedVersion(n, raw.mid(qint64(n - 1) * 4043, 4043)) < 0)
                ++f.tornInPlace;
        try {
            RecordArchive archive(path, 4043, RecordArchive::Access::Read);
            if (archive.count() != kKillRecords)
                return false;
            for (int n = 1; n <= kKillRecords; ++n) {
                const int v = claimedVersion(n, archive.read(n));
                ++f.checked;
                if (v < 0 || v > tried[n])
                    ++f.torn;
                else if (v < acked[n])
                    ++f.lost;
            }
        } catch (...) {
            return false;
        }
        return true;
    };

    for (int round = 0; round < kKills; ++round) {
        int pipeEnds[2];
        if (::pipe(pipeEnds) != 0)
            return broken("pipe");
        const pid_t child = ::fork();
        if (child < 0)
            return broken("fork");
        if (child == 0) {
            ::close(pipeEnds[0]);
            savingChild(path, tried, rng.generate(), pipeEnds[1]);
        }
        ::close(pipeEnds[1]);
        // The kill falls within the first two saves or so, once the child
        // has begun its first.
        QByteArray said;
        char buf[4096];
        while (!said.contains('\n')) {
            const ssize_t got = ::read(pipeEnds[0], buf, sizeof buf);
            if (got <= 0)
                break;
            said.append(buf, got);
        }
        std::this_thread::sleep_for(std::chrono::microseconds(rng.bounded(windowUs)));
        ::kill(child, SIGKILL);
        int status = 0;
        if (::waitpid(child, &status, 0) != child || !WIFSIGNALED(status) || WTERMSIG(status) != SIGKILL)
            return broken("the saving child stopped by itself");
        ++f.kills;
        for (ssize_t got; (got = ::read(pipeEnds[0], buf, sizeof buf)) > 0;)
            said.append(buf, got);
        ::close(pipeEnds[0]);
        for (const QByteArray& line : said.split('\n')) {
            const QList<QByteArray> w = line.split(' ');
            if (w.size() != 3)
                continue;
            const int n = w[1].toInt();
            const int v = w[2].toInt();
            if (n < 1 || n > kKillRecords)
                return broken("the child named no record");
            if (w[0] == "T") {
                tried[n] = v;
            } else {
                acked[n] = v;
                ++f.acknowledged;
            }
        }
        if ((round % 2 == 0 || round == kKills - 1) && !check())
            return broken("the archive could not be read");
    }
    out << f.kills << ' ' << f.acknowledged << ' ' << f.checked << ' ' << f.torn << ' ' << f.lost << ' '
        << f.journalsLeft << ' ' << f.tornInPlace << Qt::endl;
    return 0;
}

}  // namespace

class TestSoak : public QObject {
    Q_OBJECT
private slots:
    void fiveThousandCommands()
    {
        TestEnv env;
        Shell shell;
        ShowWindow(frmAnagrafica);
        ShowActive(frmAnagrafica);
        SoakRun run(20251217, env.file("Clienti.dak"));
        QVERIFY(runSoak(run, 5000));
        QByteArray expected;
        for (const QStringList& r : run.records)
            expected += ClientLayout().encode(r);
        QCOMPARE(env.readFile("Clienti.dak"), expected);
        QVERIFY2(run.records.size() > 50, qPrintable(QString::number(run.records.size())));
    }

    void twoProcessesShareOneArchive()
    {
        TestEnv env;
        const QString self = QCoreApplication::applicationFilePath();
        QProcess a, b;
        a.start(self, {"--shared-child", env.folder(), "11", env.folder() + "a.txt"});
        b.start(self, {"--shared-child", env.folder(), "22", env.folder() + "b.txt"});
        QVERIFY(a.waitForFinished(600000));
        QVERIFY(b.waitForFinished(600000));
        QCOMPARE(a.exitCode(), 0);
        QCOMPARE(b.exitCode(), 0);
        const QByteArray file = env.readFile("Clienti.dak");
        QCOMPARE(file.size() % 4043, 0);
        int total = 0;
        for (const QString dump : {"a.txt", "b.txt"}) {
            const QList<QByteArray> lines = env.readFile(dump).split('\n');
            for (const QByteArray& line : lines) {
                if (line.isEmpty())
                    continue;
                const int n = line.left(line.indexOf(' ')).toInt();
                const QByteArray rec = QByteArray::fromHex(line.mid(line.indexOf(' ') + 1));
                QCOMPARE(file.mid(qint64(n - 1) * 4043, 4043), rec);
                ++total;
            }
        }
        QCOMPARE(total, file.size() / 4043);
    }

    // The real thing: a process saving cards over existing records, killed
    // at random moments (see killRun). In a folder in memory a save takes no
    // flushing time, so more kills fall in the middle of a write in place.
    void killedWhileSavingNeverTearsNorLoses_data()
    {
        QTest::addColumn<bool>("inMemory");
        QTest::newRow("folder on disk") << false;
        QTest::newRow("folder in memory") << true;
    }
    void killedWhileSavingNeverTearsNorLoses()
    {
        QFETCH(bool, inMemory);
        TestEnv env;
        std::optional<QTemporaryDir> memory;
        if (inMemory) {
            memory.emplace(QStringLiteral("/dev/shm/varlendo-XXXXXX"));
            if (!memory->isValid())
                QSKIP("no folder in memory here");
        }
        const QString path = inMemory ? memory->filePath("Clienti.dak") : env.file("Clienti.dak");
        // The killing runs in a process of its own without the window set:
        // a small process forks its saving children far faster. Under the
        // address sanitizer a small quarantine keeps it small too.
        QProcess run;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        const QString asan = environment.value(QStringLiteral("ASAN_OPTIONS"));
        environment.insert(QStringLiteral("ASAN_OPTIONS"),
                           (asan.isEmpty() ? QString() : asan + QLatin1Char(':')) + QStringLiteral("quarantine_size_mb=8"));
        run.setProcessEnvironment(environment);
        run.start(QCoreApplication::applicationFilePath(), {"--kill-run", path});
        QVERIFY(run.waitForFinished(300000));
        const QByteArray said = run.readAllStandardOutput();
        QVERIFY2(run.exitStatus() == QProcess::NormalExit && run.exitCode() == 0, said.constData());
        const QList<QByteArray> n = said.trimmed().split(' ');
        QCOMPARE(n.size(), 7);
        qInfo("kill test, %s: %s kills, %s acknowledged saves, %s records checked, %s torn, %s lost "
              "(%s kills left a journal, %s records were torn in place before it was settled)",
              inMemory ? "in memory" : "on disk", n[0].constData(), n[1].constData(), n[2].constData(),
              n[3].constData(), n[4].constData(), n[5].constData(), n[6].constData());
        QCOMPARE(n[0].toInt(), kKills);
        QVERIFY(n[1].toInt() > 0);
        QCOMPARE(n[2].toInt(), (kKills / 2 + 1) * kKillRecords);
        QCOMPARE(n[3].toInt(), 0);
        QCOMPARE(n[4].toInt(), 0);
        QVERIFY(!QFile::exists(RecordArchive::JournalPath(path)));
    }
};

int main(int argc, char** argv)
{
    if (argc == 3 && QByteArray(argv[1]) == "--kill-run")
        return killRun(QString::fromLocal8Bit(argv[2]));
    if (argc == 5 && QByteArray(argv[1]) == "--shared-child") {
        qputenv("QT_QPA_PLATFORM", "offscreen");
        QApplication app(argc, argv);
        return sharedChild(QString::fromLocal8Bit(argv[2]), QByteArray(argv[3]).toUInt(), QString::fromLocal8Bit(argv[4]));
    }
    QApplication app(argc, argv);
    TestSoak t;
    return QTest::qExec(&t, argc, argv);
}

#include "test_soak.moc"
