#include "Platform/foundation/StoragePaths.h"

#include <QDir>
#include <QStandardPaths>

namespace plat {

namespace {
// The folder `name` under the root, created with any missing parents. The
// path is returned even when creation fails: the caller's next file
// operation then reports the cause.
QString subfolder(const QString& name)
{
    const QString path = StoragePaths::root() + QLatin1Char('/') + name;
    QDir().mkpath(path);
    return path;
}
} // namespace

QString StoragePaths::root()
{
    const QString fromEnvironment = qEnvironmentVariable("BREVANT_HOME");
    if (!fromEnvironment.isEmpty())
        return QDir::cleanPath(fromEnvironment);
    return QDir::cleanPath(QStandardPaths::writableLocation(QStandardPaths::AppDataLocation));
}

QString StoragePaths::applicationSupportDir()
{
    return subfolder(QStringLiteral("Application Support"));
}

QString StoragePaths::documentsDir()
{
    return subfolder(QStringLiteral("Documents"));
}

} // namespace plat
