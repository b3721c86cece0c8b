// The yearly service archives "<year>.ser": one 3758-byte record per service
// delivered. The fee summary reads them too.
#pragma once

#include <QString>

#include "core/RecordLayout.h"

namespace Service {
// Field indices, in record order.
enum Field {
    ID,
    Tipologia,
    Descrizione,
    Tariffa,
    DataRic,
    DataEsp,
    Pagamento,
    Cliente,
    CodFisc,
    Ditta,
    Iva,
    Stato,
    Uffici,
    Documenti,
    Questioni,
    Note,
    Copia,
    Pagato,
    File01,
    File02,
    File03,
    Desc01,
    Desc02,
    Desc03
};
}  // namespace Service

// The extension of the yearly archives; the name is the four-digit year.
extern const QString kServiceArchiveExtension;

// The layout has no file name of its own: each year has its archive, whose
// path the year choice gives the card.
const RecordLayout& ServiceLayout();
