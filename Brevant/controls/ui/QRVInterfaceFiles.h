#pragma once
#include <QString>
#include <functional>

namespace plat {
class Screen;
}

// Screens made from "interface files": every screen class registers a
// function that builds it under its interface file's name (its class name),
// and whoever needs the screen asks for it by that name. A name nothing is
// registered under gives an empty screen of that name, so that the holders
// of the screens work before every screen class exists.
class QRVInterfaceFiles {
public:
    using Factory = std::function<plat::Screen*()>;
    static void registerScreen(const QString& name, Factory factory);
    static bool isRegistered(const QString& name);
    // A new screen; its objectName is the interface file's name.
    static plat::Screen* instantiate(const QString& name);
};
