// The yearly protocol archives ("2025.prt" and so on): one 3403-byte record
// per registered document.
#pragma once

#include "core/RecordLayout.h"

namespace Protocol {
// Field indices, in record order.
enum Field {
    Numero,
    TipoPosta,
    DataReg,
    Ufficio,
    Operatore,
    Categoria,
    Collocazione,
    Oggetto,
    DataSpe,
    DataRic,
    Formato,
    Pagine,
    Riferimenti,
    Note,
    Mittente,
    RecapitoMit,
    Destinatario,
    RecapitoDes,
    Copia,
    File01,
    File02,
    File03,
    Desc01,
    Desc02,
    Desc03
};
}  // namespace Protocol

const RecordLayout& ProtocolLayout();

// The archive extension of the register's years.
inline constexpr const char* kProtocolExtension = ".prt";
