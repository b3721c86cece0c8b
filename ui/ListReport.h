// The list report every list window prints: a title, the list's lines in
// the list's order on landscape pages, and the date of printing at the end.
#pragma once

#include <QString>
#include <QStringList>

#include "ui/Report.h"

class QWidget;

// The list template's height of one line and the band's extra height, in
// the template's 1/96-inch units.
constexpr double ListLineUnits = 12.822;
constexpr double ListBandExtraUnits = 10;

// Loads the list template, fills it and prepares it, without printing.
Report PrepareListReport(const QString& title, const QStringList& lines);

// Prepares the list report and prints it through the print dialog. False
// when the user cancelled; throws ReportError when the printer fails.
bool PrintListReport(QWidget* parent, const QString& title, const QStringList& lines);
