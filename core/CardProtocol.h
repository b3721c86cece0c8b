// What every card does with its archive: First, Previous, Next, Last and
// Save, with their messages. The card itself is reached through CardView,
// so the protocol runs the same for every card and for tests without windows.
#pragma once

#include <QString>
#include <QStringList>
#include <functional>

#include "core/RecordLayout.h"

extern const QString kArchiveErrorText;
extern const QString kEmptyArchiveText;
extern const QString kRecordUpdatedText;
extern const QString kRecordInsertedText;

// "Attenzione: il carattere «X» del campo «Caption» non può essere
// memorizzato in archivio. ..." for a character Windows-1252 cannot hold.
QString UnstorableCharacterText(const QString& character, const QString& caption);
// A label as messages name it: without its colon (and what follows it, as
// in "Importo totale: €"), trimmed.
QString CaptionWithoutColon(const QString& label);
// The field as messages name it: its caption without the colon, or its name
// when it has no caption.
QString FieldCaptionText(const FieldDef& field);

class CardView {
public:
    virtual ~CardView() = default;
    virtual QString positionLabel() const = 0;
    virtual void setPositionLabel(const QString& text) = 0;
    // The card's values in layout order, as the controls show them.
    virtual QStringList values() const = 0;
    // Puts a whole record (layout order, already trimmed) into the controls.
    virtual void load(const QStringList& values) = 0;
    virtual void information(const QString& text) = 0;
    virtual void archiveError() = 0;
    // Save refused: field `field` holds `character`, which the archive cannot
    // hold. The card says so and puts the focus on that field.
    virtual void unstorableCharacter(int field, const QString& character) = 0;
};

class CardProtocol {
public:
    // `archivePath` is asked at each command (the yearly cards change it).
    CardProtocol(const RecordLayout& layout, std::function<QString()> archivePath, CardView& view);

    void first();
    void previous();
    void next();
    void last();
    // Writes the card at its record number, or appends it when the card is new.
    // Returns false when nothing was written: a character the archive cannot
    // hold, or an archive failure (the card is left as it was).
    bool save(const QString& insertedText = kRecordInsertedText);
    // True when every value of the card can be stored as it is; otherwise the
    // card is told of the first character that cannot, and nothing else happens.
    bool storable();
    // Reads record n into the card and sets its label; false on failure (no message).
    bool reopen(int n);

    const RecordLayout& layout() const { return m_layout; }
    QString archivePath() const { return m_path(); }

private:
    enum class Step { First, Previous, Next, Last };
    void navigate(Step step);

    const RecordLayout& m_layout;
    std::function<QString()> m_path;
    CardView& m_view;
};
