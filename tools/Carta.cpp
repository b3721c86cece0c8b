#include "tools/Carta.h"

#include "ui_Carta.h"

TfrmCarta* frmCarta = nullptr;

namespace {

// txtNumeroKeyDown: digits only; Enter to btnControlla. txtNumeroKeyUp: trimmed and upper-cased.
const CheckWindowDesign kDesign = {"txtNumero", 30, KeyFilter::Digits, Rewrite::UpperTrim, &CardCheckOutcome};

}  // namespace

TfrmCarta::TfrmCarta(QWidget* parent) : TfrmCheck(parent), ui(new Ui::TfrmCarta)
{
    ui->setupUi(this);
    FormCreate(kDesign);
}

TfrmCarta::~TfrmCarta() = default;
