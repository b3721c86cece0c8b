// The launcher's help text and the list of every help text, in the order of
// the user manual "Guida.pdf".
#pragma once

#include <QVector>

#include "core/HelpText.h"

namespace HelpTexts {

// The launcher's general help.
HelpTopic General();

// Every help text, in the order of the manual.
QVector<HelpTopic> All();

}  // namespace HelpTexts
