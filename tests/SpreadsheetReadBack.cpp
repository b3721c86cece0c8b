/*
 * Has LibreOffice convert a file to CSV in a temporary folder, then parses that CSV into rows of
 * cells. The conversion empties the caller's rows first and fills them only once the CSV has been
 * opened, so every early return leaves them empty. The parser works on text alone and can be
 * called without the conversion.
 */
#include "SpreadsheetReadBack.h"

#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QUrl>

QString LibreOfficeProgram()
{
    return QStandardPaths::findExecutable(QStringLiteral("soffice"));
}

bool ReadBackWithLibreOffice(const QString& file, QList<QStringList>* rows, QString* error)
{
    rows->clear();
    QTemporaryDir work;
    if (!work.isValid()) {
        *error = QStringLiteral("no temporary folder");
        return false;
    }
    QProcess lo;
    lo.setProgram(LibreOfficeProgram());
    // A profile inside the temporary folder keeps this run apart from a LibreOffice the user
    // already has open, which would otherwise take over the request.
    lo.setArguments({QStringLiteral("-env:UserInstallation=") + QUrl::fromLocalFile(work.path() + "/profilo").toString(),
                     QStringLiteral("--headless"), QStringLiteral("--norestore"),
                     QStringLiteral("--infilter=HTML (StarCalc)"), QStringLiteral("--convert-to"),
                     QStringLiteral("csv:Text - txt - csv (StarCalc):44,34,76,1"), QStringLiteral("--outdir"),
                     work.path(), file});
    lo.setProcessChannelMode(QProcess::MergedChannels);
    lo.start();
    // An empty program name, when LibreOffice is not installed, also ends here.
    if (!lo.waitForStarted(30000)) {
        *error = QStringLiteral("LibreOffice did not start");
        return false;
    }
    if (!lo.waitForFinished(180000)) {
        lo.kill();
        lo.waitForFinished(5000);
        *error = QStringLiteral("LibreOffice did not finish within three minutes");
        return false;
    }
    // Only the last suffix is replaced: "a.b.xls" becomes "a.b.csv".
    QFile csv(work.path() + QLatin1Char('/') + QFileInfo(file).completeBaseName() + QStringLiteral(".csv"));
    // A failed conversion shows as a CSV that cannot be opened, and the merged output then becomes
    // the error text.
    if (!csv.open(QIODevice::ReadOnly)) {
        *error = QString::fromLocal8Bit(lo.readAll());
        return false;
    }
    *rows = ParseCsv(QString::fromUtf8(csv.readAll()));
    return true;
}

QList<QStringList> ParseCsv(const QString& text)
{
    QList<QStringList> rows;
    QStringList row;
    QString cell;
    bool quoted = false;
    // True once the current row has any content, so a line end at the very end of the text adds no
    // extra row.
    bool any = false;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        // Within quotes, commas and line breaks are plain text, and a doubled quote stands for
        // one: "a""b" gives a"b.
        if (quoted) {
            if (c != QLatin1Char('"'))
                cell += c;
            else if (i + 1 < text.size() && text.at(i + 1) == QLatin1Char('"'))
                cell += text.at(++i);
            else
                quoted = false;
            continue;
        }
        if (c == QLatin1Char('"')) {
            quoted = true;
            any = true;
        } else if (c == QLatin1Char(',')) {
            row << cell;
            cell.clear();
            any = true;
        } else if (c == QLatin1Char('\n') || c == QLatin1Char('\r')) {
            if (c == QLatin1Char('\r') && i + 1 < text.size() && text.at(i + 1) == QLatin1Char('\n'))
                ++i;
            row << cell;
            rows << row;
            row.clear();
            cell.clear();
            any = false;
        } else {
            cell += c;
            any = true;
        }
    }
    // The last row may lack a line end: "a," still gives two cells, the second empty.
    if (any || !cell.isEmpty()) {
        row << cell;
        rows << row;
    }
    return rows;
}
