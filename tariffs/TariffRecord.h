// The tariff archive "Tariffario.dak": one 4042-byte record per service the
// practice offers.
#pragma once

#include "core/RecordLayout.h"

namespace Tariff {
// Field indices, in record order.
enum Field {
    ID,
    Tipologia,
    Descrizione,
    Ordinaria,
    Scontata,
    Spese,
    Persona,
    CodFisc,
    Recapito,
    Email,
    Uffici,
    Requisiti,
    Documenti,
    Pagamento,
    Tempi,
    Note,
    Copia,
    TarScontata,
    File01,
    File02,
    File03,
    Desc01,
    Desc02,
    Desc03
};
}  // namespace Tariff

const RecordLayout& TariffLayout();
