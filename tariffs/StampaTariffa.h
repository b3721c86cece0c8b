// The tariff print: the tariff card as it is shown, on one document sheet.
#pragma once

#include "ui/DocumentPrint.h"

class TfrmStampaTariffa : public DocumentPrintWindow {
    Q_OBJECT
public:
    explicit TfrmStampaTariffa(QWidget* parent = nullptr);
};

extern TfrmStampaTariffa* frmStampaTariffa;

// Title, captions and value memos of the tariff sheet; the values are the
// tariff card's edits of the same names.
DocumentSheet TariffSheet();

// The tariff card's print picture: a fresh window, shown modally, destroyed.
void OpenTariffPrint(QWidget* owner);
