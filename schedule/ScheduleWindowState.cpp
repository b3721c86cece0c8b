/*
 * Looks up the schedule window by class name each time it is asked, so the answers follow what
 * that window shows at that moment.
 */
#include "schedule/ScheduleWindowState.h"

#include <QCalendarWidget>

#include "core/Env.h"
#include "core/TextRoutines.h"
#include "ui/Widgets.h"
#include "ui/WindowSet.h"

namespace {
const QString kScheduleWindow = QStringLiteral("TfrmScadenzario");
}

QString ScheduleOpenArchive()
{
    return Trim(ControlText(FindWindow(kScheduleWindow), QStringLiteral("lblFile")));
}

QDate ScheduleCalendarDate()
{
    QWidget* w = FindWindow(kScheduleWindow);
    const auto* calendar = w ? w->findChild<QCalendarWidget*>(QStringLiteral("calAppuntamenti")) : nullptr;
    // A missing window and a missing calendar both lead to today, taken from the program's clock.
    return calendar ? calendar->selectedDate() : Env::clock().today();
}

const HandOverTable& ScheduleHandOver()
{
    static const HandOverTable table = {
        {QStringLiteral("Scadenzario"), "TfrmScadenzario", true, {}},
    };
    return table;
}
