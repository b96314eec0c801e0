/*
 * Tests QRVColor, the shared colour service. The service picks its current theme from a stored
 * index, and colours are loaded from the folder named by BREVANT_RESOURCES, which most tests point
 * at fixture bundles before building a FreshColourService. The tests cover cycling and setting
 * themes, which of those steps store the index, name lookups and edits, and writing the colour
 * list to a file, the console and the clipboard. They also cover conversions, blends and derived
 * colours. Colours read back are compared per channel with a tolerance, or through their
 * three-decimal text.
 */
#include "Chordwell/settings/QRVColor.h"
#include "Chordwell/settings/QRVColorGlobalSettings.h"
#include "Chordwell/settings/QRVColorThemes.h"
#include "Platform/foundation/Console.h"
#include "Platform/foundation/StoragePaths.h"
#include "Platform/foundation/UserDefaults.h"
#include "common/FreshColourService.h"
#include "common/ScopedEnvironmentVariable.h"
#include "common/TestEnvironment.h"

#include <QClipboard>
#include <QFile>
#include <QGuiApplication>
#include <gtest/gtest.h>

namespace {

// This gives the fixture folder as bytes, the form the environment variable takes.
QByteArray fixtureBundles()
{
    return testenv::fixturePath("colors").toUtf8();
}

// The text holds three components with no alpha, as QRVColorThemeTest shows.
QString text(const QColor& color)
{
    return QRVColorTheme::getCGColorComponentsAsString(color);
}

void expectRgba(const QColor& color, double r, double g, double b, double a)
{
    EXPECT_NEAR(color.redF(), r, 1e-4);
    EXPECT_NEAR(color.greenF(), g, 1e-4);
    EXPECT_NEAR(color.blueF(), b, 1e-4);
    EXPECT_NEAR(color.alphaF(), a, 1e-4);
}

} // namespace

TEST(QRVColor, StoredThemeIndexSelectsTheTheme)
{
    const testenv::ScopedEnvironmentVariable resources("BREVANT_RESOURCES", fixtureBundles());
    // The index is stored before the service is made, so the service reads it at creation.
    plat::UserDefaults::standard().setInteger("colorThemeIndex", 1);
    const testenv::FreshColourService colours;
    QRVColor& service = QRVColor::sharedQRVColor();
    EXPECT_EQ(service.themeIndex(), 1);
    EXPECT_EQ(service.theme->name, QStringLiteral("Stage"));
    EXPECT_EQ(text(service.cgcolorByName("textCGColor")), QStringLiteral("1.0,0.8,0.0"));

    // After the last theme comes theme 0, and only this stores the index.
    service.loadNextTheme();
    EXPECT_EQ(service.themeIndex(), 0);
    EXPECT_EQ(service.theme->name, QStringLiteral("Day"));
    EXPECT_EQ(plat::UserDefaults::standard().integerForKey("colorThemeIndex"), 0);

    // setThemeIndex switches the theme but does not store the index, so the stored value stays 0.
    service.setThemeIndex(1);
    EXPECT_EQ(service.theme->name, QStringLiteral("Stage"));
    EXPECT_EQ(plat::UserDefaults::standard().integerForKey("colorThemeIndex"), 0);
    // With two themes, index 2 is already outside the range. Any index outside 0..1 falls back to
    // theme 0 and resets the index to 0.
    for (qint64 outside : {qint64(5), qint64(2), qint64(-1)}) {
        service.setThemeIndex(outside);
        EXPECT_EQ(service.themeIndex(), 0);
        EXPECT_EQ(service.theme->name, QStringLiteral("Day"));
    }
    EXPECT_EQ(plat::UserDefaults::standard().integerForKey("colorThemeIndex"), 0);

    // Only saving the settings object writes its index back to the store.
    service.cgs->colorThemeIndex = 1;
    service.cgs->saveDatos();
    EXPECT_EQ(plat::UserDefaults::standard().integerForKey("colorThemeIndex"), 1);
}

TEST(QRVColor, StoredIndexOutsideTheThemesFallsBackToThemeZero)
{
    const testenv::ScopedEnvironmentVariable resources("BREVANT_RESOURCES", fixtureBundles());
    plat::UserDefaults::standard().setInteger("colorThemeIndex", -3);
    const testenv::FreshColourService colours;
    QRVColor& service = QRVColor::sharedQRVColor();
    // The out-of-range value stays as the reported index while theme 0 is drawn.
    EXPECT_EQ(service.themeIndex(), -3);
    EXPECT_EQ(service.theme->name, QStringLiteral("Day"));
    EXPECT_EQ(text(service.cgcolorByName("boardCGColor")), QStringLiteral("1.0,1.0,1.0"));

    service.cgs->colorThemeIndex = 7;
    QRVColor other;
    // A second QRVColor made after the settings index is set to 7 reports 7, so the index is read
    // from the settings object at construction.
    EXPECT_EQ(other.themeIndex(), 7);
    EXPECT_EQ(other.theme->name, QStringLiteral("Day"));
    // From index 7, the next theme wraps to 0, and that value is stored.
    other.loadNextTheme();
    EXPECT_EQ(other.themeIndex(), 0);
    EXPECT_EQ(plat::UserDefaults::standard().integerForKey("colorThemeIndex"), 0);
}

TEST(QRVColor, WithoutAColourListEveryColourIsBlack)
{
    const testenv::ScopedEnvironmentVariable resources("BREVANT_RESOURCES",
                                                       (testenv::storageRoot() + "/no-resources").toUtf8());
    plat::UserDefaults::standard().setInteger("colorThemeIndex", 1);
    plat::ConsoleCapture capture;
    const testenv::FreshColourService colours;
    QRVColor& service = QRVColor::sharedQRVColor();
    // A missing colour list is reported on the console, yet the service still has a theme.
    EXPECT_FALSE(capture.lines().isEmpty());
    ASSERT_NE(service.theme, nullptr);
    expectRgba(service.cgcolorByName("boardCGColor"), 0, 0, 0, 1);
    service.loadNextTheme();
    service.setThemeIndex(1);
    // The theme list is empty, so cycling and setting both leave the index at 0, and the edit
    // below changes nothing.
    EXPECT_EQ(service.themeIndex(), 0);
    service.changeColor("boardCGColor", QColor(Qt::red));
    expectRgba(service.UIColorByName("boardCGColor"), 0, 0, 0, 1);
}

TEST(QRVColor, LookupsAndEditsOfTheCurrentTheme)
{
    const testenv::ScopedEnvironmentVariable resources("BREVANT_RESOURCES", fixtureBundles());
    const testenv::FreshColourService colours;
    QRVColor& service = QRVColor::sharedQRVColor();
    // An unknown name gives opaque black in both the CG and UI forms.
    expectRgba(service.cgcolorByName("noSuchColour"), 0, 0, 0, 1);
    expectRgba(service.UIColorByName("noSuchColour"), 0, 0, 0, 1);
    EXPECT_EQ(text(service.UIColorByName("KrootCGColor")), QStringLiteral("0.945,0.373,0.046"));

    // changeColor takes either a component text or a QColor.
    service.changeColor("KrootCGColor", QStringLiteral("0.1,0.2,0.3"));
    EXPECT_EQ(text(service.cgcolorByName("KrootCGColor")), QStringLiteral("0.1,0.2,0.3"));
    service.changeColor("KrootCGColor", QColor::fromRgbF(0, 0, 1, 0.5f));
    expectRgba(service.cgcolorByName("KrootCGColor"), 0, 0, 1, 0.5);
    // After the edit, the CG form keeps alpha 0.5, while the UI form reports it opaque.
    expectRgba(service.UIColorByName("KrootCGColor"), 0, 0, 1, 1);
    service.changeColor("notInTheme", QColor(Qt::red));
    // Editing a name the theme lacks does not add it.
    EXPECT_EQ(service.theme->indexInColores("notInTheme"), -1);
}

TEST(QRVColor, UpdateXMLSavesPrintsAndCopies)
{
    const testenv::ScopedEnvironmentVariable resources("BREVANT_RESOURCES", fixtureBundles());
    const testenv::FreshColourService colours;
    QRVColor& service = QRVColor::sharedQRVColor();
    // The list text is taken before the call, and the file, the printed line and the clipboard are
    // each compared with it.
    const QString list = service.colors->createXMLString();
    plat::ConsoleCapture capture;
    // With all three flags set, the list is saved to colors.xml in the application support folder,
    // printed as one line and copied to the clipboard.
    service.updateXML(true, true, true);
    QFile saved(plat::StoragePaths::applicationSupportDir() + "/colors.xml");
    ASSERT_TRUE(saved.open(QIODevice::ReadOnly));
    EXPECT_EQ(QString::fromUtf8(saved.readAll()), list);
    EXPECT_TRUE(capture.contains(list + "\n"));
    EXPECT_EQ(QGuiApplication::clipboard()->text(), list);
}

TEST(QRVColor, ConversionsThroughTextsAreOpaque)
{
    const testenv::ScopedEnvironmentVariable resources("BREVANT_RESOURCES", fixtureBundles());
    const testenv::FreshColourService colours;
    QRVColor& service = QRVColor::sharedQRVColor();
    const QColor translucent = QColor::fromRgbF(0.25f, 0.5f, 1, 0.4f);
    // Converting to the UI form forces alpha to 1, while converting to the CG form keeps it.
    expectRgba(service.CGColorToUIColor(translucent), 0.25, 0.5, 1, 1);
    expectRgba(service.UIColorToCGColor(translucent), 0.25, 0.5, 1, 0.4);
    EXPECT_EQ(service.getUIColorComponentsAsString(translucent), QStringLiteral("0.25,0.5,1.0"));
    EXPECT_EQ(service.getCGColorComponentsAsString(translucent), QStringLiteral("0.25,0.5,1.0"));
    // Any fourth component is ignored and the result is opaque; clear() is transparent black.
    expectRgba(service.stringToUIColor("1,0,0,0.2"), 1, 0, 0, 1);
    expectRgba(service.clear(), 0, 0, 0, 0);

    const std::vector<double> red = service.getCGColorAsArrayHueSatBrightnessAlpha(QColor::fromRgbF(1, 0, 0, 0.3f));
    ASSERT_EQ(red.size(), 4u);
    EXPECT_NEAR(red[0], 0, 1e-4);
    EXPECT_NEAR(red[1], 1, 1e-4);
    EXPECT_NEAR(red[2], 1, 1e-4);
    // The alpha entry is 1.0 even though the input alpha is 0.3.
    EXPECT_EQ(red[3], 1.0);
    const std::vector<double> blue = service.getCGColorAsArrayHueSatBrightnessAlpha(QColor::fromRgbF(0, 0, 1));
    // Hue is a fraction of a full turn, so blue at 240 degrees is 2/3.
    EXPECT_NEAR(blue[0], 2.0 / 3.0, 1e-3);
    const std::vector<double> grey = service.getCGColorAsArrayHueSatBrightnessAlpha(QColor::fromRgbF(0.5f, 0.5f, 0.5f));
    // Grey has no hue, and 0 is returned exactly.
    EXPECT_EQ(grey[0], 0.0);
    EXPECT_NEAR(grey[2], 0.5, 1e-4);
}

TEST(QRVColor, BlendsAndDerivedColours)
{
    const testenv::ScopedEnvironmentVariable resources("BREVANT_RESOURCES", fixtureBundles());
    const testenv::FreshColourService colours;
    QRVColor& service = QRVColor::sharedQRVColor();
    const QColor colour = QColor::fromRgbF(0.2f, 0.4f, 0.6f, 0.5f);
    const QColor background = QColor::fromRgbF(1, 1, 1);
    expectRgba(service.offCGColor(colour, background, 0), 0.2, 0.4, 0.6, 1);
    // offCGColor mixes the colour toward the background by the given amount and is opaque. At 0.5
    // toward white, red goes from 0.2 to (0.2 + 1) / 2 = 0.6.
    expectRgba(service.offCGColor(colour, background, 0.5), 0.6, 0.7, 0.8, 1);
    expectRgba(service.offCGColor(colour, background, 1), 1, 1, 1, 1);
    // Mixing 0.25 toward black scales each channel by 0.75, so 0.2 becomes 0.15.
    expectRgba(service.offUIColor(colour, QColor::fromRgbF(0, 0, 0), 0.25), 0.15, 0.3, 0.45, 1);
    // Half-way to (0.2, 0, 1) gives (0.2, 0.2, 0.8): red stays 0.2, green goes from 0.4 to 0.2,
    // and blue goes from 0.6 to 0.8.
    expectRgba(service.shiftUIColor(colour, QColor::fromRgbF(0.2f, 0, 1), 0.5), 0.2, 0.2, 0.8, 1);
    expectRgba(service.darkerCGColor(colour, 0.5), 0.1, 0.2, 0.3, 1);
    // Lightening by 0.5 gives the same result as the half mix toward white above.
    expectRgba(service.lighterGColor(colour, 0.5), 0.6, 0.7, 0.8, 1);
    expectRgba(service.redishCGColorToUIColor(QColor::fromRgbF(0, 0, 0)), 0.4, 0, 0, 1);
    // Red maps to r times 0.6 plus 0.4, and green and blue are scaled by 0.8. So 0.2 becomes 0.52,
    // 0.4 becomes 0.32 and 0.6 becomes 0.48; black gives red 0.4.
    expectRgba(service.redishCGColorToUIColor(colour), 0.52, 0.32, 0.48, 1);
    expectRgba(service.inverseCGColorToUIColor(QColor::fromRgbF(1, 1, 1, 0.5f)), 0, 0, 0, 1);
    // Each channel becomes 1 minus itself, and alpha becomes 1.
    expectRgba(service.inverseCGColorToUIColor(colour), 0.8, 0.6, 0.4, 1);
}

TEST(QRVColor, DegreeColoursByDistanceAboveTheRoot)
{
    const testenv::ScopedEnvironmentVariable resources("BREVANT_RESOURCES", fixtureBundles());
    const testenv::FreshColourService colours;
    QRVColor& service = QRVColor::sharedQRVColor();
    const QColor root = QColor::fromRgbF(0.1f, 0.2f, 0.3f, 0.9f);
    // Distance 0 returns the root colour unchanged, alpha included.
    EXPECT_EQ(service.KdegreeCGColor(0, root), root);
    struct Case {
        qint64 n;
        double r, g, b;
    };
    const Case cases[] = {{1, 0.945, 0.373, 0.046},
                          {4, 0.518, 0.8, 0.166},
                          {7, 0.227, 0.651, 0.448},
                          {11, 0.247, 0.255, 0.448}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.n);
        // Every nonzero distance gets a fixed colour with alpha 0.7, whatever the root's alpha.
        expectRgba(service.KdegreeCGColor(c.n, root), c.r, c.g, c.b, 0.7);
    }
    // Distances are taken modulo 12, so 19 acts as 7 and 12 as 0.
    EXPECT_EQ(service.KdegreeCGColor(19, root), service.KdegreeCGColor(7, root));
    EXPECT_EQ(service.KdegreeCGColor(12, root), root);
}

TEST(QRVColor, RandomColoursAreOpaqueAndVary)
{
    const testenv::ScopedEnvironmentVariable resources("BREVANT_RESOURCES", fixtureBundles());
    const testenv::FreshColourService colours;
    QRVColor& service = QRVColor::sharedQRVColor();
    QSet<QString> seen;
    for (int i = 0; i < 20; ++i) {
        const QColor c = service.randomCGColor();
        EXPECT_EQ(c.alphaF(), 1.0f);
        seen.insert(text(c));
    }
    // At most four repeats of the three-decimal text are allowed among the 20 draws.
    EXPECT_GT(seen.size(), 15);
}

TEST(QRVColor, ColorizeKeepsTheAlpha)
{
    const testenv::ScopedEnvironmentVariable resources("BREVANT_RESOURCES", fixtureBundles());
    const QColor translucent = QColor::fromRgbF(0.25f, 0.5f, 1, 0.4f);
    const testenv::FreshColourService colours;
    const plat::AttributedText text = QRVColor::sharedQRVColor().colorize("Dm7", translucent);
    ASSERT_EQ(text.size(), 1u);
    EXPECT_EQ(text[0].text, QStringLiteral("Dm7"));
    // The run keeps the given colour as is, alpha 0.4 included, and sets no font name.
    EXPECT_EQ(text[0].color, translucent);
    EXPECT_TRUE(text[0].fontName.isEmpty());
}
