/*
 * Builds the help topics for the tariff card and the tariff export window. Each topic function
 * lists its paragraphs, decodes them from UTF-8, joins them with JoinParagraphs() and returns the
 * result behind a heading. The functions share no state and build the topic anew on each call. The
 * wording repeats rules that the card's code keeps, so the two have to be changed together.
 */
#include "tariffs/TariffHelp.h"

#include <QStringList>

namespace {

// Needed for the accented letters: "è" takes two bytes in UTF-8, which a Latin-1 reading would
// turn into two wrong letters. This source must therefore stay saved as UTF-8.
QString u(const char* utf8)
{
    return QString::fromUtf8(utf8);
}

}  // namespace

namespace HelpTexts {

// The five mandatory fields named here are the ones cmdSalvaClick() checks, and what "Duplica"
// leaves out is what cmdDuplicaClick() clears. Button names are quoted as plain text, so renaming
// a button on the card means editing them here too.
HelpTopic TariffCard()
{
    // One u() call is one paragraph. The compiler joins the literals inside it without adding
    // anything, which is why each piece but the last ends in a space: "per ogni servizio si " and
    // "registrano" would otherwise run together.
    const QStringList p = {
        u("Tariffario Servizi è il listino dei servizi offerti dallo studio: per ogni servizio si "
          "registrano una tariffa ordinaria e una tariffa scontata. I dati di un servizio si richiamano "
          "durante la compilazione di una scheda del Registro Servizi, dove l'importazione permette di "
          "scegliere quale delle due tariffe applicare."),
        u("Ogni scheda può contenere il codice identificativo del servizio, la tipologia e la "
          "descrizione, le due tariffe, le spese accessorie, la persona addetta con il suo codice "
          "fiscale, il telefono e l'indirizzo e-mail, gli uffici interessati, i requisiti necessari, i "
          "documenti richiesti, le modalità di pagamento, i tempi occorrenti e le note."),
        u("La casella \"Tariffa scontata\" indica che il servizio viene offerto anche a tariffa "
          "scontata. L'elenco di tutti i servizi con tariffa scontata si apre con il pulsante che "
          "raffigura una mano con una moneta; un doppio clic su una voce dell'elenco richiama la scheda."),
        u("In fondo alla finestra si può indicare il file del modulo di richiesta del servizio da far "
          "firmare al cliente: il pulsante \"Sfoglia...\" lo seleziona, \"Apri\" lo apre e la croce "
          "rossa lo toglie dalla scheda. Il pulsante degli allegati collega alla scheda altri tre file, "
          "ciascuno con la propria descrizione."),
        u("Il pulsante con la freccia rossa accanto alla persona addetta importa nome, codice fiscale, "
          "telefono e indirizzo e-mail dall'archivio dell'Anagrafica Clienti. Il pulsante a destra del "
          "codice fiscale ne verifica la correttezza; se il campo contiene solo cifre viene verificata "
          "la partita IVA."),
        u("Per creare una nuova scheda si preme \"Nuovo\", si compilano i campi e si preme \"Salva\"; "
          "il codice, la tipologia, la descrizione e le due tariffe sono obbligatori. Per aggiornare una "
          "scheda la si richiama, si modificano i dati e si preme di nuovo \"Salva\". Le schede si "
          "scorrono con le frecce e con i pulsanti della prima e dell'ultima scheda."),
        u("Il pulsante \"Duplica\" prepara una nuova scheda a partire da quella visualizzata, già "
          "salvata in archivio: restano tutti i dati tranne il codice, il modulo di richiesta e gli "
          "allegati. Dopo le modifiche, \"Salva\" inserisce la nuova scheda in archivio senza toccare "
          "quella di partenza."),
        u("Il pulsante \"Trova\" cerca le schede in archivio usando uno o più filtri contemporaneamente, "
          "anche con parole parziali; l'elenco dei risultati può essere stampato."),
        u("L'intero tariffario può essere esportato in un foglio di calcolo e ogni singola scheda può "
          "essere stampata."),
    };
    return {u("Applicazione Tariffario Servizi."), JoinParagraphs(p)};
}

// The .XLS format named in the text matches the file name set in makeSpec().
HelpTopic TariffExport()
{
    const QStringList p = {
        u("Il pulsante di esportazione scrive l'intero tariffario dei servizi in un foglio di lavoro che "
          "può essere aperto da qualsiasi programma in grado di leggere i file \".XLS\", come Open "
          "Office, Libre Office o Microsoft Office."),
        u("Nella finestra con la griglia dei dati, un clic sull'immagine di Excel crea subito il file, "
          "che si può aprire rispondendo sì alla domanda che segue."),
        u("Il file può poi essere salvato in qualsiasi cartella e con qualsiasi nome."),
    };
    return {u("Esportazione tariffario servizi in Microsoft Excel."), JoinParagraphs(p)};
}

}  // namespace HelpTexts
