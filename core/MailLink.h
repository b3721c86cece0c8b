// The "mailto:" target handed to the desktop opener. Address, subject and
// body are percent-encoded, so none of them can add fields to the link.
#pragma once

#include <QString>

QString MailtoLink(const QString& address, const QString& subject = QString(), const QString& body = QString());
