// The client archive "Clienti.dak": one 4043-byte record per client.
#pragma once

#include "core/RecordLayout.h"

namespace Client {
// Field indices, in record order.
enum Field {
    Cognome,
    Nome,
    CodFisc,
    Sesso,
    DataNasc,
    ComuneNasc,
    ProvNasc,
    Iva,
    Indirizzo,
    Cap,
    ComuneRes,
    ProvRes,
    Stato,
    Familiari,
    Recapito,
    TelCasa,
    TelCel,
    TelUff,
    Fax,
    Email,
    Qualifiche,
    Professione,
    Iban,
    Intestatario,
    Banca,
    Carta,
    ScadeCarta,
    Prodotti,
    Pagamento,
    Note,
    TipoDoc,
    NumDoc,
    EnteRil,
    DataRil,
    DataSca,
    Codice,
    Categoria,
    Zona,
    Acquisto,
    Decorrenza,
    Scadenza,
    Preavviso,
    Totale,
    Frazionamento,
    Rata,
    File01,
    File02,
    File03,
    Desc01,
    Desc02,
    Desc03
};
}  // namespace Client

const RecordLayout& ClientLayout();
