// Help, information and credits windows, the launcher's three pictures, and
// the date picker.
#include <QApplication>
#include <QCalendarWidget>
#include <QFontMetrics>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>
#include <QToolButton>
#include <QUrl>

#include "TestSupport.h"
#include "VarlendoConfig.h"
#include "app/Avvio.h"
#include "ui/Calendario.h"
#include "ui/Guida.h"
#include "app/HelpTexts.h"
#include "clients/ClientHelp.h"
#include "app/Info.h"
#include "core/MailLink.h"
#include "app/Shell.h"
#include "app/Splash.h"
#include "ui/WindowLook.h"
#include "ui/Widgets.h"

namespace {

// The help windows show their text in a QPlainTextEdit, which hands lines back separated by a bare
// \n. Expected texts that hold \r\n are brought to that form first, or equal texts would compare
// as different.
QString shownText(const QString& text)
{
    QString s = text;
    s.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    return s;
}

// Sends a real left press and release to the middle of the widget, for instance (50, 10) in one of
// 101 by 21, so the widget's own mouse handling is what the tests exercise.
void click(QWidget* w)
{
    QTest::mouseClick(w, Qt::LeftButton, Qt::NoModifier, QPoint(w->width() / 2, w->height() / 2));
}

// A window of a later work area: only the edits the picker writes into.
QWidget* standIn(std::initializer_list<const char*> edits)
{
    // The window has no parent, so the caller owns it. The edits are its children and are deleted
    // with it.
    auto* w = new QWidget;
    int y = 0;
    for (const char* name : edits) {
        auto* e = new QLineEdit(w);
        // Edits are looked up by object name, so these names must be the ones the picker writes
        // to.
        e->setObjectName(QString::fromLatin1(name));
        // A fixed starting date serves as the mark for "not written": a test that still reads
        // 01/01/2000 knows the picker left this edit alone.
        e->setText(QStringLiteral("01/01/2000"));
        e->move(0, y += 30);
    }
    return w;
}

// The two cards the date picker writes into, as stand-ins.
struct PickerCallers {
    // Both cards are built before the constructor body runs, so the pointers handed to the shell
    // there are already valid.
    std::unique_ptr<QWidget> servizi{standIn({"txtDataRic", "txtDataEsp"})};
    std::unique_ptr<QWidget> protocollo{standIn({"txtDataReg"})};
    // Each card is registered under the window name it stands for. Only bare pointers are passed
    // and ownership stays here, so this object has to live for as long as a picker may write into
    // the cards.
    explicit PickerCallers(Shell& shell)
    {
        shell.setStandIn("TfrmServizi", servizi.get());
        shell.setStandIn("TfrmProtocollo", protocollo.get());
    }
    // Opens the picker with `tag` from the service card; `act` works on it.
    void pick(TestEnv& env, const QString& tag, RecordingModal::Handler act) const
    {
        auto* picker = new TfrmCalendario(servizi.get());
        // The tag tells the picker which edit of which card is meant, so it must be in place
        // before the picker runs.
        SetControlText(picker, "lblMemory", tag);
        // The handler has to be queued before RunModal, because it does its work while the picker
        // is open. When pick() returns, the cards can be read.
        env.modal.expect(std::move(act));
        RunModal(picker);
    }
    // The text of a date edit of either card.
    QString text(const QString& edit) const
    {
        // The registration date is on the second card. Any other name is looked up on the service
        // card.
        QWidget* card = edit == QLatin1String("txtDataReg") ? protocollo.get() : servizi.get();
        return ControlText(card, edit);
    }
};

}  // namespace

// Most tests follow one pattern: queue a handler with env.modal.expect(), do what opens the
// dialog, let the handler inspect and click inside it, then check what the environment recorded. A
// slot ending in _data supplies the rows for the slot of the same name without that ending.
class TestHelpWindows : public QObject {
    Q_OBJECT
private slots:
    void launcherHelpShowsGeneralText()
    {
        TestEnv env;
        TfrmAvvio avvio;
        avvio.show();
        auto* img = Control<ClickLabel>(&avvio, "imgGuida");
        QVERIFY(img->isEnabled());
        QVERIFY(Control<QWidget>(&avvio, "imgInfo")->isEnabled());
        QVERIFY(Control<QWidget>(&avvio, "imgCrediti")->isEnabled());
        // A failed check inside the handler only leaves the lambda, and a handler that never ran
        // would check nothing. The flag is set first and tested after the click to prove that the
        // window really opened.
        bool seen = false;
        env.modal.expect([&](QDialog* d) {
            seen = true;
            QCOMPARE(d->parentWidget(), &avvio);
            QCOMPARE(d->windowTitle(), QStringLiteral(" Guida all'utilizzo del software"));
            QCOMPARE(d->frameGeometry().size(), QSize(676, 598));
            QCOMPARE(ControlText(d, "lblTitolo"), QStringLiteral("Uno sguardo a Varlendo."));
            QCOMPARE(ControlText(d, "txtGuida"), shownText(HelpTexts::General().text));
            QVERIFY(Control<QPlainTextEdit>(d, "txtGuida")->isReadOnly());
        });
        click(img);
        QVERIFY(seen);
        // The recorder keeps the class names of the dialogs that ran, so this also shows that one
        // click opened exactly one window.
        QCOMPARE(env.modal.ran, QStringList{"TfrmGuida"});
    }

    // Two topics are shown one after the other for the same owner. The second window must carry
    // its own title and text, with nothing left over from the first.
    void helpWindowsShareNothing()
    {
        TestEnv env;
        QWidget owner;
        const HelpTopic topics[] = {HelpTexts::ClientCard(), HelpTexts::ClientExport()};
        for (const HelpTopic& t : topics) {
            // The topic is captured by reference. That works because ShowHelp runs the handler
            // before the loop moves on to the next topic.
            env.modal.expect([&](QDialog* d) {
                QCOMPARE(d->frameGeometry().size(), QSize(676, 598));
                QCOMPARE(ControlText(d, "lblTitolo"), t.title);
                QCOMPARE(ControlText(d, "txtGuida"), shownText(t.text));
                QVERIFY(Control<QPushButton>(d, "btnChiudi"));
                click(Control<QPushButton>(d, "btnChiudi"));
                QVERIFY(!d->isVisible());
            });
            ShowHelp(&owner, t);
        }
        QCOMPARE(env.modal.ran.size(), 2);
        // No handler may be left over, since one still queued would mean that a window did not
        // open.
        QVERIFY(env.modal.handlers.isEmpty());
    }

    void everyHelpTitleFitsItsLabel()
    {
        TestEnv env;
        QWidget owner;
        const QVector<HelpTopic> topics = HelpTexts::All();
        // Guards against an empty or cut-down list, with which the loop below would pass without
        // checking much.
        QVERIFY(topics.size() > 10);
        for (const HelpTopic& t : topics) {
            env.modal.expect([&](QDialog* d) {
                auto* title = Control<QLabel>(d, "lblTitolo");
                QCOMPARE(title->text(), t.title);
                // The title as the label lays it out: every word inside its rectangle.
                const QRect room = title->contentsRect();
                // QFontMetrics takes alignment and wrapping in one flags value. Wrapping is added
                // only when the label itself wraps, so the measurement follows what is drawn on
                // screen.
                const int flags = int(title->alignment()) | (title->wordWrap() ? int(Qt::TextWordWrap) : 0);
                // The returned rectangle may be larger than the room given, and that is how a
                // title that is too long shows up. A single word wider than the label gives a
                // larger width, too many lines a larger height.
                const QRect need = QFontMetrics(title->font()).boundingRect(room, flags, t.title);
                QVERIFY2(need.width() <= room.width() && need.height() <= room.height(),
                         qPrintable(QStringLiteral("%1: %2x%3 in %4x%5").arg(t.title).arg(need.width())
                                        .arg(need.height()).arg(room.width()).arg(room.height())));
                // Sets a lower bound for the font, so a long title cannot be made to fit by
                // shrinking it until it is hard to read.
                QVERIFY2(title->font().pointSizeF() >= 12, qPrintable(t.title));
                // Above the text, inside the window.
                QVERIFY(title->geometry().bottom() < Control<QWidget>(d, "txtGuida")->geometry().top());
                QVERIFY(d->rect().contains(title->geometry()));
                QCOMPARE(d->frameGeometry().size(), QSize(676, 598));
            });
            ShowHelp(&owner, t);
        }
        QCOMPARE(env.modal.ran.size(), topics.size());
    }

    void manualLinkOpensProgramFolderPdf()
    {
        TestEnv env;  // Guida.pdf is not there: the opener is still asked, nothing else happens
        env.modal.expect([&](QDialog* d) {
            auto* link = Control<ClickLabel>(d, "lnkWeb");
            QCOMPARE(link->text(), QStringLiteral("Visualizza guida in formato PDF"));
            // The link is read before any mouse button goes down, so this is its colour at rest.
            QCOMPARE(LinkColour(link), kLinkColour);
            click(link);
            click(Control<ClickLabel>(d, "imgPDF"));
        });
        // There is no owner here, so the help window must also work without a parent.
        ShowHelp(nullptr, QStringLiteral("Titolo"), QStringLiteral("Testo"));
        // The folder already ends in a separator, so the file name is simply appended.
        const QString pdf = env.folder() + QStringLiteral("Guida.pdf");
        // The path appears twice because the text link and the PDF picture were each clicked once,
        // and both lead to the same file.
        QCOMPARE(env.opener.opened, (QStringList{pdf, pdf}));
        QVERIFY(env.messages.shown.isEmpty());
    }

    void linkColoursFollowTheButton()
    {
        TestEnv env;
        TfrmInfo info;
        info.show();
        auto* link = Control<ClickLabel>(&info, "lnkWeb");
        auto* pic = Control<ClickLabel>(&info, "imgEmail");
        // The button is pressed on the text link and then on the picture. In both rounds it is the
        // colour of the text link that is checked, so the picture has to drive it as well.
        for (ClickLabel* target : {link, pic}) {
            QTest::mousePress(target, Qt::LeftButton, Qt::NoModifier, QPoint(5, 5));
            QCOMPARE(LinkColour(link), kLinkDownColour);
            // Comparing with the constant alone would still pass if the constant were changed, so
            // its actual value is pinned here too.
            QCOMPARE(kLinkDownColour, QColor(0xFF, 0xA5, 0x00));
            // Released away from the link: no click, but dark blue again.
            QTest::mouseRelease(target, Qt::LeftButton, Qt::NoModifier, QPoint(-20, -20));
            QCOMPARE(LinkColour(link), kLinkColour);
            QCOMPARE(kLinkColour, QColor(0x00, 0x00, 0x8B));
        }
        // Both presses ended outside the widget, so neither counts as a click and nothing may have
        // been opened.
        QVERIFY(env.opener.opened.isEmpty());
    }

    void infoMailLink()
    {
        TestEnv env;
        TfrmInfo info;
        QCOMPARE(info.windowTitle(), QStringLiteral(" Informazioni su Varlendo"));
        auto* link = Control<ClickLabel>(&info, "lnkWeb");
        QCOMPARE(link->text(), QStringLiteral(VARLENDO_MAKER_EMAIL));
        info.show();
        click(link);
        click(Control<ClickLabel>(&info, "imgEmail"));
        // The address is percent-encoded except for its @. In the fixed part %20 is a blank, %2C a
        // comma and %3A a colon, so subject and body travel as one unbroken link.
        const QString expected =
            QStringLiteral("mailto:") + QString::fromLatin1(QUrl::toPercentEncoding(QStringLiteral(VARLENDO_MAKER_EMAIL), "@"))
            + QStringLiteral("?subject=Software%20Varlendo&body=Salve%2C%20desidererei%20avere%20le%20seguenti%20"
                             "informazioni%20sul%20software%20in%20oggetto%3A");
        QCOMPARE(env.opener.opened, (QStringList{expected, expected}));
    }

    void mailLinkCannotGainFields()
    {
        // Without a subject and body the link is just the address, with no question mark after it.
        QCOMPARE(MailtoLink(QStringLiteral("mario.rossi@studio.it")), QStringLiteral("mailto:mario.rossi@studio.it"));
        // The address contains ?, &, = and #, the characters that separate the parts of a link.
        // Left as they are, they would add cc and bcc fields to the message.
        const QString link = MailtoLink(QStringLiteral("a@b.it?cc=x@y.it&bcc=z@w.it #"), QStringLiteral("s&t"),
                                        QStringLiteral("r\u00E8 & x=y"));
        QCOMPARE(link, QStringLiteral("mailto:a@b.it%3Fcc%3Dx@y.it%26bcc%3Dz@w.it%20%23?subject=s%26t&body=r%C3%A8%20%26%20x%3Dy"));
    }

    void splashWebLink()
    {
        TestEnv env;
        QWidget owner;
        owner.resize(800, 600);
        owner.show();
        auto* splash = new TfrmSplash(&owner);
        QVERIFY(splash->windowTitle().startsWith(QLatin1String("Varlendo")));
        // "Varlendo" has 8 letters, so a longer title means that something follows the name.
        QVERIFY(splash->windowTitle().size() > 8);
        auto* link = Control<ClickLabel>(splash, "lnkWeb");
        QCOMPARE(link->text(), QStringLiteral(VARLENDO_MAKER_WEB));
        // The picture gets a full click, while the link is pressed and released in two steps so
        // its colour can be read in between. This release is inside the link, so it counts as a
        // click and gives the second opened address.
        env.modal.expect([&](QDialog* d) {
            click(Control<ClickLabel>(d, "imgWeb"));
            QTest::mousePress(link, Qt::LeftButton, Qt::NoModifier, QPoint(5, 5));
            QCOMPARE(LinkColour(link), kLinkDownColour);
            QTest::mouseRelease(link, Qt::LeftButton, Qt::NoModifier, QPoint(5, 5));
            QCOMPARE(LinkColour(link), kLinkColour);
        });
        RunModal(splash);
        QCOMPARE(env.opener.opened, (QStringList{VARLENDO_MAKER_WEB, VARLENDO_MAKER_WEB}));
    }

    void creditsCaptionFitsItsTitleBar()
    {
        TestEnv env;
        QWidget owner;
        TfrmSplash splash(&owner);
        QVERIFY(splash.windowTitle().startsWith(QLatin1String("Varlendo - ")));
        QVERIFY(splash.windowTitle().contains(QUrl(QStringLiteral(VARLENDO_MAKER_WEB)).host()));
        // A bold 11-point title and some room for the window icon.
        QFont title(QStringLiteral("DejaVu Sans"), 11, QFont::Bold);
        // The window is never shown, so the caption is measured with a font of its own. The 80
        // extra pixels stand for what shares the title bar with the text.
        QVERIFY2(QFontMetrics(title).horizontalAdvance(splash.windowTitle()) + 80 <= splash.width(),
                 qPrintable(QString::number(splash.width())));
        // Equal minimum and maximum sizes mean that the user cannot resize the window, so a
        // caption that fits once keeps fitting.
        QCOMPARE(splash.minimumSize(), splash.maximumSize());
        // The controls stay centred in the wider window.
        for (const char* name : {"btnChiudi", "imgLogo"}) {
            QWidget* w = Control<QWidget>(&splash, name);
            // The centre of each control is converted to window coordinates before comparing. Two
            // pixels of slack absorb the halving of odd widths: a window 501 wide has its middle
            // at 250.
            QVERIFY2(qAbs(w->mapTo(&splash, w->rect().center()).x() - splash.width() / 2) <= 2, name);
        }
        // The width has to grow with the caption. With a fixed width the checks above could pass
        // for the present address and fail for a longer one.
        QVERIFY(CaptionWidth(QStringLiteral("Varlendo - software realizzato da www.un-nome-molto-lungo.example"))
                > CaptionWidth(splash.windowTitle()));
    }

    void escapeLeavesTheSmallWindowsOpen()
    {
        TestEnv env;
        Shell shell;
        QWidget owner;
        QStringList stayed;
        const auto pressEscape = [&](QDialog* d) {
            QVERIFY(ShowActive(d));
            QWidget* focus = QApplication::focusWidget();
            // Escape goes first to the widget with the focus, as when a user types it, and then to
            // the dialog itself. This covers a child that swallows the key as well as one that
            // passes it on.
            QTest::keyClick(focus && d->isAncestorOf(focus) ? focus : d, Qt::Key_Escape);
            QTest::keyClick(d, Qt::Key_Escape);
            // Escape normally closes a QDialog, so being visible after both key presses is the
            // proof. The names are collected rather than checked here, so the final comparison
            // shows which window failed.
            if (d->isVisible() && d->result() == QDialog::Rejected)
                stayed << QString::fromLatin1(d->metaObject()->className());
            // Their own buttons still close them.
            const char* button = qobject_cast<TfrmCalendario*>(d) ? "btnAnnulla" : "btnChiudi";
            click(Control<QPushButton>(d, button));
            QVERIFY(!d->isVisible());
        };
        // One handler is queued for each of the four dialogs opened below, and each dialog uses up
        // one.
        for (int i = 0; i < 4; ++i)
            env.modal.expect(pressEscape);
        ShowHelp(&owner, QStringLiteral("Titolo"), QStringLiteral("Testo"));
        RunModal(new TfrmInfo(&owner));
        RunModal(new TfrmSplash(&owner));
        RunModal(new TfrmCalendario(&owner));
        QCOMPARE(stayed, (QStringList{"TfrmGuida", "TfrmInfo", "TfrmSplash", "TfrmCalendario"}));
    }

    void launcherOpensInfoAndCredits()
    {
        TestEnv env;
        TfrmAvvio avvio;
        avvio.show();
        env.modal.expect([&](QDialog* d) {
            QCOMPARE(d->parentWidget(), &avvio);
            QVERIFY(qobject_cast<TfrmInfo*>(d));
        });
        click(Control<QWidget>(&avvio, "imgInfo"));
        // The second handler is queued only after the first click has returned, so each handler is
        // tied to its own picture.
        env.modal.expect([&](QDialog* d) {
            QCOMPARE(d->parentWidget(), &avvio);
            QVERIFY(qobject_cast<TfrmSplash*>(d));
        });
        click(Control<QWidget>(&avvio, "imgCrediti"));
        QCOMPARE(env.modal.ran, (QStringList{"TfrmInfo", "TfrmSplash"}));
        QVERIFY(avvio.isVisible());
    }

    // --- date picker -------------------------------------------------------
    void pickerOpensOnToday()
    {
        TestEnv env;
        TfrmCalendario a;
        QCOMPARE(a.windowTitle(), QStringLiteral(" Importazione data"));
        // The date comes from the test clock, not from the computer's, so the result does not
        // depend on the day the test is run.
        QCOMPARE(Control<QCalendarWidget>(&a, "calAppuntamenti")->selectedDate(), QDate(2025, 5, 20));
        QCOMPARE(ControlText(&a, "lblCampo001"), QStringLiteral("Importare una data:"));
        // isHidden() is used because this window is never shown: isVisible() would be false for
        // all its controls, while isHidden() is true only for one hidden on purpose.
        QVERIFY(Control<QLabel>(&a, "lblMemory")->isHidden());
        // The clock is moved between two pickers to show that each new one asks for the date
        // again.
        env.clock.day = QDate(2031, 12, 31);
        TfrmCalendario b;
        QCOMPARE(Control<QCalendarWidget>(&b, "calAppuntamenti")->selectedDate(), QDate(2031, 12, 31));
    }

    void pickerWritesIntoTheTaggedEdit_data()
    {
        QTest::addColumn<QString>("tag");
        QTest::addColumn<QString>("window");  // empty: nothing written, picker stays open
        QTest::addColumn<QString>("edit");
        QTest::newRow("dataric") << "dataric" << "TfrmServizi" << "txtDataRic";
        QTest::newRow("dataesp") << "dataesp" << "TfrmServizi" << "txtDataEsp";
        QTest::newRow("datareg") << "datareg" << "TfrmProtocollo" << "txtDataReg";
        // From here on the tags are near misses. They must match exactly, blanks and case
        // included, or nothing is written.
        QTest::newRow("leading blank") << " dataric" << "" << "";
        QTest::newRow("trailing blank") << "dataric " << "" << "";
        QTest::newRow("other case") << "DataRic" << "" << "";
        QTest::newRow("empty") << "" << "" << "";
    }

    void pickerWritesIntoTheTaggedEdit()
    {
        QFETCH(QString, tag);
        QFETCH(QString, window);
        QFETCH(QString, edit);
        TestEnv env;
        Shell shell;
        const PickerCallers callers(shell);
        callers.pick(env, tag, [&](QDialog* d) {
            Control<QCalendarWidget>(d, "calAppuntamenti")->setSelectedDate(QDate(2014, 3, 5));
            click(Control<QPushButton>(d, "btnImportaData"));
            // A known tag writes the date and closes the picker, an unknown one leaves it open.
            QCOMPARE(d->isVisible(), window.isEmpty());
        });
        for (const char* name : {"txtDataRic", "txtDataEsp", "txtDataReg"}) {
            const bool target = !window.isEmpty() && edit == QLatin1String(name);
            // All three edits are read, not just the target, so a date written into the wrong edit
            // is caught as well. 5 March 2014 must appear with the day first, as 05/03/2014.
            QCOMPARE(callers.text(QLatin1String(name)),
                     target ? QStringLiteral("05/03/2014") : QStringLiteral("01/01/2000"));
        }
    }

    // The arrows change the month on screen; "Importa" hands over the day
    // shown selected there: the same day, or the month's last when it has fewer.
    void pickerImportsTheDayOfTheMonthShown_data()
    {
        QTest::addColumn<QString>("tag");
        QTest::addColumn<QString>("edit");
        QTest::addColumn<QDate>("today");
        QTest::addColumn<QStringList>("arrows");
        QTest::addColumn<QString>("imported");
        // These are the object names Qt gives the arrow buttons inside QCalendarWidget, and the
        // test finds the buttons by them.
        const QString next = QStringLiteral("qt_calendar_nextmonth"), prev = QStringLiteral("qt_calendar_prevmonth");
        QTest::newRow("request date, into the next year") << "dataric" << "txtDataRic" << QDate(2026, 12, 17)
                                                          << QStringList{next} << "17/01/2027";
        QTest::newRow("completion date, back a month") << "dataesp" << "txtDataEsp" << QDate(2026, 12, 17)
                                                       << QStringList{prev} << "17/11/2026";
        // 31 December goes to 31 January and then to February, which has only 28 days in 2027, so
        // 28/02/2027 is imported.
        QTest::newRow("registration date, month ends") << "datareg" << "txtDataReg" << QDate(2026, 12, 31)
                                                       << QStringList{next, next} << "28/02/2027";
        QTest::newRow("back to a leap February") << "dataric" << "txtDataRic" << QDate(2024, 3, 31)
                                                 << QStringList{prev} << "29/02/2024";
        // The shortened day is not restored: 31 January becomes 28 February, and going back gives
        // 28 January, not the 31st.
        QTest::newRow("there and back") << "datareg" << "txtDataReg" << QDate(2027, 1, 31)
                                        << QStringList{next, prev} << "28/01/2027";
        // Twelve presses of the back arrow, since the list constructor repeats the same name
        // twelve times.
        QTest::newRow("a year back") << "dataesp" << "txtDataEsp" << QDate(2026, 12, 17) << QStringList(12, prev)
                                     << "17/12/2025";
    }
    void pickerImportsTheDayOfTheMonthShown()
    {
        QFETCH(QString, tag);
        QFETCH(QString, edit);
        QFETCH(QDate, today);
        QFETCH(QStringList, arrows);
        QFETCH(QString, imported);
        TestEnv env;
        // Must be set before pick(), because the picker takes its starting date when it is
        // created.
        env.clock.day = today;
        Shell shell;
        const PickerCallers callers(shell);
        callers.pick(env, tag, [&](QDialog* d) {
            auto* calendar = Control<QCalendarWidget>(d, "calAppuntamenti");
            for (const QString& arrow : arrows)
                QTest::mouseClick(calendar->findChild<QToolButton*>(arrow), Qt::LeftButton);
            click(Control<QPushButton>(d, "btnImportaData"));
        });
        QCOMPARE(callers.text(edit), imported);
    }

    void pickerCancelWritesNothing()
    {
        TestEnv env;
        Shell shell;
        const PickerCallers callers(shell);
        callers.pick(env, QStringLiteral("dataric"), [&](QDialog* d) {
            // Choosing another day first gives the cancel button something to discard. A mistaken
            // write would then show up as 05/03/2014.
            Control<QCalendarWidget>(d, "calAppuntamenti")->setSelectedDate(QDate(2014, 3, 5));
            click(Control<QPushButton>(d, "btnAnnulla"));
            QVERIFY(!d->isVisible());
        });
        QCOMPARE(callers.text(QStringLiteral("txtDataRic")), QStringLiteral("01/01/2000"));
    }
};

// Supplies main() with a QApplication. The .moc file has to be included below because the Q_OBJECT
// class is defined in this source file and not in a header.
QTEST_MAIN(TestHelpWindows)
#include "test_helpwindows.moc"
