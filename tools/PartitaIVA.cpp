#include "tools/PartitaIVA.h"

#include "ui_PartitaIva.h"

TfrmPartitaIva* frmPartitaIva = nullptr;

namespace {

// txtPartitaIvaKeyDown: digits only; Enter to btnControlla. No key-up rewrite.
const CheckWindowDesign kDesign = {"txtPartitaIva", 11, KeyFilter::Digits, Rewrite::None, &VatCheckOutcome};

}  // namespace

TfrmPartitaIva::TfrmPartitaIva(QWidget* parent) : TfrmCheck(parent), ui(new Ui::TfrmPartitaIva)
{
    ui->setupUi(this);
    FormCreate(kDesign);
}

TfrmPartitaIva::~TfrmPartitaIva() = default;
