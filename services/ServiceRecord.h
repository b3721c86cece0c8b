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

// The year a service archive holds, from its name ("2024.ser" gives 2024);
// 0 when the name is not a four-digit year.
int ServiceArchiveYear(const QString& archivePath);
// True when the request date converts to a date of another year than the
// archive's: the fee summary of that year would never count the service.
bool RequestOutsideArchiveYear(const QString& requestDate, const QString& archivePath);
// The question Save asks then.
QString RequestOutsideYearText(int year);

// The layout has no file name of its own: each year has its archive, whose
// path the year choice gives the card.
const RecordLayout& ServiceLayout();
