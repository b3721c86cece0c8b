// The help texts of the client registry's windows.
#pragma once

#include "core/HelpText.h"

namespace HelpTexts {

// The client card.
HelpTopic ClientCard();
// The client export window.
HelpTopic ClientExport();

}  // namespace HelpTexts
