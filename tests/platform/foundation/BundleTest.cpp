#include "Platform/foundation/Bundle.h"

#include "common/ScopedEnvironmentVariable.h"
#include "common/TestEnvironment.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <gtest/gtest.h>
#include <optional>

using plat::Bundle;

namespace {
// A resources folder of its own: Chordwell/instruments.xml,
// Brevant/colors.xml, Brevant/piano.sf2, and a file beside the bundles.
class BundleTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        resources = testenv::storageRoot() + "/resources";
        ASSERT_TRUE(QDir().mkpath(resources + "/Chordwell"));
        ASSERT_TRUE(QDir().mkpath(resources + "/Brevant/sub"));
        for (const char* f : {"Chordwell/instruments.xml", "Brevant/colors.xml", "Brevant/piano.sf2", "Brevant/README",
                              "Brevant/sub/inner.xml", "outside.xml"}) {
            QFile file(resources + "/" + f);
            ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        }
        resourcesVariable.emplace("BREVANT_RESOURCES", resources.toUtf8());
    }

    QString resources;
    std::optional<testenv::ScopedEnvironmentVariable> resourcesVariable;
};
} // namespace

TEST_F(BundleTest, FindsResourcesOnlyInTheirOwnBundle)
{
    EXPECT_EQ(Bundle::resourcesRoot(), resources);
    EXPECT_EQ(Bundle::framework().resourceDirectory(), resources + "/Chordwell");
    EXPECT_EQ(Bundle::main().resourceDirectory(), resources + "/Brevant");
    EXPECT_NE(Bundle::framework().identifier(), Bundle::main().identifier());
    EXPECT_FALSE(Bundle::framework().identifier().isEmpty());

    EXPECT_EQ(Bundle::framework().pathForResource("instruments", "xml"), resources + "/Chordwell/instruments.xml");
    EXPECT_EQ(Bundle::main().pathForResource("instruments", "xml"), std::nullopt);
    EXPECT_EQ(Bundle::main().pathForResource("colors", "xml"), resources + "/Brevant/colors.xml");
    EXPECT_EQ(Bundle::framework().pathForResource("colors", "xml"), std::nullopt);
}

TEST_F(BundleTest, NameAndTypeForms)
{
    struct Row {
        const char* name;
        const char* type;
        const char* found; // relative to the main bundle; nullptr: absent
    };
    const Row rows[] = {
        {"colors", "xml", "colors.xml"},
        {"colors", ".xml", "colors.xml"}, // type with its dot
        {"colors.xml", "", "colors.xml"}, // extension in the name
        {"piano", "sf2", "piano.sf2"},
        {"README", "", "README"},
        {"colors", "sf2", nullptr},
        {"Colors", "xml", nullptr}, // case matters
        {"missing", "xml", nullptr},
        {"inner", "xml", nullptr}, // only the bundle's own folder is searched
        // Names that are not plain file names never leave the bundle.
        {"../outside", "xml", nullptr},
        {"..", "", nullptr},
        {"sub/inner", "xml", nullptr},
        {"colors", "/../colors.xml", nullptr},
        {"", "xml", nullptr},
        {"", "", nullptr},
        {".", "", nullptr},
        {"sub", "", "sub"},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(std::string(r.name) + " / " + r.type);
        const auto path = Bundle::main().pathForResource(r.name, r.type);
        if (r.found)
            EXPECT_EQ(path, resources + "/Brevant/" + r.found);
        else
            EXPECT_EQ(path, std::nullopt);
    }
}

TEST_F(BundleTest, MissingBundleFolderFindsNothing)
{
    resourcesVariable->set((testenv::storageRoot() + "/nothing-here").toUtf8());
    EXPECT_EQ(Bundle::framework().pathForResource("instruments", "xml"), std::nullopt);
    EXPECT_EQ(Bundle::main().pathForResource("colors", "xml"), std::nullopt);
}

TEST(Bundle, DefaultRootIsBesideTheExecutable)
{
    const testenv::ScopedEnvironmentVariable resources("BREVANT_RESOURCES");
    EXPECT_EQ(Bundle::resourcesRoot(), QCoreApplication::applicationDirPath() + "/resources");
    EXPECT_EQ(Bundle::main().resourceDirectory(), QCoreApplication::applicationDirPath() + "/resources/Brevant");
}

TEST(Bundle, ApplicationInformationComesFromTheBuild)
{
    EXPECT_TRUE(QRegularExpression("^\\d+\\.\\d+(\\.\\d+)?$").match(Bundle::applicationVersion()).hasMatch())
        << Bundle::applicationVersion().toStdString();
    EXPECT_EQ(Bundle::applicationName(), "Brevant");
}

// The platform knows no bundle of its own: the folders and the application's
// name are whatever the framework and the program registered, and a bundle
// registered without a folder never reads the resources root itself.
TEST_F(BundleTest, RegistrationNamesTheBundlesAndTheApplication)
{
    // What the framework and the program registered at start stays theirs
    // for the later tests of the process.
    struct KeepRegistrations {
        const Bundle framework = Bundle::framework();
        const Bundle main = Bundle::main();
        const QString name = Bundle::applicationName();
        const QString version = Bundle::applicationVersion();
        ~KeepRegistrations()
        {
            Bundle::framework() = framework;
            Bundle::main() = main;
            Bundle::registerApplication(name, version);
        }
    } keep;
    Bundle::registerMain("Other", "org.example.Other");
    EXPECT_EQ(Bundle::main().resourceDirectory(), resources + "/Other");
    EXPECT_EQ(Bundle::main().identifier(), "org.example.Other");
    EXPECT_EQ(Bundle::main().pathForResource("colors", "xml"), std::nullopt);

    Bundle::registerFramework("Brevant", "org.example.Framework");
    EXPECT_EQ(Bundle::framework().pathForResource("colors", "xml"), resources + "/Brevant/colors.xml");

    Bundle::registerMain("", "");
    EXPECT_EQ(Bundle::main().pathForResource("outside", "xml"), std::nullopt);
    EXPECT_EQ(Bundle::main().pathForResource("Brevant", ""), std::nullopt);

    Bundle::registerApplication("Sample", "2.5.1");
    EXPECT_EQ(Bundle::applicationName(), "Sample");
    EXPECT_EQ(Bundle::applicationVersion(), "2.5.1");
}
