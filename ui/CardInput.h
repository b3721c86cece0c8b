// How cards and small windows take typed input: the yellow highlight behind
// the focused edit, Enter moving to the next field, key filters (with a
// validator so paste cannot get round them), rewrites on key release that
// keep the caret, amounts normalised when an edit is left, and the
// description line explaining the control under the mouse.
#pragma once

#include <QString>
#include <QValidator>
#include <QVector>
#include <functional>
#include <initializer_list>

class QLabel;
class QLineEdit;
class QWidget;

// What may be typed: anything, digits, digits and ",", or nothing at all (a
// combo edit chosen from its list only).
enum class KeyFilter { None, Digits, Amount, NoTyping };
enum class Rewrite { None, UpperTrim, Trim };

// Accepts typed or pasted text only when it brings in no character outside
// the filter; a paste that would run past the typing limit is cut there, as
// typing would stop. Text the program set earlier (a loaded record) is left
// alone: editing it never makes it worse.
class TypingValidator : public QValidator {
public:
    TypingValidator(QLineEdit* edit, KeyFilter filter, int maxTyped);
    State validate(QString& input, int& pos) const override;

private:
    bool refusedAsEdit(const QString& input) const;
    void reseat();

    QLineEdit* m_edit;
    KeyFilter m_filter;
    int m_max;
    QString m_accepted;
};

// True when the character may be typed into an edit with this filter.
bool KeyFilterAccepts(KeyFilter filter, QChar c);

// One edit of a window's input table.
struct InputRule {
    const char* control;          // the edit (QLineEdit or editable QComboBox)
    int maxTyped = 0;             // 0: no typing limit
    KeyFilter filter = KeyFilter::None;
    Rewrite rewrite = Rewrite::None;
    bool amount = false;          // NormalizeAmount when left
    bool itemsOnly = false;       // a combo edit left with a text not among its items is emptied
    // A read-only field filled by a chooser (date picker, file dialog):
    // Backspace or Delete empty it, any other key (Enter included) runs this;
    // Tab, Shift+Tab and bare modifier keys do neither.
    std::function<void()> action;
};

struct InputTable {
    QVector<InputRule> chain;     // in Enter order
    bool wrap = true;             // Enter in the last edit goes back to the first
    // Buttons and pictures with a description: control name, text.
    QVector<QPair<const char*, QString>> descriptions;
    // Controls whose mouse-move empties the description line (besides the window).
    QStringList clearers;
    const char* infoLine = "panInfo";
};

// Wires the whole table into the form: highlights (eff + name without "txt"),
// Enter order, filters, rewrites, amount normalisation and the description line.
void InstallCardInput(QWidget* form, const InputTable& table);

// The single pieces, for windows that need only one of them.
void InstallHighlight(QWidget* edit, QWidget* highlight);
void InstallKeyFilter(QLineEdit* edit, KeyFilter filter, int maxTyped);
void InstallRewrite(QLineEdit* edit, Rewrite rewrite);
void InstallEnterMoves(QWidget* edit, QWidget* next);
void InstallAmountNormalize(QLineEdit* edit);
// A read-only field whose keys act (see InputRule::action).
void InstallActionField(QLineEdit* edit, std::function<void()> action);
// The highlight of an edit: "eff" + its name without the "txt" prefix.
QString HighlightName(const QString& editName);
// The line edit of an edit or editable combo box.
QLineEdit* LineEditOf(QWidget* control);

// "Attenzione: l'importo indicato non è un numero valido."
extern const QString kAmountInvalidText;

// Save's guard for amount fields: an amount that is not empty and does not
// convert is never rewritten. The first such field gets the warning and the
// focus, and the function returns false (the card writes nothing).
bool AmountsReadable(QWidget* form, std::initializer_list<const char*> controls);
// Rewrites each amount field in its normalised form (empty gives "0,00").
// Call it only after AmountsReadable.
void NormalizeAmounts(QWidget* form, std::initializer_list<const char*> controls);

