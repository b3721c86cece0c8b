// The creation order of the window set. Each window lands in its row; a row
// without a factory is a window whose work area is not built yet.
#include "app/Avvio.h"
#include "clients/DaRinnovare.h"
#include "clients/TrovaClienti.h"
#include "app/Shell.h"

#define VL_WINDOW(Class, Global, Kind) \
    { #Class, WindowKind::Kind, &CreateWindow<Class, &Global>, &ForgetWindow<Class, &Global> }
#define VL_PENDING(Class, Kind) \
    { #Class, WindowKind::Kind, nullptr, nullptr }

const QVector<WindowSpec>& WindowTable()
{
    static const QVector<WindowSpec> table = {
        VL_PENDING(TfrmPassword, Persistent),
        VL_WINDOW(TfrmAvvio, frmAvvio, Persistent),
        VL_PENDING(TfrmCambiaPassword, Persistent),
        VL_PENDING(TfrmGuida, PerUse),
        VL_PENDING(TfrmInfo, PerUse),
        VL_PENDING(TfrmSplash, PerUse),
        VL_PENDING(TfrmAnagrafica, Persistent),
        VL_PENDING(TfrmPartitaIva, PerUse),
        VL_PENDING(TfrmCodFisc, PerUse),
        VL_PENDING(TfrmCarta, PerUse),
        VL_PENDING(TfrmIban, PerUse),
        VL_PENDING(TfrmAllegaCartella, PerUse),
        VL_PENDING(TfrmCartella, PerUse),
        VL_WINDOW(TfrmTrovaClienti, frmTrovaClienti, PerUse),
        VL_WINDOW(TfrmDaRinnovare, frmDaRinnovare, PerUse),
        VL_PENDING(TfrmExpClienti, PerUse),
        VL_PENDING(TfrmTariffario, Persistent),
        VL_PENDING(TfrmTrovaTariffario, PerUse),
        VL_PENDING(TfrmExpTariffario, PerUse),
        VL_PENDING(TfrmTariffeScontate, PerUse),
        VL_PENDING(TfrmStampaTariffa, PerUse),
        VL_PENDING(TfrmScadenzario, Persistent),
        VL_PENDING(TfrmExpImminenti, PerUse),
        VL_PENDING(TfrmExpGiornaliere, PerUse),
        VL_PENDING(TfrmExpMensili, PerUse),
        VL_PENDING(TfrmExpScadenzario, PerUse),
        VL_PENDING(TfrmConfermati, PerUse),
        VL_PENDING(TfrmNonConfermati, PerUse),
        VL_PENDING(TfrmTrovaScadenzario, PerUse),
        VL_PENDING(TfrmDaConfermare, PerUse),
        VL_PENDING(TfrmMenuServizi, Persistent),
        VL_PENDING(TfrmServizi, Persistent),
        VL_PENDING(TfrmCalendario, PerUse),
        VL_PENDING(TfrmExpServizi, PerUse),
        VL_PENDING(TfrmNonPagati, PerUse),
        VL_PENDING(TfrmStampaServizio, PerUse),
        VL_PENDING(TfrmTrovaServizi, PerUse),
        VL_PENDING(TfrmMenuRiepCosti, Persistent),
        VL_PENDING(TfrmRiepCosti, PerUse),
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
