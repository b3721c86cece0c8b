// What the protocol's search, summary and export take from the protocol card
// of the set: the archive of the year it works on. The card is reached by
// its class name, so these windows need nothing of the card's own code and
// the card can open each of them.
#pragma once

#include <QString>

// The archive of the protocol card's global instance (its archive-path
// label, trimmed).
QString ProtocolArchivePath();
