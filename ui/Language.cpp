/*
 * Makes Italian Qt's default locale and installs Qt's Italian translator, kept as a named child of
 * the application so that a second call finds it.
 */
#include "ui/Language.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

bool LoadItalianTranslations(QCoreApplication* app)
{
    if (!app)
        return false;
    if (app->findChild<QTranslator*>(QStringLiteral("varlendoQtItalian")))
        return true;
    auto* translator = new QTranslator(app);
    translator->setObjectName(QStringLiteral("varlendoQtItalian"));
    // qtbase holds every standard text the program shows (buttons, dialogs).
    if (!translator->load(QStringLiteral("qtbase_it"), QLibraryInfo::path(QLibraryInfo::TranslationsPath))
        || !QCoreApplication::installTranslator(translator)) {
        // Without this the named child would remain, and a later call would report success with no
        // translation installed.
        delete translator;
        return false;
    }
    return true;
}

bool UseItalianForQt(QCoreApplication* app)
{
    // Set apart from the translations, so it holds even when they cannot be loaded.
    QLocale::setDefault(QLocale(QLocale::Italian, QLocale::Italy));
    return LoadItalianTranslations(app);
}
