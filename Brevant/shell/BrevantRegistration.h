#pragma once
#include "BuildInfo.h"
#include "Platform/foundation/Bundle.h"

// What the program tells the platform at start-up: its name and version (from
// the build) and the folder and identifier of its resource bundle. The
// launcher registers when it is created; defined here so that tests can
// register the same without a launcher.
struct BrevantRegistration {
    BrevantRegistration() = delete;

    static void registerWithPlatform()
    {
        plat::Bundle::registerApplication(QStringLiteral(BREVANT_APPLICATION_NAME),
                                          QStringLiteral(BREVANT_VERSION_STRING));
        plat::Bundle::registerMain(QStringLiteral("Brevant"), QStringLiteral("org.brevant.Brevant"));
    }
};
