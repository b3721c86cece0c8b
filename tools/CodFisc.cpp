#include "tools/CodFisc.h"

#include "ui_CodFisc.h"

TfrmCodFisc* frmCodFisc = nullptr;

namespace {

// txtCodFiscKeyDown: no filter; Enter to btnControlla. txtCodFiscKeyUp: trimmed and upper-cased.
const CheckWindowDesign kDesign = {"txtCodFisc", 16, KeyFilter::None, Rewrite::UpperTrim, &TaxCodeCheckOutcome};

}  // namespace

TfrmCodFisc::TfrmCodFisc(QWidget* parent) : TfrmCheck(parent), ui(new Ui::TfrmCodFisc)
{
    ui->setupUi(this);
    FormCreate(kDesign);
}

TfrmCodFisc::~TfrmCodFisc() = default;
