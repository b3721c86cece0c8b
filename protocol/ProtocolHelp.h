// The help texts of the protocol register's windows.
#pragma once

#include "core/HelpText.h"

namespace HelpTexts {

// The year choice and the protocol card.
HelpTopic ProtocolRegister();
// The registration-date summary.
HelpTopic ProtocolSummary();
// The year export.
HelpTopic ProtocolExport();

}  // namespace HelpTexts
