/*
 * Nothing is cached: each call reads the card's label again and trims it.
 */
#include "protocol/ProtocolWindowState.h"

#include "core/TextRoutines.h"
#include "ui/Widgets.h"
#include "ui/WindowSet.h"

QString ProtocolArchivePath()
{
    return Trim(ControlText(FindWindow(QStringLiteral("TfrmProtocollo")), QStringLiteral("lblFile")));
}
