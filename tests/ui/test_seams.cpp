// The real message boxes as the program builds them, in Italian, without
// showing them; and the standard dialogs in Italian once the translations
// are loaded.
#include <QAbstractButton>
#include <QAbstractProxyModel>
#include <QCalendarWidget>
#include <QDir>
#include <QFileSystemModel>
#include <QTemporaryDir>
#include <QApplication>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QMessageBox>
#include <QPrintDialog>
#include <QPrinter>
#include <QPushButton>
#include <QTest>
#include <QTranslator>

#include "ui/Language.h"
#include "ui/Seams.h"

namespace {

// Drops the "&" that marks the shortcut letter and sorts the texts, because the order of buttons
// in a box varies with the platform's style. The expected lists must therefore be sorted as well.
QStringList buttonTexts(const QMessageBox& box)
{
    QStringList texts;
    for (QAbstractButton* b : box.buttons())
        texts << b->text().remove(QLatin1Char('&'));
    texts.sort();
    return texts;
}

}  // namespace

class TestSeams : public QObject {
    Q_OBJECT
private slots:
    // Qt Test runs this once before the other tests and skips them if it fails. They all rely on
    // the Italian locale and translations it sets up.
    void initTestCase() { QVERIFY(UseItalianForQt(qApp)); }

    void loadingTwiceKeepsOneTranslator()
    {
        QVERIFY(LoadItalianTranslations(qApp));
        // Italian is already set up by initTestCase, so the call above must succeed without
        // leaving a second translator under the application object.
        QCOMPARE(qApp->findChildren<QTranslator*>().size(), 1);
    }

    void boxesReadItalian_data()
    {
        // Kinds and icons travel as int, which needs no metatype registration for the enums; the
        // test casts the kind back.
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("title");
        QTest::addColumn<QStringList>("buttons");
        QTest::addColumn<int>("icon");
        QTest::newRow("warning") << int(Messages::Warning) << "Attenzione" << QStringList{"Annulla", "OK"}
                                 << int(QMessageBox::Warning);
        QTest::newRow("information") << int(Messages::Information) << "Informazione"
                                     << QStringList{"Annulla", "OK"} << int(QMessageBox::Information);
        QTest::newRow("error") << int(Messages::Error) << "Errore" << QStringList{"Annulla", "OK"}
                               << int(QMessageBox::Critical);
        QTest::newRow("plain") << int(Messages::Plain) << "Varlendo" << QStringList{"OK"}
                               << int(QMessageBox::NoIcon);
        QTest::newRow("confirmation") << int(Messages::Confirm) << "Conferma" << QStringList{"No", "S\u00EC"}
                                      << int(QMessageBox::Question);
    }
    void boxesReadItalian()
    {
        QFETCH(int, kind);
        QFETCH(QString, title);
        QFETCH(QStringList, buttons);
        QFETCH(int, icon);
        // The text mixes CR LF breaks, a blank line and HTML-like tags. The breaks must come out
        // as plain LF with the blank line kept, and the tags must stay as typed.
        const auto box = MakeMessageBox(Messages::Kind(kind), QStringLiteral("Riga uno.\r\n\r\nRiga <b>due</b>."),
                                        nullptr);
        QCOMPARE(box->windowTitle(), title);
        QCOMPARE(buttonTexts(*box), buttons);
        QCOMPARE(int(box->icon()), icon);
        QCOMPARE(box->text(), QStringLiteral("Riga uno.\n\nRiga <b>due</b>."));
        // With Qt's default format, AutoText, the <b> could be taken for markup and vanish from
        // the message into bold type.
        QCOMPARE(box->textFormat(), Qt::PlainText);
        QVERIFY(!box->isVisible());
    }

    void warningCancelReadsAnnulla()
    {
        const auto box = MakeMessageBox(Messages::Warning, QStringLiteral("Attenzione: password errata."), nullptr);
        // Fetched by its standard role, which the comparison of sorted texts does not prove: the
        // button reading "Annulla" is the one Qt treats as Cancel.
        QCOMPARE(box->button(QMessageBox::Cancel)->text(), QStringLiteral("Annulla"));
    }

    void linesEndingInLfCrBecomeOneBreak()
    {
        // The four characters must be paired as LF CR twice, giving two breaks. Pairing the CR LF
        // in the middle first would leave a lone LF before it and a lone CR after it, three breaks
        // in all.
        const auto box = MakeMessageBox(Messages::Plain, QStringLiteral("Uno.\n\r\n\rDue."), nullptr);
        QCOMPARE(box->text(), QStringLiteral("Uno.\n\nDue."));
    }

    void fileChooserReadsItalian()
    {
        QFileDialog dialog(nullptr, QStringLiteral("Scegli"));
        // A native dialog has no Qt button box for findChild to find.
        dialog.setOption(QFileDialog::DontUseNativeDialog);
        auto* buttons = dialog.findChild<QDialogButtonBox*>();
        QVERIFY(buttons);
        QCOMPARE(buttons->button(QDialogButtonBox::Cancel)->text().remove(QLatin1Char('&')),
                 QStringLiteral("Annulla"));
    }

    // The chooser's folder outlives each dialog, so the steps build on one another: first use,
    // cancel, choice, then loss of the chosen folder. Dialogs are never run; FileChoiceOf is
    // handed the result code instead.
    void fileChooserOpensHomeThenTheLastFolder()
    {
        QTemporaryDir home, started;
        qputenv("HOME", QFile::encodeName(home.path()));
        // The working directory differs from HOME, so a chooser that opened there instead of at
        // home would fail the comparison.
        QVERIFY(QDir::setCurrent(started.path()));
        // Canonical paths on both sides, because the temporary folder may be reached through a
        // symbolic link.
        const auto folderOf = [](const QFileDialog& d) { return QDir(d.directory()).canonicalPath(); };
        const QString homePath = QDir(home.path()).canonicalPath();

        const auto first = MakeFileDialog(nullptr, QStringLiteral("Scegli"), QStringLiteral("Tutti i file (*.*)"));
        QCOMPARE(folderOf(*first), homePath);
        // The pattern *.* must arrive as *, which also matches names without a dot.
        QCOMPARE(first->nameFilters(), QStringList{QStringLiteral("Tutti i file (*)")});
        QVERIFY(first->testOption(QFileDialog::DontUseNativeDialog));
        // Cancelled: the next chooser opens where this one did.
        QCOMPARE(FileChoiceOf(*first, QDialog::Rejected).status, FileChoice::Cancelled);
        QCOMPARE(folderOf(*MakeFileDialog(nullptr, QString(), QString())), homePath);

        // A file chosen in another folder: the next chooser opens there.
        QVERIFY(QDir(home.path()).mkpath(QStringLiteral("Pratiche/2025")));
        const QString folder = QDir(home.path()).canonicalPath() + QStringLiteral("/Pratiche/2025");
        QFile file(folder + QStringLiteral("/lettera.pdf"));
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.close();
        const auto second = MakeFileDialog(nullptr, QString(), QString());
        // The folder is set first because the bare file name on the next line is resolved against
        // it.
        second->setDirectory(folder);
        second->selectFile(QStringLiteral("lettera.pdf"));
        const FileChoice chosen = FileChoiceOf(*second, QDialog::Accepted);
        QCOMPARE(chosen.status, FileChoice::Chosen);
        QCOMPARE(chosen.path, folder + QStringLiteral("/lettera.pdf"));
        QCOMPARE(FileChooserFolder(), folder);
        QCOMPARE(folderOf(*MakeFileDialog(nullptr, QString(), QString())), folder);

        // A folder that is gone: home again.
        QVERIFY(QDir(QDir(home.path()).filePath(QStringLiteral("Pratiche"))).removeRecursively());
        QCOMPARE(folderOf(*MakeFileDialog(nullptr, QString(), QString())), homePath);
    }

    void fileChooserShowsItalianTypesSizesAndDates()
    {
        QTemporaryDir dir;
        QVERIFY(QDir(dir.path()).mkdir(QStringLiteral("Pratiche")));
        QFile file(dir.filePath(QStringLiteral("lettera.pdf")));
        QVERIFY(file.open(QIODevice::ReadWrite));
        // 3000 bytes are 2.93 units of 1024, so the size has a decimal part and the comma checked
        // below must appear.
        file.write(QByteArray(3000, 'x'));
        QVERIFY(file.flush());  // the write would move the time set below
        const QDateTime modified(QDate(2025, 12, 17), QTime(10, 30));
        // Qt can set the time only on an open file, hence the close afterwards.
        QVERIFY(file.setFileTime(modified, QFileDevice::FileModificationTime));
        file.close();

        const auto dialog = MakeFileDialog(nullptr, QStringLiteral("Scegli"), QStringLiteral("Tutti i file (*.*)"));
        QAbstractProxyModel* shown = dialog->proxyModel();
        QVERIFY(shown);
        auto* files = qobject_cast<QFileSystemModel*>(shown->sourceModel());
        QVERIFY(files);
        // Finds the file in the source model by its path, then maps the cell through the proxy, so
        // the text is the one the dialog shows. Columns are 0 name, 1 size, 2 type and 3 date.
        const auto cell = [&](const QString& path, int column) {
            return shown->mapFromSource(files->index(path).siblingAtColumn(column)).data().toString();
        };
        const QLocale italian(QLocale::Italian, QLocale::Italy);
        const QString date = cell(file.fileName(), 3);
        QCOMPARE(date, italian.toString(modified, QLocale::ShortFormat));
        // Day 17 cannot be a month, so this proves day-first order apart from the locale
        // comparison above.
        QVERIFY2(date.startsWith(QStringLiteral("17/12/")), qPrintable(date));
        QCOMPARE(cell(file.fileName(), 2), QStringLiteral("File pdf"));
        QCOMPARE(cell(file.fileName(), 1), italian.formattedDataSize(3000));
        QVERIFY(cell(file.fileName(), 1).contains(QLatin1Char(',')));
        QCOMPARE(cell(dir.filePath(QStringLiteral("Pratiche")), 2), QStringLiteral("Cartella"));
        QCOMPARE(cell(dir.filePath(QStringLiteral("Pratiche")), 1), QString());
        // The column titles come from Qt's Italian translations.
        QCOMPARE(shown->headerData(0, Qt::Horizontal).toString(), QStringLiteral("Nome"));
    }

    void qtWidgetsUseItalianDates()
    {
        QCOMPARE(QLocale().name(), QStringLiteral("it_IT"));
        QCalendarWidget calendar;
        // The calendar is given no locale here; it takes the default one when constructed.
        QCOMPARE(calendar.locale().monthName(12), QStringLiteral("dicembre"));
    }

    void printDialogReadsItalian()
    {
        QPrinter printer;
        QPrintDialog dialog(&printer);
        // Works where QPrintDialog is built from Qt widgets, as on Unix; on Windows and macOS it
        // wraps the system's dialog.
        auto* buttons = dialog.findChild<QDialogButtonBox*>();
        QVERIFY(buttons);
        QStringList texts;
        for (QAbstractButton* b : buttons->buttons())
            texts << b->text().remove(QLatin1Char('&'));
        // Looks for the two texts rather than an exact list, as the dialog may hold further
        // buttons, and prints what was found on failure.
        QVERIFY2(texts.contains(QStringLiteral("Annulla")), qPrintable(texts.join('|')));
        QVERIFY2(texts.contains(QStringLiteral("Stampa")), qPrintable(texts.join('|')));
    }
};

QTEST_MAIN(TestSeams)
#include "test_seams.moc"
