// Qt's own texts in Italian: the standard buttons of message boxes ("Annulla"),
// the print dialog and the file chooser.
#pragma once

class QCoreApplication;

// Loads Qt's Italian translations into the application, once. Returns false
// when they are not installed; the program then still runs, in Qt's English.
bool LoadItalianTranslations(QCoreApplication* app);

// Qt's own widgets in Italian, whatever the environment's locale: the
// translations above, and Italian (Italy) as Qt's default locale (the
// calendars' month names, the dates of the file chooser). Product texts
// never go through a locale. Returns what LoadItalianTranslations returns.
bool UseItalianForQt(QCoreApplication* app);
