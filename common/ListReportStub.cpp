// Placeholder until the list report lands in this branch: prints nothing.
#include "common/ListReport.h"

bool PrintListReport(QWidget*, const QString&, const QStringList&)
{
    return false;
}
