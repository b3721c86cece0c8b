// A seeded random run of card commands against the client card and a plain
// in-memory model of the archive. After every command the card agrees with
// the model; at the end the file equals the model byte for byte. Two
// processes doing this on one archive end with every record of both intact.
#include <QApplication>
#include <QComboBox>
#include <QFile>
#include <QLineEdit>
#include <QProcess>
#include <QRandomGenerator>
#include <QTest>

#include "TestSupport.h"
#include "app/Shell.h"
#include "clients/Anagrafica.h"
#include "clients/ClientRecord.h"
#include "clients/TrovaClienti.h"
#include "ui/SearchWindow.h"
#include "core/Cp1252.h"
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
    }

    void save()
    {
        auto* messages = static_cast<RecordingMessages*>(&Seams::messages());
        messages->clear();
        click("cmdSalva");
        if (m_card[Client::Cognome].isEmpty() || m_card[Client::Nome].isEmpty())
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
        m_label = n;
        m_card = shared ? mine[n] : records[n - 1];
    }

    void navigate(int n)
    {
        if (n < 0)
            return;  // empty archive: the label stays
        m_label = n;
        m_card = records[n - 1];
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
};

int main(int argc, char** argv)
{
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
