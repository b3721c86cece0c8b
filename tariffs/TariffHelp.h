// The help texts of the tariff list's windows.
#pragma once

#include "core/HelpText.h"

namespace HelpTexts {

// The tariff card.
HelpTopic TariffCard();
// The tariff export window.
HelpTopic TariffExport();

}  // namespace HelpTexts
