/*
 * Moves a record's values between a form's controls and a list of strings, and gives the card
 * protocol its messages and position label on that form. The layout drives both directions: entry
 * i of the list belongs to field i, and the field's kind and control name decide how it is read or
 * set. Controls are looked up by name at each call, and the record last shown is kept as
 * properties of the form.
 */
#include "ui/CardBinding.h"

#include <QCheckBox>
#include <QComboBox>
#include <QRadioButton>
#include <QVariant>
#include <QWidget>

#include "core/TextRoutines.h"
#include "ui/Seams.h"
#include "ui/Widgets.h"

// The layout is held by reference and the form by plain pointer, so both must outlive the binding.
CardBinding::CardBinding(QWidget* form, const RecordLayout& layout, const char* positionLabel)
    : m_form(form), m_layout(layout), m_label(QString::fromLatin1(positionLabel))
{
}

QString CardBinding::positionLabel() const
{
    return ControlText(m_form, m_label);
}

void CardBinding::setPositionLabel(const QString& text)
{
    SetControlText(m_form, m_label, text);
}

// Adds one entry per field whatever the control, so the indexes stay in step with the layout and
// with load.
QStringList CardBinding::values() const
{
    QStringList v;
    v.reserve(m_layout.fieldCount());
    for (int i = 0; i < m_layout.fieldCount(); ++i) {
        const FieldDef& f = m_layout.field(i);
        const QString name = QString::fromLatin1(f.control);
        if (f.kind == FieldKind::Radio)
            v << radioValue(m_form, f);
        else if (auto* box = m_form->findChild<QCheckBox*>(name))
            v << YesNoFlag::text(box->isChecked());
        else
            v << ControlText(m_form, name);
    }
    return v;
}

void CardBinding::load(const QStringList& values)
{
    // A list shorter than the layout leaves the remaining controls as they were; surplus values
    // are ignored.
    for (int i = 0; i < m_layout.fieldCount() && i < values.size(); ++i) {
        const FieldDef& f = m_layout.field(i);
        const QString name = QString::fromLatin1(f.control);
        if (f.kind == FieldKind::Radio)
            setRadioValue(m_form, f, values[i]);
        else if (auto* box = m_form->findChild<QCheckBox*>(name))
            box->setChecked(YesNoFlag::isTicked(values[i]));
        else
            SetControlText(m_form, name, values[i]);
    }
}

QString CardBinding::radioValue(const QWidget* form, const FieldDef& field)
{
    for (int c = 0; c < field.choiceCount; ++c) {
        const auto* button = form->findChild<QRadioButton*>(QString::fromLatin1(field.choices[c].control));
        // The button's caption plays no part: what counts is the stored text the layout pairs with
        // it.
        if (button && button->isChecked())
            return QString::fromUtf8(field.choices[c].stored);
    }
    return QString();
}

void CardBinding::setRadioValue(QWidget* form, const FieldDef& field, const QString& stored)
{
    // Blanks around the stored text are dropped before comparing; the choices themselves are
    // compared as they stand.
    const QString wanted = Trim(stored);
    for (int c = 0; c < field.choiceCount; ++c) {
        auto* button = form->findChild<QRadioButton*>(QString::fromLatin1(field.choices[c].control));
        if (!button)
            continue;
        // An exclusive button cannot be unchecked on its own; the group is
        // cleared button by button.
        const bool exclusive = button->autoExclusive();
        // Each button gets its own state here, so none relies on another's being checked to clear
        // it. The old setting returns afterwards, for clicks.
        button->setAutoExclusive(false);
        button->setChecked(wanted == QString::fromUtf8(field.choices[c].stored));
        button->setAutoExclusive(exclusive);
    }
}

void CardBinding::information(const QString& text)
{
    msgInformation(text, m_form);
}

void CardBinding::archiveError(const QString& text)
{
    msgError(text, m_form);
}

bool CardBinding::confirm(const QString& text)
{
    return msgConfirm(text, m_form);
}

namespace {
// Reading and writing must use the same two names, or bindings of one form would no longer see
// each other's record.
const char* const kShownNumber = "varlendoShownNumber";
const char* const kShownRecord = "varlendoShownRecord";
}  // namespace

QByteArray CardBinding::shownRecord(int number) const
{
    // The record counts only for the number it was stored under. A form with nothing stored reads
    // as number 0, and its record is then empty as well.
    if (m_form->property(kShownNumber).toInt() != number)
        return QByteArray();
    return m_form->property(kShownRecord).toByteArray();
}

void CardBinding::setShownRecord(int number, const QByteArray& record)
{
    m_form->setProperty(kShownNumber, number);
    m_form->setProperty(kShownRecord, record);
}

void CardBinding::unstorableCharacter(int field, const QString& character)
{
    // The index is that of the layout, the same as in values. The focus goes to the field after
    // the message.
    const FieldDef& f = m_layout.field(field);
    msgWarning(UnstorableCharacterText(character, FieldCaptionText(f)), m_form);
    if (auto* control = m_form->findChild<QWidget*>(QString::fromLatin1(f.control)))
        control->setFocus(Qt::OtherFocusReason);
}
