// The help texts of the service register's windows.
#pragma once

#include "core/HelpText.h"

namespace HelpTexts {

// The year choice and the service card share this text.
HelpTopic ServiceRegister();
// The service export window.
HelpTopic ServiceExport();

}  // namespace HelpTexts
