#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <memory>

#include "TestSupport.h"
#include "app/Shell.h"
#include "clients/AllegaCartella.h"
#include "core/TextRoutines.h"
#include "ui/Widgets.h"

namespace {

// Stands in for a card: only the six hidden labels the attach window writes.
class Card : public QWidget {
public:
    // The labels are children of the card, which owns them, and carry the object names under which
    // the window looks them up.
    Card()
    {
        for (const char* name : {"lblFile01", "lblFile02", "lblFile03", "lblDesc01", "lblDesc02", "lblDesc03"}) {
            auto* l = new QLabel(this);
            l->setObjectName(QString::fromLatin1(name));
        }
    }
    QString text(const char* name) const { return ControlText(this, QString::fromLatin1(name)); }
    void set(const char* name, const QString& t) { SetControlText(this, QString::fromLatin1(name), t); }
    // Files 1 to 3 first, then descriptions 1 to 3. Expected lists in the tests must keep this
    // order.
    QStringList all() const
    {
        return {text("lblFile01"), text("lblFile02"), text("lblFile03"),
                text("lblDesc01"), text("lblDesc02"), text("lblDesc03")};
    }
};

// Pairs each tag with the class name of its card. The index in this table is also the index in
// Cards::cards, so the two must stay in step.
const char* const kCards[][2] = {{"anagrafica", "TfrmAnagrafica"},
                                 {"tariffario", "TfrmTariffario"},
                                 {"servizi", "TfrmServizi"},
                                 {"protocollo", "TfrmProtocollo"}};

// The window set with a stand-in for each of the four cards, each holding
// one attached file.
struct Cards {
    Shell shell;
    Card cards[4];
    Cards()
    {
        for (int i = 0; i < 4; ++i) {
            shell.setStandIn(QString::fromLatin1(kCards[i][1]), &cards[i]);
            cards[i].set("lblFile01", QStringLiteral("/studio/%1/contratto.pdf").arg(kCards[i][0]));
            cards[i].set("lblDesc01", QStringLiteral("Contratto %1").arg(kCards[i][0]));
        }
    }
    // Compares the tag exactly, so callers trim it first. An unknown tag falls back to the first
    // card and gives no error.
    Card& byTag(const QString& tag)
    {
        for (int i = 0; i < 4; ++i)
            if (tag == QLatin1String(kCards[i][0]))
                return cards[i];
        return cards[0];
    }
};

QLineEdit* edit(QWidget* w, const char* name) { return Control<QLineEdit>(w, name); }
QPushButton* button(QWidget* w, const char* name) { return Control<QPushButton>(w, name); }
// A missing control fails the test here, before the null pointer reaches mouseClick. The return
// leaves only this helper.
void click(QWidget* w, const char* name)
{
    QWidget* target = Control<QWidget>(w, name);
    QVERIFY2(target, name);
    QTest::mouseClick(target, Qt::LeftButton);
}

// Opens the window from `card` with `tag` and acts on it while it is shown.
void withWindow(TestEnv& env, QWidget* card, const QString& tag, const std::function<void(QDialog*)>& act)
{
    bool ran = false;
    env.modal.expect([&](QDialog* d) {
        ran = true;
        // A failed check returns from the lambda alone, so `act` is skipped and the test continues
        // after the window.
        QVERIFY(ShowActive(d));
        act(d);
    });
    OpenAttachments(card, tag);
    QVERIFY(ran);
}

}  // namespace

class TestAllegaCartella : public QObject {
    Q_OBJECT
private slots:
    void prefillShowsTheCardsFiles()
    {
        TestEnv env;
        Cards c;
        withWindow(env, &c.cards[0], "anagrafica", [&](QDialog* w) {
            QCOMPARE(w->windowTitle(), QString(" Allega file"));
            QCOMPARE(edit(w, "txtFile01")->text(), QString("/studio/anagrafica/contratto.pdf"));
            QCOMPARE(edit(w, "txtDesc01")->text(), QString("Contratto anagrafica"));
            QVERIFY(edit(w, "txtFile01")->isReadOnly());
            // An open button is enabled only for a row that holds a path, here the first of the
            // three.
            QVERIFY(button(w, "btnApri01")->isEnabled());
            QVERIFY(!button(w, "btnApri02")->isEnabled());
            QVERIFY(!button(w, "btnApri03")->isEnabled());
            // The tag is kept in a hidden label, where Apply can read it again.
            QCOMPARE(ControlText(w, "lblMemory"), QString("anagrafica"));
            QVERIFY(!Control<QWidget>(w, "lblMemory")->isVisible());
        });
        // Pre-filled values arrive trimmed.
        env.modal.expect([&](QDialog* w) {
            QCOMPARE(edit(w, "txtFile02")->text(), QString("/studio/b.pdf"));
            QCOMPARE(edit(w, "txtDesc02")->text(), QString("Ricevuta"));
            QVERIFY(button(w, "btnApri02")->isEnabled());
            QVERIFY(!button(w, "btnApri01")->isEnabled());
        });
        // Opened without a card and with explicit lists: the values come from the arguments. The
        // blanks and the tab around "/studio/b.pdf" must be gone.
        OpenAttachments(nullptr, "servizi", {QString(), QStringLiteral("  /studio/b.pdf \t"), QString()},
                        {QString(), QStringLiteral(" Ricevuta "), QString()});
    }

    // The three outcomes of the file dialog differ in what happens to the old path: a choice
    // replaces it, a cancel keeps it, and a failure empties it.
    void browseTakesTheChosenFile_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("path");
        QTest::addColumn<QString>("shown");
        QTest::newRow("chosen") << int(FileChoice::Chosen) << "/home/studio/nuovo file.pdf"
                                << "/home/studio/nuovo file.pdf";
        QTest::newRow("cancelled") << int(FileChoice::Cancelled) << "" << "/studio/anagrafica/contratto.pdf";
        QTest::newRow("failed") << int(FileChoice::Failed) << "" << "";
    }

    void browseTakesTheChosenFile()
    {
        QFETCH(int, status);
        QFETCH(QString, path);
        QFETCH(QString, shown);
        TestEnv env;
        Cards c;
        // The dialog is answered from this queue, so the answer has to be there before the browse
        // button is clicked.
        env.files.choices.enqueue(FileChoice{FileChoice::Status(status), path});
        withWindow(env, &c.cards[0], "anagrafica", [&](QDialog* w) {
            click(w, "btnSfoglia01");
            QCOMPARE(edit(w, "txtFile01")->text(), shown);
            // The open button must follow the path at once: after a failed choice the row is empty
            // and nothing can be opened.
            QCOMPARE(button(w, "btnApri01")->isEnabled(), !shown.isEmpty());
            QCOMPARE(edit(w, "txtDesc01")->text(), QString("Contratto anagrafica"));
        });
        QCOMPARE(env.files.titles, QStringList{"Selezionare il file da allegare:"});
        QCOMPARE(env.files.filters, QStringList{"Tutti i file (*.*)"});
    }

    void apriOpensTheFile()
    {
        TestEnv env;
        Cards c;
        // The path holds blanks, an apostrophe and double quotes, which would break a command line
        // put together as text.
        c.cards[1].set("lblFile03", QStringLiteral("/studio/l'archivio \"vecchio\"/a b.pdf"));
        withWindow(env, &c.cards[1], "tariffario", [&](QDialog* w) {
            click(w, "btnApri03");
            QVERIFY(w->isVisible());
        });
        // The file URL encodes each blank as %20 and the quotes as %22; the apostrophe may stand
        // as it is.
        QCOMPARE(env.opener.opened, QStringList{"file:///studio/l'archivio%20%22vecchio%22/a%20b.pdf"});
    }

    // Attachments name files of this computer: an absolute path reaches the
    // opener as a file URL; any other stored text is named in a message and
    // nothing is launched.
    void apriOpensOnlyLocalFiles_data()
    {
        QTest::addColumn<QString>("stored");
        QTest::addColumn<QString>("handed");  // empty: refused
        QTest::newRow("absolute path") << "/studio/atti/contratto.pdf" << "file:///studio/atti/contratto.pdf";
        // The accent becomes its two UTF-8 bytes, %C3%A9. The hash and the question mark must be
        // encoded as well, or the rest of the name would be read as a fragment or a query.
        QTest::newRow("accented name, hash and question mark")
            << QStringLiteral("/studio/perché #1?.pdf") << "file:///studio/perch%C3%A9%20%231%3F.pdf";
        QTest::newRow("mounted share") << "/mnt/server/pratiche/a.pdf" << "file:///mnt/server/pratiche/a.pdf";
        // Put straight behind "file:", the doubled slash would make "server" a host name. Reduced
        // to one slash, it remains a folder of this computer.
        QTest::newRow("doubled first slash") << "//server/pratiche/a.pdf" << "file:///server/pratiche/a.pdf";
        QTest::newRow("smb share") << "smb://server/pratiche/a.pdf" << "";
        QTest::newRow("web address") << "https://example.org/a.pdf" << "";
        // Refused although it names a local file: the stored text has to be a path, not an
        // address.
        QTest::newRow("file url") << "file:///etc/passwd" << "";
        QTest::newRow("relative path") << "atti/contratto.pdf" << "";
        QTest::newRow("relative path with a dash") << "-x.pdf" << "";
        QTest::newRow("home shorthand") << "~/contratto.pdf" << "";
        // A drive letter is not an absolute path on this platform, and "C:" could be taken for a
        // URL scheme.
        QTest::newRow("windows drive") << "C:\\Documenti\\a.pdf" << "";
        QTest::newRow("windows network path") << "\\\\server\\pratiche\\a.pdf" << "";
    }
    void apriOpensOnlyLocalFiles()
    {
        QFETCH(QString, stored);
        QFETCH(QString, handed);
        TestEnv env;
        Cards c;
        c.cards[2].set("lblFile02", stored);
        withWindow(env, &c.cards[2], "servizi", [&](QDialog* w) {
            click(w, "btnApri02");
            QVERIFY(w->isVisible());
        });
        // An empty expectation marks a row to be refused. The accepted rows must open one address
        // and show no message.
        if (!handed.isEmpty()) {
            QCOMPARE(env.opener.opened, QStringList{handed});
            QVERIFY(env.messages.shown.isEmpty());
            return;
        }
        QVERIFY(env.opener.opened.isEmpty());
        QCOMPARE(env.messages.shown.size(), 1);
        // The message is of the plain kind and ends with the stored text exactly as the card holds
        // it.
        QCOMPARE(env.messages.lastKind(), Messages::Plain);
        QCOMPARE(env.messages.lastText(),
                 QStringLiteral("Attenzione: il documento indicato non \u00E8 un file di questo computer o della rete "
                                "locale: ")
                     + stored);
    }

    // Runs once for each card, and once with blanks around the tag: " servizi " must reach the
    // same card as "servizi".
    void applyWritesTheCallersCardOnly_data()
    {
        QTest::addColumn<QString>("tag");
        for (const auto& card : kCards)
            QTest::newRow(card[0]) << QString::fromLatin1(card[0]);
        QTest::newRow("tag with blanks") << " servizi ";
    }

    void applyWritesTheCallersCardOnly()
    {
        QFETCH(QString, tag);
        TestEnv env;
        Cards c;
        QList<QStringList> before;
        // Copies the texts of all four cards, so that the three not addressed can be compared
        // afterwards.
        for (const Card& card : c.cards)
            before << card.all();
        // byTag compares exactly, so the blanks are removed here just as the window is expected to
        // remove them.
        Card& target = c.byTag(Trim(tag));
        env.files.choices.enqueue(FileChoice{FileChoice::Chosen, QStringLiteral("/studio/fattura.pdf")});
        bool open = true;
        withWindow(env, &target, tag, [&](QDialog* w) {
            click(w, "imgCancella01");  // the path goes, the description stays
            QCOMPARE(edit(w, "txtFile01")->text(), QString());
            QVERIFY(!button(w, "btnApri01")->isEnabled());
            click(w, "btnSfoglia02");
            // The blanks typed around the description must be trimmed when it is written, as the
            // expected list below shows.
            QTest::keyClicks(edit(w, "txtDesc02"), "  Fattura di marzo  ");
            click(w, "btnApplica");
            // Visibility is read inside the handler, while the window still exists, and judged
            // after it.
            open = w->isVisible();
        });
        QVERIFY(!open);
        const QStringList expected{QString(), "/studio/fattura.pdf", QString(), "Contratto " + Trim(tag),
                                   "Fattura di marzo", QString()};
        QCOMPARE(target.all(), expected);
        // Compares by address, so the card addressed by the tag is left out and the others must
        // match their earlier texts.
        for (int i = 0; i < 4; ++i)
            if (&c.cards[i] != &target)
                QCOMPARE(c.cards[i].all(), before[i]);
    }

    // Tags are matched with regard to case: "Anagrafica" is not "anagrafica". The path is cleared
    // first, so a write to the card would show.
    void unknownTagWritesNothingAndStaysOpen()
    {
        TestEnv env;
        Cards c;
        // Read before the window opens; the card must still match it even though the window shows
        // an emptied first row.
        const QStringList before = c.cards[0].all();
        bool open = false;
        withWindow(env, &c.cards[0], "Anagrafica", [&](QDialog* w) {
            click(w, "imgCancella01");
            click(w, "btnApplica");
            open = w->isVisible();
        });
        QVERIFY(open);
        QCOMPARE(c.cards[0].all(), before);
        QVERIFY(env.messages.shown.isEmpty());
    }

    // In a dialog, Return normally presses a default button and Escape closes the window. Neither
    // may happen while a description is being typed.
    void enterInADescriptionPressesNoButton()
    {
        TestEnv env;
        Cards c;
        bool open = false;
        withWindow(env, &c.cards[0], "anagrafica", [&](QDialog* w) {
            // The click gives the browse button the focus, which could make it the one that Return
            // presses. One dialog title at the end means that it was not pressed a second time.
            click(w, "btnSfoglia01");  // cancelled; the button had the focus
            edit(w, "txtDesc01")->setFocus();
            QTest::keyClick(edit(w, "txtDesc01"), Qt::Key_Return);
            QTest::keyClick(edit(w, "txtDesc01"), Qt::Key_Escape);
            open = w->isVisible();
        });
        QVERIFY(open);
        QCOMPARE(env.files.titles.size(), 1);
        QVERIFY(env.opener.opened.isEmpty());
    }

    void cancelWritesNothing()
    {
        TestEnv env;
        Cards c;
        const QStringList before = c.cards[3].all();
        // A new path and a description are put in before the cancel, so a value written too early
        // would make the comparison fail.
        env.files.choices.enqueue(FileChoice{FileChoice::Chosen, QStringLiteral("/studio/altro.pdf")});
        bool open = true;
        withWindow(env, &c.cards[3], "protocollo", [&](QDialog* w) {
            click(w, "btnSfoglia02");
            QTest::keyClicks(edit(w, "txtDesc02"), "Altro");
            click(w, "btnAnnulla");
            open = w->isVisible();
        });
        QVERIFY(!open);
        QCOMPARE(c.cards[3].all(), before);
    }

    void pathsTheCardCannotKeepAreRefused_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<QString>("reason");
        // One slash and 250 letters make 251 characters, one more than the card keeps.
        QTest::newRow("251 characters") << "/" + QString(250, QLatin1Char('a')) << "250 caratteri";
        // The first letter of the file name is Cyrillic and has no place in the code page.
        QTest::newRow("outside Windows-1252") << QStringLiteral("/studio/\u0416ukov.pdf") << "caratteri";
        // Values are trimmed when the window is filled, so a path with a blank at either end would
        // come back as the name of another file.
        QTest::newRow("leading blank") << " /studio/a.pdf" << "spazio";
        QTest::newRow("trailing blank") << "/studio/a.pdf " << "spazio";
    }

    void pathsTheCardCannotKeepAreRefused()
    {
        QFETCH(QString, path);
        QFETCH(QString, reason);
        TestEnv env;
        Cards c;
        // The first row holds a good path all along; the refusal of the third must leave it as it
        // was too.
        const QStringList before = c.cards[0].all();
        env.files.choices.enqueue(FileChoice{FileChoice::Chosen, path});
        bool open = false;
        withWindow(env, &c.cards[0], "anagrafica", [&](QDialog* w) {
            click(w, "btnSfoglia03");
            QCOMPARE(edit(w, "txtFile03")->text(), path);  // shown as chosen, nothing changed
            click(w, "btnApplica");
            open = w->isVisible();
        });
        QVERIFY(open);
        QCOMPARE(c.cards[0].all(), before);
        QCOMPARE(env.messages.shown.size(), 1);
        QCOMPARE(env.messages.lastKind(), Messages::Warning);
        // The message must name the row, here the third. The reason is looked for separately,
        // since it differs from case to case.
        QVERIFY(env.messages.lastText().startsWith(
            QStringLiteral("Attenzione: il percorso del 3\u00B0 file allegato non pu\u00F2 essere salvato nella scheda.")));
        QVERIFY2(env.messages.lastText().contains(reason), qPrintable(env.messages.lastText()));
    }

    void longestPathTheCardKeepsIsAccepted()
    {
        TestEnv env;
        Cards c;
        // The slash, 248 letters and one accented letter make 250. In UTF-8 this would be 251
        // bytes, so the test also fails if the limit is measured in UTF-8 instead of the archive's
        // code page.
        const QString path = "/" + QString(248, QLatin1Char('a')) + QStringLiteral("\u00E8");
        QCOMPARE(path.size(), 250);
        env.files.choices.enqueue(FileChoice{FileChoice::Chosen, path});
        withWindow(env, &c.cards[0], "anagrafica", [&](QDialog* w) {
            click(w, "btnSfoglia02");
            click(w, "btnApplica");
        });
        QVERIFY(env.messages.shown.isEmpty());
        QCOMPARE(c.cards[0].text("lblFile02"), path);
    }
};

QTEST_MAIN(TestAllegaCartella)
#include "test_allegacartella.moc"
