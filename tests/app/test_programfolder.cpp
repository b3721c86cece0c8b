// The program folder as the program finds it for itself: this test program
// is copied into a folder and run from there, so the real finding is used.
// A folder named in another code page (not valid UTF-8, as drives written
// elsewhere have) works like any other; a folder that cannot be found is
// said at start, and no other folder takes its place.
#include <QApplication>
#include <QDir>
#include <QPushButton>
#include <QScopeGuard>
#include <QTest>
#include <QUrl>
#include <cerrno>
#include <filesystem>
#include <fstream>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include "TestSupport.h"
#include "app/PasswordStore.h"
#include "app/Shell.h"
#include "clients/Cartella.h"
#include "clients/ClientRecord.h"
#include "core/RecordArchive.h"
#include "protocol/ProtocolSettings.h"

namespace fs = std::filesystem;

namespace {

const QString kNotFound = QStringLiteral(
    "Attenzione: non \u00E8 stato possibile individuare la cartella in cui \u00E8 installato il programma, che ne "
    "contiene gli archivi. Il programma verr\u00E0 chiuso.");

fs::path bytesPath(const QByteArray& bytes)
{
    return fs::path(std::string(bytes.constData(), size_t(bytes.size())));
}

QByteArray fileBytes(const fs::path& p)
{
    std::ifstream in(p, std::ios::binary);
    return QByteArray::fromStdString(std::string(std::istreambuf_iterator<char>(in), {}));
}

void putBytes(const fs::path& p, const QByteArray& bytes)
{
    std::ofstream out(p, std::ios::binary | std::ios::trunc);
    out.write(bytes.constData(), bytes.size());
}

// This test program, put into `folder` (linked when it can be, else copied).
fs::path installInto(const fs::path& folder)
{
    const fs::path self = QFile::encodeName(QCoreApplication::applicationFilePath()).toStdString();
    const fs::path target = folder / "varlendo";
    std::error_code ec;
    fs::create_hard_link(self, target, ec);
    if (ec)
        fs::copy_file(self, target);
    return target;
}

// Runs `exe` with one argument and reads its "name=value" lines. Started by
// its bytes: a name in another code page has no text QProcess could take.
QMap<QByteArray, QByteArray> runChild(const fs::path& exe, const char* mode)
{
    QMap<QByteArray, QByteArray> said;
    int out[2];
    if (::pipe(out) != 0)
        return said;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
    posix_spawn_file_actions_addclose(&actions, out[0]);
    const std::string program = exe.string();
    char* args[] = {const_cast<char*>(program.c_str()), const_cast<char*>(mode), nullptr};
    pid_t pid = 0;
    const int rc = ::posix_spawn(&pid, program.c_str(), &actions, nullptr, args, environ);
    posix_spawn_file_actions_destroy(&actions);
    ::close(out[1]);
    QByteArray all;
    char buf[4096];
    for (ssize_t n; rc == 0 && (n = ::read(out[0], buf, sizeof buf)) != 0;) {
        if (n > 0)
            all.append(buf, n);
        else if (errno != EINTR)
            break;
    }
    ::close(out[0]);
    int status = 0;
    if (rc != 0 || ::waitpid(pid, &status, 0) != pid || !WIFEXITED(status) || WEXITSTATUS(status) != 0) {
        qWarning("child failed to run: %d %d", rc, status);
        return said;
    }
    for (const QByteArray& line : all.split('\n')) {
        const qsizetype eq = line.indexOf('=');
        if (eq > 0)
            said.insert(line.left(eq), QByteArray::fromPercentEncoding(line.mid(eq + 1)));
    }
    return said;
}

// Child mode: with the program folder found as the program finds it, says
// whether it was found and what the program then does in it: the password
// check, the clients archive, a settings write, the client folder and the
// manual handed to the opener. One "name=value" line each, percent-encoded.
int folderChild(bool removeOwnFolder)
{
    TestEnv env;  // recording messages and opener
    Env::setProgramFolder(nullptr);
    if (removeOwnFolder)
        fs::remove_all(fs::read_symlink("/proc/self/exe").parent_path());
    QByteArray out;
    const auto say = [&out](const char* name, const QByteArray& value) {
        out += QByteArray(name) + '=' + value.toPercentEncoding() + '\n';
    };
    const bool found = ProgramFolderFound();
    say("found", found ? "1" : "0");
    say("messages", env.messages.shown.isEmpty() ? QByteArray() : env.messages.lastText().toUtf8());
    say("kind", env.messages.shown.isEmpty() ? QByteArray() : QByteArray::number(int(env.messages.lastKind())));
    if (found) {
        say("native", Env::programFolder().nativePath());
        try {
            say("password", PasswordStore::Check(PasswordStore::FilePath(), QStringLiteral("segreto")) ? "1" : "0");
            RecordArchive clients(Env::programFile(QStringLiteral("Clienti.dak")), ClientLayout().size(),
                                  RecordArchive::Access::Read);
            say("clients", QByteArray::number(clients.count()));
            clients.close();
            WriteNumbering(ProtocolSettingsPath(), QStringLiteral("12"), true);
            env.modal.expect([](QDialog* d) {
                QTest::mouseClick(d->findChild<QPushButton*>(QStringLiteral("btnApriCartella")), Qt::LeftButton);
            });
            OpenClientFolder(nullptr, QStringLiteral("4"));
            TMisc::Open(QLatin1Char('"') + Env::programFile(QStringLiteral("Guida.pdf")) + QLatin1Char('"'));
            say("opened", env.opener.opened.join(QLatin1Char('\n')).toUtf8());
            say("shown", env.messages.shown.isEmpty() ? QByteArray() : env.messages.lastText().toUtf8());
        } catch (const std::exception& e) {
            say("error", e.what());
        }
    }
    std::fwrite(out.constData(), 1, size_t(out.size()), stdout);
    return 0;
}

}  // namespace

class TestProgramFolder : public QObject {
    Q_OBJECT
private slots:
    void folderNamedInAnyCodePage_data()
    {
        QTest::addColumn<QByteArray>("name");
        QTest::addColumn<bool>("namedThroughADescriptor");
        // "Pratiche è studio" in Latin-1 (one byte E8), as a drive written
        // under another code page shows it; then the same name in UTF-8.
        QTest::newRow("Latin-1 name") << QByteArray("Pratiche \xE8 studio") << true;
        QTest::newRow("UTF-8 name") << QByteArray("Pratiche \xC3\xA8 studio") << false;
    }
    void folderNamedInAnyCodePage()
    {
        QFETCH(QByteArray, name);
        QFETCH(bool, namedThroughADescriptor);
        TestEnv env;
        const fs::path folder = bytesPath(QFile::encodeName(env.folder())) / bytesPath(name);
        fs::create_directory(folder);
        // Qt cannot name it to take it away with the temporary folder.
        const auto removeFolder = qScopeGuard([&] { fs::remove_all(folder); });
        const fs::path exe = installInto(folder);
        // The password file and a clients archive of two cards, as installed.
        QVERIFY(PasswordStore::WriteInitialFile(env.file("pw"), QStringLiteral("segreto")));
        putBytes(folder / "unins000.dll", env.readFile("pw"));
        ArchiveBuilder(ClientLayout()).add({{"Cognome", "Rossi"}}).add({{"Cognome", "Bianchi"}}).writeTo(env.file("c"));
        putBytes(folder / "Clienti.dak", env.readFile("c"));

        const auto said = runChild(exe, "--folder-child");
        QCOMPARE(said.value("found"), QByteArray("1"));
        QCOMPARE(said.value("messages"), QByteArray());
        QCOMPARE(said.value("error"), QByteArray());
        const QByteArray native = QByteArray::fromStdString(folder.string()) + '/';
        QCOMPARE(said.value("native"), native);
        QCOMPARE(said.value("password"), QByteArray("1"));
        QCOMPARE(said.value("clients"), QByteArray("2"));
        QCOMPARE(fileBytes(folder / "Varlendo.ini"),
                 QByteArray("\xEF\xBB\xBF[Numerazione Protocollo]\nInizio=12\nIndicazione Anno Solare=S\xC3\xAC\n\n"));
        QVERIFY(fs::is_directory(folder / "Cliente_4"));
        // What other programs are given names the very folder: its own bytes
        // in a file URL where no text can name it, else the plain path.
        const QString opened = QString::fromUtf8(said.value("opened"));
        const QString plain = QFile::decodeName(native);
        const QString url = QStringLiteral("file://") + QString::fromLatin1(native.toPercentEncoding("/"));
        QCOMPARE(opened, namedThroughADescriptor
                             ? url + QStringLiteral("Cliente_4\n") + url + QStringLiteral("Guida.pdf")
                             : plain + QStringLiteral("Cliente_4\n") + plain + QStringLiteral("Guida.pdf"));
        QCOMPARE(said.value("shown"), QByteArray());
    }

    void folderThatCannotBeFoundStopsTheProgram()
    {
        TestEnv env;
        const fs::path folder = bytesPath(QFile::encodeName(env.folder())) / "Varlendo";
        fs::create_directory(folder);
        const fs::path exe = installInto(folder);
        // The child takes its own folder away before it looks for it.
        const auto said = runChild(exe, "--gone-child");
        QVERIFY(!fs::exists(folder));
        QCOMPARE(said.value("found"), QByteArray("0"));
        QCOMPARE(QString::fromUtf8(said.value("messages")), kNotFound);
        QCOMPARE(said.value("kind"), QByteArray::number(int(Messages::Plain)));
        QVERIFY(!said.contains("native"));
    }
};

int main(int argc, char** argv)
{
    if (argc == 2 && (QByteArray(argv[1]) == "--folder-child" || QByteArray(argv[1]) == "--gone-child")) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
        QApplication app(argc, argv);
        return folderChild(QByteArray(argv[1]) == "--gone-child");
    }
    QApplication app(argc, argv);
    TestProgramFolder t;
    return QTest::qExec(&t, argc, argv);
}

#include "test_programfolder.moc"
