// The printed list of every list window: the title, then the lines in list
// order, through the print dialog without preview.
#pragma once

#include <QString>
#include <QStringList>

class QWidget;

// False when the user cancelled the print dialog. Throws when printing fails.
bool PrintListReport(QWidget* parent, const QString& title, const QStringList& lines);
