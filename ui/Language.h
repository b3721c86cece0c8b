// Qt's own texts in Italian: the standard buttons of message boxes ("Annulla"),
// the print dialog and the file chooser.
#pragma once

class QCoreApplication;

// Loads Qt's Italian translations into the application, once. Returns false
// when they are not installed; the program then still runs, in Qt's English.
bool LoadItalianTranslations(QCoreApplication* app);
