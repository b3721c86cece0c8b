// The client archive as lists: the search filters and line of the client
// search, and the instalments due.
#pragma once

#include <QDate>
#include <QString>
#include <QVector>

#include "core/ListLines.h"

// The ten filters of the client search, in Enter order.
const QVector<SearchFilterDef>& ClientSearchFilters();
// Name 28, tax code 16, firm 28, contact 14, notes.
const LineFormat& ClientLineFormat();
// Name 30, contact 12, due date 10, instalment 15, purchase.
const LineFormat& InstalmentLineFormat();

// Lists the clients of "Clienti.dak" whose fields hold every filled filter;
// `typed` holds the filter texts in the order of ClientSearchFilters().
// Throws ArchiveError.
Listing SearchClients(const QStringList& typed);

// Whether an instalment falls due: due date minus the notice days is not
// later than today. `valid` is false (and the result false) when the date or
// the notice does not convert.
bool InstalmentDue(const QString& scadenza, const QString& preavviso, const QDate& today, bool* valid);

// The clients whose instalment falls due by today (Env::clock()); records with
// a date or notice that does not convert are counted in `damaged` and left
// out. Throws ArchiveError.
Listing InstalmentsDue();
