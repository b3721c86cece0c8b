// The complete window set: all 46 windows, in their creation order, each one
// built. Passes once every work area has landed.
#include <QTest>

#include "TestSupport.h"
#include "app/Shell.h"

// The first test compares the table with a list written by hand; the second builds a real shell
// from it. A window added, removed or moved in the table has to be changed here as well.
class TestWindowSet : public QObject {
    Q_OBJECT
private slots:
    void theTableNamesTheFortySixWindowsInOrder()
    {
        // The order matters as much as the names, since the lists are compared element by element.
        // On a mismatch QCOMPARE reports the first index that differs.
        const QStringList names = {
            "TfrmPassword",        "TfrmAvvio",           "TfrmCambiaPassword",  "TfrmGuida",
            "TfrmInfo",            "TfrmSplash",          "TfrmAnagrafica",      "TfrmPartitaIva",
            "TfrmCodFisc",         "TfrmCarta",           "TfrmIban",            "TfrmAllegaCartella",
            "TfrmCartella",        "TfrmTrovaClienti",    "TfrmDaRinnovare",     "TfrmExpClienti",
            "TfrmTariffario",      "TfrmTrovaTariffario", "TfrmExpTariffario",   "TfrmTariffeScontate",
            "TfrmStampaTariffa",   "TfrmScadenzario",     "TfrmExpImminenti",    "TfrmExpGiornaliere",
            "TfrmExpMensili",      "TfrmExpScadenzario",  "TfrmConfermati",      "TfrmNonConfermati",
            "TfrmTrovaScadenzario", "TfrmDaConfermare",   "TfrmMenuServizi",     "TfrmServizi",
            "TfrmCalendario",      "TfrmExpServizi",      "TfrmNonPagati",       "TfrmStampaServizio",
            "TfrmTrovaServizi",    "TfrmMenuRiepCosti",   "TfrmRiepCosti",       "TfrmMenuProtocollo",
            "TfrmProtocollo",      "TfrmNumerazione",     "TfrmExpProtocollo",   "TfrmStampaProtocollo",
            "TfrmTrovaProtocollo", "TfrmRiepProtocollo"};
        // Guards the list itself: a name lost while editing fails here and not as a puzzling
        // difference from the table.
        QCOMPARE(names.size(), 46);
        QStringList table;
        for (const WindowSpec& s : WindowTable())
            table << QString::fromLatin1(s.className);
        QCOMPARE(table, names);
        // The windows that must be of the persistent kind.
        const QStringList persistent = {"TfrmPassword",    "TfrmAvvio",          "TfrmCambiaPassword",
                                        "TfrmAnagrafica",  "TfrmTariffario",     "TfrmScadenzario",
                                        "TfrmMenuServizi", "TfrmServizi",        "TfrmMenuRiepCosti",
                                        "TfrmMenuProtocollo", "TfrmProtocollo"};
        // Compares both ways: a listed window of another kind fails, and so does a persistent one
        // missing from the list.
        for (const WindowSpec& s : WindowTable())
            QCOMPARE(s.kind == WindowKind::Persistent, persistent.contains(QString::fromLatin1(s.className)));
    }

    void everyWindowIsBuiltAndCreatedAtStart()
    {
        // Gathers the name of each window without a create function, so one run reports them all.
        // This comes before the shell is built, so the gap is named before anything depends on it.
        QStringList missing;
        for (const WindowSpec& s : WindowTable())
            if (!s.create)
                missing << QString::fromLatin1(s.className);
        QVERIFY2(missing.isEmpty(), qPrintable("not built yet: " + missing.join(", ")));
        TestEnv env;
        Shell shell;
        QCOMPARE(shell.createdOrder().size(), 46);
        // The count alone could hide a wrong entry, so each table name must also lead to a window
        // that exists.
        for (const WindowSpec& s : WindowTable())
            QVERIFY(shell.window(QString::fromLatin1(s.className)));
    }
};

QTEST_MAIN(TestWindowSet)
#include "test_windowset.moc"
