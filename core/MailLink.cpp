/*
 * Assembles a mailto link from left to right, leaving out an empty subject or body.
 */
#include "core/MailLink.h"

#include <QUrl>

QString MailtoLink(const QString& address, const QString& subject, const QString& body)
{
    // '@' stays as it is; '?', '&', '=', '#', '%' and blanks in the address are encoded.
    QString link = QStringLiteral("mailto:") + QString::fromLatin1(QUrl::toPercentEncoding(address, "@"));
    // The first field present takes '?', a later one '&', so a body without a subject still gives
    // "?body=".
    QString sep = QStringLiteral("?");
    if (!subject.isEmpty()) {
        link += sep + QStringLiteral("subject=") + QString::fromLatin1(QUrl::toPercentEncoding(subject));
        sep = QStringLiteral("&");
    }
    if (!body.isEmpty())
        link += sep + QStringLiteral("body=") + QString::fromLatin1(QUrl::toPercentEncoding(body));
    return link;
}
