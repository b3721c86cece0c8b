// A card window as the card protocol sees it: the controls named by the
// record layout, the record-number label and the card's message boxes.
#pragma once

#include "core/CardProtocol.h"

class QWidget;

class CardBinding : public CardView {
public:
    CardBinding(QWidget* form, const RecordLayout& layout, const char* positionLabel = "lblPosizione");

    QString positionLabel() const override;
    void setPositionLabel(const QString& text) override;
    // Flags come from check boxes ("Sì"/"No"), radio fields from the checked
    // button's stored text (empty when none is checked); every other field
    // is a control's text.
    QStringList values() const override;
    // Check boxes and radio groups are always set: only "Sì" ticks, and a
    // text that names no button leaves the whole group unchecked.
    void load(const QStringList& values) override;
    void information(const QString& text) override;
    void archiveError(const QString& text) override;
    void unstorableCharacter(int field, const QString& character) override;
    bool confirm(const QString& text) override;
    // Kept on the form, so every binding of one card (the card's own and the
    // one a search hands a record over with) shares it.
    QByteArray shownRecord(int number) const override;
    void setShownRecord(int number, const QByteArray& record) override;

    // The radio field's value as the buttons show it, and setting it.
    static QString radioValue(const QWidget* form, const FieldDef& field);
    static void setRadioValue(QWidget* form, const FieldDef& field, const QString& stored);

private:
    QWidget* m_form;
    const RecordLayout& m_layout;
    QString m_label;
};
