/*
 * Holds the launcher's general help and gathers the help topics of the other modules into one
 * list. General() builds its text from a list of paragraphs, with the configured initial password
 * set into one of them, and JoinParagraphs turns the list into a single string. The launcher shows
 * that topic by itself when its help picture is clicked. All() puts it in front of the topics from
 * the client, tariff, service, fee and schedule modules, and the manual writer prints them in that
 * order.
 */
#include "app/HelpTexts.h"

#include <QStringList>

#include "VarlendoConfig.h"
#include "clients/ClientHelp.h"
#include "fees/FeeHelp.h"
#include "schedule/ScheduleHelp.h"
#include "services/ServiceHelp.h"
#include "tariffs/TariffHelp.h"

namespace {

// The texts below contain accented letters written directly in the source, so this file has to
// stay in UTF-8. Decoding matters as well: "è" is the two bytes C3 A8, which fromUtf8 turns into
// one character and fromLatin1 would turn into two.
QString u(const char* utf8)
{
    return QString::fromUtf8(utf8);
}

}  // namespace

namespace HelpTexts {

// Builds the topic anew at each call and keeps nothing between calls. The text names buttons and
// describes how the work areas behave, so a change to either in the program needs a matching
// change here, which then reaches both the help window and the printed manual.
HelpTopic General()
{
    // The same constant is hashed into the first password file by InitPassword.cpp and shown in
    // the password window by TfrmPassword, so the three agree as long as none of them spells the
    // password out by itself.
    const QString initial = QString::fromUtf8(VARLENDO_INITIAL_PASSWORD);
    // One list element is one paragraph. Literals that follow each other without a comma are
    // joined by the compiler, so a space has to be kept at the end of a piece where the words
    // would otherwise run together. The password paragraph is a single element made of three parts
    // joined with +, and the quotes around the password belong to the parts before and after it.
    // Its remark on upper and lower case follows PasswordStore::Normalize, which passes what is
    // typed through UpperAscii; a change there must be repeated here.
    const QStringList p = {
        u("Varlendo è il software pensato per gli studi professionali e per tutte le attività che "
          "curano gli affari dei propri clienti: raccoglie in un unico programma l'anagrafica dei "
          "clienti, il protocollo dei documenti e la contabilità dei compensi. Varlendo è composto da "
          "sei ambienti di lavoro che interagiscono tra loro: Anagrafica Clienti, Tariffario Servizi, "
          "Scadenze e Appuntamenti, Registro Servizi, Riepilogo Compensi e Protocollo Documenti. Per "
          "aprire un ambiente di lavoro basta fare clic sulla sua immagine o sul suo nome nella "
          "finestra principale; chiudendolo si torna alla finestra principale."),
        u("Anagrafica Clienti conserva i dati di ogni cliente: dati anagrafici, codice fiscale e "
          "partita IVA, residenza, recapiti telefonici e indirizzo e-mail, titolo di studio e "
          "professione, documento di identità, dati bancari e della carta di credito, prodotti e "
          "servizi di interesse e note. Per i clienti che acquistano a rate si registrano l'acquisto, "
          "la data di decorrenza, la prossima scadenza con i giorni di preavviso, l'importo totale e "
          "quello della rata: un clic elenca le rate in scadenza o già scadute. Ogni scheda ha una "
          "propria cartella, in cui raccogliere qualsiasi numero di documenti, e può richiamare tre "
          "file esterni accompagnati da una descrizione. Per inserire un nuovo cliente si preme "
          "\"Nuovo\", si compila la scheda e si preme \"Salva\"; per aggiornarne uno lo si richiama, "
          "si modificano i dati e si preme di nuovo \"Salva\". Appositi pulsanti verificano il codice "
          "fiscale, il numero della carta di credito, il codice IBAN e la partita IVA, della quale "
          "viene indicato anche l'ufficio che l'ha attribuita; il pulsante della posta elettronica "
          "apre il programma di posta con l'indirizzo del cliente già compilato. La ricerca accetta "
          "anche chiavi parziali; l'archivio può essere esportato in un foglio di calcolo e ogni "
          "scheda può essere stampata."),
        u("Tariffario Servizi è il listino dei servizi offerti dallo studio: per ciascun servizio si "
          "indicano una tariffa ordinaria e una tariffa scontata, e la casella \"Tariffa scontata\" "
          "lo fa comparire nell'elenco delle tariffe scontate, richiamabile con un clic. A ogni "
          "scheda si possono collegare il file del modulo di richiesta e altri tre documenti. Il "
          "nominativo del responsabile si importa direttamente dall'Anagrafica Clienti. Codice, "
          "tipologia, descrizione e le due tariffe sono campi obbligatori. Il pulsante \"Duplica\" "
          "prepara una nuova scheda a partire da quella visualizzata; sono disponibili inoltre la "
          "ricerca, l'esportazione in un foglio di calcolo e la stampa della scheda."),
        u("Scadenze e Appuntamenti registra un numero illimitato di scadenze e appuntamenti per "
          "ogni giorno e li presenta sempre in ordine di data e ora. Per ciascuna scadenza si "
          "stabiliscono i giorni di preavviso: all'apertura dell'ambiente un'immagine e un segnale "
          "sonoro avvisano delle scadenze imminenti. Il calendario richiama le scadenze di un giorno "
          "o di un intero mese. Gli appuntamenti da confermare, i pagamenti effettuati e quelli "
          "ancora da effettuare hanno ciascuno il proprio elenco; sono disponibili inoltre la ricerca "
          "e l'esportazione in un foglio di calcolo."),
        u("Registro Servizi conserva, anno per anno, la storia dei servizi resi ai clienti: per "
          "ogni servizio si registrano codice, tipologia e descrizione, tariffa applicata, date di "
          "richiesta e di espletamento, modalità di pagamento, dati del cliente, stato di "
          "avanzamento, uffici contattati, documenti prodotti, questioni in sospeso e note. I dati "
          "del servizio si importano dal Tariffario, scegliendo tra tariffa ordinaria e scontata, e "
          "quelli del cliente dall'Anagrafica. A ogni scheda si possono collegare il file della "
          "fattura e altri tre documenti. Il pulsante \"Duplica\" prepara una nuova scheda simile a "
          "una già registrata; la casella \"Pagato\" indica i servizi già saldati e un apposito "
          "elenco mostra quelli non ancora pagati. Sono disponibili la ricerca, l'esportazione in un "
          "foglio di calcolo e la stampa della scheda."),
        u("Riepilogo Compensi elenca i servizi richiesti in un intervallo di date, filtrati per "
          "codice fiscale del cliente e per tipologia di servizio, e ne calcola il totale; il "
          "riepilogo può essere stampato."),
        u("Protocollo Documenti registra, anno per anno, la posta in arrivo e in partenza e i "
          "documenti interni. Scelto l'anno, il pulsante \"Nuovo\" assegna automaticamente il numero "
          "di protocollo successivo e la data di registrazione; la numerazione si imposta con "
          "l'apposita finestra. L'ufficio e l'operatore vengono ricordati all'uscita dalla scheda. A "
          "ogni scheda si possono collegare la copia digitale del documento e altri tre documenti. "
          "Il riepilogo per data di registrazione elenca i documenti protocollati in un intervallo di "
          "tempo; sono disponibili inoltre la ricerca, la stampa della scheda e l'esportazione in un "
          "foglio di calcolo."),
        u("L'accesso a Varlendo è protetto da una password, comune a tutti gli utenti, che si può "
          "cambiare in qualsiasi momento con il pulsante \"Cambia Password\" della finestra di "
          "accesso. Per il primo accesso dopo ogni installazione del software si usa la password "
          "\"")
            + initial
            + u("\" (senza le virgolette); è consigliabile sostituirla subito con una password di "
                "propria scelta. Nella password le lettere maiuscole e minuscole non accentate si "
                "equivalgono."),
        u("Gli archivi di Varlendo possono essere condivisi da più postazioni di una rete locale: "
          "basta installare il programma in una cartella condivisa e avviarlo da ciascuna "
          "postazione. Durante la scrittura ogni archivio viene riservato alla postazione che "
          "salva, così due postazioni possono lavorare nello stesso momento senza sovrascriversi."),
        u("Varlendo può essere usato anche da un'unità rimovibile, come una chiavetta USB: tutti gli "
          "archivi si trovano nella cartella del programma, quindi per ottenere una copia di "
          "sicurezza completa basta copiare l'intera cartella."),
        u("Ogni ambiente di lavoro ha una propria guida, richiamabile con il pulsante della guida, "
          "e il manuale completo è disponibile in formato PDF. Buon lavoro con Varlendo!"),
    };
    // The title comes first and the text second. ManualWriter.cpp takes the joined text apart
    // again with Paragraphs, so the borders between the list elements also become the paragraph
    // borders of the printed manual.
    return {u("Uno sguardo a Varlendo."), JoinParagraphs(p)};
}

// The position in this list gives the chapter number in the manual, which prints index + 1:
// General() is chapter 1 and ClientCard() chapter 2. A topic inserted after ClientExport() would
// become chapter 4 and move TariffCard() from 4 to 5. A new topic has to be added here by hand, or
// it will be missing from the manual without any error.
QVector<HelpTopic> All()
{
    return {General(),         ClientCard(),    ClientExport(), TariffCard(),     TariffExport(),
            ServiceRegister(), ServiceExport(), FeeSummary(),   ScheduleWindow(), ScheduleDatedLists(),
            ScheduleExport()};
}

}  // namespace HelpTexts
