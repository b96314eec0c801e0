/*
 * Checks QRVColorThemes against fixture XML. The shared instance reads its theme list from the
 * resource folder named by BREVANT_RESOURCES, and createXMLString turns the list back into the
 * same text. saveColors writes that text under the application support folder, and stringToCGColor
 * turns comma-separated component text into an opaque QColor. Tests that use the shared instance
 * set the environment variable and a FreshColourService before first calling sharedColorThemes(),
 * so the instance is built from the fixture bundle.
 */
#include "Chordwell/settings/QRVColorThemes.h"
#include "Platform/foundation/StoragePaths.h"
#include "common/FreshColourService.h"
#include "common/ScopedEnvironmentVariable.h"
#include "common/TestEnvironment.h"

#include <QFile>
#include <gtest/gtest.h>

namespace {

QString readFile(const QString& path)
{
    QFile file(path);
    // A file that cannot be opened gives a marker text instead of an empty string, so comparing it
    // with expected content fails rather than matching an empty result.
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QStringLiteral("<unreadable>");
}

QByteArray fixtureBundles()
{
    // Returned as UTF-8 bytes because ScopedEnvironmentVariable takes its value as a QByteArray
    // here.
    return testenv::fixturePath("colors").toUtf8();
}

QString writeList(const QByteArray& text)
{
    const QString path = testenv::storageRoot() + QStringLiteral("/list.xml");
    QFile file(path);
    file.open(QIODevice::WriteOnly);
    file.write(text);
    return path;
}

} // namespace

TEST(QRVColorThemes, ReadsTheApplicationsListInFileOrder)
{
    const testenv::ScopedEnvironmentVariable resources("BREVANT_RESOURCES", fixtureBundles());
    const testenv::FreshColourService colours;
    // Taken only after both guards exist, so its themes come from the fixture's list.
    QRVColorThemes& themes = QRVColorThemes::sharedColorThemes();
    ASSERT_EQ(themes.colorThemes.size(), 2u);
    const QRVColorTheme& day = *themes.colorThemes[0];
    const QRVColorTheme& stage = *themes.colorThemes[1];
    EXPECT_EQ(day.name, QStringLiteral("Day"));
    EXPECT_EQ(stage.name, QStringLiteral("Stage"));
    QStringList names;
    for (const auto& c : day.colores)
        names << c->nombre;
    // colores keeps every entry in file order, duplicates included, so this name order is the
    // fixture's order.
    EXPECT_EQ(names, (QStringList{"boardCGColor", "KrootCGColor", "wobblyNoteStaffStaff", "textCGColor"}));
    // QColor keeps 16-bit channels, so a parsed 0.75 is exact only to within one step of 1/65535.
    EXPECT_NEAR(day.colorDict.value("wobblyNoteStaffStaff").blueF(), 0.75, 1.0 / 65535);
    EXPECT_EQ(day.colorDict.value("wobblyNoteStaffStaff").alphaF(), 1.0f);

    // Two colours of one name: both listed, the map holds the second.
    ASSERT_EQ(stage.colores.size(), 4u);
    // Components are printed as three numbers, each with at least one decimal, as "1.0" and "0.85"
    // show.
    EXPECT_EQ(QRVColorTheme::getCGColorComponentsAsString(stage.colorDict.value("textCGColor")),
              QStringLiteral("1.0,0.8,0.0"));
    // colorName returns the entry met first in colores, which here is the one the map later
    // overwrote.
    EXPECT_EQ(QRVColorTheme::getCGColorComponentsAsString(stage.colorName("textCGColor")->color),
              QStringLiteral("0.9,0.9,0.85"));
}

TEST(QRVColorThemes, WritingTheListGivesBackTheFile)
{
    const testenv::ScopedEnvironmentVariable resources("BREVANT_RESOURCES", fixtureBundles());
    const testenv::FreshColourService colours;
    QRVColorThemes& themes = QRVColorThemes::sharedColorThemes();
    const QString original = readFile(testenv::fixturePath("colors/Brevant/colors.xml"));
    // Matching the fixture exactly means theme order, colour names and component formatting all
    // survive the round trip.
    const QString written = themes.createXMLString();
    EXPECT_EQ(written, original);

    EXPECT_TRUE(themes.saveColors(written));
    // saveColors writes the given text as colors.xml in the application support folder and reports
    // success.
    EXPECT_EQ(readFile(plat::StoragePaths::applicationSupportDir() + "/colors.xml"), original);
    // The saved copy is never read back: the list still comes from the bundle.
    themes.colorThemes[0]->name = "Edited";
    // A directly constructed QRVColorThemes loads on its own, so the edit to the shared instance
    // does not reach it.
    EXPECT_EQ(QRVColorThemes().colorThemes[0]->name, QStringLiteral("Day"));
}

TEST(QRVColorThemes, MissingOrOddListsLeaveUsableThemes)
{
    const testenv::ScopedEnvironmentVariable resources("BREVANT_RESOURCES",
                                                       (testenv::storageRoot() + "/no-resources").toUtf8());
    // With the resource folder absent, construction yields no themes, and the XML holds only the
    // empty root element.
    QRVColorThemes themes;
    EXPECT_TRUE(themes.colorThemes.empty());
    EXPECT_EQ(themes.createXMLString(), QStringLiteral("<mcolors>\n</mcolors>\n"));

    // Colours outside a theme have nowhere to go; a broken end keeps what came before.
    ASSERT_TRUE(themes.readColorList(writeList("<mcolors>\n<name>Lost</name>\n<stray>1,0,0</stray>\n"
                                               "<theme>\n<name>Only</name>\n<a>0.5,0.5</a>\n<b>x,1,1</b>\n"
                                               "</theme>\n<theme><name>Cut</name><c>1,1")));
    ASSERT_EQ(themes.colorThemes.size(), 2u);
    EXPECT_EQ(themes.colorThemes[0]->name, QStringLiteral("Only"));
    EXPECT_EQ(QRVColorTheme::getCGColorComponentsAsString(themes.colorThemes[0]->colorDict.value("a")),
              QStringLiteral("0.5,0.5,0.0"));
    EXPECT_EQ(QRVColorTheme::getCGColorComponentsAsString(themes.colorThemes[0]->colorDict.value("b")),
              QStringLiteral("0.0,1.0,1.0"));
    EXPECT_EQ(themes.colorThemes[1]->name, QStringLiteral("Cut"));

    // A missing file makes readColorList return false and also empties the themes read before.
    EXPECT_FALSE(themes.readColorList(testenv::storageRoot() + "/absent.xml"));
    EXPECT_TRUE(themes.colorThemes.empty());
}

TEST(QRVColorThemes, ComponentTextsReadAsOpaqueColours)
{
    struct Case {
        QString text;
        float r, g, b;
    };
    // Each text is split on commas and each part is read as a number. Parts beyond three are
    // dropped, missing parts become 0, and alpha is always 1. The part with a leading space, in
    // the fourth case, reads as 0.
    const Case cases[] = {
        {"1,0,0,0.2", 1, 0, 0}, // the fourth part is ignored
        {"0.25,0.5,1.0", 0.25f, 0.5f, 1},
        {"1e-05,0,0", 1e-05f, 0, 0},
        {"0.5, 0.5,0.5", 0.5f, 0, 0.5f}, // no spaces around a number
        {"0.3", 0.3f, 0, 0},
        {"", 0, 0, 0},
    };
    for (const Case& c : cases) {
        const QColor color = QRVColorThemes::stringToCGColor(c.text);
        SCOPED_TRACE(c.text.toStdString());
        EXPECT_NEAR(color.redF(), c.r, 1.0 / 65535);
        EXPECT_NEAR(color.greenF(), c.g, 1.0 / 65535);
        EXPECT_NEAR(color.blueF(), c.b, 1.0 / 65535);
        EXPECT_EQ(color.alphaF(), 1.0f);
        // Both parsers give the same colour for every case.
        EXPECT_EQ(QRVColorThemes::stringToNSColor(c.text), color);
    }
}
