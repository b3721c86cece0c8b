/*
 * Holds the Italian help of the service register and of its export. Each function builds a list of
 * paragraphs and returns a topic made of a title and the joined text; the year choice and the
 * export window pass these topics to their base windows.
 */
#include "services/ServiceHelp.h"

#include <QStringList>

namespace {

// The literals are UTF-8, where an accented letter such as the last one of "modalità" takes two
// bytes. Reading them as single-byte text would show two wrong characters in its place.
QString u(const char* utf8)
{
    return QString::fromUtf8(utf8);
}

}  // namespace

namespace HelpTexts {

HelpTopic ServiceRegister()
{
    // Each u() call is one paragraph, and the literals inside it are joined by the compiler with
    // nothing between them, so each piece needs its own space at the break. Buttons and the
    // "Pagato" box are quoted by their captions, so a renamed control needs a change here too.
    const QStringList p = {
        u("Registro Servizi conserva la storia dei servizi resi ai propri Clienti e dei compensi "
          "maturati, anno per anno: ogni anno solare ha un proprio archivio, che si sceglie indicando "
          "l'anno all'apertura dell'ambiente. Una funzione di ricerca permette di ritrovare in ogni "
          "momento i servizi registrati."),
        u("Ogni scheda raccoglie il codice, la tipologia e la descrizione del servizio, la tariffa "
          "applicata, la data di richiesta e quella di espletamento, la modalità di pagamento, i dati "
          "del Cliente (cognome e nome, codice fiscale, ditta e partita IVA), lo stato di "
          "avanzamento della pratica, gli uffici contattati, i documenti prodotti, le questioni in "
          "sospeso e le note."),
        u("I dati principali del servizio si importano dal Tariffario con i due pulsanti accanto al "
          "codice del servizio: il primo riporta nella scheda la tariffa ordinaria, il secondo la "
          "tariffa scontata."),
        u("I dati del Cliente si importano dall'Anagrafica Clienti con il pulsante accanto al "
          "cognome e nome del Cliente."),
        u("In fondo alla scheda si può collegare il file della fattura rilasciata al Cliente; con il "
          "pulsante degli allegati si possono collegare altri tre documenti, ciascuno con la propria "
          "descrizione."),
        u("Per registrare un nuovo servizio si preme \"Nuovo\", si compila la scheda e si preme "
          "\"Salva\". Per aggiornare una scheda la si richiama con \"Trova\" o con le frecce di "
          "scorrimento, si modificano i dati e si preme di nuovo \"Salva\"."),
        u("Il pulsante \"Duplica\" prepara una nuova scheda con i dati di quella visualizzata: è il "
          "modo più rapido per registrare un servizio simile a uno già reso. Al termine si preme "
          "\"Salva\" per inserirla in archivio."),
        u("La ricerca con \"Trova\" accetta chiavi parziali e permette di combinare più filtri "
          "contemporaneamente; l'elenco trovato può essere stampato."),
        u("Quando il Cliente salda il servizio si spunta la casella \"Pagato\" e si salva la "
          "scheda. Il pulsante con il segno di spunta elenca i servizi non ancora saldati."),
        u("L'intero registro dell'anno può essere esportato in un foglio di calcolo e ogni singola "
          "scheda può essere stampata."),
    };
    // The first part is the title, the second the paragraphs as one text.
    return {u("Applicazione Registro Servizi."), JoinParagraphs(p)};
}

// Describes what the user does in the export window: one click writes the file, and a question
// then offers to open it. A change to those steps has to be made here as well.
HelpTopic ServiceExport()
{
    const QStringList p = {
        u("Il pulsante di esportazione scrive il registro dei servizi dell'anno in un foglio di lavoro "
          "che può essere aperto da qualsiasi programma in grado di leggere i file \".XLS\", come Open "
          "Office, Libre Office o Microsoft Office."),
        u("Nella finestra con la griglia dei dati, un clic sull'immagine di Excel crea subito il "
          "file, che si può aprire rispondendo sì alla domanda che segue."),
        u("Il file può poi essere salvato in qualsiasi cartella e con qualsiasi nome."),
    };
    return {u("Esportazione registro servizi in Microsoft Excel."), JoinParagraphs(p)};
}

}  // namespace HelpTexts
