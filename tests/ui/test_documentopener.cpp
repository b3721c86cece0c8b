// A card's own document (request form, invoice, digital copy) opened from its
// path field: only a file of this computer reaches the desktop opener, as a
// file URL, also inside a program folder that is named through a descriptor.
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include "TestSupport.h"
#include "ui/FileField.h"
#include "ui/Widgets.h"

namespace {

// The controls of a card's document field, and nothing else.
struct Card : QWidget {
    QLineEdit* copy = new QLineEdit(this);
    QPushButton* open = new QPushButton(this);
    FileField* field;
    Card()
    {
        copy->setObjectName(QStringLiteral("txtCopia"));
        open->setObjectName(QStringLiteral("btnApri"));
        field = new FileField(this, {"txtCopia", "btnSfoglia", "btnApri", "imgCancella01",
                                     QStringLiteral("il percorso della copia digitale del documento")});
        connect(open, &QPushButton::clicked, field, &FileField::open);
    }
};

// A program folder whose name is no valid UTF-8, named through a descriptor.
class DescriptorFolder : public ProgramFolder {
public:
    QString path() const override { return QStringLiteral("/proc/self/fd/7/"); }
    QByteArray nativePath() const override { return QByteArray("/media/chiavetta/Pratiche \xE8 studio/"); }
};

}  // namespace

class TestDocumentOpener : public QObject {
    Q_OBJECT
private slots:
    void openOnlyLocalFiles_data()
    {
        QTest::addColumn<QString>("stored");
        QTest::addColumn<QString>("handed");  // empty: refused
        QTest::newRow("path with blanks") << " /studio/fatture/f 1.pdf " << "file:///studio/fatture/f%201.pdf";
        QTest::newRow("in the program folder")
            << "/proc/self/fd/7/Cliente_3/a b.pdf" << "file:///media/chiavetta/Pratiche%20%E8%20studio/Cliente_3/a%20b.pdf";
        QTest::newRow("web address") << "http://example.org/f.pdf" << "";
        QTest::newRow("network address") << "smb://server/f.pdf" << "";
        QTest::newRow("relative path") << "fatture/f.pdf" << "";
    }
    void openOnlyLocalFiles()
    {
        QFETCH(QString, stored);
        QFETCH(QString, handed);
        TestEnv env;
        DescriptorFolder folder;
        Env::setProgramFolder(&folder);
        Card card;
        card.copy->setText(stored);
        QVERIFY(card.open->isEnabled());
        QTest::mouseClick(card.open, Qt::LeftButton);
        if (!handed.isEmpty()) {
            QCOMPARE(env.opener.opened, QStringList{handed});
            QVERIFY(env.messages.shown.isEmpty());
            return;
        }
        QVERIFY(env.opener.opened.isEmpty());
        QCOMPARE(env.messages.lastKind(), Messages::Plain);
        QCOMPARE(env.messages.lastText(),
                 QStringLiteral("Attenzione: il documento indicato non \u00E8 un file di questo computer o della rete "
                                "locale: ")
                     + stored);
    }
};

QTEST_MAIN(TestDocumentOpener)
#include "test_documentopener.moc"
