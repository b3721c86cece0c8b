/*
 * Holds the help texts of the schedule windows. Each function in HelpTexts builds a list of
 * paragraphs, joins them with JoinParagraphs and returns them with a title as one HelpTopic. The
 * texts are fixed: they read no archive and no window state, so they have to be kept in step by
 * hand with the behaviour they describe.
 */
#include "schedule/ScheduleHelp.h"

#include <QStringList>

namespace {

// The texts hold accented letters as UTF-8 bytes, so the file must stay saved in that encoding.
// Adjacent literals are joined by the compiler first, which is why one call covers a paragraph
// spread over several lines.
QString u(const char* utf8)
{
    return QString::fromUtf8(utf8);
}

}  // namespace

namespace HelpTexts {

// Shown by the help controls of the schedule window. The required data named in the second
// paragraph (date, time, notice days, client and reason) match the checks in cmdSalvaClick; a new
// required field there needs a change here.
HelpTopic ScheduleWindow()
{
    const QStringList p = {
        u("Scadenze e Appuntamenti tiene in ordine le scadenze giornaliere, mensili o annuali dello "
          "studio, come i pagamenti da effettuare o da riscuotere, e gli appuntamenti con i clienti. "
          "Per ogni giorno si può registrare un numero qualsiasi di scadenze, e il programma avvisa "
          "quando si avvicinano."),
        u("Per salvare una scheda occorre indicare almeno la data e l'ora, i giorni di preavviso, il "
          "cognome e nome del cliente e la causale della scadenza. La scheda può accogliere anche i "
          "dati del servizio interessato: i dati del cliente si importano dall'Anagrafica Clienti e "
          "quelli del servizio dal Tariffario Servizi, con gli appositi pulsanti."),
        u("Il pulsante \"Duplica\" riporta in una nuova scheda tutti i dati della scheda corrente "
          "tranne la data e l'ora: è il modo più rapido per registrare le scadenze che si ripetono. "
          "Dopo aver indicato la nuova data si preme \"Salva\"."),
        u("All'apertura di questo ambiente di lavoro un'immagine e un segnale sonoro annunciano le "
          "scadenze imminenti, cioè quelle per cui è già iniziato il periodo di preavviso. Il "
          "pulsante \"OK\" mostra subito il loro elenco; il calendario, insieme ai pulsanti "
          "sottostanti, richiama le scadenze del giorno o del mese selezionato."),
        u("La casella \"Appuntamento da confermare\" segnala gli appuntamenti non ancora confermati: "
          "l'elenco \"Da confermare\" li raccoglie tutti, così da poterli riprendere uno alla volta "
          "con un doppio clic."),
        u("Quando un pagamento è stato effettuato, si spunta la casella \"Pagamento effettuato\" e "
          "si salva la scheda. L'elenco \"Da effettuare\" mostra i pagamenti ancora da effettuare, "
          "scaduti e non; la ricerca aiuta a ritrovare la scheda da aggiornare."),
        u("Gli elenchi delle scadenze del giorno, del mese e di quelle imminenti presentano le "
          "scadenze in ordine di data e ora, qualunque sia l'ordine in cui sono state registrate; "
          "l'elenco \"Effettuati\" mostra lo storico dei pagamenti effettuati."),
        u("La ricerca permette di combinare più criteri contemporaneamente, come la data, il cliente, "
          "la tipologia del servizio o la causale, anche con parole parziali."),
        u("Il pulsante \"Esporta archivio\" scrive tutte le schede dell'anno aperto in un foglio di "
          "calcolo, che si può aprire con qualsiasi programma in grado di leggere i file \".XLS\"."),
    };
    // The title comes first and the body second, the order in which the returned HelpTopic is
    // filled.
    return {u("Applicazione Scadenze e Appuntamenti."), JoinParagraphs(p)};
}

// One text serves three windows: the day, month and imminent lists install this same topic.
// Wording that fits just one of them must therefore say which list it means, as the first two
// paragraphs do.
HelpTopic ScheduleDatedLists()
{
    const QStringList p = {
        u("L'elenco delle scadenze imminenti si apre con il pulsante \"OK\" dell'ambiente Scadenze e "
          "Appuntamenti, attivo soltanto quando esistono scadenze imminenti."),
        u("L'elenco tiene conto dei giorni di preavviso indicati per ciascuna scadenza: se è stato "
          "scelto un preavviso lungo, può mostrare anche scadenze ancora lontane."),
        u("I due pulsanti sotto il calendario richiamano le scadenze del giorno o del mese "
          "selezionato."),
        u("Le scadenze elencate sono ordinate per data e ora, qualunque sia l'ordine in cui sono "
          "state registrate."),
        u("Un clic sull'icona di Excel esporta l'elenco in un foglio di calcolo."),
    };
    return {u("Visualizzazione scadenze e appuntamenti."), JoinParagraphs(p)};
}

// Installed by the window that exports a whole year. It is separate from the dated lists because
// that window takes the open archive as a whole, without a day, month or notice period.
HelpTopic ScheduleExport()
{
    const QStringList p = {
        u("Il pulsante di esportazione scrive tutte le schede registrate in un anno solare in un "
          "foglio di lavoro che può essere aperto da qualsiasi programma in grado di leggere i file "
          "\".XLS\", come Open Office, Libre Office o Microsoft Office."),
        u("Nella finestra con la griglia dei dati, un clic sull'immagine di Excel crea subito il "
          "file, che si può aprire rispondendo sì alla domanda che segue."),
        u("Il file può poi essere salvato in qualsiasi cartella e con qualsiasi nome."),
    };
    return {u("Esportazione archivio scadenze e appuntamenti in Microsoft Excel."), JoinParagraphs(p)};
}

}  // namespace HelpTexts
