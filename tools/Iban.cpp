#include "tools/Iban.h"

#include "ui_Iban.h"

TfrmIban* frmIban = nullptr;

namespace {

// txtIbanKeyDown: no filter; Enter to btnControlla. txtIbanKeyUp: trimmed and upper-cased.
const CheckWindowDesign kDesign = {"txtIban", 27, KeyFilter::None, Rewrite::UpperTrim, &IbanCheckOutcome};

}  // namespace

TfrmIban::TfrmIban(QWidget* parent) : TfrmCheck(parent), ui(new Ui::TfrmIban)
{
    ui->setupUi(this);
    FormCreate(kDesign);
}

TfrmIban::~TfrmIban() = default;
