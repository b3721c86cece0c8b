// What the schedule's search, lists and exports take from the schedule
// window of the set: the open year's archive, the calendar's date and the
// hand-over of a chosen record into the card. The window is reached by its
// class name, so these windows need nothing of the schedule window's own
// code and the schedule window can open each of them.
#pragma once

#include <QDate>
#include <QString>

#include "ui/SearchWindow.h"

// The archive of the year open in the schedule window (its archive-path
// label, trimmed); empty when no year was opened.
QString ScheduleOpenArchive();

// The date selected in the schedule window's calendar; today when the window
// is not there.
QDate ScheduleCalendarDate();

// The one tag of the schedule's lists and search: the whole record and its
// number into the schedule card.
const HandOverTable& ScheduleHandOver();
