/*
 * Applies typing rules to a form's edits and combo boxes. An event filter on the control sees
 * keys, focus changes and the context menu first; what it lets through reaches the edit, where a
 * validator judges the resulting text. InstallCardInput sets up a whole form from a table, while
 * the smaller Install functions set single rules, and both write to the one watcher a control has.
 * Other event filters show a description in a label as the mouse moves. Amounts are normalised
 * when their field loses the focus, or for named controls on request.
 */
#include "ui/CardInput.h"

#include <QAbstractScrollArea>
#include <QAbstractSpinBox>
#include <QClipboard>
#include <QComboBox>
#include <QContextMenuEvent>
#include <QGuiApplication>
#include <QMenu>
#include <QEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QSignalBlocker>
#include <memory>

#include "core/TextRoutines.h"
#include "ui/Seams.h"
#include "ui/Widgets.h"

// The one rule for a character, shared by key presses, pastes and the validator, so the three
// can't disagree. With Amount, "12,50" passes while '.' and '-' are refused.
bool KeyFilterAccepts(KeyFilter filter, QChar c)
{
    switch (filter) {
    case KeyFilter::None:
        return true;
    case KeyFilter::Digits:
        return IsAsciiDigit(c);
    case KeyFilter::Amount:
        return IsAsciiDigit(c) || c == QLatin1Char(',');
    case KeyFilter::NoTyping:
        return false;
    }
    return false;
}

namespace {

// A count and not a yes or no, because the validator asks whether an edit adds refused characters.
// With Digits, "12 34" holds one, so deleting the 4 is allowed and typing a second blank is not.
int refusedCount(KeyFilter filter, const QString& s)
{
    int n = 0;
    for (QChar c : s)
        if (!KeyFilterAccepts(filter, c))
            ++n;
    return n;
}

// Must give its own result back unchanged, since it runs after each key; trimming and upper-casing
// do.
QString rewritten(Rewrite rewrite, const QString& s)
{
    switch (rewrite) {
    case Rewrite::None:
        return s;
    case Rewrite::UpperTrim:
        return TrimUpper(s);
    case Rewrite::Trim:
        return Trim(s);
    }
    return s;
}

bool isEnter(const QKeyEvent* k)
{
    return k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter;
}

// A key that brings a character to type (not Tab, Enter, Escape, Backspace or
// a bare modifier, whose texts are control codes or empty).
bool bringsCharacter(const QKeyEvent* k)
{
    const QString t = k->text();
    if (t.isEmpty())
        return false;
    for (QChar c : t)
        if (c.unicode() < 32 || c.unicode() == 127)
            return false;
    return true;
}

// Lets actionKey ignore a modifier pressed alone; otherwise the Shift of Shift+Tab would already
// open the chooser.
bool isModifierKey(int key)
{
    switch (key) {
    case Qt::Key_Shift:
    case Qt::Key_Control:
    case Qt::Key_Alt:
    case Qt::Key_AltGr:
    case Qt::Key_Meta:
    case Qt::Key_Super_L:
    case Qt::Key_Super_R:
    case Qt::Key_Hyper_L:
    case Qt::Key_Hyper_R:
    case Qt::Key_CapsLock:
    case Qt::Key_NumLock:
    case Qt::Key_ScrollLock:
        return true;
    default:
        return false;
    }
}

// Per-control handler; lives as a child of the control it watches.
class InputWatcher : public QObject {
public:
    explicit InputWatcher(QWidget* control) : QObject(control), m_control(control) {}

    KeyFilter filter = KeyFilter::None;
    // 0 means no limit.
    int maxTyped = 0;
    Rewrite rewrite = Rewrite::None;
    bool amount = false;
    bool itemsOnly = false;
    std::function<void()> action;
    // Becomes null if the widget is deleted, so Enter then finds no target; highlight works the
    // same way.
    QPointer<QWidget> next;
    QPointer<QWidget> highlight;

    // Returning true keeps the event from the control, and just key presses and the context menu
    // can do so. Focus events and key releases are acted on and still reach it.
    bool eventFilter(QObject*, QEvent* e) override
    {
        switch (e->type()) {
        case QEvent::FocusIn:
            if (highlight)
                highlight->show();
            break;
        case QEvent::FocusOut:
            if (highlight)
                highlight->hide();
            if (amount)
                normalize();
            if (itemsOnly)
                keepItemsOnly();
            break;
        case QEvent::KeyPress:
            return keyPress(static_cast<QKeyEvent*>(e));
        case QEvent::ContextMenu:
            return contextMenu(static_cast<QContextMenuEvent*>(e));
        case QEvent::KeyRelease:
            // A held key sends repeated releases; the rewrite waits for the real one, when the
            // edit already holds the typed characters.
            if (rewrite != Rewrite::None && !static_cast<QKeyEvent*>(e)->isAutoRepeat())
                applyRewrite();
            break;
        default:
            break;
        }
        return false;
    }

private:
    // The order matters: an action field takes its keys before any other rule, a paste is cut
    // before the shortcut test would let it through, and Enter is handled even where no filter is
    // set.
    bool keyPress(QKeyEvent* k)
    {
        if (action)
            return actionKey(k);
        // Left to the edit, a paste over the limit would be refused whole by the validator. Here,
        // with a limit of 11, thirteen digits pasted into an empty edit leave the first eleven.
        if (maxTyped > 0 && k->matches(QKeySequence::Paste)) {
            pasteCut();
            return true;
        }
        if (isEnter(k)) {
            if (next) {
                // As Tab does: the next edit's text is selected, so typing
                // replaces it (an amount's "0,00", say).
                next->setFocus(Qt::TabFocusReason);
                return true;
            }
            // Without a next control Enter goes on to the edit, and from there a dialog can use it
            // for its default button.
            return false;
        }
        if (filter == KeyFilter::None)
            return false;
        // Shortcuts (paste among them) pass: the validator guards what they bring.
        if (k->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier))
            return false;
        // Only printable characters are filtered: Tab, Shift+Tab, arrows and
        // the editing keys always do their work.
        if (!bringsCharacter(k))
            return false;
        for (QChar c : k->text())
            if (!KeyFilterAccepts(filter, c))
                return true;  // discarded: the edit receives nothing
        return false;
    }

    // The edit is read-only, so its keys are put to other use: Backspace and Delete empty it, and
    // any other key that is not Tab or a modifier runs the action, Enter included.
    bool actionKey(QKeyEvent* k)
    {
        const int key = k->key();
        if (key == Qt::Key_Tab || key == Qt::Key_Backtab || isModifierKey(key))
            return false;  // focus moves on; nothing opens
        if (key == Qt::Key_Backspace || key == Qt::Key_Delete) {
            if (QLineEdit* edit = LineEditOf(m_control))
                edit->clear();
            return true;
        }
        // Swallowed, so that holding a key down does not run the action over and over.
        if (k->isAutoRepeat())
            return true;
        // The chooser may be modal: copy the action so it outlives a rewiring.
        const std::function<void()> run = action;
        run();
        return true;
    }

    // A paste is cut where typing would stop; one bringing a character the
    // filter refuses is refused whole.
    void pasteCut()
    {
        QLineEdit* edit = LineEditOf(m_control);
        if (!edit || edit->isReadOnly())
            return;
        QString text = QGuiApplication::clipboard()->text();
        // A CR LF pair thus becomes one blank, not two, and copied lines join into one.
        text.remove(QLatin1Char('\r'));
        text.replace(QLatin1Char('\n'), QLatin1Char(' '));
        for (QChar c : text)
            if (!KeyFilterAccepts(filter, c))
                return;
        // The selection is about to be replaced, so it does not count. With a limit of 16, a full
        // edit with 4 characters selected has room for 4.
        const qsizetype kept = edit->text().size() - edit->selectedText().size();
        // A stored text may exceed the limit and make the difference negative, and QString::left
        // would then return the whole text.
        const qsizetype room = qMax<qsizetype>(0, maxTyped - kept);
        if (room == 0)
            return;
        // Goes in at the caret in place of the selection, as typing does, and still passes the
        // validator.
        edit->insert(text.left(room));
    }

    // The menu's own paste would bypass pasteCut, so an edit with a limit gets the standard menu
    // with that entry redirected. Other controls keep their usual menu.
    bool contextMenu(QContextMenuEvent* e)
    {
        QLineEdit* edit = LineEditOf(m_control);
        if (!edit || maxTyped <= 0 || action)
            return false;
        // The caller owns this menu; exec returns once it is closed, so it can be deleted at the
        // end of the function.
        std::unique_ptr<QMenu> menu(edit->createStandardContextMenu());
        for (QAction* a : menu->actions()) {
            if (a->objectName() == QLatin1String("edit-paste")) {
                // The entry's own connection has to go first, or one click would paste twice.
                a->disconnect();
                connect(a, &QAction::triggered, this, [this] { pasteCut(); });
            }
        }
        menu->exec(e->globalPos());
        return true;
    }

    void keepItemsOnly()
    {
        auto* combo = qobject_cast<QComboBox*>(m_control);
        if (!combo)
            return;
        const QString text = combo->currentText();
        // Case counts: "milano" does not match an item "Milano" and is cleared. The test runs on
        // leaving the field, so unfinished text may stand while the user types.
        if (combo->findText(text, Qt::MatchExactly | Qt::MatchCaseSensitive) < 0) {
            combo->setCurrentIndex(-1);
            combo->setEditText(QString());
        }
    }

    void applyRewrite()
    {
        QLineEdit* edit = LineEditOf(m_control);
        if (!edit)
            return;
        const QString before = edit->text();
        const QString after = rewritten(rewrite, before);
        // Setting the same text again would drop the selection and the undo steps at each key
        // released.
        if (after == before)
            return;
        int caret = edit->cursorPosition();
        int lead = 0;
        while (lead < before.size() && before.at(lead).unicode() <= 32)
            ++lead;
        // The caret moves left by the leading blanks removed before it: in "  ab" with the caret
        // at 3 it lands at 1, still between the two letters. The upper bound covers trailing
        // blanks: "AB " with the caret at 3 becomes "AB" with it at 2.
        caret = qBound(0, caret - qMin(lead, caret), int(after.size()));
        edit->setText(after);
        edit->setCursorPosition(caret);
    }

    void normalize()
    {
        QLineEdit* edit = LineEditOf(m_control);
        if (!edit)
            return;
        // An amount that does not convert is never rewritten: Save refuses it.
        Decimal d;
        const QString text = Trim(edit->text());
        // Empty text is not a failed conversion and goes on to NormalizeAmount.
        if (!text.isEmpty() && !ParseDecimal(text, &d))
            return;
        const QString after = NormalizeAmount(edit->text());
        if (after != edit->text())
            edit->setText(after);
    }

    QWidget* m_control;
};

// Returns the watcher already there, so rules set by separate calls meet in one object; a second
// filter would handle each event again. The search uses dynamic_cast because the class has no
// Q_OBJECT for qobject_cast to work with.
InputWatcher* watcherFor(QWidget* control)
{
    for (QObject* child : control->children())
        if (auto* w = dynamic_cast<InputWatcher*>(child))
            return w;
    auto* w = new InputWatcher(control);
    control->installEventFilter(w);
    return w;
}

class InfoLine : public QObject {
public:
    // The filter belongs to the widget it watches, while the label is held by a guarded pointer:
    // once the label is gone, moves pass untouched.
    InfoLine(QLabel* line, QString text, QObject* parent) : QObject(parent), m_line(line), m_text(std::move(text)) {}
    bool eventFilter(QObject* watched, QEvent* e) override
    {
        if (e->type() != QEvent::MouseMove || !m_line)
            return false;
        m_line->setText(m_text);
        // A picture or label passes its moves on to the background, which
        // would empty the line again, so the move stops at a described one.
        // An edit keeps its moves (they select text) and never passes them on.
        return !m_text.isEmpty() && !keepsMoves(watched);
    }

    // Scroll areas are in the list as well, which brings in text edits, lists and tables.
    static bool keepsMoves(QObject* o)
    {
        return qobject_cast<QLineEdit*>(o) || qobject_cast<QComboBox*>(o) || qobject_cast<QAbstractSpinBox*>(o)
            || qobject_cast<QAbstractScrollArea*>(o);
    }

private:
    QPointer<QLabel> m_line;
    QString m_text;
};

void watchMouse(QWidget* w, QLabel* line, const QString& text)
{
    if (!w || !line)
        return;
    // Without tracking, a widget gets mouse moves only while a button is held down.
    w->setMouseTracking(true);
    w->installEventFilter(new InfoLine(line, text, w));
}

}  // namespace

// Starts from the text the edit holds now, so a value set before the rules counts as accepted and
// can still be edited.
TypingValidator::TypingValidator(QLineEdit* edit, KeyFilter filter, int maxTyped)
    : QValidator(edit), m_edit(edit), m_filter(filter), m_max(maxTyped), m_accepted(edit->text())
{
    // The edit already holds the new text when it asks; compare with the last
    // text it showed (typed or set by the program).
    connect(edit, &QLineEdit::textChanged, this, [this](const QString& t) {
        // Judged before m_accepted is replaced, since refusedAsEdit compares with it; afterwards
        // the text would be compared with itself and pass.
        const bool beyondRules = refusedAsEdit(t);
        m_accepted = t;
        if (beyondRules)
            reseat();
    });
}

// Both rules look at growth, not at the text alone. With a limit of 11, a stored text of 13
// characters may be cut to 12 but not grow to 14.
bool TypingValidator::refusedAsEdit(const QString& input) const
{
    const QString& current = m_accepted;
    if (m_filter != KeyFilter::None && refusedCount(m_filter, input) > refusedCount(m_filter, current))
        return true;
    return m_max > 0 && input.size() > m_max && input.size() > current.size();
}


void TypingValidator::reseat()
{
    // A program-set text beyond the rules (a caller's value with blanks, a
    // stored text over the limit) fails validation, and a QLineEdit whose text
    // failed stops undoing refused edits, so a paste would get through.
    // Validating the same text again, now as the accepted one, restores that.
    const QString text = m_edit->text();
    const int caret = m_edit->cursorPosition();
    // With signals on, the empty text below would become the accepted one, and the real text would
    // again look like a forbidden addition. It also hides the brief change from other listeners.
    const QSignalBlocker quiet(m_edit);
    m_edit->setText(QString());
    m_edit->setText(text);
    // Setting the text puts the caret at the end, so it is brought back to where it was.
    m_edit->setCursorPosition(caret);
}

// Never answers Intermediate, for which QLineEdit would hold back returnPressed. A half-typed
// value is acceptable here.
QValidator::State TypingValidator::validate(QString& input, int&) const
{
    return refusedAsEdit(input) ? Invalid : Acceptable;
}

// "txtIban" gives "effIban"; a name without the prefix is kept whole after "eff".
QString HighlightName(const QString& editName)
{
    QString base = editName;
    if (base.startsWith(QLatin1String("txt")))
        base = base.mid(3);
    return QStringLiteral("eff") + base;
}

// Null for a combo box that is not editable and for other kinds of widget, so callers test the
// result.
QLineEdit* LineEditOf(QWidget* control)
{
    if (auto* e = qobject_cast<QLineEdit*>(control))
        return e;
    if (auto* c = qobject_cast<QComboBox*>(control))
        return c->lineEdit();
    return nullptr;
}

// Hidden at once and shown at the next FocusIn, so an edit that already has the focus stays
// unmarked until it is entered again.
void InstallHighlight(QWidget* edit, QWidget* highlight)
{
    if (!edit || !highlight)
        return;
    highlight->hide();
    watcherFor(edit)->highlight = highlight;
}

// Sets the same rules in two places: the watcher stops keys and cuts pastes, and the validator
// catches text that arrives another way, such as by drag and drop.
void InstallKeyFilter(QLineEdit* edit, KeyFilter filter, int maxTyped)
{
    if (!edit)
        return;
    if (filter != KeyFilter::None || maxTyped > 0)
        edit->setValidator(new TypingValidator(edit, filter, maxTyped));
    watcherFor(edit)->filter = filter;
    watcherFor(edit)->maxTyped = maxTyped;
}

void InstallRewrite(QLineEdit* edit, Rewrite rewrite)
{
    if (edit)
        watcherFor(edit)->rewrite = rewrite;
}

void InstallEnterMoves(QWidget* edit, QWidget* next)
{
    if (edit)
        watcherFor(edit)->next = next;
}

void InstallAmountNormalize(QLineEdit* edit)
{
    if (edit)
        watcherFor(edit)->amount = true;
}

void InstallActionField(QLineEdit* edit, std::function<void()> action)
{
    if (!edit)
        return;
    // Keeps typed text out but not the focus, so key presses still arrive at the watcher.
    edit->setReadOnly(true);
    watcherFor(edit)->action = std::move(action);
}

// Controls are looked up first because Enter leads forward to one not yet handled. A missing
// control keeps its empty place, so indexes match the chain, and the control before it gets no
// Enter target.
void InstallCardInput(QWidget* form, const InputTable& table)
{
    QVector<QWidget*> controls;
    for (const InputRule& rule : table.chain)
        controls.append(form->findChild<QWidget*>(QString::fromLatin1(rule.control)));
    for (int i = 0; i < table.chain.size(); ++i) {
        const InputRule& rule = table.chain[i];
        QWidget* control = controls[i];
        if (!control)
            continue;
        if (auto* combo = qobject_cast<QComboBox*>(control)) {
            // Otherwise Enter could add the typed text to the list, and the completer could finish
            // a word the user did not type.
            combo->setInsertPolicy(QComboBox::NoInsert);
            combo->setCompleter(nullptr);
        }
        // These assignments overwrite what the single Install functions set earlier on the same
        // control, so such extra rules have to come after this call.
        InputWatcher* w = watcherFor(control);
        w->filter = rule.filter;
        w->maxTyped = rule.maxTyped;
        w->rewrite = rule.rewrite;
        w->amount = rule.amount;
        w->itemsOnly = rule.itemsOnly;
        if (rule.action) {
            w->action = rule.action;
            if (QLineEdit* edit = LineEditOf(control))
                edit->setReadOnly(true);
        }
        if (QLineEdit* edit = LineEditOf(control)) {
            if (rule.filter != KeyFilter::None || rule.maxTyped > 0)
                edit->setValidator(new TypingValidator(edit, rule.filter, rule.maxTyped));
        }
        QWidget* next = nullptr;
        if (i + 1 < controls.size())
            next = controls[i + 1];
        else if (table.wrap && !controls.isEmpty())
            next = controls.first();
        w->next = next;
        if (auto* eff = form->findChild<QWidget*>(HighlightName(QString::fromLatin1(rule.control)))) {
            eff->hide();
            w->highlight = eff;
        }
    }
    auto* line = form->findChild<QLabel*>(QString::fromLatin1(table.infoLine));
    // Without the label just the descriptions are skipped; the typing rules above are already in
    // place.
    if (!line)
        return;
    for (const auto& d : table.descriptions)
        watchMouse(form->findChild<QWidget*>(QString::fromLatin1(d.first)), line, d.second);
    // An empty description clears the line when the mouse is over the form itself, and lets the
    // move go on.
    watchMouse(form, line, QString());
    for (const QString& name : table.clearers)
        watchMouse(form->findChild<QWidget*>(name), line, QString());
}

const QString kAmountInvalidText = QStringLiteral("Attenzione: l'importo indicato non \u00E8 un numero valido.");

// Stops at the first amount that does not convert, so one message appears and the focus goes to
// that field. Empty fields count as readable.
bool AmountsReadable(QWidget* form, std::initializer_list<const char*> controls)
{
    for (const char* name : controls) {
        const QString text = Trim(ControlText(form, QString::fromLatin1(name)));
        Decimal d;
        if (text.isEmpty() || ParseDecimal(text, &d))
            continue;
        msgWarning(kAmountInvalidText, form);
        if (auto* w = form->findChild<QWidget*>(QString::fromLatin1(name)))
            w->setFocus(Qt::OtherFocusReason);
        return false;
    }
    return true;
}

// Does not test whether a text converts, which is the task of AmountsReadable. A control whose
// text is already in normal form is not touched, so no change is signalled for it.
void NormalizeAmounts(QWidget* form, std::initializer_list<const char*> controls)
{
    for (const char* name : controls) {
        const QString n = QString::fromLatin1(name);
        const QString before = ControlText(form, n);
        const QString after = NormalizeAmount(before);
        if (after != before)
            SetControlText(form, n, after);
    }
}

