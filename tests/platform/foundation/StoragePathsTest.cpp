/*
 * Checks where the storage folders lie: under the root the test environment exports, created on
 * first request and again after being removed, and, once BREVANT_HOME is taken away, under Qt's
 * writable application data location.
 */
#include "Platform/foundation/StoragePaths.h"

#include "common/ScopedEnvironmentVariable.h"
#include "common/TestEnvironment.h"

#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>
#include <gtest/gtest.h>

using plat::StoragePaths;

TEST(StoragePaths, FoldersLieUnderTheCurrentRootAndAreMadeOnDemand)
{
    const QString root = testenv::storageRoot();
    EXPECT_EQ(StoragePaths::root(), root);
    // The root starts empty, so the two folders below exist only because asking for their paths
    // made them.
    EXPECT_TRUE(QDir(root).isEmpty());

    EXPECT_EQ(StoragePaths::applicationSupportDir(), root + "/Application Support");
    EXPECT_TRUE(QFileInfo(root + "/Application Support").isDir());
    EXPECT_EQ(StoragePaths::documentsDir(), root + "/Documents");
    EXPECT_TRUE(QFileInfo(root + "/Documents").isDir());

    // A new root is used at once, and made again when it is removed.
    const QString fresh = testenv::freshStorageRoot();
    EXPECT_EQ(StoragePaths::root(), fresh);
    EXPECT_EQ(StoragePaths::applicationSupportDir(), fresh + "/Application Support");
    // Removing the whole root and then asking for a folder shows that a missing root is rebuilt on
    // demand rather than cached as existing.
    ASSERT_TRUE(QDir(fresh).removeRecursively());
    EXPECT_TRUE(QFileInfo(StoragePaths::documentsDir()).isDir());
}

TEST(StoragePaths, WithoutTheVariableTheRootIsTheApplicationDataFolder)
{
    const QString root = [] {
        // The variable is held out only inside this lambda, so the root is read without it and the
        // test's own root is restored afterwards.
        const testenv::ScopedEnvironmentVariable noRoot("BREVANT_HOME");
        return StoragePaths::root();
    }();
    // The expected path goes through cleanPath as well, so the comparison does not fail on
    // separators or trailing slashes alone.
    EXPECT_EQ(root, QDir::cleanPath(QStandardPaths::writableLocation(QStandardPaths::AppDataLocation)));
    EXPECT_FALSE(root.isEmpty());
}
