// Writes the initial password file of an installation when it is absent:
// the hash of the installation's initial password. An existing file is never
// touched, so a password the user chose survives a reinstallation.
#include <QCoreApplication>
#include <QString>
#include <cstdio>

#include "VarlendoConfig.h"
#include "app/PasswordStore.h"

int main(int argc, char** argv)
{
    if (argc < 2) {
        std::fprintf(stderr, "uso: varlendo_initpw <percorso di unins000.dll>\n");
        return 2;
    }
    const QString path = QString::fromLocal8Bit(argv[1]);
    try {
        if (!PasswordStore::WriteInitialFile(path, QString::fromUtf8(VARLENDO_INITIAL_PASSWORD)))
            std::printf("%s esiste gi\xC3\xA0: non modificato.\n", argv[1]);
        return 0;
    } catch (const std::exception& e) {
        std::fprintf(stderr, "Impossibile scrivere %s: %s\n", argv[1], e.what());
        return 1;
    }
}
