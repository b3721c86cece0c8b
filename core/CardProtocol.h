// What every card does with its archive: First, Previous, Next, Last and
// Save, with their messages. The card itself is reached through CardView,
// so the protocol runs the same for every card and for tests without windows.
#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <exception>
#include <functional>

#include "core/ArchiveFailure.h"
#include "core/RecordLayout.h"

class RecordArchive;

extern const QString kEmptyArchiveText;
extern const QString kRecordUpdatedText;
extern const QString kRecordInsertedText;
extern const QString kChangedElsewhereText;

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
    // An archive failure; the text comes from ArchiveFailureText.
    virtual void archiveError(const QString& text) = 0;
    // Save refused: field `field` holds `character`, which the archive cannot
    // hold. The card says so and puts the focus on that field.
    virtual void unstorableCharacter(int field, const QString& character) = 0;
    // A question with Yes and No; true only for Yes. A view that cannot ask
    // answers No, so nothing is written.
    virtual bool confirm(const QString& text);
    // The bytes of record `number` as the card last showed them (read or
    // saved); empty when the card shows another record or none.
    virtual QByteArray shownRecord(int number) const;
    virtual void setShownRecord(int number, const QByteArray& record);

private:
    int m_shownNumber = 0;
    QByteArray m_shownRecord;
};

// What a card finds in the archive, under the exclusive lock of its Save,
// before the record is written.
struct SaveReview {
    // Not empty: asked (with the lock released) before anything is written;
    // Yes saves the card as it stands, No writes nothing.
    QString question;
    // Run when the user answers No to the question.
    std::function<void()> declined;
    // Appends only. Not empty: the information shown after the append
    // instead of the usual one.
    QString insertedText;
    // Appends only. Run once the record is stored, before the information:
    // shows on the card what the reviewer changed in the record.
    std::function<void()> stored;
};
// `number` is the record the card replaces, 0 when it is appended. May
// change the record it is given when it is appended (it is stored as changed).
using SaveReviewer = std::function<SaveReview(const RecordArchive& archive, QByteArray& record, int number)>;

class CardProtocol {
public:
    // `archivePath` is asked at each command (the yearly cards change it).
    CardProtocol(const RecordLayout& layout, std::function<QString()> archivePath, CardView& view);

    void first();
    void previous();
    void next();
    void last();

    enum class SaveResult { Saved, Declined, Failed };
    // Writes the card at its record number, or appends it when the card is new.
    // An update first compares the record on disk with the bytes the card
    // showed: when another workstation changed it meanwhile, the user is
    // asked before it is overwritten (No: Declined, nothing written, the card
    // as typed). Then `review`, when given, may ask its own question (No:
    // Declined). Failed: nothing written, for a character the archive cannot
    // hold or an archive failure (the card is left as it was).
    SaveResult saveCard(const QString& insertedText = kRecordInsertedText, const SaveReviewer& review = {});
    // The same; true when the card was written.
    bool save(const QString& insertedText = kRecordInsertedText)
    {
        return saveCard(insertedText) == SaveResult::Saved;
    }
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
