#include "common/TestEnvironment.h"

#include <QDir>
#include <QFileInfo>
#include <gtest/gtest.h>

// Every test process must get its own empty storage root.
TEST(TestEnvironment, StorageRootIsFreshAndExported)
{
    QString root = testenv::storageRoot();
    EXPECT_TRUE(QFileInfo(root).isDir());
    EXPECT_TRUE(QDir(root).isEmpty());
    EXPECT_EQ(qEnvironmentVariable("BREVANT_HOME"), root);
    QString again = testenv::freshStorageRoot();
    EXPECT_NE(again, root);
    EXPECT_EQ(qEnvironmentVariable("BREVANT_HOME"), again);
}
