/*
 * Builds the Italian help texts for the register's windows. Each function lists its paragraphs,
 * has JoinParagraphs make one body of them and returns it with a heading as a HelpTopic. The
 * topics are built anew at each call and share no state. The wording describes rules that live in
 * other code, such as the numbering and the date range, so a change to those rules needs a
 * matching change here.
 */
#include "protocol/ProtocolHelp.h"

#include <QStringList>

namespace {

// The literals hold accented letters as they are, so the source has to stay in UTF-8; in another
// encoding, letters such as è would come out wrong.
QString u(const char* utf8)
{
    return QString::fromUtf8(utf8);
}

}  // namespace

namespace HelpTexts {

// Also the help of the year choice. The numbering paragraph follows ProposedNumber: with start 1,
// eleven records in the archive and the year flag set, the next number is 1 + 11, shown as
// 12/2025.
HelpTopic ProtocolRegister()
{
    // Adjacent literals inside one call are joined into a single paragraph, and a comma after the
    // closing bracket starts the next one. The space at the end of each partial line is part of
    // the text; without it two words would run together.
    const QStringList p = {
        u("Protocollo Documenti registra la posta in entrata e in uscita, le pratiche e i documenti "
          "interni dello studio. Ogni anno solare ha un proprio archivio, separato da quelli degli "
          "altri anni."),
        u("All'apertura dell'ambiente viene proposto l'anno in corso: basta premere \"Apri\" per "
          "lavorare sull'archivio dell'anno. Per consultare gli archivi degli anni passati si indica "
          "l'anno desiderato, con quattro cifre, e si preme \"Apri\"."),
        u("Il pulsante \"Nuovo\" prepara una nuova scheda e le assegna il numero di protocollo e la "
          "data di registrazione del giorno. La numerazione è progressiva rispetto ai documenti già "
          "presenti nell'archivio dell'anno e riparte ogni anno da 1, a meno che non si imposti un "
          "numero iniziale più alto con il pulsante della numerazione, contrassegnato dalla lettera "
          "N. Nella stessa finestra una casella permette di far seguire al numero progressivo "
          "l'anno solare (ad esempio 12/2025)."),
        u("Il pulsante \"Salva\" memorizza la scheda in archivio. Una scheda già registrata si "
          "richiama con la ricerca oppure con le frecce di scorrimento, si modifica e si salva di "
          "nuovo con \"Salva\"."),
        u("Ogni scheda raccoglie il numero di protocollo, la tipologia di posta (in entrata, in "
          "uscita o interna), la data di registrazione, l'ufficio responsabile e l'operatore, la "
          "categoria, la collocazione del documento cartaceo, l'oggetto, le date di spedizione e di "
          "ricezione, il formato e il numero di pagine, i riferimenti ad altri documenti, le note, "
          "il mittente e il destinatario con i rispettivi recapiti. L'ufficio e l'operatore vengono "
          "ricordati quando si esce dalla scheda e riproposti alla successiva apertura."),
        u("Alla scheda si può collegare la copia digitale del documento, scelta con il pulsante "
          "\"Sfoglia...\" e aperta con \"Apri\", e altri tre documenti con il pulsante degli "
          "allegati."),
        u("Il pulsante del riepilogo elenca i documenti registrati in un intervallo di tempo "
          "dell'anno ed esporta l'elenco in un foglio di calcolo."),
        u("Il pulsante della ricerca trova i documenti combinando più filtri. La scheda visualizzata "
          "può essere stampata e l'intero archivio dell'anno può essere esportato in un file per "
          "fogli di calcolo."),
    };
    // The members are filled by position: heading first, then body.
    return {u("Applicazione Protocollo Documenti."), JoinParagraphs(p)};
}

// The interval described here is the one RegisteredBetween applies: it tests the registration
// date, not the dates of dispatch or receipt, and includes both end days.
HelpTopic ProtocolSummary()
{
    const QStringList p = {
        u("Questa funzione elenca i documenti protocollati in un qualsiasi intervallo di tempo "
          "dell'anno e li esporta in un foglio di calcolo che si apre con i comuni programmi per "
          "l'ufficio."),
        u("Per ottenere l'elenco si indicano la data di inizio e la data di fine dell'intervallo, "
          "riferite alla data di registrazione, e si preme il pulsante del riepilogo."),
        u("Il pulsante del foglio di calcolo crea il file, che si può aprire subito rispondendo sì "
          "alla domanda che segue; il file può poi essere salvato con qualsiasi nome."),
    };
    return {u("Riepilogo protocollo per intervallo di tempo."), JoinParagraphs(p)};
}

// Shown by the year export window. The ".XLS" in the text corresponds to the file name
// "Protocollo.xls" set in ProtocolExportSpec, so the two change together.
HelpTopic ProtocolExport()
{
    const QStringList p = {
        u("Il pulsante dell'esportazione scrive l'archivio di protocollo dell'anno in un file per "
          "fogli di calcolo, leggibile da qualsiasi programma in grado di aprire i file \".XLS\", "
          "come Open Office, Libre Office o Microsoft Office."),
        u("Aperta la finestra con la griglia dei dati, basta fare clic sull'icona del foglio di "
          "calcolo: il file viene creato subito e si può aprire rispondendo sì alla domanda che "
          "segue."),
        u("Il file può poi essere salvato nella cartella desiderata e con il nome che si preferisce."),
    };
    return {u("Esportazione protocollo documenti in Microsoft Excel."), JoinParagraphs(p)};
}

}  // namespace HelpTexts
