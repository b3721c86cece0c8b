/*
 * Checks the shell as a whole: which windows it creates and in what order, how the launcher's
 * tiles and exit behave, and what reaches the opener when an address or path is opened. The tests
 * set up a TestEnv before any Shell, so folder, messages and opener belong to the test while
 * windows are being made. Clicks go to the launcher through the global frmAvvio, which is usable
 * once a Shell has created its windows, and the results are read from window visibility, from the
 * Shell's own state or from what TestEnv recorded.
 */
#include <QCloseEvent>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QSet>
#include <QTest>

#include "TestSupport.h"
#include "VarlendoConfig.h"
#include "app/Avvio.h"
#include "app/Password.h"
#include "app/Shell.h"
#include "ui/Widgets.h"

namespace {

// Maps the path of each file under the folder, hidden ones and subfolders included, to its bytes.
// Two snapshots are equal only if no file was added, removed or changed. Directories are not
// listed themselves, so a new empty folder would go unnoticed.
QMap<QString, QByteArray> snapshot(const QString& folder)
{
    QMap<QString, QByteArray> files;
    QDirIterator it(folder, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString p = it.next();
        QFile f(p);
        f.open(QIODevice::ReadOnly);
        files.insert(p, f.readAll());
    }
    return files;
}

}  // namespace

class TestShell : public QObject {
    Q_OBJECT
private slots:
    void windowsAreCreatedInTableOrder()
    {
        TestEnv env;
        Shell shell;
        // The 46 windows in their creation order, and the persistent ones, written out here.
        const QStringList all = {
            "TfrmPassword", "TfrmAvvio", "TfrmCambiaPassword", "TfrmGuida", "TfrmInfo", "TfrmSplash",
            "TfrmAnagrafica", "TfrmPartitaIva", "TfrmCodFisc", "TfrmCarta", "TfrmIban", "TfrmAllegaCartella",
            "TfrmCartella", "TfrmTrovaClienti", "TfrmDaRinnovare", "TfrmExpClienti", "TfrmTariffario",
            "TfrmTrovaTariffario", "TfrmExpTariffario", "TfrmTariffeScontate", "TfrmStampaTariffa",
            "TfrmScadenzario", "TfrmExpImminenti", "TfrmExpGiornaliere", "TfrmExpMensili", "TfrmExpScadenzario",
            "TfrmConfermati", "TfrmNonConfermati", "TfrmTrovaScadenzario", "TfrmDaConfermare", "TfrmMenuServizi",
            "TfrmServizi", "TfrmCalendario", "TfrmExpServizi", "TfrmNonPagati", "TfrmStampaServizio",
            "TfrmTrovaServizi", "TfrmMenuRiepCosti", "TfrmRiepCosti", "TfrmMenuProtocollo", "TfrmProtocollo",
            "TfrmNumerazione", "TfrmExpProtocollo", "TfrmStampaProtocollo", "TfrmTrovaProtocollo",
            "TfrmRiepProtocollo"};
        const QStringList persistent = {"TfrmPassword", "TfrmAvvio", "TfrmCambiaPassword", "TfrmAnagrafica",
                                        "TfrmTariffario", "TfrmScadenzario", "TfrmMenuServizi", "TfrmServizi",
                                        "TfrmMenuRiepCosti", "TfrmMenuProtocollo", "TfrmProtocollo"};
        QCOMPARE(all.size(), 46);
        // A name written twice would collapse in the set and give 45, so this shows the
        // hand-written list has no duplicates.
        QCOMPARE(QSet<QString>(all.cbegin(), all.cend()).size(), 46);
        QCOMPARE(persistent.size(), 11);
        QStringList names;
        QStringList kept;
        // Takes the names of all rows, whether or not a window gets built for them, so the table's
        // order is checked apart from what the shell creates.
        for (const WindowSpec& s : WindowTable()) {
            names << QString::fromLatin1(s.className);
            if (s.kind == WindowKind::Persistent)
                kept << QString::fromLatin1(s.className);
        }
        QCOMPARE(names, all);
        QCOMPARE(kept, persistent);
        // Created in that order: every window that exists, none out of place.
        QStringList expected;
        // Names without a window are left out, so the comparison below checks the order alone. A
        // window missing altogether passes here and is caught by the loop after it.
        for (const QString& name : all)
            if (shell.window(name))
                expected << name;
        QCOMPARE(shell.createdOrder(), expected);
        // These must exist. Without this check a shell that created nothing would still match, as
        // both lists above would be empty.
        for (const char* built : {"TfrmPassword", "TfrmAvvio", "TfrmCambiaPassword", "TfrmGuida", "TfrmInfo",
                                  "TfrmSplash", "TfrmAnagrafica", "TfrmPartitaIva", "TfrmCodFisc", "TfrmCarta",
                                  "TfrmIban", "TfrmAllegaCartella", "TfrmCartella", "TfrmTrovaClienti",
                                  "TfrmDaRinnovare", "TfrmExpClienti", "TfrmCalendario"})
            QVERIFY2(shell.createdOrder().contains(QLatin1String(built)), built);
        QCOMPARE(WindowTable().size(), 46);
        QCOMPARE(QString(WindowTable().at(0).className), QString("TfrmPassword"));
        QCOMPARE(QString(WindowTable().at(1).className), QString("TfrmAvvio"));
        QCOMPARE(QString(WindowTable().at(45).className), QString("TfrmRiepProtocollo"));
        QVERIFY(frmAvvio);
        QCOMPARE(shell.window("TfrmAvvio"), frmAvvio);
        shell.start();
        QVERIFY(shell.window(shell.createdOrder().first())->isVisible());
    }

    void theProgramShowsThePasswordWindowBeforeCreatingTheRest()
    {
        TestEnv env;
        QStringList all;
        // Rows without a create entry yield no window, so the expected order is the table's order
        // with those rows skipped.
        for (const WindowSpec& s : WindowTable())
            if (s.create)
                all << QString::fromLatin1(s.className);
        {
            // In this mode the constructor makes the password window and nothing else; frmAvvio is
            // still null until the set is completed. The block ends this Shell before the next one
            // is built.
            Shell shell(Shell::Creation::FirstShownFirst);
            QCOMPARE(shell.createdOrder(), QStringList{"TfrmPassword"});
            QVERIFY(frmPassword && !frmAvvio);
            shell.start();
            QVERIFY(QTest::qWaitForWindowExposed(frmPassword, kEventWaitMs));
            // Polls with the event loop running, because the rest of the set may be finished after
            // start() has returned.
            QTRY_VERIFY_WITH_TIMEOUT(shell.complete(), kEventWaitMs);
            // The same order as when the set is created at once.
            QCOMPARE(shell.createdOrder(), all);
            // Completing the set must not bring up the launcher while the password window is
            // showing.
            QVERIFY(frmAvvio && !frmAvvio->isVisible());
        }
        {
            // Asking for a window before then completes the set first.
            Shell shell(Shell::Creation::FirstShownFirst);
            // Neither start() nor the event loop has run here, so window() itself has to create
            // what is missing before it answers.
            QWidget* launcher = shell.window("TfrmAvvio");
            QVERIFY(launcher && launcher == frmAvvio);
            QVERIFY(shell.complete());
            QCOMPARE(shell.createdOrder(), all);
        }
    }

    void tilesOpenTheirWorkArea_data()
    {
        QTest::addColumn<QString>("picture");
        QTest::addColumn<QString>("target");
        const QList<QPair<QString, QString>> tiles = {
            {"Anagrafica", "TfrmAnagrafica"}, {"Tariffario", "TfrmTariffario"},
            {"Scadenze", "TfrmScadenzario"},  {"Registro", "TfrmMenuServizi"},
            {"Riepilogo", "TfrmMenuRiepCosti"}, {"Protocollo", "TfrmMenuProtocollo"}};
        // Picture and caption are separate widgets that must both work: "Anagrafica" gives the
        // rows imgAnagrafica and btnAnagrafica, twelve rows in all.
        for (const auto& t : tiles) {
            QTest::newRow(qPrintable("img" + t.first)) << "img" + t.first << t.second;
            QTest::newRow(qPrintable("btn" + t.first)) << "btn" + t.first << t.second;
        }
    }
    void tilesOpenTheirWorkArea()
    {
        QFETCH(QString, picture);
        QFETCH(QString, target);
        TestEnv env;
        Shell shell;
        QWidget* area = shell.window(target);
        QWidget standIn;
        // Where the shell has no such window, a plain widget takes its place under that name, so
        // the row still proves which area the tile asks for. It has to be registered before the
        // launcher is shown and clicked.
        if (!area) {
            shell.setStandIn(target, &standIn);
            area = &standIn;
        }
        ShowWindow(frmAvvio);
        auto* tile = frmAvvio->findChild<ClickLabel*>(picture);
        QVERIFY(tile);
        QVERIFY(tile->isEnabled());
        QTest::mouseClick(tile, Qt::LeftButton);
        QVERIFY(area->isVisible());
        QVERIFY(!frmAvvio->isVisible());
        area->hide();
    }

    void disabledTileGreysItsCaptionWithItsPicture()
    {
        TestEnv env;
        Shell shell;
        // The test needs a tile whose area is absent; once this window exists the tile is enabled
        // and there is nothing grey to measure.
        if (shell.window("TfrmMenuProtocollo"))
            QSKIP("every work area exists");
        ShowWindow(frmAvvio);
        const QRgb active = qRgb(0x1f, 0x3f, 0x8f);
        // Pixels of the caption's colour, and pixels of any strong colour at all.
        const auto inks = [&](const char* name, int* activeInk, int* colouredInk) {
            const QImage img = frmAvvio->findChild<QWidget*>(name)->grab().toImage();
            *activeInk = *colouredInk = 0;
            for (int y = 0; y < img.height(); ++y)
                for (int x = 0; x < img.width(); ++x) {
                    const QRgb p = img.pixel(x, y);
                    // The three channel differences are summed, so near shades count too: (40, 70,
                    // 150) differs by 9 + 7 + 7 = 23 and is counted, while the grey (96, 96, 96)
                    // differs by 65 + 33 + 47 = 145 and is not.
                    if (qAbs(qRed(p) - qRed(active)) + qAbs(qGreen(p) - qGreen(active)) + qAbs(qBlue(p) - qBlue(active)) < 40)
                        ++*activeInk;
                    // The spread between strongest and weakest channel is 0 for any grey; the
                    // active colour has 143 - 31 = 112, well over the limit.
                    if (qMax(qRed(p), qMax(qGreen(p), qBlue(p))) - qMin(qRed(p), qMin(qGreen(p), qBlue(p))) > 60)
                        ++*colouredInk;
                }
        };
        int activeInk = 0, colouredInk = 0;
        // An enabled caption is measured first. It proves that the count finds the active colour
        // at all, without which the zero expected below would mean nothing.
        inks("btnAnagrafica", &activeInk, &colouredInk);
        QVERIFY(frmAvvio->findChild<QWidget*>("btnAnagrafica")->isEnabled());
        QVERIFY(activeInk > 20);
        for (const char* name : {"btnProtocollo", "imgProtocollo"}) {
            QVERIFY(!frmAvvio->findChild<QWidget*>(name)->isEnabled());
            inks(name, &activeInk, &colouredInk);
            QVERIFY2(activeInk == 0, name);
            QVERIFY2(colouredInk < 10, name);  // grey, like the picture beside it
        }
    }

    void tileOfMissingAreaIsDisabled()
    {
        TestEnv env;
        Shell shell;
        if (shell.window("TfrmMenuProtocollo"))
            QSKIP("every work area exists");
        ShowWindow(frmAvvio);
        auto* tile = frmAvvio->findChild<ClickLabel*>("imgProtocollo");
        QVERIFY(!tile->isEnabled());
        // A disabled widget does not act on mouse clicks, so the launcher must still be there
        // afterwards.
        QTest::mouseClick(tile, Qt::LeftButton);
        QVERIFY(frmAvvio->isVisible());
    }

    void exitEndsTheProgramWithoutWriting_data()
    {
        QTest::addColumn<bool>("byClosing");
        QTest::newRow("exit picture") << false;
        QTest::newRow("closing the window") << true;
    }
    void exitEndsTheProgramWithoutWriting()
    {
        QFETCH(bool, byClosing);
        TestEnv env;
        env.writeFile("Clienti.dak", QByteArray(4043, 'c'));
        env.writeFile("unins000.dll", "[Accesso]\nValore=x\n");
        QDir(env.folder()).mkdir("Cliente_1");
        env.writeFile("Cliente_1/doc.txt", "documento");
        // Taken before the Shell exists, so a write made while the windows are being created
        // counts as a difference too.
        const auto before = snapshot(env.folder());
        {
            // The Shell is destroyed at the end of this block, ahead of the second snapshot, so
            // anything written on the way out would also show.
            Shell shell;
            ShowWindow(frmAvvio);
            if (byClosing)
                frmAvvio->close();
            else
                QTest::mouseClick(frmAvvio->findChild<ClickLabel*>("imgEsci"), Qt::LeftButton);
            QVERIFY(shell.ended());
            QVERIFY(env.messages.shown.isEmpty());
        }
        QCOMPARE(snapshot(env.folder()), before);
    }

    void siteIconOpensTheMakersAddressUnquoted()
    {
        TestEnv env;
        Shell shell;
        ShowWindow(frmAvvio);
        QTest::mouseClick(frmAvvio->findChild<ClickLabel*>("icoSito"), Qt::LeftButton);
        QCOMPARE(env.opener.opened, QStringList{QStringLiteral(VARLENDO_MAKER_WEB)});
        // The comparison above would still hold if the configured address itself began with a
        // quote; this rules that out.
        QVERIFY(!env.opener.opened.first().startsWith(QLatin1Char('"')));
    }

    void openerStripsOnePairOfQuotes()
    {
        TestEnv env;
        TMisc::Open("\"/tmp/a b/c.pdf\"");
        TMisc::Open("https://example.org/x?a=1");
        // A pair of quotes around nothing still reaches the opener, as an empty text. The lone
        // leading quote in the next call has no partner and is kept.
        TMisc::Open("\"\"");
        TMisc::Open("\"only-leading");
        QCOMPARE(env.opener.opened,
                 QStringList({"/tmp/a b/c.pdf", "https://example.org/x?a=1", "", "\"only-leading"}));
    }

    void realOpenerPassesOneArgumentWithoutShell()
    {
        TestEnv env;
        Env::setOpener(nullptr);  // the real opener, with a stub xdg-open first on PATH
        const QString bin = env.folder() + "bin";
        QDir().mkpath(bin);
        const QString out = env.folder() + "args.txt";
        QFile stub(bin + "/xdg-open");
        QVERIFY(stub.open(QIODevice::WriteOnly));
        // The stub writes the number of arguments, then each one in brackets: a single argument a
        // b gives "1" and "[a b]". It fills a .tmp file and renames it at the end, so the file
        // waited for below is complete as soon as it exists.
        stub.write("#!/bin/sh\nprintf '%s\\n' \"$#\" > \"$STUB_OUT.tmp\"\nfor a in \"$@\"; do printf '[%s]\\n' \"$a\" >> \"$STUB_OUT.tmp\"; done\nmv \"$STUB_OUT.tmp\" \"$STUB_OUT\"\n");
        stub.close();
        stub.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        const QByteArray oldPath = qgetenv("PATH");
        // The stub's folder goes first so its xdg-open is the one found; the old path stays behind
        // it because the stub itself needs mv.
        qputenv("PATH", bin.toLocal8Bit() + ":" + oldPath);
        qputenv("STUB_OUT", out.toLocal8Bit());
        // Blanks, both kinds of quote, a semicolon, a variable and two command substitutions: a
        // shell would split or expand these. The inner double quotes must also survive when the
        // outer pair is stripped.
        const QString target = QStringLiteral("/tmp/Mia cartella/l'atto \"A\"; rm -rf $HOME `id` $(id).pdf");
        TMisc::Open("\"" + target + "\"");
        QTRY_VERIFY_WITH_TIMEOUT(QFile::exists(out), kEventWaitMs);
        qputenv("PATH", oldPath);
        QFile f(out);
        QVERIFY(f.open(QIODevice::ReadOnly));
        // A count of 1 shows the path was not split at its blanks, and the bracketed text shows
        // that it arrived unchanged.
        QCOMPARE(QString::fromUtf8(f.readAll()), "1\n[" + target + "]\n");
        Env::setOpener(&env.opener);
    }
};

QTEST_MAIN(TestShell)
#include "test_shell.moc"
