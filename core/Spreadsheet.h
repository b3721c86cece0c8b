// The spreadsheet file every export writes: one HTML table behind the
// workbook preamble that spreadsheet programs read, in Windows-1252, all on
// one line. Rows are streamed in large chunks into a temporary file that
// replaces the old one only when it is complete.
#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <QVector>
#include <memory>

#include "core/SafeFile.h"

class ChunkWriter;

struct SheetColumn {
    QString title;
    int width = 0;
};

// Appends text as it stands in the file: Windows-1252, with & < > " escaped,
// CR and LF as &#13; and &#10;, and any character the code page lacks as &#N;.
// The text is not trimmed here.
void AppendSheetText(QByteArray& out, const QString& text);
// A cell's text as the file holds it: trimmed, then escaped as above.
QByteArray SheetCellBytes(const QString& text);

class SpreadsheetWriter {
public:
    // Opens the temporary file and writes the preamble and the header row.
    // Throws FileWriteError when the file cannot be created.
    SpreadsheetWriter(const QString& path, const QString& sheetName, const QVector<SheetColumn>& columns);

    // One data row; cells beyond the column count are ignored, missing ones are empty.
    void addRow(const QString* cells, int count);
    void addRow(const QStringList& cells) { addRow(cells.constData(), int(cells.size())); }

    // Closing pieces, then the rename over the old file. Throws on failure;
    // the old file is then left as it was.
    void finish();
    ~SpreadsheetWriter();

private:
    void ensure(qsizetype extra);
    void put(const char* text);
    void putText(const QString& text, bool trim);
    void flush();

    SafeFileWriter m_file;
    int m_columns;
    QByteArray m_buffer;
    qsizetype m_used = 0;
    // Writes full chunks while the next one is being filled; started with the
    // first full chunk. Declared last: it stops before the file goes.
    std::unique_ptr<ChunkWriter> m_writer;
};
