// A help text: a title and paragraphs separated by an empty line (CR LF CR
// LF). Each work area keeps its own texts; the help window shows one and the
// user manual gathers them all.
#pragma once

#include <QString>
#include <QStringList>

struct HelpTopic {
    QString title;  // the help window's title
    QString text;
};

namespace HelpTexts {

// Paragraphs joined with CR LF CR LF.
QString JoinParagraphs(const QStringList& paragraphs);
// The paragraphs of a help text.
QStringList Paragraphs(const QString& text);

}  // namespace HelpTexts
