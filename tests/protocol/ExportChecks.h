// Reading "Protocollo.xls" back: the preamble, the header row and the text
// of every data cell.
#pragma once

#include <QByteArray>
#include <QList>
#include <QRegularExpression>
#include <QStringList>

#include "core/Cp1252.h"

// Compared byte for byte with the start of the exported file, so a change to the exporter's
// preamble has to be made here too. It ends with the table still open, since the header row
// follows at once, and it declares windows-1252, the code page used for decoding below.
inline const QByteArray kProtocolSheetHead =
    "<html xmlns:o=\"urn:schemas-microsoft-com:office:office\" xmlns:x=\"urn:schemas-microsoft-com:office:excel\" "
    "xmlns=\"http://www.w3.org/TR/REC-html40\"><head><meta http-equiv=\"Content-Type\" content=\"text/html; "
    "charset=windows-1252\"><!--[if gte mso 9]><xml><x:ExcelWorkbook><x:ExcelWorksheets><x:ExcelWorksheet>"
    "<x:Name>Protocollo Documenti</x:Name><x:WorksheetOptions><x:Selected/><x:Panes><x:Pane><x:Number>1</x:Number>"
    "<x:ActiveRow>3</x:ActiveRow></x:Pane></x:Panes><x:ProtectContents>False</x:ProtectContents>"
    "<x:ProtectObjects>False</x:ProtectObjects><x:ProtectScenarios>False</x:ProtectScenarios>"
    "</x:WorksheetOptions></x:ExcelWorksheet></x:ExcelWorksheets></x:ExcelWorkbook></xml><![endif]--></head>"
    "<body><table x:str>";

// Builds the 18 title cells in the order of the data cells, each with its width, as in
// width=200>N. protocollo</td>. SheetDataRows looks for this exact row, so one different title or
// width makes it find no data at all.
inline QByteArray ProtocolHeaderRow()
{
    const QList<QPair<QByteArray, int>> titles = {
        {"N. protocollo", 200}, {"Tipologia posta", 250}, {"Data registrazione", 200}, {"Ufficio", 250},
        {"Operatore", 250}, {"Categoria", 250}, {"Collocazione documento cartaceo", 300}, {"Oggetto", 300},
        {"Data spedizione", 200}, {"Data ricezione", 200}, {"Formato", 250}, {"N. pagine", 200},
        {"Riferimenti", 300}, {"Note", 300}, {"Mittente", 250}, {"Recapito mittente", 250},
        {"Destinatario", 250}, {"Recapito destinatario", 250}};
    QByteArray out = "<tr>";
    for (const auto& t : titles)
        out += "<td style=\"text-align: left; font-weight: bold;\" width=" + QByteArray::number(t.second) + ">"
               + t.first + "</td>";
    return out + "</tr>";
}

// The texts of the data rows (after the header row), decoded from the file's code page.
inline QList<QStringList> SheetDataRows(const QByteArray& file)
{
    QList<QStringList> rows;
    const QByteArray header = ProtocolHeaderRow();
    const qsizetype start = file.indexOf(header);
    // A missing header gives an empty list, which a caller sees as a wrong number of rows.
    if (start < 0)
        return rows;
    const QString body = Cp1252::decode(file.mid(start + header.size()));
    // The lazy match stops at the first closing tag; a greedy one would join all the rows into
    // one. The dot does not match a line break, so this relies on a file written without any.
    static const QRegularExpression rowRe(QStringLiteral("<tr>(.*?)</tr>"));
    // The text runs up to the next "<", so it relies on that character being escaped in the data.
    // Entities are returned as written ("&lt;" stays "&lt;"), and an empty cell still counts as a
    // cell.
    static const QRegularExpression cellRe(QStringLiteral("<td[^>]*>([^<]*)</td>"));
    for (auto r = rowRe.globalMatch(body); r.hasNext();) {
        QStringList cells;
        const QString row = r.next().captured(1);
        for (auto c = cellRe.globalMatch(row); c.hasNext();)
            cells << c.next().captured(1);
        rows << cells;
    }
    return rows;
}
