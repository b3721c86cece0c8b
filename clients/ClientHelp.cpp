/*
 * Supplies the Italian help texts for the client card and the client export. Each function lists
 * its paragraphs, joins them with JoinParagraphs and returns them with a title, building the topic
 * anew on each call. The literals all pass through u, which expects UTF-8 bytes.
 */
#include "clients/ClientHelp.h"

#include <QStringList>

namespace {

// Accented letters take two bytes in UTF-8, so "à" would turn into two wrong characters if the
// bytes were read as Latin-1. The compiler joins adjacent literals before this call, so a
// paragraph split over several source lines arrives as one string; each piece needs its own space
// at the break, or two words run together.
QString u(const char* utf8)
{
    return QString::fromUtf8(utf8);
}

}  // namespace

namespace HelpTexts {

// The wording describes what the card's buttons and fields do, so a change to the card's behaviour
// has to be repeated here by hand.
HelpTopic ClientCard()
{
    // One entry per paragraph, seven in all, in reading order. A new paragraph needs its own u
    // call; text added inside an existing call only lengthens that paragraph.
    const QStringList p = {
        u("Anagrafica Clienti velocizza la compilazione delle schede degli altri ambienti di lavoro "
          "di Varlendo, che possono importare da qui i dati dei clienti, e funziona anche da "
          "rubrica, con l'invio di e-mail e la verifica del codice fiscale, della partita IVA, del "
          "numero della carta di credito e del codice IBAN."),
        u("Ogni scheda raccoglie i dati anagrafici del cliente, il codice fiscale e la partita IVA, "
          "la residenza, i recapiti telefonici e l'indirizzo e-mail, lo stato civile e i familiari a "
          "carico, il titolo di studio e la professione, il documento di identità, i dati bancari e "
          "della carta di credito, il codice e la categoria del cliente, la ditta e i prodotti e "
          "servizi di interesse; il campo \"Note\" accoglie qualsiasi altra informazione."),
        u("Per gli acquisti rateali si indicano la prossima scadenza, i giorni di preavviso, "
          "l'importo totale e quello della rata, il frazionamento e la data di decorrenza. Con un "
          "solo clic si ottiene l'elenco delle rate in scadenza o già scadute."),
        u("Ogni scheda dispone di una propria cartella, in cui conservare un numero qualsiasi di "
          "documenti; la funzione di allegato collega inoltre alla scheda tre file esterni, "
          "ciascuno con la propria descrizione."),
        u("Per creare una nuova scheda si preme \"Nuovo\", si compilano i campi e si preme "
          "\"Salva\"; alcuni campi sono obbligatori. Per aggiornare una scheda la si richiama, si "
          "modificano i dati e si preme di nuovo \"Salva\". Le schede si richiamano con la ricerca, "
          "con le frecce di scorrimento indietro e avanti oppure con i pulsanti della prima e "
          "dell'ultima scheda."),
        u("I pulsanti accanto ai campi verificano il codice fiscale, la partita IVA, il numero della "
          "carta di credito e il codice IBAN; per una partita IVA valida viene mostrato anche "
          "l'ufficio che l'ha attribuita. Il pulsante accanto all'indirizzo e-mail apre il "
          "programma di posta elettronica con il destinatario già compilato."),
        u("La ricerca accetta chiavi parziali e più filtri contemporaneamente, e i risultati possono "
          "essere stampati. L'intero archivio può essere esportato in un foglio di calcolo e ogni "
          "singola scheda può essere stampata."),
    };
    // The title comes first and the joined body second.
    return {u("Applicazione Anagrafica Clienti."), JoinParagraphs(p)};
}

// TfrmExpClienti passes this title and text to its window when it is constructed. The text speaks
// of ".XLS" files, which has to agree with the file name set in ClientExportSpec.
HelpTopic ClientExport()
{
    const QStringList p = {
        u("Il pulsante di esportazione scrive i dati di tutti i clienti in un foglio di lavoro che "
          "può essere aperto da qualsiasi programma in grado di leggere i file \".XLS\", come Open "
          "Office, Libre Office o Microsoft Office."),
        u("Nella finestra con la griglia dei dati, un clic sull'immagine di Excel crea subito il "
          "file, che si può aprire rispondendo sì alla domanda che segue."),
        u("Il file può poi essere salvato in qualsiasi cartella e con qualsiasi nome."),
    };
    return {u("Esportazione archivio Clienti in Microsoft Excel."), JoinParagraphs(p)};
}

}  // namespace HelpTexts
