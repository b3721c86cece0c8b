// Service archives for the fee-summary tests.
#pragma once

#include <QPair>
#include <QString>

#include "TestSupport.h"
#include "services/ServiceRecord.h"

using ServiceFields = QList<QPair<QString, QString>>;

// Builds small service archives on disk for the fee tests to read back. Each record is a list of
// name and value pairs laid out by ServiceLayout(); it goes to an ArchiveBuilder in list order and
// reaches the file only with the closing writeTo(). That order matters, because the tests number
// the records from 1 as they were added.
inline void WriteServices(const QString& path, const QList<ServiceFields>& services)
{
    ArchiveBuilder b(ServiceLayout());
    for (const ServiceFields& s : services)
        b.add(s);
    b.writeTo(path);
}

// Five services of 2025: two clients with "RSS" in their tax code, two
// types containing "consul", dates on both edges of March.
inline void WriteFiveServices(const QString& path)
{
    // S02's 50,5 and S05's 12 have fewer than two decimals, S03's tax code starts in lower case,
    // and S04 and S05 leave Pagato out. Expected totals rest on these tariffs: all five add up to
    // 162,80.
    ArchiveBuilder(ServiceLayout())
        .add({{"ID", "S01"}, {"Tipologia", "Consulenza"}, {"Descrizione", "Parere scritto"}, {"Tariffa", "100,00"},
              {"DataRic", "01/03/2025"}, {"Cliente", "Rossi Mario"}, {"CodFisc", "RSSMRA80A01H501U"},
              {"Pagato", QStringLiteral("S\u00EC")}})
        .add({{"ID", "S02"}, {"Tipologia", "consulenza fiscale"}, {"Descrizione", "Dichiarazione"},
              {"Tariffa", "50,5"}, {"DataRic", "15/03/2025"}, {"Cliente", "Bianchi Anna"},
              {"CodFisc", "BNCNNA70B41F205X"}, {"Pagato", "No"}})
        .add({{"ID", "S03"}, {"Tipologia", "Pratica edilizia"}, {"Descrizione", "SCIA"}, {"Tariffa", "0,10"},
              {"DataRic", "31/03/2025"}, {"Cliente", "Russo Luigi"}, {"CodFisc", "rssLGU75C10L219K"},
              {"Pagato", "No"}})
        .add({{"ID", "S04"}, {"Tipologia", "Consulenza"}, {"Descrizione", "Parere orale"}, {"Tariffa", "0,20"},
              {"DataRic", "01/04/2025"}, {"Cliente", "Rossi Mario"}, {"CodFisc", "RSSMRA80A01H501U"}})
        .add({{"ID", "S05"}, {"Tipologia", "Successione"}, {"Descrizione", "Dichiarazione di successione"},
              {"Tariffa", "12"}, {"DataRic", "28/02/2025"}, {"Cliente", "Verdi Carla"},
              {"CodFisc", "VRDCRL60D50A944Z"}})
        .writeTo(path);
}
