#include "ui/CardBinding.h"

#include <QCheckBox>
#include <QComboBox>
#include <QWidget>

#include "ui/Seams.h"
#include "ui/Widgets.h"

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

QStringList CardBinding::values() const
{
    QStringList v;
    v.reserve(m_layout.fieldCount());
    for (int i = 0; i < m_layout.fieldCount(); ++i) {
        const FieldDef& f = m_layout.field(i);
        const QString name = QString::fromLatin1(f.control);
        if (auto* box = m_form->findChild<QCheckBox*>(name))
            v << YesNoFlag::text(box->isChecked());
        else
            v << ControlText(m_form, name);
    }
    return v;
}

void CardBinding::load(const QStringList& values)
{
    for (int i = 0; i < m_layout.fieldCount() && i < values.size(); ++i) {
        const QString name = QString::fromLatin1(m_layout.field(i).control);
        if (auto* box = m_form->findChild<QCheckBox*>(name))
            box->setChecked(YesNoFlag::isTicked(values[i]));
        else
            SetControlText(m_form, name, values[i]);
    }
}

void CardBinding::information(const QString& text)
{
    msgInformation(text, m_form);
}

void CardBinding::archiveError()
{
    msgError(kArchiveErrorText, m_form);
}
