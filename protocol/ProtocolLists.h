// The protocol archive as lists: the search filters and line, the export
// grid shared by the year export and the registration-date summary, and the
// summary's selection.
#pragma once

#include <QDate>
#include <QString>
#include <QVector>
#include <functional>

#include "core/ExportTable.h"
#include "core/ListLines.h"

// The ten filters of the protocol search, in Enter order.
const QVector<SearchFilterDef>& ProtocolSearchFilters();
// "Prot. n. " number 14, date 10, post type 10, subject 35, sender 24, addressee.
const LineFormat& ProtocolLineFormat();

// "Protocollo.xls", sheet "Protocollo Documenti", the 18 columns; the
// archive is the one `archivePath` names when asked.
ExportSpec ProtocolExportSpec(std::function<QString()> archivePath);

// The summary's choice: a record registered from `first` to `last`, both
// included. A registration date that does not convert leaves the record out.
std::function<bool(const char* record)> RegisteredBetween(const QDate& first, const QDate& last);
