// The tariff export as data: "Tariffario.xls", sheet "Tariffario Servizi",
// and the 17 columns of the preview grid with their exported titles and widths.
#pragma once

#include "core/ExportTable.h"

const ExportSpec& TariffExportSpec();
