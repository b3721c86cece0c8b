/*
 * Builds the fee summary's help topic: a title and one body text that JoinParagraphs makes from a
 * list of Italian paragraphs.
 */
#include "fees/FeeHelp.h"

#include <QStringList>

namespace {

// The literals hold accented letters such as "è", so this source must stay saved as UTF-8.
QString u(const char* utf8)
{
    return QString::fromUtf8(utf8);
}

}  // namespace

namespace HelpTexts {

HelpTopic FeeSummary()
{
    // Each u() call is one paragraph. Adjacent literals join with nothing between them, so a piece
    // needs its trailing blank to keep words apart.
    const QStringList p = {
        u("Riepilogo Compensi è un prospetto degli importi maturati dallo studio in un periodo "
          "qualsiasi dell'anno, che si può limitare al codice fiscale di un Cliente e/o a una "
          "tipologia di servizio."),
        u("Per ottenerlo si compilano questi campi, si indicano il giorno e il mese di inizio e di "
          "fine dell'intervallo, in base alla data di richiesta del servizio, e si preme "
          "\"Visualizza riepilogo\"."),
        u("L'elenco riporta per ogni servizio il codice, la descrizione, la data di richiesta, il "
          "cognome e nome del Cliente, il codice fiscale e la tariffa; il totale in basso è la somma "
          "di tutte le tariffe dell'elenco."),
        u("Lasciando in bianco i campi di ricerca il riepilogo comprende tutti i Clienti e tutti i "
          "servizi. Il riepilogo può essere stampato."),
    };
    return {u("Applicazione Riepilogo Compensi."), JoinParagraphs(p)};
}

}  // namespace HelpTexts
