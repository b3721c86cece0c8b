/*
 * Puts a list's lines into one memo of a report template, sized to their number, and prepares or
 * prints the result.
 */
#include "ui/ListReport.h"

Report PrepareListReport(const QString& title, const QStringList& lines)
{
    Report report;
    report.load(QStringLiteral(":/frxReport.rpt"));
    report.setText(QStringLiteral("txtTitolo"), title);
    report.setLines(QStringLiteral("txtRiepilogo"), lines);
    // Ten lines give 128.22 units for the memo and, with the extra 10, 138.22 for its band.
    const double memoUnits = lines.size() * ListLineUnits;
    report.setHeight(QStringLiteral("txtRiepilogo"), MmFromUnits(memoUnits));
    report.setHeight(QStringLiteral("MasterData"), MmFromUnits(memoUnits + ListBandExtraUnits));
    report.prepare();
    return report;
}

bool PrintListReport(QWidget* parent, const QString& title, const QStringList& lines)
{
    Report report = PrepareListReport(title, lines);
    return report.print(parent);
}
