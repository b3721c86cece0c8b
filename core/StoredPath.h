// Whether a file path survives being kept in a record: a card stores a path
// as Windows-1252 text of at most 250 characters, trimmed, so a path that
// would come back different would later open another file.
#pragma once

#include <QString>

inline constexpr int kStoredPathCapacity = 250;

// Empty when the path can be kept as it is; otherwise the reason, in Italian.
QString StoredPathProblem(const QString& path);
