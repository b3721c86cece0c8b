// A symbolic link planted in the program folder under the name of a file the
// program writes there (the settings file, the password file, an export, an
// archive), pointing at a file elsewhere or at nothing. Anyone who can write
// the shared folder could plant one against another workstation's user: the
// program refuses it with that file's own message, and the file elsewhere is
// neither read as the program's file, nor changed, nor created. The program
// folder itself may be reached through a link, and then everything works.
#include <QApplication>
#include <QDir>
#include <QLineEdit>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QTest>
#include <sys/stat.h>
#include <unistd.h>

#include "AccessTestSupport.h"
#include "CardTestSupport.h"
#include "TestSupport.h"
#include "WriterTestSupport.h"
#include "app/Avvio.h"
#include "app/CambiaPassword.h"
#include "app/Password.h"
#include "app/PasswordStore.h"
#include "app/Shell.h"
#include "clients/ExpClienti.h"
#include "core/ArchiveFailure.h"
#include "core/CardProtocol.h"
#include "core/RecordArchive.h"
#include "protocol/ProtocolSettings.h"
#include "protocol/ProtocolTestSupport.h"
#include "ui/ExportWindow.h"

namespace {

QStringList texts(const RecordingMessages& m)
{
    QStringList out;
    for (const auto& s : m.shown)
        out << s.text;
    return out;
}

// What the program's own writes may leave beside a file: "<name>.~varlendo-tmp.XXXXXX".
QStringList temporariesOf(const TestEnv& env, const QString& name)
{
    QStringList out;
    for (const QString& n : NamesIn(env.folder()))
        if (n.startsWith(name + QLatin1Char('.')))
            out << n;
    return out;
}

bool isRegularFile(const QString& path)
{
    struct stat st {};
    return ::lstat(QFile::encodeName(path).constData(), &st) == 0 && S_ISREG(st.st_mode);
}

// Planted under `name` in the program folder: a link to a file of another
// folder holding `content` ("link"), a link to a name there that does not
// exist ("dangling"), or a named pipe ("pipe"), which no write may replace
// and no read may wait on.
struct PlantedLink {
    QTemporaryDir elsewhere;
    QString name;
    QString link;
    QString target;
    QByteArray content;
    QString kind;

    PlantedLink(const TestEnv& env, const QString& fileName, const QString& plantedKind, const QByteArray& bytes)
        : name(fileName), link(env.file(fileName)), target(elsewhere.path() + QLatin1Char('/') + fileName),
          content(bytes), kind(plantedKind)
    {
        if (kind == QLatin1String("pipe")) {
            if (::mkfifo(QFile::encodeName(link).constData(), 0666) != 0)
                qWarning("cannot plant the pipe");
            return;
        }
        if (kind == QLatin1String("link")) {
            QFile f(target);
            if (f.open(QIODevice::WriteOnly))
                f.write(content);
        }
        if (::symlink(QFile::encodeName(target).constData(), QFile::encodeName(link).constData()) != 0)
            qWarning("cannot plant the link");
    }

    // The file elsewhere is as it was (or still missing), nothing else
    // appeared beside it, and the link or pipe is still the planted one.
    void verifyUntouched(const TestEnv& env) const
    {
        QCOMPARE(NamesIn(elsewhere.path()), kind == QLatin1String("link") ? QStringList{name} : QStringList());
        if (kind == QLatin1String("link"))
            QCOMPARE(BytesOf(target), content);
        QCOMPARE(temporariesOf(env, name), QStringList());
        struct stat st {};
        QCOMPARE(::lstat(QFile::encodeName(link).constData(), &st), 0);
        if (kind == QLatin1String("pipe")) {
            QVERIFY(S_ISFIFO(st.st_mode));
            return;
        }
        QVERIFY(S_ISLNK(st.st_mode));
        QCOMPARE(QFile::symLinkTarget(link), target);
    }
};

void addLinkKinds()
{
    QTest::addColumn<QString>("kind");
    QTest::newRow("link to a file elsewhere") << "link";
    QTest::newRow("dangling link") << "dangling";
    QTest::newRow("named pipe") << "pipe";
}

// The numbering window opened from the protocol card: the start typed, then
// "Applica e chiudi"; `check` runs right after the click, and a window left
// open is then cancelled.
void applyNumbering(TestEnv& env, const QString& start, const std::function<void(QDialog*)>& check)
{
    bool ran = false;
    env.modal.expect([&](QDialog* d) {
        ran = true;
        TypeInto(Control<QLineEdit>(d, "txtInizio"), start);
        ClickControl(d, "btnApplica");
        check(d);
        if (d->isVisible())
            ClickControl(d, "btnAnnulla");
    });
    ClickControl(frmProtocollo, "cmdNumerazione");
    QVERIFY(ran);
}

// A new client card typed and saved as a user does.
void saveNewClient(QWidget* card, const QString& surname)
{
    ClickControl(card, "cmdNuovo");
    TypeInto(Control<QLineEdit>(card, "txtCognome"), surname);
    TypeInto(Control<QLineEdit>(card, "txtNome"), QStringLiteral("Cliente"));
    ClickControl(card, "cmdSalva");
}

}  // namespace

class TestPlantedLinks : public QObject {
    Q_OBJECT
private slots:
    // The protocol card and its numbering window read the settings file when
    // shown and write it on "Applica e chiudi" and when the card is left.
    void settingsFile_data() { addLinkKinds(); }
    void settingsFile()
    {
        QFETCH(QString, kind);
        CardFixture f;
        const PlantedLink link(f.env, QStringLiteral("Varlendo.ini"), kind,
                               "[Numerazione Protocollo]\nInizio=77\n\n[Protocollo Documenti]\nUfficio=Altrove\n");
        // The card shown again, as the launcher shows it.
        frmProtocollo->hide();
        f.env.messages.clear();
        ShowWindow(frmProtocollo);
        QVERIFY(ShowActive(frmProtocollo));
        QCOMPARE(texts(f.env.messages), QStringList{kReading});
        QCOMPARE(f.text("txtUfficio"), QString());

        f.env.messages.clear();
        applyNumbering(f.env, QStringLiteral("25"), [&](QDialog* d) {
            QCOMPARE(texts(f.env.messages), (QStringList{kReading, kWriting}));
            QCOMPARE(f.env.messages.lastKind(), Messages::Plain);
            QVERIFY(d->isVisible());  // nothing was written: the window stays
        });

        f.env.messages.clear();
        f.type("txtUfficio", QStringLiteral("Segreteria"));
        frmProtocollo->close();
        QVERIFY(frmAvvio->isVisible());
        QCOMPARE(texts(f.env.messages), QStringList{kWriting});
        QCOMPARE(f.env.messages.lastKind(), Messages::Plain);
        link.verifyUntouched(f.env);
    }

    // The file elsewhere holds a hash of the very password typed: it still
    // opens nothing, and a change through the window writes nothing.
    void passwordFile_data() { addLinkKinds(); }
    void passwordFile()
    {
        QFETCH(QString, kind);
        TestEnv env;
        Shell shell;
        shell.start();
        const PlantedLink link(env, QString::fromLatin1(PasswordStore::kFileName), kind,
                               "[Accesso]\nValore=" + PasswordStore::Hash(QStringLiteral("segreto")).toLatin1() + "\n");
        QVERIFY(!LogIn(QStringLiteral("segreto")));
        QCOMPARE(texts(env.messages), QStringList{kPasswordReadFailure});
        env.messages.clear();
        ChangePassword(QStringLiteral("segreto"), QStringLiteral("nuova"));
        QCOMPARE(texts(env.messages), QStringList{kPasswordChangeFailure});
        QCOMPARE(env.messages.lastKind(), Messages::Plain);
        QVERIFY(frmCambiaPassword->isVisible());
        link.verifyUntouched(env);
    }

    void exportFile_data() { addLinkKinds(); }
    void exportFile()
    {
        QFETCH(QString, kind);
        TestEnv env;
        const CardUnderTest& clients = CardOf(QStringLiteral("TfrmAnagrafica"));
        ArchiveBuilder(clients.layout).add(clients.valid).writeTo(env.file(clients.file));
        const PlantedLink link(env, QStringLiteral("Clienti.xls"), kind, "foglio di un altro utente");
        env.modal.expect([](QDialog* d) { ClickControl(d, "cmdEsporta"); });
        OpenClientExport(nullptr);
        QCOMPARE(env.modal.ran, QStringList{"TfrmExpClienti"});
        QCOMPARE(texts(env.messages), (QStringList{kExportConfirmText, kExportFailedText}));
        QCOMPARE(env.messages.lastKind(), Messages::Plain);
        QVERIFY(env.opener.opened.isEmpty());
        link.verifyUntouched(env);
    }

    // The file elsewhere is an archive of the same kind: its record is never
    // shown, and a new card is not added to it.
    void archive_data() { addLinkKinds(); }
    void archive()
    {
        QFETCH(QString, kind);
        TestEnv env;
        Shell shell;
        const CardUnderTest& clients = CardOf(QStringLiteral("TfrmAnagrafica"));
        const PlantedLink link(env, clients.file, kind,
                               ArchiveBuilder(clients.layout)
                                   .add(CardRecord(clients, {{"Cognome", "Altrove"}}))
                                   .bytes());
        QWidget* card = ShowCard(clients);
        ClickControl(card, "cmdUltimo");
        QCOMPARE(ControlText(card, QStringLiteral("txtCognome")), QString());
        env.messages.clear();
        saveNewClient(card, QStringLiteral("Nuovo"));
        QCOMPARE(texts(env.messages), QStringList{kArchiveErrorText});
        link.verifyUntouched(env);
        QVERIFY(!QFileInfo::exists(RecordArchive::JournalPath(env.file(clients.file))));
    }

    // An install path that is a link to the real folder (a removable drive,
    // say): every file is written, as a regular file of the real folder.
    void folderReachedThroughALink()
    {
        TestEnv env;
        QTemporaryDir elsewhere;
        const QString linked = elsewhere.path() + QStringLiteral("/Varlendo");
        QCOMPARE(::symlink(QFile::encodeName(env.folder()).constData(), QFile::encodeName(linked).constData()), 0);
        struct : ProgramFolder {
            QString p;
            QString path() const override { return p; }
        } folder;
        folder.p = linked + QLatin1Char('/');
        Env::setProgramFolder(&folder);
        const auto restore = qScopeGuard([&] { Env::setProgramFolder(&env.programFolder); });
        QVERIFY(PasswordStore::WriteInitialFile(PasswordStore::FilePath(), QStringLiteral("segreto")));

        Shell shell;
        shell.start();
        ChangePassword(QStringLiteral("segreto"), QStringLiteral("nuova"));
        QCOMPARE(texts(env.messages), QStringList{kPasswordChanged});
        QVERIFY(LogIn(QStringLiteral("nuova")));

        SetControlText(frmProtocollo, QStringLiteral("lblFile"), Env::programFile(QStringLiteral("2025.prt")));
        ShowWindow(frmProtocollo);
        QVERIFY(ShowActive(frmProtocollo));
        env.messages.clear();
        applyNumbering(env, QStringLiteral("25"), [](QDialog* d) { QVERIFY(!d->isVisible()); });
        TypeIn(frmProtocollo, "txtUfficio", QStringLiteral("Segreteria"));
        frmProtocollo->close();
        QCOMPARE(texts(env.messages), QStringList());

        const CardUnderTest& clients = CardOf(QStringLiteral("TfrmAnagrafica"));
        saveNewClient(ShowCard(clients), QStringLiteral("Rossi"));
        QCOMPARE(env.messages.lastText(), kRecordInsertedText);
        env.messages.clear();
        env.messages.answers << true << false;  // export, then do not open the file
        env.modal.expect([](QDialog* d) { ClickControl(d, "cmdEsporta"); });
        OpenClientExport(nullptr);
        QCOMPARE(texts(env.messages), (QStringList{kExportConfirmText, kExportDoneText}));

        QVERIFY(QFileInfo(linked).isSymLink());
        QCOMPARE(NamesIn(elsewhere.path()), QStringList{"Varlendo"});
        for (const char* name : {"unins000.dll", "Varlendo.ini", "Clienti.dak", "Clienti.xls"}) {
            QVERIFY2(isRegularFile(env.file(QString::fromLatin1(name))), name);
            QCOMPARE(temporariesOf(env, QString::fromLatin1(name)), QStringList());
        }
        QCOMPARE(ReadNumbering(env.file(QStringLiteral("Varlendo.ini"))).start, QString("25"));
        QCOMPARE(ReadOfficeOperator(env.file(QStringLiteral("Varlendo.ini"))).office, QString("Segreteria"));
        QCOMPARE(QFileInfo(env.file(QStringLiteral("Clienti.dak"))).size(), qint64(clients.layout.size()));
        QVERIFY(BytesOf(env.file(QStringLiteral("Clienti.xls"))).contains("Rossi Cliente"));
    }
};

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    TestPlantedLinks t;
    return QTest::qExec(&t, argc, argv);
}

#include "test_plantedlinks.moc"
