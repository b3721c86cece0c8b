// The protocol print: the protocol card as it is shown, on one document sheet.
#pragma once

#include "ui/DocumentPrint.h"

class TfrmStampaProtocollo : public DocumentPrintWindow {
    Q_OBJECT
public:
    explicit TfrmStampaProtocollo(QWidget* parent = nullptr);
};

extern TfrmStampaProtocollo* frmStampaProtocollo;

// Title, captions and value memos of the protocol sheet; the values are the
// protocol card's edits of the same names (the format row adds the pages).
DocumentSheet ProtocolSheet();

// The protocol card's print picture: a fresh window, shown modally, destroyed.
void OpenProtocolPrint(QWidget* owner);
