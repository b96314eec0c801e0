/*
 * Keeps one table of screen builders by name. instantiate() calls the builder registered under the
 * name, or makes a plain screen when there is none, and names the screen after that entry.
 */
#include "Brevant/controls/ui/QRVInterfaceFiles.h"

#include "Platform/ui/Screen.h"

#include <QHash>

namespace {

QHash<QString, QRVInterfaceFiles::Factory>& factories()
{
    static QHash<QString, QRVInterfaceFiles::Factory> table;
    return table;
}

} // namespace

void QRVInterfaceFiles::registerScreen(const QString& name, Factory factory)
{
    // Registering a name again replaces its earlier builder.
    factories().insert(name, std::move(factory));
}

bool QRVInterfaceFiles::isRegistered(const QString& name)
{
    return factories().contains(name);
}

plat::Screen* QRVInterfaceFiles::instantiate(const QString& name)
{
    const auto found = factories().constFind(name);
    // A name registered with an empty builder also gives a plain screen.
    plat::Screen* screen = found != factories().constEnd() && *found ? (*found)() : new plat::Screen;
    if (screen && screen->objectName().isEmpty())
        screen->setObjectName(name);
    return screen;
}
