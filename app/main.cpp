#include <QApplication>

#include "app/Shell.h"
#include "core/SafeFile.h"
#include "ui/Language.h"
#include "ui/WindowLook.h"

int main(int argc, char** argv)
{
    // A save or an export past the file-size limit fails with the program's
    // own message instead of ending the program without a word.
    IgnoreFileSizeSignal();
    QApplication app(argc, argv);
    // Windows are hidden and shown, never closed, while the program runs;
    // only the exit commands end it.
    app.setQuitOnLastWindowClosed(false);
    // Qt's own widgets speak Italian ("Annulla", the print dialog, the
    // calendars, the file chooser's dates); product texts never use the locale.
    UseItalianForQt(&app);
    InstallEnterPressesButtons();
    // Every archive lives beside the executable: without that folder there is
    // nothing to work on, and no other folder may take its place.
    if (!ProgramFolderFound())
        return 1;
    Shell shell(Shell::Creation::FirstShownFirst);
    shell.start();
    return app.exec();
}
