// The scrambler of older password files, the INI text form and the password
// store that reads and writes the password file.
#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QProcess>
#include <QStringDecoder>
#include <QStringEncoder>
#include <QTest>
#include <cstdint>

#include "TestSupport.h"
#include "VarlendoConfig.h"
#include "WriterTestSupport.h"
#include "app/Crypt.h"
#include "app/HelpTexts.h"
#include "clients/ClientHelp.h"
#include "core/IniFile.h"
#include "app/PasswordStore.h"
#include "core/FileLock.h"
#include "core/SafeFile.h"
#include "core/TextRoutines.h"

namespace {

// Both ends are included, so codes(0, 254) gives 255 characters and starts with a NUL, which
// QString holds like any other character. If from is greater than to, the result is empty.
QString codes(int from, int to)
{
    QString s;
    for (int c = from; c <= to; ++c)
        s += QChar(char16_t(c));
    return s;
}

// The scrambler computed with wide arithmetic, to catch any overflow or
// truncation in the program's 32-bit version.
QString referenceEncripta(const QString& p)
{
    // The three configured keys serve in order as the starting key, the multiplier and the
    // increment of the key sequence.
    constexpr std::uint64_t k[] = {VARLENDO_CRYPT_KEYS};
    std::uint64_t key = k[0];
    QString out;
    for (QChar ch : p) {
        // After the first step the key is below 65536, so key >> 8 fits in a byte. XOR with a
        // character up to 0xFF then stays within a byte and prints as exactly two digits.
        const std::uint64_t c = ch.unicode() ^ (key >> 8);
        out += QString::asprintf("%02X", unsigned(c));
        // The next key depends on the scrambled byte, not on the plain one, so a wrong byte also
        // upsets what follows it. The sum is at most 255 + 65535 = 65790, and the 64-bit type
        // leaves ample room for its product before the reduction to 16 bits.
        key = ((c + key) * k[1] + k[2]) % 65536;
    }
    return out;
}

// The encoder is used with its default flags and writes no byte order mark, so callers put the
// mark in front themselves.
QByteArray utf16(const QString& s, QStringConverter::Encoding e)
{
    QStringEncoder enc(e);
    return enc.encode(s);
}

// A file that cannot be opened reads as empty. The expected contents in these tests are not empty,
// so a missing file still fails the comparison.
QByteArray readAll(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Child mode: another workstation's password change, held before its rename
// and after it (see HoldTheNextCommit). Exits with the outcome.
int heldChange(const QString& path, const QString& from, const QString& to)
{
    // The hold must be armed before the change starts, because it acts on the commit made inside
    // ChangePassword.
    HoldTheNextCommit();
    try {
        return int(PasswordStore::ChangePassword(path, from, to, to));
    } catch (const std::exception& e) {
        std::fprintf(stderr, "%s\n", e.what());
        // The parent compares the exit code with Change::Done, so an exception needs a code of its
        // own, and its text goes to stderr for diagnosis.
        return 100;
    }
}

}  // namespace

// Slots that touch files each build their own TestEnv, so none relies on what an earlier one left
// on disk. Functions ending in _data supply the rows for the slot of the same name.
class TestPasswordFile : public QObject {
    Q_OBJECT
private slots:
    // --- scrambler ---------------------------------------------------------
    void cryptRoundTripsEveryCode()
    {
        // The first two ranges together cover codes 0 to 255, each at the full accepted length of
        // 255. The third steps from the highest code to NUL, and the fourth keeps the highest code
        // for the whole length.
        const QStringList texts = {codes(0, 254), codes(1, 255), codes(255, 255) + codes(0, 0),
                                   QString(255, QChar(0xFF)), QStringLiteral("POMERIGGIOLUNE")};
        for (const QString& t : texts) {
            const QString hex = TCrypt::Encripta(t);
            QCOMPARE(hex.size(), t.size() * 2);
            // The round trip alone would also pass if both directions shared the same arithmetic
            // error. Comparing with the reference pins the actual digits, on which reading older
            // files depends.
            QCOMPARE(hex, referenceEncripta(t));
            QCOMPARE(TCrypt::Desencripta(hex), t);
        }
    }

    void cryptEmptyAndForms()
    {
        QCOMPARE(TCrypt::Encripta(QString()), QString());
        QCOMPARE(TCrypt::Desencripta(QString()), QString());
        const QString plain = QStringLiteral("PER\u00D2 123");
        const QString hex = TCrypt::Encripta(plain);
        for (QChar c : hex)
            QVERIFY(QStringLiteral("0123456789ABCDEF").contains(c));
        // Encripta writes capital digits, but small ones must decipher too.
        QCOMPARE(TCrypt::Desencripta(LowerAscii(hex)), plain);
        // A last unpaired digit is ignored.
        QCOMPARE(TCrypt::Desencripta(hex + QLatin1Char('7')), plain);
    }

    void cryptRefusesWhatItCannotHold()
    {
        QVERIFY_THROWS_EXCEPTION(CryptError, TCrypt::Encripta(QString(256, QLatin1Char('A'))));
        // U+20AC lies above 0xFF and would not fit in the two digits given to a character.
        QVERIFY_THROWS_EXCEPTION(CryptError, TCrypt::Encripta(QStringLiteral("\u20AC")));
        const QString good = TCrypt::Encripta(QStringLiteral("AB"));
        // Each bad pair is complete, so the tolerance for a last unpaired digit does not apply.
        // Forms such as " 1", "-1" and "0x" are ones a lenient number parser could accept, and a
        // valid beginning does not excuse a bad pair after it.
        for (const QString& bad : {QStringLiteral("1G"), QStringLiteral("G1"), QStringLiteral(" 1"),
                                   good + QStringLiteral("0x"), QStringLiteral("-1")})
            QVERIFY_THROWS_EXCEPTION(CryptError, TCrypt::Desencripta(bad));
    }

    // --- INI text form -----------------------------------------------------
    void iniWrittenForm_data()
    {
        QTest::addColumn<QByteArray>("input");
        QTest::addColumn<QByteArray>("written");
        // Text before the first section and comments are dropped, and names and values are
        // trimmed. Just the first equals sign separates, so K=V=W keeps V=W as its value; a line
        // without one is kept as it is. A blank line closes each section.
        QTest::newRow("crlf, comments, spaces, text before the first section")
            << QByteArray("intro ignorata\r\n; commento\r\n[Accesso]\r\n  Valore =  abc \r\n\r\n"
                          "  ; altro commento\r\n[ Altro ]\r\nK=V=W\r\nriga senza uguale\r\n")
            << QByteArray("\xEF\xBB\xBF[Accesso]\nValore=abc\n\n[Altro]\nK=V=W\nriga senza uguale\n\n");
        QTest::newRow("cr only, no final break")
            << QByteArray("[A]\rx=1\ry=2")
            << QByteArray("\xEF\xBB\xBF[A]\nx=1\ny=2\n\n");
        QTest::newRow("utf-8 with its mark, non-ascii kept")
            << QByteArray("\xEF\xBB\xBF[Protocollo]\nAnno=S\xC3\xAC\n")
            << QByteArray("\xEF\xBB\xBF[Protocollo]\nAnno=S\xC3\xAC\n\n");
        // The byte EC followed by a line break is not valid UTF-8, so the text is taken as code
        // page text. The letter comes out as the UTF-8 pair C3 AC.
        QTest::newRow("windows code page text is not lost")
            << QByteArray("[Protocollo]\nAnno=S\xEC\n")
            << QByteArray("\xEF\xBB\xBF[Protocollo]\nAnno=S\xC3\xAC\n\n");
        QTest::newRow("empty") << QByteArray() << QByteArray("\xEF\xBB\xBF");
    }

    void iniWrittenForm()
    {
        QFETCH(QByteArray, input);
        QFETCH(QByteArray, written);
        QCOMPARE(IniFile::fromBytes(input).writtenForm(), written);
    }

    void iniKeepsUtf16Encodings()
    {
        const QString text = QStringLiteral("; c\r\n[Sezione]\r\nchiave = S\u00EC\r\n");
        const QString form = QStringLiteral("[Sezione]\nchiave=S\u00EC\n\n");
        // The mark at the front selects the byte order on reading, and the written form must keep
        // that same encoding instead of turning to UTF-8.
        const QByteArray le = QByteArray("\xFF\xFE") + utf16(text, QStringConverter::Utf16LE);
        const QByteArray be = QByteArray("\xFE\xFF") + utf16(text, QStringConverter::Utf16BE);
        IniFile a = IniFile::fromBytes(le);
        QCOMPARE(a.read("SEZIONE", "Chiave"), QStringLiteral("S\u00EC"));
        QCOMPARE(a.writtenForm(), QByteArray("\xFF\xFE") + utf16(form, QStringConverter::Utf16LE));
        IniFile b = IniFile::fromBytes(be);
        QCOMPARE(b.read("sezione", "CHIAVE"), QStringLiteral("S\u00EC"));
        QCOMPARE(b.writtenForm(), QByteArray("\xFE\xFF") + utf16(form, QStringConverter::Utf16BE));
    }

    void iniReadAndWrite()
    {
        // The two headings differ in case alone, so their entries are merged under the first
        // spelling and Terzo is written after Altro.
        IniFile ini = IniFile::fromBytes("[Accesso]\nValore=1\nAltro=2\n[accesso]\nTerzo=3\n");
        QCOMPARE(ini.read("ACCESSO", "valore"), QStringLiteral("1"));
        QCOMPARE(ini.read("Accesso", "Terzo"), QStringLiteral("3"));  // same section, met again
        QCOMPARE(ini.read("Accesso", "Manca", "def"), QStringLiteral("def"));
        QCOMPARE(ini.read("Manca", "Valore", "def"), QStringLiteral("def"));
        ini.write("accesso", "VALORE", "nuovo");  // replaced in place, name kept
        ini.write("Accesso", "Quarto", "4");      // added at the end of its section
        // The carriage return and the line feed each become a space, hence the two spaces in the
        // expected text. Otherwise "spezzata" would be read back as a line of its own.
        ini.write("Nuova", "K", "riga\r\nspezzata");  // a value cannot split the entry
        QCOMPARE(ini.writtenForm(), QByteArray("\xEF\xBB\xBF[Accesso]\nValore=nuovo\nAltro=2\nTerzo=3\nQuarto=4\n\n"
                                               "[Nuova]\nK=riga  spezzata\n\n"));
    }

    void iniMissingFileIsCreatedByRelease()
    {
        TestEnv env;
        const QString path = env.file("Varlendo.ini");
        // A missing file is not an error here: it opens as an empty image, unlike a path that
        // exists but cannot be read.
        IniFile ini(path);
        QCOMPARE(ini.read("A", "B", "x"), QStringLiteral("x"));
        // Nothing was written to the image, yet release still creates the file, holding just the
        // UTF-8 mark.
        ini.release();
        QCOMPARE(readAll(path), QByteArray("\xEF\xBB\xBF"));
    }

    void iniFailuresKeepTheOldFile()
    {
        TestEnv env;
        const QString path = env.file("Varlendo.ini");
        const QByteArray old("[A]\r\nB = 1\r\n");
        env.writeFile("Varlendo.ini", old);
        IniFile ini(path);
        ini.write("A", "B", "2");
        // The two injected failures strike at different moments, the commit and the first write,
        // and after both the old bytes must be intact, down to their CRLF breaks and spaces.
        FileFaults::failOnCommit();
        QVERIFY_THROWS_EXCEPTION(FileWriteError, ini.release());
        QCOMPARE(readAll(path), old);
        FileFaults::failOnWrite(1);
        QVERIFY_THROWS_EXCEPTION(FileWriteError, ini.release());
        QCOMPARE(readAll(path), old);
        // No second call to write is made: the change to B must survive both failed releases, so
        // that a later attempt can still save it.
        ini.release();
        QCOMPARE(readAll(path), QByteArray("\xEF\xBB\xBF[A]\nB=2\n\n"));

        // A file that is there but cannot be read is a failure, not an empty image.
        QVERIFY(QDir(env.folder()).mkdir("cartella.ini"));
        // A folder stands at this path, so it exists but cannot be read as a file. Treating it as
        // empty would let a later release replace contents that had not been seen.
        QVERIFY_THROWS_EXCEPTION(IniReadError, IniFile(env.file("cartella.ini")));
    }

    // --- password store ----------------------------------------------------
    void hashMatchesAsciiCaseFoldedOnly()
    {
        const QString stored = PasswordStore::Hash(QStringLiteral("  per\u00F2 Uno "));
        QVERIFY(stored.startsWith(QLatin1String("$argon2id$")));
        QVERIFY(!stored.contains(QLatin1String("PER")));
        // Outer blanks are trimmed and ASCII letters compared without regard to case, so the typed
        // form may differ from the hashed one in both ways.
        QVERIFY(PasswordStore::Matches(stored, QStringLiteral("PER\u00F2 UNO")));
        QVERIFY(PasswordStore::Matches(stored, QStringLiteral("\tper\u00F2 uno\t")));
        QVERIFY(!PasswordStore::Matches(stored, QStringLiteral("PER\u00D2 UNO")));  // accented letters keep their case
        QVERIFY(!PasswordStore::Matches(stored, QStringLiteral("PERO UNO")));
        // An empty stored value matches nothing, not even an empty password, so a file that lost
        // its value does not open to everyone.
        QVERIFY(!PasswordStore::Matches(QString(), QString()));
        QVERIFY(!PasswordStore::Matches(QString(), QStringLiteral("qualsiasi")));
        // A value with the hash prefix but a broken body throws instead of returning false, which
        // lets callers tell a damaged file from a wrong password.
        QVERIFY_THROWS_EXCEPTION(std::exception, PasswordStore::Matches(QStringLiteral("$argon2id$rotto"), QStringLiteral("x")));
    }

    void scrambledValueStillMatches()
    {
        const QString old = TCrypt::Encripta(QStringLiteral("SEGRETO"));
        QVERIFY(PasswordStore::IsScrambled(old));
        // The typed text is trimmed and its case ignored for scrambled values too, so passwords
        // kept in the older form go on working.
        QVERIFY(PasswordStore::Matches(old, QStringLiteral(" segreto ")));
        QVERIFY(!PasswordStore::Matches(old, QStringLiteral("segret")));
        // What a value deciphers to is trimmed before the comparison.
        const QString padded = TCrypt::Encripta(QStringLiteral(" \tSEGRETO  "));
        QVERIFY(PasswordStore::Matches(padded, QStringLiteral("segreto")));
        QVERIFY(PasswordStore::Matches(padded, QStringLiteral("  Segreto ")));
        QVERIFY(!PasswordStore::Matches(padded, QStringLiteral("segreto x")));
        // Trimming touches the ends alone; a blank inside the password counts.
        QVERIFY(!PasswordStore::Matches(TCrypt::Encripta(QStringLiteral("SEG RETO")), QStringLiteral("segreto")));
        // "ZZ" has no hash prefix, so it is handled as a scrambled value, and its bad digits
        // surface as CryptError.
        QVERIFY_THROWS_EXCEPTION(CryptError, PasswordStore::Matches(QStringLiteral("ZZ"), QStringLiteral("x")));
    }

    void acceptableNewPasswords()
    {
        QVERIFY(PasswordStore::IsAcceptable(QStringLiteral("x")));
        // The limit counts characters, not bytes: these 255 letters would take 510 bytes in UTF-8
        // and are still accepted.
        QVERIFY(PasswordStore::IsAcceptable(QString(255, QChar(0xE8))));
        // Length is measured after trimming: 257 characters with the two outer blanks, 255 without
        // them. By the same rule a password of blanks alone is empty and refused.
        QVERIFY(PasswordStore::IsAcceptable(QStringLiteral(" ") + QString(255, QLatin1Char('a')) + QStringLiteral(" ")));
        QVERIFY(!PasswordStore::IsAcceptable(QString(256, QLatin1Char('a'))));
        QVERIFY(!PasswordStore::IsAcceptable(QStringLiteral("euro\u20AC")));
        QVERIFY(!PasswordStore::IsAcceptable(QStringLiteral("   ")));
    }

    // Two workstations change the password from the same old one at once, the
    // first held before its rename (a slow flush on a share). The second never
    // hears success: it waits for the first's lock and is checked against
    // what the first wrote (when the first finishes within the wait), or is
    // told the file is in use (when the first holds on). Either way the
    // first's new password opens, and neither the old one nor the second's.
    // Should the first take longer than the whole wait to finish when let go
    // (a machine busy beyond reason), the meeting is held again.
    void twoChangesAtOnce_data()
    {
        QTest::addColumn<bool>("firstFinishes");  // within the second's wait
        QTest::newRow("the first finishes while the second waits") << true;
        QTest::newRow("the first holds on past the second's wait") << false;
    }
    void twoChangesAtOnce()
    {
        QFETCH(bool, firstFinishes);
        TestEnv env;
        const QString path = env.file("unins000.dll");
        QElapsedTimer patience;
        patience.start();
        for (;;) {
            // WriteInitialFile refuses to replace an existing file, so a repeated round has to
            // remove the previous one first.
            QFile::remove(path);
            QVERIFY(PasswordStore::WriteInitialFile(path, QStringLiteral("segreto")));
            QProcess first;
            // The test runs its own executable in child mode, since the meeting needs a second
            // process holding the lock. With the program name these make the five arguments that
            // main expects.
            first.start(QCoreApplication::applicationFilePath(), {"--held-change", path, "segreto", "prima"});
            // This line tells that the child has reached its hold before the rename. Starting the
            // second change earlier could let it take the lock first and turn the roles round.
            QCOMPARE(NextLine(first), QByteArray("flushing\n"));
            int busy = 0;
            const auto letItFinish = [&] {
                // Both holds, before and after the rename, are released in one go, so the child
                // then runs to its end without further prompting.
                first.write("rename\nfinish\n");
                first.waitForBytesWritten(kEventWaitMs);
            };
            // The observer runs when the second change finds the lock taken. Releasing the child
            // from here proves that the wait had begun, and the counter makes sure the release is
            // sent once however often the lock is retried.
            FileLock::setBusyObserver([&] {
                if (busy++ == 0 && firstFinishes)
                    letItFinish();
            });
            const auto second = PasswordStore::ChangePassword(path, QStringLiteral("segreto"),
                                                              QStringLiteral("seconda"), QStringLiteral("seconda"));
            // The observer refers to locals of this round, so it must be removed before they go
            // out of scope.
            FileLock::setBusyObserver({});
            // In this case the child is let go once the second change has already given up, so its
            // lock outlasts the entire wait.
            if (!firstFinishes)
                letItFinish();
            first.closeWriteChannel();
            QVERIFY(first.waitForFinished(kEventWaitMs));
            QCOMPARE(first.exitStatus(), QProcess::NormalExit);
            QCOMPARE(first.exitCode(), int(PasswordStore::Change::Done));
            QVERIFY(busy > 0);  // the second met the first's lock
            QVERIFY(PasswordStore::Check(path, QStringLiteral("prima")));
            QVERIFY(!PasswordStore::Check(path, QStringLiteral("seconda")));
            QVERIFY(!PasswordStore::Check(path, QStringLiteral("segreto")));
            // The second change got the lock after the first had written "prima", so its old
            // password "segreto" no longer matched. This outcome shows that the file is checked
            // under the lock, not from an earlier reading.
            if (firstFinishes && second == PasswordStore::Change::OldWrong)
                return;
            // Busy is the one other outcome allowed. It is the expected end when the first holds
            // on; when the first was let go, it means the child was too slow, and the loop tries
            // again.
            QCOMPARE(int(second), int(PasswordStore::Change::Busy));
            if (!firstFinishes)
                return;
            // Repeated rounds share one time limit, so a change that keeps failing to finish ends
            // the test instead of looping forever.
            QVERIFY2(patience.elapsed() < kEventWaitMs, "the first change never finished in time");
        }
    }

    void initialFileIsWrittenOnce()
    {
        TestEnv env;
        const QString path = env.file("unins000.dll");
        QVERIFY(PasswordStore::WriteInitialFile(path, QStringLiteral(VARLENDO_INITIAL_PASSWORD)));
        const QByteArray first = readAll(path);
        QVERIFY(first.startsWith("\xEF\xBB\xBF[Accesso]\nValore=$argon2id$"));
        QVERIFY(first.endsWith("\n\n"));
        QVERIFY(PasswordStore::Check(path, QStringLiteral(VARLENDO_INITIAL_PASSWORD)));
        // The second call must report false and leave the bytes alone, or a repeated installation
        // would reset a password already in use.
        QVERIFY(!PasswordStore::WriteInitialFile(path, QStringLiteral("altra")));
        QCOMPARE(readAll(path), first);
    }

    // The installation step itself: the tool beside the executable.
    void initialPasswordTool()
    {
        const QString tool = QCoreApplication::applicationDirPath() + QStringLiteral("/../varlendo_initpw");
        // The tool is a separate build target, so its absence skips the test instead of failing
        // it.
        if (!QFileInfo::exists(tool))
            QSKIP("varlendo_initpw not built");
        TestEnv env;
        const QString path = env.file("unins000.dll");
        QCOMPARE(QProcess::execute(tool, {path}), 0);
        QVERIFY(PasswordStore::Check(path, QStringLiteral(VARLENDO_INITIAL_PASSWORD)));
        QVERIFY(!PasswordStore::Check(path, QStringLiteral("altra")));
        // The existing file holds a chosen password in the older scrambled form. The tool must
        // still exit with 0 and leave it byte for byte, without converting the value or the line
        // breaks.
        const QByteArray chosen = QByteArray("[Accesso]\r\nValore=") + TCrypt::Encripta(QStringLiteral("MIA")).toLatin1() + "\r\n";
        env.writeFile("unins000.dll", chosen);
        QCOMPARE(QProcess::execute(tool, {path}), 0);
        QCOMPARE(readAll(path), chosen);
    }

    // --- help texts --------------------------------------------------------
    void helpTextsAreParagraphs()
    {
        // The counts are fixed on purpose: adding, merging or splitting a paragraph of a help text
        // means changing its number here.
        const struct {
            HelpTopic topic;
            int paragraphs;
        } cases[] = {{HelpTexts::General(), 11}, {HelpTexts::ClientCard(), 7}, {HelpTexts::ClientExport(), 3}};
        for (const auto& c : cases) {
            const QStringList p = HelpTexts::Paragraphs(c.topic.text);
            QCOMPARE(p.size(), c.paragraphs);
            // Splitting and joining must be exact inverses, so no separator or character of the
            // text is lost on the way.
            QCOMPARE(HelpTexts::JoinParagraphs(p), c.topic.text);
            for (const QString& para : p) {
                QVERIFY(!para.contains(QLatin1Char('\n')) && !para.contains(QLatin1Char('\r')));
                QVERIFY(!para.isEmpty());
            }
        }
        const QString general = HelpTexts::General().text;
        // The help quotes the configured initial password, so the text must follow the build
        // setting that the password file is created from.
        QVERIFY(general.contains(QStringLiteral("\"") + QStringLiteral(VARLENDO_INITIAL_PASSWORD) + QStringLiteral("\"")));
        for (const char* area : {"Anagrafica Clienti", "Tariffario Servizi", "Scadenze e Appuntamenti",
                                 "Registro Servizi", "Riepilogo Compensi", "Protocollo Documenti"})
            QVERIFY(general.contains(QLatin1String(area)));
    }
};

// Child mode is settled before any application object exists, because a process can have just one.
// It needs no windows, so QCoreApplication is enough, and the death signal ends the child if the
// test process dies while it is still held.
int main(int argc, char** argv)
{
    if (argc == 5 && QByteArray(argv[1]) == "--held-change") {
        ::prctl(PR_SET_PDEATHSIG, SIGKILL);
        QCoreApplication app(argc, argv);
        return heldChange(QString::fromLocal8Bit(argv[2]), QString::fromLocal8Bit(argv[3]),
                          QString::fromLocal8Bit(argv[4]));
    }
    QApplication app(argc, argv);
    TestPasswordFile t;
    return QTest::qExec(&t, argc, argv);
}
#include "test_passwordfile.moc"
