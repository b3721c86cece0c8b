/*
 * Joins and splits paragraphs on one shared separator; empty paragraphs are lost when split.
 */
#include "core/HelpText.h"

namespace {
const QString kBreak = QStringLiteral("\r\n\r\n");
}

namespace HelpTexts {

QString JoinParagraphs(const QStringList& paragraphs)
{
    return paragraphs.join(kBreak);
}

QStringList Paragraphs(const QString& text)
{
    return text.split(kBreak, Qt::SkipEmptyParts);
}

}  // namespace HelpTexts
