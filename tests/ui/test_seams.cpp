// The real message boxes as the program builds them, in Italian, without
// showing them; and the standard dialogs in Italian once the translations
// are loaded.
#include <QAbstractButton>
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
    void initTestCase() { QVERIFY(LoadItalianTranslations(qApp)); }

    void loadingTwiceKeepsOneTranslator()
    {
        QVERIFY(LoadItalianTranslations(qApp));
        QCOMPARE(qApp->findChildren<QTranslator*>().size(), 1);
    }

    void boxesReadItalian_data()
    {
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
        const auto box = MakeMessageBox(Messages::Kind(kind), QStringLiteral("Riga uno.\r\n\r\nRiga <b>due</b>."),
                                        nullptr);
        QCOMPARE(box->windowTitle(), title);
        QCOMPARE(buttonTexts(*box), buttons);
        QCOMPARE(int(box->icon()), icon);
        QCOMPARE(box->text(), QStringLiteral("Riga uno.\n\nRiga <b>due</b>."));
        QCOMPARE(box->textFormat(), Qt::PlainText);
        QVERIFY(!box->isVisible());
    }

    void warningCancelReadsAnnulla()
    {
        const auto box = MakeMessageBox(Messages::Warning, QStringLiteral("Attenzione: password errata."), nullptr);
        QCOMPARE(box->button(QMessageBox::Cancel)->text(), QStringLiteral("Annulla"));
    }

    void linesEndingInLfCrBecomeOneBreak()
    {
        const auto box = MakeMessageBox(Messages::Plain, QStringLiteral("Uno.\n\r\n\rDue."), nullptr);
        QCOMPARE(box->text(), QStringLiteral("Uno.\n\nDue."));
    }

    void fileChooserReadsItalian()
    {
        QFileDialog dialog(nullptr, QStringLiteral("Scegli"));
        dialog.setOption(QFileDialog::DontUseNativeDialog);
        auto* buttons = dialog.findChild<QDialogButtonBox*>();
        QVERIFY(buttons);
        QCOMPARE(buttons->button(QDialogButtonBox::Cancel)->text().remove(QLatin1Char('&')),
                 QStringLiteral("Annulla"));
    }

    void printDialogReadsItalian()
    {
        QPrinter printer;
        QPrintDialog dialog(&printer);
        auto* buttons = dialog.findChild<QDialogButtonBox*>();
        QVERIFY(buttons);
        QStringList texts;
        for (QAbstractButton* b : buttons->buttons())
            texts << b->text().remove(QLatin1Char('&'));
        QVERIFY2(texts.contains(QStringLiteral("Annulla")), qPrintable(texts.join('|')));
        QVERIFY2(texts.contains(QStringLiteral("Stampa")), qPrintable(texts.join('|')));
    }
};

QTEST_MAIN(TestSeams)
#include "test_seams.moc"
