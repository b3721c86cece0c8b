#include <QTest>

#include "TestSupport.h"
#include "ui/Widgets.h"

class TestWidgets : public QObject {
    Q_OBJECT
private slots:
    void picturesAreDrawnWhenFirstShown()
    {
        QWidget window;
        auto* logo = new PictureLabel(&window);
        logo->setPicture(QStringLiteral(":/art/logo.svg"));
        logo->setScaledContents(true);
        // Creating a window renders no artwork.
        QVERIFY(logo->pixmap().isNull());
        QVERIFY(ShowActive(&window));
        QVERIFY(!logo->pixmap().isNull());
        // A picture changed on a visible label shows at once.
        logo->setPicture(QStringLiteral(":/art/guida.svg"));
        QVERIFY(!logo->pixmap().isNull());
        QCOMPARE(logo->picture(), QStringLiteral(":/art/guida.svg"));
    }
};

QTEST_MAIN(TestWidgets)
#include "test_widgets.moc"
