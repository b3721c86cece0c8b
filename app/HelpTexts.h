// The help texts of the program: shown in the help window by each caller and
// gathered, in this order, into the user manual "Guida.pdf". A text is a set
// of paragraphs separated by an empty line (CR LF CR LF).
#pragma once

#include <QString>
#include <QVector>

struct HelpTopic {
    QString title;  // the help window's title
    QString text;
};

namespace HelpTexts {

// The launcher's general help.
HelpTopic General();
// The client card.
HelpTopic ClientCard();
// The client export window.
HelpTopic ClientExport();

// Every help text, in the order of the manual.
QVector<HelpTopic> All();

// Paragraphs joined with CR LF CR LF.
QString JoinParagraphs(const QStringList& paragraphs);
// The paragraphs of a help text.
QStringList Paragraphs(const QString& text);

}  // namespace HelpTexts
