/*
 * Tests a path for blanks at either end, then characters outside Windows-1252, then length, and
 * returns the message of the first test that fails; an empty path passes.
 */
#include "core/StoredPath.h"

#include "core/Cp1252.h"
#include "core/TextRoutines.h"

QString StoredPathProblem(const QString& path)
{
    if (path.isEmpty())
        return QString();
    if (Trim(path) != path)
        return QStringLiteral("Il percorso inizia o termina con uno spazio.");
    if (!Cp1252::canEncode(path))
        return QStringLiteral("Il percorso contiene caratteri che l'archivio non pu\u00F2 conservare.");
    if (path.size() > kStoredPathCapacity)
        return QStringLiteral("Il percorso supera i 250 caratteri.");
    return QString();
}
