/*
 * Sends all four checks through one template that varies only in the window class, so creation,
 * trimming and the modal run are the same for each.
 */
#include "tools/CheckTools.h"

#include "ui/Seams.h"
#include "core/TextRoutines.h"
#include "tools/Carta.h"
#include "tools/CodFisc.h"
#include "tools/Iban.h"
#include "tools/PartitaIVA.h"

namespace {

template <class Window>
void openCheck(QWidget* owner, const QString& fieldText)
{
    auto* window = new Window(owner);
    // Filled in before RunModal, so that the text is there when the window appears.
    window->setValue(Trim(fieldText));
    RunModal(window);
}

}  // namespace

void OpenTaxCodeCheck(QWidget* owner, const QString& fieldText)
{
    if (TaxCodeFieldIsVatNumber(fieldText))
        openCheck<TfrmPartitaIva>(owner, fieldText);
    else
        openCheck<TfrmCodFisc>(owner, fieldText);
}

void OpenVatCheck(QWidget* owner, const QString& fieldText)
{
    openCheck<TfrmPartitaIva>(owner, fieldText);
}

void OpenCardCheck(QWidget* owner, const QString& fieldText)
{
    openCheck<TfrmCarta>(owner, fieldText);
}

void OpenIbanCheck(QWidget* owner, const QString& fieldText)
{
    openCheck<TfrmIban>(owner, fieldText);
}
