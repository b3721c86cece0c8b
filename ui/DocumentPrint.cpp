#include "ui/DocumentPrint.h"

#include <QShowEvent>

#include "core/TextRoutines.h"
#include "ui/Seams.h"
#include "ui/WindowLook.h"
#include "ui_StampaScheda.h"

namespace {

QString valueMemo(int row)
{
    return QStringLiteral("txtValore%1").arg(row, 2, 10, QLatin1Char('0'));
}

// A field is trimmed and one line of its row, whatever the card holds.
QString oneLine(QString text)
{
    text = Trim(text);
    text.replace(QStringLiteral("\r\n"), QStringLiteral(" "));
    text.replace(QLatin1Char('\r'), QLatin1Char(' '));
    text.replace(QLatin1Char('\n'), QLatin1Char(' '));
    return text;
}

// The row's value: its field, then the joined field after the joiner. The
// fields are trimmed, not the line, so the joiner keeps its blanks.
QString rowValue(const DocumentSheet& sheet, const DocumentRow& row)
{
    if (!sheet.value)
        return QString();
    QString value = oneLine(sheet.value(row.memo));
    if (!row.joinedMemo.isEmpty())
        value += row.joiner + oneLine(sheet.value(row.joinedMemo));
    return value;
}

}  // namespace

Report PrepareDocumentSheet(const DocumentSheet& sheet)
{
    if (sheet.rows.size() != DocumentSheetRows)
        throw ReportError(QStringLiteral("La scheda del documento ha 16 righe"));
    Report report;
    report.load(QStringLiteral(":/repDocumento.rpt"));
    report.setName(sheet.reportName);
    report.setOrientation(QStringLiteral("Page1"), QPageLayout::Portrait);
    report.setText(QStringLiteral("titArcataSup"), sheet.title);
    for (int row = 1; row <= DocumentSheetRows; ++row) {
        const DocumentRow& r = sheet.rows.at(row - 1);
        report.setText(QStringLiteral("Memo%1").arg(row), r.caption);
        report.renameObject(valueMemo(row), r.memo);
    }
    for (const DocumentRow& r : sheet.rows) {
        const QString value = rowValue(sheet, r);
        report.setLines(r.memo, value.isEmpty() ? QStringList() : QStringList{value});
    }
    report.setText(QStringLiteral("txtCalce"), PrintedOnText());
    report.prepare();
    return report;
}

DocumentPrintWindow::DocumentPrintWindow(QWidget* parent, DocumentSheet sheet)
    : QDialog(parent), ui(new Ui::TfrmStampaScheda), m_sheet(std::move(sheet))
{
    ui->setupUi(this);
    FitCaption(this);
    FitToScreen(this);
    SetFixedFrame(this);
    KeepOnEscape(this);  // left only through its buttons
    connect(ui->btnAnnulla, &QPushButton::clicked, this, &DocumentPrintWindow::btnAnnullaClick);
    connect(ui->btnStampa, &QPushButton::clicked, this, &DocumentPrintWindow::btnStampaClick);
}

DocumentPrintWindow::~DocumentPrintWindow() = default;

void DocumentPrintWindow::showEvent(QShowEvent* e)
{
    QDialog::showEvent(e);
    if (!e->spontaneous())
        CentreOnOwner(this);
}

void DocumentPrintWindow::btnAnnullaClick()
{
    close();
}

void DocumentPrintWindow::btnStampaClick()
{
    // The values are read now: what the card shows, saved or not.
    const bool done = RunGuarded(QStringLiteral("stampa della scheda"), [this] {
        Report report = PrepareDocumentSheet(m_sheet);
        report.print(this);
    }, this);
    if (done)
        close();
}
