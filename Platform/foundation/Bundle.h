#pragma once
#include <QString>
#include <optional>

namespace plat {

// A read-only resource bundle: the framework's or the application's. Bundles
// are the folders resources/<folder> beside the binaries (or under the folder
// named by BREVANT_RESOURCES). Their folder names and identifiers, and the
// application's name and version, are registered at start-up by the framework
// and the application; a bundle that nobody registered finds no resource.
class Bundle {
public:
    static Bundle& framework();
    static Bundle& main(); // the application's bundle

    // Registration, at start-up (before any lookup, from the main thread).
    static void registerFramework(const QString& folder, const QString& identifier);
    static void registerMain(const QString& folder, const QString& identifier);
    static void registerApplication(const QString& name, const QString& version);

    QString identifier() const { return bundleIdentifier; }
    QString resourceDirectory() const;

    // Absolute path of the resource "name.type" directly in the bundle's
    // folder (file or folder); absent when the bundle or the resource is
    // missing or the name is not a safe file name (FileManager::isSafeFileName).
    // The type may carry its dot (".xml" and "xml" are the same); an empty type
    // means the name already carries its extension. Read anew on every call.
    std::optional<QString> pathForResource(const QString& name, const QString& type) const;

    // The application's short version text and name, as registered (empty
    // until then).
    static QString applicationVersion();
    static QString applicationName();

    // Folder that holds every bundle: BREVANT_RESOURCES when set, else
    // resources/ beside the running executable.
    static QString resourcesRoot();

private:
    Bundle(QString folder, QString identifier);
    QString folderName;
    QString bundleIdentifier;
};

} // namespace plat
