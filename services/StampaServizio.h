// The service print: the service card as it is shown, on one document sheet.
#pragma once

#include "ui/DocumentPrint.h"

class TfrmStampaServizio : public DocumentPrintWindow {
    Q_OBJECT
public:
    explicit TfrmStampaServizio(QWidget* parent = nullptr);
};

extern TfrmStampaServizio* frmStampaServizio;

// Title, captions and value memos of the service sheet; the values are the
// service card's edits of the same names.
DocumentSheet ServiceSheet();

// The service card's print picture: a fresh window, shown modally, destroyed.
void OpenServicePrint(QWidget* owner);
