// How the cards open the checking windows: each creates the window with the
// card as owner, puts the trimmed field text into its edit and runs it
// modally. Nothing comes back to the card.
#pragma once

#include <QString>

class QWidget;

// The tax-code button: a field of digits only goes to the VAT check; an
// empty field or any other text goes to the tax-code check.
void OpenTaxCodeCheck(QWidget* owner, const QString& fieldText);
void OpenVatCheck(QWidget* owner, const QString& fieldText);
void OpenCardCheck(QWidget* owner, const QString& fieldText);
void OpenIbanCheck(QWidget* owner, const QString& fieldText);
