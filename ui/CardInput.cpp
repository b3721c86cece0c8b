#include "ui/CardInput.h"

#include <QComboBox>
#include <QEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QSignalBlocker>

#include "core/TextRoutines.h"
#include "ui/Seams.h"
#include "ui/Widgets.h"

bool KeyFilterAccepts(KeyFilter filter, QChar c)
{
    switch (filter) {
    case KeyFilter::None:
        return true;
    case KeyFilter::Digits:
        return IsAsciiDigit(c);
    case KeyFilter::Amount:
        return IsAsciiDigit(c) || c == QLatin1Char(',');
    }
    return false;
}

namespace {

int refusedCount(KeyFilter filter, const QString& s)
{
    int n = 0;
    for (QChar c : s)
        if (!KeyFilterAccepts(filter, c))
            ++n;
    return n;
}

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

// Per-control handler; lives as a child of the control it watches.
class InputWatcher : public QObject {
public:
    explicit InputWatcher(QWidget* control) : QObject(control), m_control(control) {}

    KeyFilter filter = KeyFilter::None;
    Rewrite rewrite = Rewrite::None;
    bool amount = false;
    QPointer<QWidget> next;
    QPointer<QWidget> highlight;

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
            break;
        case QEvent::KeyPress:
            return keyPress(static_cast<QKeyEvent*>(e));
        case QEvent::KeyRelease:
            if (rewrite != Rewrite::None && !static_cast<QKeyEvent*>(e)->isAutoRepeat())
                applyRewrite();
            break;
        default:
            break;
        }
        return false;
    }

private:
    bool keyPress(QKeyEvent* k)
    {
        if (isEnter(k)) {
            if (next) {
                next->setFocus(Qt::OtherFocusReason);
                return true;
            }
            return false;
        }
        if (filter == KeyFilter::None)
            return false;
        switch (k->key()) {
        case Qt::Key_Backspace:
        case Qt::Key_Delete:
        case Qt::Key_Left:
        case Qt::Key_Right:
            return false;
        default:
            break;
        }
        // Shortcuts (paste among them) pass: the validator guards what they bring.
        if (k->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier))
            return false;
        const QString t = k->text();
        if (t.isEmpty())
            return false;  // navigation keys bring no character
        for (QChar c : t)
            if (!KeyFilterAccepts(filter, c))
                return true;  // discarded: the edit receives nothing
        return false;
    }

    void applyRewrite()
    {
        QLineEdit* edit = LineEditOf(m_control);
        if (!edit)
            return;
        const QString before = edit->text();
        const QString after = rewritten(rewrite, before);
        if (after == before)
            return;
        int caret = edit->cursorPosition();
        int lead = 0;
        while (lead < before.size() && before.at(lead).unicode() <= 32)
            ++lead;
        caret = qBound(0, caret - qMin(lead, caret), int(after.size()));
        edit->setText(after);
        edit->setCursorPosition(caret);
    }

    void normalize()
    {
        QLineEdit* edit = LineEditOf(m_control);
        if (!edit)
            return;
        const QString after = NormalizeAmount(edit->text());
        if (after != edit->text())
            edit->setText(after);
    }

    QWidget* m_control;
};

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
    InfoLine(QLabel* line, QString text, QObject* parent) : QObject(parent), m_line(line), m_text(std::move(text)) {}
    bool eventFilter(QObject*, QEvent* e) override
    {
        if (e->type() != QEvent::MouseMove || !m_line)
            return false;
        m_line->setText(m_text);
        // A described control keeps the move to itself, or the background
        // behind it would empty the line again.
        return !m_text.isEmpty();
    }

private:
    QPointer<QLabel> m_line;
    QString m_text;
};

void watchMouse(QWidget* w, QLabel* line, const QString& text)
{
    if (!w || !line)
        return;
    w->setMouseTracking(true);
    w->installEventFilter(new InfoLine(line, text, w));
}

}  // namespace

TypingValidator::TypingValidator(QLineEdit* edit, KeyFilter filter, int maxTyped)
    : QValidator(edit), m_edit(edit), m_filter(filter), m_max(maxTyped), m_accepted(edit->text())
{
    // The edit already holds the new text when it asks; compare with the last
    // text it showed (typed or set by the program).
    connect(edit, &QLineEdit::textChanged, this, [this](const QString& t) {
        const bool beyondRules = refusedAsEdit(t);
        m_accepted = t;
        if (beyondRules)
            reseat();
    });
}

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
    const QSignalBlocker quiet(m_edit);
    m_edit->setText(QString());
    m_edit->setText(text);
    m_edit->setCursorPosition(caret);
}

QValidator::State TypingValidator::validate(QString& input, int&) const
{
    return refusedAsEdit(input) ? Invalid : Acceptable;
}

QString HighlightName(const QString& editName)
{
    QString base = editName;
    if (base.startsWith(QLatin1String("txt")))
        base = base.mid(3);
    return QStringLiteral("eff") + base;
}

QLineEdit* LineEditOf(QWidget* control)
{
    if (auto* e = qobject_cast<QLineEdit*>(control))
        return e;
    if (auto* c = qobject_cast<QComboBox*>(control))
        return c->lineEdit();
    return nullptr;
}

void InstallHighlight(QWidget* edit, QWidget* highlight)
{
    if (!edit || !highlight)
        return;
    highlight->hide();
    watcherFor(edit)->highlight = highlight;
}

void InstallKeyFilter(QLineEdit* edit, KeyFilter filter, int maxTyped)
{
    if (!edit)
        return;
    if (filter != KeyFilter::None || maxTyped > 0)
        edit->setValidator(new TypingValidator(edit, filter, maxTyped));
    watcherFor(edit)->filter = filter;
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
            combo->setInsertPolicy(QComboBox::NoInsert);
            combo->setCompleter(nullptr);
        }
        InputWatcher* w = watcherFor(control);
        w->filter = rule.filter;
        w->rewrite = rule.rewrite;
        w->amount = rule.amount;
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
    if (!line)
        return;
    for (const auto& d : table.descriptions)
        watchMouse(form->findChild<QWidget*>(QString::fromLatin1(d.first)), line, d.second);
    watchMouse(form, line, QString());
    for (const QString& name : table.clearers)
        watchMouse(form->findChild<QWidget*>(name), line, QString());
}

const QString kAmountInvalidText = QStringLiteral("Attenzione: l'importo indicato non \u00E8 un numero valido.");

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

