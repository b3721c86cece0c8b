/*
 * Fills the numbered boxes of a report template from a sheet's captions and values, and prints the
 * prepared report on request.
 */
#include "ui/InfoSheet.h"

namespace {
// Pads the row to two digits: "titCampo" with row 3 gives "titCampo03", with row 24 "titCampo24".
QString RowName(const char* prefix, int row)
{
    return QString::fromLatin1(prefix) + QStringLiteral("%1").arg(row, 2, 10, QLatin1Char('0'));
}
}  // namespace

Report PrepareInfoSheet(const InfoSheet& sheet)
{
    if (sheet.rows.size() > InfoSheetRows)
        throw ReportError(QStringLiteral("La scheda informativa ha al massimo 24 righe"));
    Report report;
    report.load(QStringLiteral(":/repScheda.rpt"));
    report.setOrientation(QStringLiteral("Page1"), QPageLayout::Portrait);
    if (!sheet.logo.isEmpty())
        report.setPicture(QStringLiteral("imgLogo"), sheet.logo);
    report.setText(QStringLiteral("txtTitolo"), sheet.title);
    for (int row = 1; row <= InfoSheetRows; ++row) {
        // Rows count from 1 and the vector from 0, so row 1 reads index 0. Rows past the sheet's
        // last are written too, with an empty InfoRow.
        const InfoRow r = row <= sheet.rows.size() ? sheet.rows.at(row - 1) : InfoRow();
        // Each value is one line of its box, whatever it holds.
        QString value = r.value;
        // CR LF goes first, so that the pair becomes one space and not two.
        value.replace(QStringLiteral("\r\n"), QStringLiteral(" "));
        value.replace(QLatin1Char('\r'), QLatin1Char(' '));
        value.replace(QLatin1Char('\n'), QLatin1Char(' '));
        report.setText(RowName("titCampo", row), r.caption);
        report.setLines(RowName("txtCampo", row), value.isEmpty() ? QStringList() : QStringList{value});
    }
    report.setText(QStringLiteral("txtCalce"), PrintedOnText());
    report.prepare();
    return report;
}

bool PrintInfoSheet(QWidget* parent, const InfoSheet& sheet)
{
    Report report = PrepareInfoSheet(sheet);
    return report.print(parent);
}
