/*
 * Moves a card through its archive and saves it, reaching the screen only through CardView. Each
 * command opens the archive for itself and has it closed before the view shows a message or asks a
 * question. The bytes last read or written are left with the view through setShownRecord, and a
 * later saveCard compares them with the disk to notice a change made elsewhere. The position label
 * carries the record number between commands; an empty label means a new card.
 */
#include "core/CardProtocol.h"

#include <optional>

#include "core/Cp1252.h"
#include "core/RecordArchive.h"
#include "core/TextRoutines.h"

const QString kEmptyArchiveText = QStringLiteral("L'archivio non contiene nessuna scheda.");
const QString kRecordUpdatedText =
    QStringLiteral("Le modifiche apportate alla scheda corrente sono state salvate in archivio.");
const QString kRecordInsertedText = QStringLiteral("La scheda corrente è stata inserita in archivio.");
const QString kChangedElsewhereText = QStringLiteral(
    "Attenzione: la scheda \u00E8 stata modificata da un'altra postazione dopo essere stata visualizzata. "
    "Salvare comunque le modifiche correnti, sostituendo quelle dell'altra postazione?");

bool CardView::confirm(const QString&)
{
    return false;
}

// The empty answer for any other number makes saveCard skip its comparison.
QByteArray CardView::shownRecord(int number) const
{
    return number == m_shownNumber ? m_shownRecord : QByteArray();
}

void CardView::setShownRecord(int number, const QByteArray& record)
{
    m_shownNumber = number;
    m_shownRecord = record;
}

QString UnstorableCharacterText(const QString& character, const QString& caption)
{
    return QStringLiteral("Attenzione: il carattere \u00AB") + character + QStringLiteral("\u00BB del campo \u00AB")
        + caption
        + QStringLiteral("\u00BB non pu\u00F2 essere memorizzato in archivio. Sostituirlo con un carattere "
                         "consentito prima di salvare.");
}

// Cuts at the first colon; a label without one is only trimmed.
QString CaptionWithoutColon(const QString& label)
{
    const qsizetype colon = label.indexOf(QLatin1Char(':'));
    return Trim(colon < 0 ? label : label.left(colon));
}

QString FieldCaptionText(const FieldDef& field)
{
    const QString shown = CaptionWithoutColon(QString::fromUtf8(field.caption));
    return shown.isEmpty() ? QString::fromUtf8(field.name) : shown;
}

// Layout and view are kept by reference, so both must outlive the protocol.
CardProtocol::CardProtocol(const RecordLayout& layout, std::function<QString()> archivePath, CardView& view)
    : m_layout(layout), m_path(std::move(archivePath)), m_view(view)
{
}

void CardProtocol::first() { navigate(Step::First); }
void CardProtocol::previous() { navigate(Step::Previous); }
void CardProtocol::next() { navigate(Step::Next); }
void CardProtocol::last() { navigate(Step::Last); }

void CardProtocol::navigate(Step step)
{
    // Everything is read before the card changes; the archive is closed
    // (by the destructor) before anything is shown.
    enum class Outcome { Nothing, Empty, EmptyClearLabel, Loaded };
    Outcome outcome = Outcome::Nothing;
    int target = 0;
    QByteArray record;
    try {
        RecordArchive archive(m_path(), m_layout.size(), RecordArchive::Access::Read);
        const QString label = Trim(m_view.positionLabel());
        switch (step) {
        case Step::First:
            if (archive.count() == 0)
                outcome = Outcome::Empty;
            else
                target = 1;
            break;
        case Step::Previous:
            // On the first record Previous ends here, before the count is looked at, so no message
            // appears.
            if (label == QLatin1String("1"))
                break;
            if (archive.count() == 0)
                outcome = Outcome::Empty;
            else
                target = label.isEmpty() ? 1 : RecordNumberFromLabel(label) - 1;
            break;
        case Step::Next: {
            // An empty label counts as 0, so Next on a new card opens record 1.
            const int n = label.isEmpty() ? 0 : RecordNumberFromLabel(label);
            const int count = archive.count();
            if (count == 0)
                outcome = Outcome::EmptyClearLabel;
            else if (n < count)
                target = n + 1;
            break;
        }
        case Step::Last: {
            const int count = archive.count();
            if (count == 0)
                outcome = Outcome::Empty;
            else
                target = count;
            break;
        }
        }
        // A target still at 0 reads nothing and keeps the outcome set above: on record 5 of 5,
        // Next leaves the card as it is.
        if (target > 0) {
            record = archive.read(target);
            outcome = Outcome::Loaded;
        }
    } catch (...) {
        m_view.archiveError(ArchiveFailureText(std::current_exception()));
        return;
    }
    switch (outcome) {
    case Outcome::Nothing:
        break;
    case Outcome::EmptyClearLabel:
        m_view.setPositionLabel(QString());
        m_view.information(kEmptyArchiveText);
        break;
    case Outcome::Empty:
        m_view.information(kEmptyArchiveText);
        break;
    case Outcome::Loaded:
        m_view.load(m_layout.decode(record.constData()));
        m_view.setPositionLabel(QString::number(target));
        // The raw bytes are kept, not the decoded values, because saveCard compares whole records.
        m_view.setShownRecord(target, record);
        break;
    }
}

bool CardProtocol::storable()
{
    // A character the code page has no byte for would be stored as "?":
    // the card is refused instead, before anything is opened.
    const QStringList values = m_view.values();
    for (int i = 0; i < values.size() && i < m_layout.fieldCount(); ++i) {
        const QString character = Cp1252::firstUnencodable(values.at(i));
        if (!character.isEmpty()) {
            m_view.unstorableCharacter(i, character);
            return false;
        }
    }
    return true;
}

// Each pass of the loop is a complete Save under its own lock. A pass that raises no question
// writes and ends the loop; a Yes starts another. What the user agreed to is carried over in
// `replaced` and `reviewed`.
CardProtocol::SaveResult CardProtocol::saveCard(const QString& insertedText, const SaveReviewer& review)
{
    if (!storable())
        return SaveResult::Failed;
    QByteArray record;
    int number = 0;
    bool appended = false;
    QString information;
    std::function<void()> stored;
    // A question is asked with the archive closed, so no other workstation
    // waits for the answer; then the Save starts again under a new lock.
    QByteArray replaced;    // the other workstation's version the user agreed to replace
    bool reviewed = false;  // the user agreed to what the review asked
    for (;;) {
        QString question;
        bool askedByReview = false;
        std::function<void()> declined;
        try {
            // Encoded afresh in each pass, so nothing a reviewer changed in an earlier pass is
            // carried along.
            record = m_layout.encode(m_view.values());
            const QString label = Trim(m_view.positionLabel());
            RecordArchive archive(m_path(), m_layout.size(), RecordArchive::Access::Write);
            number = label.isEmpty() ? 0 : RecordNumberFromLabel(label);
            if (number > 0) {
                // After a Yes the version agreed to is the one expected; if yet another version is
                // on disk by then, the question is asked again. Null means nothing has been agreed
                // to so far.
                const QByteArray expected = replaced.isNull() ? m_view.shownRecord(number) : replaced;
                if (!expected.isEmpty()) {
                    // Compared under the lock that writes: nothing can come in between.
                    const QByteArray onDisk = archive.read(number);
                    if (onDisk != expected) {
                        question = kChangedElsewhereText;
                        replaced = onDisk;
                    }
                }
            }
            SaveReview verdict;
            // A question about a changed record holds the review back until the next pass. Once
            // the review's own question has had its Yes it is not run again, and `verdict` stays
            // empty.
            if (question.isEmpty() && review && !reviewed) {
                verdict = review(archive, record, number);
                question = verdict.question;
                askedByReview = !question.isEmpty();
                // Copied out of the block because it runs later, with the archive closed.
                declined = verdict.declined;
            }
            if (question.isEmpty()) {
                if (number > 0) {
                    archive.write(number, record);
                } else {
                    number = archive.append(record);
                    appended = true;
                    // Taken over for appends only; an update ignores both and shows the usual
                    // text.
                    information = verdict.insertedText;
                    stored = verdict.stored;
                }
            }
        } catch (...) {
            m_view.archiveError(ArchiveFailureText(std::current_exception()));
            return SaveResult::Failed;
        }
        if (question.isEmpty())
            break;
        if (!m_view.confirm(question)) {
            if (declined)
                declined();
            return SaveResult::Declined;
        }
        // A Yes to the other question needs no flag: `replaced` already records it.
        if (askedByReview)
            reviewed = true;
    }
    if (stored)
        stored();
    // With the number and the stored bytes in the view, the next Save of a new card replaces this
    // record instead of appending a second one, and compares against what was just written.
    m_view.setPositionLabel(QString::number(number));
    m_view.setShownRecord(number, record);
    if (!appended)
        m_view.information(kRecordUpdatedText);
    else
        m_view.information(information.isEmpty() ? insertedText : information);
    return SaveResult::Saved;
}

bool CardProtocol::reopen(int n)
{
    // Read into a local first, so a failure leaves the card untouched.
    QByteArray record;
    try {
        RecordArchive archive(m_path(), m_layout.size(), RecordArchive::Access::Read);
        record = archive.read(n);
    } catch (...) {
        return false;
    }
    m_view.load(m_layout.decode(record.constData()));
    m_view.setPositionLabel(QString::number(n));
    m_view.setShownRecord(n, record);
    return true;
}
