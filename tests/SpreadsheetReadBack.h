// An exported spreadsheet as a real spreadsheet program reads it:
// LibreOffice opens the file headless and writes it back as CSV.
#pragma once

#include <QList>
#include <QString>
#include <QStringList>

// The LibreOffice program, or empty when it is not installed.
QString LibreOfficeProgram();

// Converts `file` with LibreOffice and returns its cells row by row. On
// failure `rows` is left empty and `error` says why (LibreOffice's output).
bool ReadBackWithLibreOffice(const QString& file, QList<QStringList>* rows, QString* error);

// Comma-separated cells, quoted with '"' where needed; CR LF or LF ends a row.
QList<QStringList> ParseCsv(const QString& text);
