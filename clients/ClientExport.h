// The client export as data: "Clienti.xls", sheet "Riepilogo Clienti", and
// the 25 columns of the preview grid with their exported titles and widths.
#pragma once

#include "core/ExportTable.h"

const ExportSpec& ClientExportSpec();
