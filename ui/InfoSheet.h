// The one-page information sheet of the cards: a title bar, 24 rows of
// caption and value, and the date and time of printing at the foot.
#pragma once

#include <QString>
#include <QVector>

#include "ui/Report.h"

class QWidget;

constexpr int InfoSheetRows = 24;

struct InfoRow {
    QString caption;
    QString value;
};

struct InfoSheet {
    QString title;
    QVector<InfoRow> rows;  // rows 1 to 24 in order; missing rows stay blank
    QString logo;           // a resource or file path; empty: the template's own picture
};

// Loads the sheet's template, fills it (footer from the clock seam) and
// prepares it, without printing. More than 24 rows throws ReportError.
Report PrepareInfoSheet(const InfoSheet& sheet);

// Prepares the sheet and prints it through the print dialog. False when the
// user cancelled; throws ReportError when the printer fails.
bool PrintInfoSheet(QWidget* parent, const InfoSheet& sheet);
