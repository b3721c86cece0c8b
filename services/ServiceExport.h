// The service export as data: "Servizi.xls", sheet "Registro Servizi", and
// the 17 columns of the preview grid with their exported titles and widths.
// The archive is the year's, so the window sets the ExportSpec's archive path.
#pragma once

#include "core/ExportTable.h"

const ExportSpec& ServiceExportSpec();
