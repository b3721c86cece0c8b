// The settings file "Varlendo.ini" whatever has been put in its place (a file
// far too large, an endless device, a pipe with no writer, a folder), reading
// that never writes, and two workstations changing it at the same time.
#include <QCheckBox>
#include <QDir>
#include <QProcess>
#include <QPushButton>
#include <cstdio>
#include <fcntl.h>
#include <sched.h>
#include <sys/stat.h>
#include <unistd.h>

#include "ProtocolTestSupport.h"
#include "core/CardProtocol.h"
#include "core/IniFile.h"
#include "core/SafeFile.h"
#include "protocol/Numerazione.h"
#include "protocol/ProtocolSettings.h"

namespace {


QByteArray bom(const char* text)
{
    return QByteArray("\xEF\xBB\xBF") + text;
}

// Distinct section headers filling `size` bytes, the numbering section last,
// so finding it means going past every other one.
QByteArray manySections(qint64 size)
{
    const QByteArray tail("[Numerazione Protocollo]\nInizio=7\n");
    QByteArray b;
    for (int i = 0;; ++i) {
        const QByteArray header = "[Sezione " + QByteArray::number(i) + "]\n";
        if (b.size() + header.size() + tail.size() > size)
            break;
        b += header;
    }
    // A comment line makes up the exact size.
    const qint64 pad = size - tail.size() - b.size();
    if (pad == 1)
        b += '\n';
    else if (pad > 1)
        b += ';' + QByteArray(pad - 2, 'x') + '\n';
    return b + tail;
}

enum class Planted { Bytes, DevZero, Pipe, Folder };

void plant(const QString& path, Planted kind, const QByteArray& bytes)
{
    const QByteArray native = QFile::encodeName(path);
    switch (kind) {
    case Planted::Bytes: {
        QFile f(path);
        QVERIFY(f.open(QIODevice::WriteOnly));
        QCOMPARE(f.write(bytes), bytes.size());
        break;
    }
    case Planted::DevZero:
        QCOMPARE(::symlink("/dev/zero", native.constData()), 0);
        break;
    case Planted::Pipe:
        QCOMPARE(::mkfifo(native.constData(), 0666), 0);
        break;
    case Planted::Folder:
        QCOMPARE(::mkdir(native.constData(), 0777), 0);
        break;
    }
}

// What is under the name: its kind, and the bytes of a plain file.
QByteArray whatIsThere(const QString& path)
{
    struct stat st {};
    if (::lstat(QFile::encodeName(path).constData(), &st) != 0)
        return "nothing";
    if (S_ISLNK(st.st_mode))
        return "link to " + QFile::encodeName(QFile::symLinkTarget(path));
    if (S_ISFIFO(st.st_mode))
        return "pipe";
    if (S_ISDIR(st.st_mode))
        return "folder";
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? "file " + f.readAll() : "unreadable file";
}

QLineEdit* startEdit(QDialog* d)
{
    return Ctl<QLineEdit>(d, "txtInizio");
}

// Child mode: one workstation that changes its own key `n` times, the
// numbering start ("numerazione") or the office ("ufficio"), while the other
// workstation changes the other key. It is never more than one step ahead
// of the other, so the two really write at the same time from the first
// change to the last. Prints how often its own value was found put back.
int workstation(const QString& path, const QString& role, int n)
{
    const bool numbering = role == QLatin1String("numerazione");
    const auto value = [&](bool ofNumbering) {
        return (ofNumbering ? ReadNumbering(path).start : ReadOfficeOperator(path).office).toInt();
    };
    const auto write = [&](int i) {
        if (numbering)
            WriteNumbering(path, QString::number(i), false);
        else
            WriteOfficeOperator(path, {QString::number(i), QStringLiteral("operatore")});
    };
    int reverted = 0;
    // Waits until the other workstation has reached `step`; a value of its
    // own found put back meanwhile is counted and written again.
    const auto waitFor = [&](int mine, int step) {
        for (;;) {
            if (value(numbering) != mine) {
                ++reverted;
                write(mine);
            }
            if (value(!numbering) >= step)
                return;
            sched_yield();
        }
    };
    try {
        for (int i = 1; i <= n; ++i) {
            waitFor(i - 1, i - 1);
            write(i);
        }
        waitFor(n, n);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "%s\n", e.what());
        return 2;
    }
    std::printf("%d\n", reverted);
    return 0;
}

// Child mode: holds an exclusive lock on the file until its input ends.
int holdLock(const QString& path)
{
    if (LockAndSayLocked(path) < 0)
        return 2;
    char c;
    while (::read(STDIN_FILENO, &c, 1) > 0) {
    }
    return 0;
}

}  // namespace

class TestSettingsFile : public QObject {
    Q_OBJECT
private slots:
    void cleanup() { FileFaults::reset(); }

    void plantedInPlaceOfTheFile_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<bool>("readable");
        const int bytes = int(Planted::Bytes);
        QTest::newRow("64 KiB of sections") << bytes << manySections(IniFile::kMaxFileBytes) << true;
        QTest::newRow("one byte more") << bytes << manySections(IniFile::kMaxFileBytes + 1) << false;
        QTest::newRow("32,000 sections") << bytes << manySections(215000) << false;
        QTest::newRow("symbolic link to /dev/zero") << int(Planted::DevZero) << QByteArray() << false;
        QTest::newRow("pipe with no writer") << int(Planted::Pipe) << QByteArray() << false;
        QTest::newRow("folder") << int(Planted::Folder) << QByteArray() << false;
    }
    void plantedInPlaceOfTheFile()
    {
        QFETCH(int, kind);
        QFETCH(QByteArray, bytes);
        QFETCH(bool, readable);
        CardFixture f;
        const QString path = f.env.file("Varlendo.ini");
        plant(path, Planted(kind), bytes);
        const QByteArray planted = whatIsThere(path);

        if (readable) {
            QCOMPARE(ReadNumbering(path).start, QString("7"));
        } else {
            QVERIFY_THROWS_EXCEPTION(IniReadError, ReadNumbering(path));
            QVERIFY_THROWS_EXCEPTION(IniReadError, ReadOfficeOperator(path));
        }

        // The card, as the user meets it: shown, "Nuovo", the numbering
        // window, then left.
        frmProtocollo->hide();
        ShowWindow(frmProtocollo);
        QVERIFY(ShowActive(frmProtocollo));
        QCOMPARE(f.env.messages.shown.size(), readable ? 0 : 1);
        if (!readable)
            QCOMPARE(f.env.messages.lastText(), kReading);
        f.env.messages.clear();
        f.type("txtNumero", "9");
        f.click("cmdNuovo");
        if (readable) {
            QCOMPARE(f.text("txtNumero"), QString("7"));
        } else {
            // The settings file is named, not the archive, and the card stays as it was.
            QCOMPARE(f.env.messages.shown.size(), 1);
            QCOMPARE(f.env.messages.lastKind(), Messages::Plain);
            QCOMPARE(f.env.messages.lastText(), kReading);
            QCOMPARE(f.text("txtNumero"), QString("9"));
        }
        f.env.messages.clear();
        f.env.modal.expect([&](QDialog* d) {
            QCOMPARE(startEdit(d)->text(), readable ? QString("7") : QString("1"));
            QCOMPARE(f.env.messages.shown.size(), readable ? 0 : 1);
            ClickOn(d, "btnAnnulla");
        });
        f.click("cmdNumerazione");
        QCOMPARE(f.env.modal.ran.last(), QString("TfrmNumerazione"));
        // Leaving it: nothing is written, not even a file that has grown past
        // what is read back, and the launcher comes back.
        f.env.messages.clear();
        f.type("txtUfficio", "Segreteria");
        frmProtocollo->close();
        QVERIFY(frmAvvio->isVisible());
        QCOMPARE(f.env.messages.shown.size(), 1);
        QCOMPARE(f.env.messages.lastKind(), Messages::Plain);
        QCOMPARE(f.env.messages.lastText(), kWriting);
        QVERIFY_THROWS_EXCEPTION(std::exception, WriteNumbering(path, "3", true));
        QCOMPARE(whatIsThere(path), planted);
    }

    void readingNeverWrites()
    {
        const QByteArray unusual("; impostazioni\r\n[numerazione protocollo]\r\n  inizio =  40 \r\n"
                                 "Indicazione Anno Solare = S\xC3\xAC\r\n\r\n[Protocollo Documenti]\r\n"
                                 "Ufficio = Segreteria\r\n");
        for (const bool present : {true, false}) {
            CardFixture f;
            const QString path = f.env.file("Varlendo.ini");
            if (present)
                f.env.writeFile("Varlendo.ini", unusual);
            const QByteArray before = whatIsThere(path);
            const NumberingSettings s = ReadNumbering(path);
            QCOMPARE(s.start, present ? QString("40") : QString());
            QCOMPARE(s.yearFlag, present ? QStringLiteral("S\u00EC") : QString());
            QCOMPARE(ReadOfficeOperator(path).office, present ? QString("Segreteria") : QString());
            frmProtocollo->hide();
            ShowWindow(frmProtocollo);
            QCOMPARE(f.text("txtUfficio"), present ? QString("Segreteria") : QString());
            f.click("cmdNuovo");
            QCOMPARE(f.text("txtNumero"), present ? QString("40/2025") : QString("1"));
            for (const char* tag : {"protocollo", "altro"}) {
                f.env.modal.expect([](QDialog* d) { ClickOn(d, "btnAnnulla"); });
                OpenNumbering(frmProtocollo, QString::fromLatin1(tag));
            }
            QVERIFY(f.env.messages.shown.isEmpty());
            QCOMPARE(whatIsThere(path), before);
        }
    }

    // A write takes the values in the file as it is when it writes: what
    // another workstation wrote after this one read stays.
    void writesKeepWhatOthersWroteMeanwhile()
    {
        TestEnv env;
        const QString path = env.file("Varlendo.ini");
        QCOMPARE(ReadNumbering(path).start, QString());
        WriteNumbering(path, "25", true);  // the other workstation
        WriteOfficeOperator(path, {" Segreteria ", "Nicol\u00F2"});
        QCOMPARE(env.readFile("Varlendo.ini"),
                 bom("[Numerazione Protocollo]\nInizio=25\nIndicazione Anno Solare=S\xC3\xAC\n\n"
                     "[Protocollo Documenti]\nUfficio=Segreteria\nOperatore=Nicol\xC3\xB2\n\n"));
        // A failed write leaves the file whole.
        const QByteArray before = env.readFile("Varlendo.ini");
        FileFaults::failOnCommit();
        QVERIFY_THROWS_EXCEPTION(FileWriteError, WriteNumbering(path, "30", false));
        QCOMPARE(env.readFile("Varlendo.ini"), before);
    }

    void twoWorkstationsNeverRevertEachOther()
    {
        TestEnv env;
        const QString path = env.file("Varlendo.ini");
        constexpr int kChanges = 300;
        QProcess a, b;
        for (auto [p, role] : {std::pair{&a, "numerazione"}, std::pair{&b, "ufficio"}})
            p->start(QCoreApplication::applicationFilePath(),
                     {"--workstation", path, QString::fromLatin1(role), QString::number(kChanges)});
        for (QProcess* p : {&a, &b}) {
            QVERIFY(p->waitForFinished(-1));
            QCOMPARE(p->exitStatus(), QProcess::NormalExit);
            QVERIFY2(p->exitCode() == 0, p->readAllStandardError().constData());
        }
        // How often each found its own value put back by the other.
        QCOMPARE(a.readAllStandardOutput().trimmed(), QByteArray("0"));
        QCOMPARE(b.readAllStandardOutput().trimmed(), QByteArray("0"));
        QCOMPARE(ReadNumbering(path).start, QString::number(kChanges));
        QCOMPARE(ReadOfficeOperator(path).office, QString::number(kChanges));
    }

    // A workstation that keeps the file locked makes a write fail after the
    // bounded wait, leaving the file as it was; reading is never held up.
    void lockedElsewhereFailsTheWriteOnly()
    {
        CardFixture f;
        const QString path = f.env.file("Varlendo.ini");
        const QByteArray before = bom("[Numerazione Protocollo]\nInizio=3\n\n");
        f.env.writeFile("Varlendo.ini", before);
        QProcess holder;
        holder.start(QCoreApplication::applicationFilePath(), {"--hold-lock", path});
        QVERIFY(holder.waitForReadyRead(-1));
        QCOMPARE(holder.readLine(), QByteArray("locked\n"));

        QCOMPARE(ReadNumbering(path).start, QString("3"));
        QVERIFY_THROWS_EXCEPTION(FileWriteError, WriteNumbering(path, "9", false));
        f.type("txtUfficio", "Segreteria");
        frmProtocollo->close();
        QVERIFY(frmAvvio->isVisible());
        QCOMPARE(f.env.messages.lastText(), kWriting);
        QCOMPARE(f.env.readFile("Varlendo.ini"), before);

        holder.closeWriteChannel();
        QVERIFY(holder.waitForFinished(-1));
        QCOMPARE(holder.exitCode(), 0);
        WriteNumbering(path, "9", false);
        QCOMPARE(ReadNumbering(path).start, QString("9"));
    }
};

int main(int argc, char** argv)
{
    if (argc == 5 && QByteArray(argv[1]) == "--workstation") {
        QCoreApplication app(argc, argv);
        return workstation(QString::fromLocal8Bit(argv[2]), QString::fromLatin1(argv[3]), QByteArray(argv[4]).toInt());
    }
    if (argc == 3 && QByteArray(argv[1]) == "--hold-lock")
        return holdLock(QString::fromLocal8Bit(argv[2]));
    QApplication app(argc, argv);
    TestSettingsFile t;
    return QTest::qExec(&t, argc, argv);
}

#include "test_settingsfile.moc"
