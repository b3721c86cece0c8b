// The tariff archive as lists: the filters and line of the tariff search and
// picker, and the list of the tariffs offered at the discounted price.
#pragma once

#include <QVector>

#include "core/ListLines.h"

// The ten filters of the tariff search, in Enter order.
const QVector<SearchFilterDef>& TariffSearchFilters();
// Description 40, code 20, person 30, phone 18, then the ordinary tariff.
const LineFormat& TariffLineFormat();
// The same line ending with the discounted tariff.
const LineFormat& DiscountedLineFormat();

// The records of "Tariffario.dak" flagged "Sì", as discounted lines. Throws
// ArchiveError.
Listing DiscountedTariffs();
