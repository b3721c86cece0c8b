// The creation order of the window set. Each window lands in its row; a row
// without a factory is a window whose work area is not built yet.
#include "app/Avvio.h"
#include "ui/Calendario.h"
#include "app/CambiaPassword.h"
#include "ui/Guida.h"
#include "app/Info.h"
#include "app/Password.h"
#include "app/Shell.h"
#include "app/Splash.h"
#include "clients/AllegaCartella.h"
#include "clients/Anagrafica.h"
#include "clients/Cartella.h"
#include "clients/DaRinnovare.h"
#include "clients/ExpClienti.h"
#include "clients/TrovaClienti.h"
#include "fees/MenuRiepCosti.h"
#include "fees/RiepCosti.h"
#include "services/ExpServizi.h"
#include "services/MenuServizi.h"
#include "services/NonPagati.h"
#include "services/Servizi.h"
#include "services/StampaServizio.h"
#include "services/TrovaServizi.h"
#include "schedule/Confermati.h"
#include "schedule/DaConfermare.h"
#include "schedule/ExpGiornaliere.h"
#include "schedule/ExpImminenti.h"
#include "schedule/ExpMensili.h"
#include "schedule/ExpScadenzario.h"
#include "schedule/NonConfermati.h"
#include "schedule/Scadenzario.h"
#include "schedule/TrovaScadenzario.h"
#include "tariffs/ExpTariffario.h"
#include "tariffs/StampaTariffa.h"
#include "tariffs/Tariffario.h"
#include "tariffs/TariffeScontate.h"
#include "tariffs/TrovaTariffario.h"
#include "tools/Carta.h"
#include "tools/CodFisc.h"
#include "tools/Iban.h"
#include "tools/PartitaIVA.h"

// The class name becomes the text that Shell::window() looks up, so renaming a class also changes
// its key. The address of the global pointer is a template argument, which gives each row its own
// pair of plain functions. VL_WINDOW(TfrmIban, frmIban, PerUse) yields "TfrmIban",
// WindowKind::PerUse, a function that sets frmIban to a new TfrmIban, and one that sets it back to
// nullptr. The class must be constructible without arguments, and the global must be a pointer to
// exactly that class.
#define VL_WINDOW(Class, Global, Kind) \
    { #Class, WindowKind::Kind, &CreateWindow<Class, &Global>, &ForgetWindow<Class, &Global> }
#define VL_PENDING(Class, Kind) \
    { #Class, WindowKind::Kind, nullptr, nullptr }

// Row order matters: Shell creates from top to bottom, deletes from bottom to top, and start()
// shows the window of the first row that has a factory. Putting another window above TfrmPassword
// would make that one appear at start instead.
const QVector<WindowSpec>& WindowTable()
{
    // Built on the first call and kept until the program ends, so the references to rows that
    // Shell's loops hold stay valid.
    static const QVector<WindowSpec> table = {
        VL_WINDOW(TfrmPassword, frmPassword, Persistent),
        VL_WINDOW(TfrmAvvio, frmAvvio, Persistent),
        VL_WINDOW(TfrmCambiaPassword, frmCambiaPassword, Persistent),
        VL_WINDOW(TfrmGuida, frmGuida, PerUse),
        VL_WINDOW(TfrmInfo, frmInfo, PerUse),
        VL_WINDOW(TfrmSplash, frmSplash, PerUse),
        VL_WINDOW(TfrmAnagrafica, frmAnagrafica, Persistent),
        VL_WINDOW(TfrmPartitaIva, frmPartitaIva, PerUse),
        VL_WINDOW(TfrmCodFisc, frmCodFisc, PerUse),
        VL_WINDOW(TfrmCarta, frmCarta, PerUse),
        VL_WINDOW(TfrmIban, frmIban, PerUse),
        VL_WINDOW(TfrmAllegaCartella, frmAllegaCartella, PerUse),
        VL_WINDOW(TfrmCartella, frmCartella, PerUse),
        VL_WINDOW(TfrmTrovaClienti, frmTrovaClienti, PerUse),
        VL_WINDOW(TfrmDaRinnovare, frmDaRinnovare, PerUse),
        VL_WINDOW(TfrmExpClienti, frmExpClienti, PerUse),
        VL_WINDOW(TfrmTariffario, frmTariffario, Persistent),
        VL_WINDOW(TfrmTrovaTariffario, frmTrovaTariffario, PerUse),
        VL_WINDOW(TfrmExpTariffario, frmExpTariffario, PerUse),
        VL_WINDOW(TfrmTariffeScontate, frmTariffeScontate, PerUse),
        VL_WINDOW(TfrmStampaTariffa, frmStampaTariffa, PerUse),
        VL_WINDOW(TfrmScadenzario, frmScadenzario, Persistent),
        VL_WINDOW(TfrmExpImminenti, frmExpImminenti, PerUse),
        VL_WINDOW(TfrmExpGiornaliere, frmExpGiornaliere, PerUse),
        VL_WINDOW(TfrmExpMensili, frmExpMensili, PerUse),
        VL_WINDOW(TfrmExpScadenzario, frmExpScadenzario, PerUse),
        VL_WINDOW(TfrmConfermati, frmConfermati, PerUse),
        VL_WINDOW(TfrmNonConfermati, frmNonConfermati, PerUse),
        VL_WINDOW(TfrmTrovaScadenzario, frmTrovaScadenzario, PerUse),
        VL_WINDOW(TfrmDaConfermare, frmDaConfermare, PerUse),
        VL_WINDOW(TfrmMenuServizi, frmMenuServizi, Persistent),
        VL_WINDOW(TfrmServizi, frmServizi, Persistent),
        VL_WINDOW(TfrmCalendario, frmCalendario, PerUse),
        VL_WINDOW(TfrmExpServizi, frmExpServizi, PerUse),
        VL_WINDOW(TfrmNonPagati, frmNonPagati, PerUse),
        VL_WINDOW(TfrmStampaServizio, frmStampaServizio, PerUse),
        VL_WINDOW(TfrmTrovaServizi, frmTrovaServizi, PerUse),
        VL_WINDOW(TfrmMenuRiepCosti, frmMenuRiepCosti, Persistent),
        VL_WINDOW(TfrmRiepCosti, frmRiepCosti, PerUse),
        VL_PENDING(TfrmMenuProtocollo, Persistent),
        VL_PENDING(TfrmProtocollo, Persistent),
        VL_PENDING(TfrmNumerazione, PerUse),
        VL_PENDING(TfrmExpProtocollo, PerUse),
        VL_PENDING(TfrmStampaProtocollo, PerUse),
        VL_PENDING(TfrmTrovaProtocollo, PerUse),
        VL_PENDING(TfrmRiepProtocollo, PerUse),
    };
    return table;
}
