// A seeded random run of card commands against the client card and a plain
// in-memory model of the archive. After every command the card agrees with
// the model; at the end the file equals the model byte for byte. Two
// processes doing this on one archive end with every record of both intact.
// A process saving cards, killed at random moments, never leaves a torn
// record nor loses a save it reported.
#include <QApplication>
#include <QComboBox>
#include <QFile>
#include <QLineEdit>
#include <QProcess>
#include <QRandomGenerator>
#include <QSet>
#include <QTemporaryDir>
#include <QTest>
#include <QTextStream>
#include <cerrno>
#include <chrono>
#include <cmath>
#include <csignal>
#include <optional>
#include <sys/prctl.h>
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
    void archiveError(const QString&) override {}
    void unstorableCharacter(int, const QString&) override {}
};

// How the parent times a kill and what the child does meanwhile.
enum class KillPlan {
    AfterAck,  // the child stops after its j-th acknowledged save; killed there
    FirstSave, // killed at a random moment within the child's first save
    NextSave,  // killed at a random moment after the j-th acknowledged save, within the next
};

// The child: saves record after record over existing ones, telling the
// parent when each save begins ("T n v") and when it was reported done
// ("K n v ns", with how long that save took here). With `stopAfter` > 0 it
// waits for the kill after that many saves; otherwise it runs until killed.
[[noreturn]] void savingChild(const QString& path, QVector<int> version, quint32 seed, int out, int stopAfter)
{
    SilentCard card;
    CardProtocol protocol(ClientLayout(), [&] { return path; }, card);
    QRandomGenerator rng(seed);
    const auto say = [out](const QByteArray& line) {
        if (::write(out, line.constData(), size_t(line.size())) != line.size())
            ::_exit(2);
    };
    int n = 0, v = 0;
    QByteArray which;
    // The next save's card is made ready before the last one is reported, so
    // that between a report and the next save there is next to nothing.
    const auto prepare = [&] {
        n = 1 + int(rng.bounded(kKillRecords));
        v = ++version[n];
        card.label = QString::number(n);
        card.fields = ClientLayout().decode(versionRecord(n, v).constData());
        which = QByteArray::number(n) + ' ' + QByteArray::number(v);
    };
    prepare();
    for (int saves = 0;; ++saves) {
        if (stopAfter > 0 && saves == stopAfter)
            for (;;)
                ::pause();
        say("T " + which + '\n');
        const auto began = std::chrono::steady_clock::now();
        if (!protocol.save())
            ::_exit(3);
        const auto took = std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::steady_clock::now() - began);
        const QByteArray done = "K " + which + ' ' + QByteArray::number(qint64(took.count())) + '\n';
        prepare();
        say(done);
    }
}

struct KillFigures {
    int kills = 0;
    int acknowledged = 0;
    int checks = 0;
    qint64 checked = 0;
    int torn = 0;
    int lost = 0;
    int tornInPlace = 0;  // records torn in the file itself, before the journal was settled
    // Where the kills fell, as seen afterwards in the file, the journal and
    // what the child had said.
    int beforeWrite = 0;  // a save had begun, nothing of it was written yet
    int insideWrite = 0;  // it left its journal, or a record torn in place
    int afterWrite = 0;   // written whole, not yet reported
    int afterAck = 0;     // between saves, after one was reported
    int inLaterSave = 0;  // inside a save that followed a reported one
};

constexpr int kKills = 300;          // at least this many kills...
constexpr int kMostKills = 3000;     // ...and more, up to this, until every phase was hit
constexpr int kKillsPerPhase = 10;

bool everyPhaseHit(const KillFigures& f)
{
    return f.beforeWrite >= kKillsPerPhase && f.insideWrite >= kKillsPerPhase && f.afterAck >= kKillsPerPhase
           && f.inLaterSave >= kKillsPerPhase;
}

QByteArray fileOrNothing(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Reads the child's lines as they come.
class ChildLines {
public:
    explicit ChildLines(int fd) : m_fd(fd) {}
    // The next whole line, or nothing once the child is gone.
    std::optional<QByteArray> next()
    {
        for (;;) {
            const qsizetype eol = m_buffer.indexOf('\n', m_at);
            if (eol >= 0) {
                const QByteArray line = m_buffer.mid(m_at, eol - m_at);
                m_at = eol + 1;
                m_said << line;
                return line;
            }
            char buf[4096];
            const ssize_t got = ::read(m_fd, buf, sizeof buf);
            if (got < 0 && errno == EINTR)
                continue;
            if (got <= 0)
                return std::nullopt;
            m_buffer.append(buf, got);
        }
    }
    // Everything the child said, once it is dead.
    const QList<QByteArray>& all()
    {
        while (next()) {
        }
        return m_said;
    }

private:
    int m_fd;
    QByteArray m_buffer;
    qsizetype m_at = 0;
    QList<QByteArray> m_said;
};

// Waits `ns`, asleep: a busy wait would keep the child from running where
// the two share a processor. The timer slack is set small in killRun, so a
// short sleep is not stretched.
void waitFor(qint64 ns)
{
    if (ns > 0)
        std::this_thread::sleep_for(std::chrono::nanoseconds(ns));
}

// Kills a saving child over the archive at `path`, round after round, each
// time in one of the plans above, with offsets drawn within the save times
// the children themselves report, so the kills fall before, inside and after
// the writes on any machine, fast or slow, busy or idle. Checks the archive:
// every record wholly one version, never older than the last save reported.
// Every second kill is checked at once (so the check settles what the kill
// left); otherwise the next child settles it, and may itself be killed doing
// so. Prints the figures; returns 0 when it could run, whatever it found.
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

    KillFigures f;
    QRandomGenerator rng(20250520);
    const auto check = [&] {
        ++f.checks;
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

    ::prctl(PR_SET_TIMERSLACK, 1UL, 0UL, 0UL, 0UL);
    qint64 firstSaveNs = 0;   // how long a fresh child's first save took, as the last one said
    QVector<double> insideAt;  // where in a save (0 to 1) kills fell inside a write
    for (int round = 0; round < kMostKills && (round < kKills || !everyPhaseHit(f)); ++round) {
        KillPlan plan = round % 4 == 0 ? KillPlan::AfterAck : round % 4 == 1 ? KillPlan::FirstSave : KillPlan::NextSave;
        // Past the first kills, only what still lacks its share is aimed at.
        if (round >= kKills) {
            if (f.afterAck < kKillsPerPhase)
                plan = KillPlan::AfterAck;
            else if (f.beforeWrite < kKillsPerPhase)
                plan = KillPlan::FirstSave;
            else
                plan = KillPlan::NextSave;
        }
        if (plan == KillPlan::FirstSave && firstSaveNs == 0)
            plan = KillPlan::AfterAck;
        const int j = 1 + int(rng.bounded(3));
        const QByteArray journalBefore = QFile::exists(journal) ? fileOrNothing(journal) : QByteArray("none");
        const QByteArray rawBefore = fileOrNothing(path);
        int pipeEnds[2];
        if (::pipe(pipeEnds) != 0)
            return broken("pipe");
        const quint32 seed = rng.generate();
        const pid_t child = ::fork();
        if (child < 0)
            return broken("fork");
        if (child == 0) {
            ::close(pipeEnds[0]);
            savingChild(path, tried, seed, pipeEnds[1], plan == KillPlan::AfterAck ? j : 0);
        }
        ::close(pipeEnds[1]);
        ChildLines lines(pipeEnds[0]);
        // Waits for the given line of the child ("T" or "K", the count-th of its kind).
        const auto awaitLine = [&](char kind, int count) -> std::optional<QByteArray> {
            for (int seen = 0;;) {
                const std::optional<QByteArray> line = lines.next();
                if (!line)
                    return std::nullopt;
                if (line->startsWith(kind) && ++seen == count)
                    return line;
            }
        };
        const auto saveNs = [](const QByteArray& ack) { return ack.split(' ').value(3).toLongLong(); };
        bool heard = true;
        double aimedAt = -1;
        switch (plan) {
        case KillPlan::AfterAck:
            heard = bool(awaitLine('K', j));
            break;
        case KillPlan::FirstSave: {
            heard = bool(awaitLine('T', 1));
            // Spread over every scale from a microsecond to the whole save, so
            // the short moment before the write is hit even where flushing
            // makes up nearly all of a save.
            const double least = 1000.0, most = qMax(least, double(firstSaveNs));
            waitFor(qint64(least * std::pow(most / least, rng.generateDouble())) - qint64(least) / 2);
            break;
        }
        case KillPlan::NextSave:
            if (const std::optional<QByteArray> ack = awaitLine('K', j)) {
                // Anywhere in the save, or, every other time, near a moment
                // that once fell inside a write: where flushing is free the
                // write is a small part of a save.
                aimedAt = rng.generateDouble();
                if (!insideAt.isEmpty() && rng.bounded(2))
                    aimedAt = qBound(0.0, insideAt[rng.bounded(int(insideAt.size()))] + 0.1 * (rng.generateDouble() - 0.5), 1.0);
                waitFor(qint64(aimedAt * double(saveNs(*ack))));
            } else {
                heard = false;
            }
            break;
        }
        ::kill(child, SIGKILL);
        int status = 0;
        if (::waitpid(child, &status, 0) != child || !WIFSIGNALED(status) || WTERMSIG(status) != SIGKILL || !heard)
            return broken("the saving child stopped by itself");
        ++f.kills;
        const QList<QByteArray> said = lines.all();
        ::close(pipeEnds[0]);
        int lastN = 0, lastV = 0, acksHere = 0;
        bool inSave = false;
        for (const QByteArray& line : said) {
            const QList<QByteArray> w = line.split(' ');
            if (w.size() < 3)
                return broken("the child said something else");
            const int n = w[1].toInt();
            const int v = w[2].toInt();
            if (n < 1 || n > kKillRecords)
                return broken("the child named no record");
            if (w[0] == "T") {
                tried[n] = v;
                lastN = n;
                lastV = v;
                inSave = true;
            } else {
                acked[n] = v;
                ++f.acknowledged;
                ++acksHere;
                inSave = false;
                if (acksHere == 1)
                    firstSaveNs = saveNs(line);
            }
        }
        // Where the kill fell, from what it left.
        const QByteArray raw = fileOrNothing(path);
        int tornNow = 0;
        for (int n = 1; n <= kKillRecords; ++n)
            if (claimedVersion(n, raw.mid(qint64(n - 1) * 4043, 4043)) < 0)
                ++tornNow;
        f.tornInPlace += tornNow;
        const QByteArray journalAfter = QFile::exists(journal) ? fileOrNothing(journal) : QByteArray("none");
        if (!inSave) {
            ++f.afterAck;
        } else {
            if ((journalAfter != "none" && journalAfter != journalBefore) || (tornNow > 0 && raw != rawBefore)) {
                ++f.insideWrite;
                if (aimedAt >= 0 && acksHere == j)
                    insideAt << aimedAt;
            }
            else if (claimedVersion(lastN, raw.mid(qint64(lastN - 1) * 4043, 4043)) == lastV)
                ++f.afterWrite;
            else
                ++f.beforeWrite;
            if (acksHere > 0)
                ++f.inLaterSave;
        }
        if (round % 2 == 0 && !check())
            return broken("the archive could not be read");
    }
    if (!check())  // settles what the last kill left
        return broken("the archive could not be read");
    const bool journalLeft = QFile::exists(journal);
    out << "kills=" << f.kills << " acknowledged=" << f.acknowledged << " checks=" << f.checks
        << " checked=" << f.checked << " torn=" << f.torn << " lost=" << f.lost << " journalLeft=" << int(journalLeft)
        << " tornInPlace=" << f.tornInPlace << " beforeWrite=" << f.beforeWrite << " insideWrite=" << f.insideWrite
        << " afterWrite=" << f.afterWrite << " afterAck=" << f.afterAck << " inLaterSave=" << f.inLaterSave << Qt::endl;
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
    // flushing time, so its write in place is a far smaller target than on disk.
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
        QMap<QByteArray, int> n;
        for (const QByteArray& pair : said.trimmed().split(' '))
            n.insert(pair.left(pair.indexOf('=')), pair.mid(pair.indexOf('=') + 1).toInt());
        qInfo("kill test, %s: %d kills, %d acknowledged saves, %d records checked, %d torn, %d lost; "
              "kills before a write %d, inside one %d (%d records torn in place before the journal was settled), "
              "after one but before it was reported %d, after a reported save %d, in a save after a reported one %d",
              inMemory ? "in memory" : "on disk", n["kills"], n["acknowledged"], n["checked"], n["torn"], n["lost"],
              n["beforeWrite"], n["insideWrite"], n["tornInPlace"], n["afterWrite"], n["afterAck"], n["inLaterSave"]);
        QVERIFY(n["kills"] >= kKills);
        QCOMPARE(n["beforeWrite"] + n["insideWrite"] + n["afterWrite"] + n["afterAck"], n["kills"]);
        // Every phase the test claims was covered, whatever this machine's speed.
        for (const char* phase : {"beforeWrite", "insideWrite", "afterAck", "inLaterSave"})
            QVERIFY2(n[phase] >= kKillsPerPhase, phase);
        QVERIFY(n["acknowledged"] > 0);
        QCOMPARE(n["checked"], n["checks"] * kKillRecords);
        QCOMPARE(n["torn"], 0);
        QCOMPARE(n["lost"], 0);
        QCOMPARE(n["journalLeft"], 0);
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
