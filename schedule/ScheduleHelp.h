// The help texts of the schedule's windows.
#pragma once

#include "core/HelpText.h"

namespace HelpTexts {

// The schedule window and its card.
HelpTopic ScheduleWindow();
// The lists of the day, the month and the imminent due dates.
HelpTopic ScheduleDatedLists();
// The export of a whole year's schedule.
HelpTopic ScheduleExport();

}  // namespace HelpTexts
