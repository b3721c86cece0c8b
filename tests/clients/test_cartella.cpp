/*
 * Opens the client folder window, presses one of its buttons and checks the outcome on disk, in
 * the recorded opener calls and in the recorded messages. useWindow queues its handler with
 * env.modal before calling OpenClientFolder, because the handler acts while the window is up. The
 * tests that open the window build their own TestEnv, so folders, opened paths and messages start
 * afresh.
 */
#include <QDir>
#include <QFile>
#include <QPushButton>
#include <QTest>

#include "TestSupport.h"
#include "clients/Cartella.h"
#include "core/TextRoutines.h"
#include "ui/Widgets.h"

namespace {

// A program folder whose path has blanks in it, as under "Program Files".
class SpacedFolder : public ProgramFolder {
public:
    // The base is joined as it stands, so it must end in a slash; the result keeps its own, and a
    // name can be appended directly.
    explicit SpacedFolder(const QString& base) : m_path(base + QStringLiteral("Cartella con spazi/"))
    {
        QDir().mkpath(m_path);
    }
    QString path() const override { return m_path; }

private:
    QString m_path;
};

// Opens the folder window as the client card does and presses a button.
void useWindow(TestEnv& env, const QString& recordNumber, const char* button, bool* stillOpen = nullptr)
{
    // Set inside the handler, so a window that never appeared fails here instead of skipping the
    // checks silently.
    bool ran = false;
    env.modal.expect([&](QDialog* d) {
        ran = true;
        QCOMPARE(d->windowTitle(), QString(" Gestione cartella abbinata alla scheda corrente"));
        QCOMPARE(ControlText(d, "lblMemory"), Trim(recordNumber));
        auto* b = Control<QPushButton>(d, button);
        QVERIFY(b);
        QTest::mouseClick(b, Qt::LeftButton);
        if (stillOpen)
            *stillOpen = d->isVisible();
    });
    OpenClientFolder(nullptr, recordNumber);
    QVERIFY(ran);
}

}  // namespace

class TestCartella : public QObject {
    Q_OBJECT
private slots:
    void createsAndOpensTheClientFolder()
    {
        TestEnv env;
        SpacedFolder folder(env.folder());
        Env::setProgramFolder(&folder);
        // The blanks around " 12 " must not reach the disk: the name is Cliente_12.
        const QString expected = folder.path() + "Cliente_12";
        bool open = true;
        useWindow(env, " 12 ", "btnApriCartella", &open);
        QVERIFY(!open);
        QVERIFY(QFileInfo(expected).isDir());
        QCOMPARE(env.opener.opened, QStringList{expected});
        QVERIFY(env.messages.shown.isEmpty());

        // A second use opens the same folder with what it holds.
        QFile kept(expected + "/contratto.pdf");
        QVERIFY(kept.open(QIODevice::WriteOnly));
        kept.write("pdf");
        kept.close();
        useWindow(env, "12", "btnApriCartella");
        QCOMPARE(env.opener.opened, (QStringList{expected, expected}));
        QCOMPARE(QDir(expected).entryList(QDir::Files), QStringList{"contratto.pdf"});
    }

    void recordNumberMustBeAPositiveNumber_data()
    {
        QTest::addColumn<QString>("label");
        // "../../etc" would lead out of the program folder if joined to a path, and "12a" would
        // pass a parse that stops at the first letter.
        QTest::newRow("empty") << "";
        QTest::newRow("zero") << "0";
        QTest::newRow("path") << "../../etc";
        QTest::newRow("letters") << "12a";
        QTest::newRow("negative") << "-3";
    }

    void recordNumberMustBeAPositiveNumber()
    {
        QFETCH(QString, label);
        TestEnv env;
        bool open = false;
        useWindow(env, label, "btnApriCartella", &open);
        QVERIFY(open);
        QVERIFY(env.opener.opened.isEmpty());
        QCOMPARE(env.messages.shown.size(), 1);
        QCOMPARE(env.messages.lastKind(), Messages::Plain);
        QVERIFY(env.messages.lastText().contains("cartella"));
        // A refused number leaves the folder completely empty.
        QCOMPARE(QDir(env.folder()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot), QStringList{});
    }

    void folderThatCannotBeCreatedIsReported()
    {
        TestEnv env;
        // A plain file already holds the name, so no directory can be made there.
        env.writeFile("Cliente_12", "un file, non una cartella");
        bool open = false;
        useWindow(env, "12", "btnApriCartella", &open);
        QVERIFY(open);
        QVERIFY(env.opener.opened.isEmpty());
        QCOMPARE(env.messages.lastKind(), Messages::Plain);
        QCOMPARE(env.messages.lastText(),
                 QString("Attenzione: non \u00E8 stato possibile completare l'operazione (creazione della cartella "
                         "abbinata alla scheda)."));
        // The obstacle must survive: the failed attempt may not replace or empty it.
        QCOMPARE(env.readFile("Cliente_12"), QByteArray("un file, non una cartella"));
    }

    void closeLeavesEverythingAlone()
    {
        TestEnv env;
        bool open = true;
        useWindow(env, "12", "btnChiudi", &open);
        QVERIFY(!open);
        QVERIFY(env.opener.opened.isEmpty());
        QVERIFY(!QFileInfo::exists(env.file("Cliente_12")));
    }
};

QTEST_MAIN(TestCartella)
#include "test_cartella.moc"
