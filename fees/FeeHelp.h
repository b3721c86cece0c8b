// The help text of the fee summary.
#pragma once

#include "core/HelpText.h"

namespace HelpTexts {

// The fee summary's list window.
HelpTopic FeeSummary();

}  // namespace HelpTexts
