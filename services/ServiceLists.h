// The service archives as lists: the filters and line of the service search
// (the unpaid list and the fee summary use the same line), and the unpaid
// services.
#pragma once

#include <QString>
#include <QStringList>
#include <QVector>

#include "core/ListLines.h"

// The ten filters of the service search, in Enter order.
const QVector<SearchFilterDef>& ServiceSearchFilters();
// "ID: " code 20, description 35, "  Data: " request date 10, client 28,
// "  CF: " tax code 16, "  Tariffa: € " tariff.
const LineFormat& ServiceLineFormat();

// The services of the archive at `path` whose fields hold every filled
// filter; `typed` holds the filter texts in the order of
// ServiceSearchFilters(). Throws ArchiveError.
Listing SearchServices(const QString& path, const QStringList& typed);

// Whether a service is listed as unpaid: its flag is exactly "No".
bool ServiceUnpaid(const QString& pagato);
// The services of the archive at `path` whose paid flag is "No". Throws ArchiveError.
Listing UnpaidServices(const QString& path);
