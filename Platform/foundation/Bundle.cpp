/*
 * Locates read-only resources through two process-wide bundles, framework and main, which start
 * with empty folders until the register calls replace them. The application's name and version are
 * kept in a separate static record. pathForResource joins resourcesRoot, the bundle's folder and
 * the file name, and checks the name before it touches the disk.
 */
#include "Platform/foundation/Bundle.h"

#include "Platform/foundation/FileManager.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

namespace plat {

Bundle::Bundle(QString folder, QString identifier)
    : folderName(std::move(folder))
    , bundleIdentifier(std::move(identifier))
{
}

namespace {

struct ApplicationInfo {
    QString name;
    QString version;
};

ApplicationInfo& applicationInfo()
{
    static ApplicationInfo info;
    return info;
}

} // namespace

Bundle& Bundle::framework()
{
    // An empty folder name makes pathForResource refuse every lookup until registerFramework
    // assigns a real one.
    static Bundle bundle{QString(), QString()};
    return bundle;
}

Bundle& Bundle::main()
{
    static Bundle bundle{QString(), QString()};
    return bundle;
}

void Bundle::registerFramework(const QString& folder, const QString& identifier)
{
    // Assignment replaces the static instance in place, so references returned earlier by
    // framework() see the new folder.
    framework() = Bundle(folder, identifier);
}

void Bundle::registerMain(const QString& folder, const QString& identifier)
{
    main() = Bundle(folder, identifier);
}

void Bundle::registerApplication(const QString& name, const QString& version)
{
    applicationInfo() = {name, version};
}

QString Bundle::resourcesRoot()
{
    const QString fromEnvironment = qEnvironmentVariable("BREVANT_RESOURCES");
    if (!fromEnvironment.isEmpty())
        return QDir::cleanPath(fromEnvironment);
    QString binaries;
    if (QCoreApplication::instance())
        binaries = QCoreApplication::applicationDirPath();
    else
        binaries = QFileInfo(QFileInfo(QStringLiteral("/proc/self/exe")).canonicalFilePath()).absolutePath();
    return QDir::cleanPath(binaries + QStringLiteral("/resources"));
}

QString Bundle::resourceDirectory() const
{
    return resourcesRoot() + QLatin1Char('/') + folderName;
}

std::optional<QString> Bundle::pathForResource(const QString& name, const QString& type) const
{
    // The type may be given with its leading dot (".xml") or without ("xml").
    const QString extension = type.startsWith(QLatin1Char('.')) ? type.mid(1) : type;
    // For example, type ".xml" and name "score" give "score.xml"; an empty type leaves the name as
    // it is.
    const QString fileName = extension.isEmpty() ? name : name + QLatin1Char('.') + extension;
    // Both the bare name and the joined file name are checked, because joining can form a ".."
    // that neither part holds: name "a." with type "..b" gives "a...b".
    if (!FileManager::isSafeFileName(name) || !FileManager::isSafeFileName(fileName))
        return std::nullopt;
    if (!extension.isEmpty() && !FileManager::isSafeFileName(extension))
        return std::nullopt;
    // An unregistered bundle has no folder of its own.
    if (folderName.isEmpty())
        return std::nullopt;
    const QString path = resourceDirectory() + QLatin1Char('/') + fileName;
    if (!QFileInfo::exists(path))
        return std::nullopt;
    return path;
}

QString Bundle::applicationVersion()
{
    return applicationInfo().version;
}

QString Bundle::applicationName()
{
    return applicationInfo().name;
}

} // namespace plat
