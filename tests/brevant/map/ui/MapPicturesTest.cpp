/*
 * Checks the map's background pictures and whole-map renders against committed PNG files. The
 * painter's output for every theme, band and key mode must equal the committed backgrounds pixel
 * for pixel. The colour master's name for each theme, level and mode must load a picture equal to
 * the committed file of that name. Every label colour must reach 4.5:1 contrast with the pixel
 * under the label's anchor. Whole renders per theme are compared within a small tolerance, or
 * written to a directory when BREVANT_UPDATE_REFERENCE_IMAGES is set. Label boxes are measured
 * once per process and shared by all these checks.
 */
#include "Brevant/map/QRVBRVColorMaster.h"
#include "Brevant/map/QRVChordInMap.h"
#include "Brevant/map/ui/QRVMapImageView.h"
#include "Brevant/map/QRVMapImages.h"
#include "Brevant/map/QRVMapaDataMaster.h"
#include "Brevant/map/ui/QRVMapaViewController.h"
#include "Chordwell/settings/QRVGlobalMMSettings.h"
#include "Chordwell/settings/QRVGlobalMusicSettings.h"
#include "Chordwell/structures/QRVNotesCatalogueMaster.h"
#include "MapBackgroundPainter.h"
#include "MapLabelBoxes.h"
#include "Platform/graphics/LayerRenderer.h"
#include "chordwell/notation/ImageCompare.h"
#include "common/QtPrinters.h"
#include "common/TestEnvironment.h"

#include <QDir>
#include <cmath>
#include <gtest/gtest.h>

namespace {

QString committedPicture(const QString& name)
{
    // The name gets a .png suffix and is looked up under the program's resources, reached from the
    // fixture directory.
    return testenv::fixturePath(QStringLiteral("../../Brevant/resources/") + name + QStringLiteral(".png"));
}

double relativeLuminance(const QColor& colour)
{
    // Each sRGB channel is linearised: values up to 0.03928 are divided by 12.92 and larger ones
    // follow the 2.4 power curve, so 0.5 becomes about 0.214.
    auto channel = [](double v) { return v <= 0.03928 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4); };
    // The weights make green count most and blue least, giving 1 for white and 0 for black.
    return 0.2126 * channel(colour.redF()) + 0.7152 * channel(colour.greenF()) + 0.0722 * channel(colour.blueF());
}

double contrast(const QColor& a, const QColor& b)
{
    const double x = relativeLuminance(a);
    const double y = relativeLuminance(b);
    // Lighter luminance over darker, each with 0.05 added so that black never divides by zero:
    // white against black gives 1.05 / 0.05 = 21, equal colours give 1, and argument order does
    // not matter.
    return (std::max(x, y) + 0.05) / (std::min(x, y) + 0.05);
}

// Share of differing pixels a render may show against its reference (text
// rasterisation may differ slightly between machines); one missing label
// already differs by more.
constexpr double kRenderTolerance = 0.0001;

class MapPictures : public ::testing::Test {
protected:
    // The catalogue singleton is fetched before each test, before any map data is read.
    void SetUp() override { QRVNotesCatalogueMaster::sharedCatalogMaster(); }
    const QRVMapaDataMaster& map() const { return *QRVMapaDataMaster::sharedMapaDataMaster(); }
    // The label boxes of the program's map, measured once.
    static const MapLabelBoxes& boxes()
    {
        // A function-local static is built on first use and kept for the process, so all tests and
        // themes share one measurement of the default-sized map.
        static const MapLabelBoxes measured(QRVMapaDataMaster::sharedMapaDataMaster(), QRVMapImages::defaultMapSize());
        return measured;
    }
};

TEST_F(MapPictures, TheCommittedBackgroundsAreWhatThePainterDrawsToday)
{
    // Three themes, four bands and two modes make 24 committed pictures, and each must match the
    // painter with no differing pixel.
    for (qint64 theme = 0; theme < 3; ++theme) {
        const auto [major, minor] = backgroundImageNames(theme);
        for (qint64 band = 0; band < 4; ++band) {
            for (const bool isMinor : {false, true}) {
                // backgroundImageNames gives a major list and a minor list per theme, indexed by
                // band.
                const QString name = (isMinor ? minor : major).at(int(band));
                const QImage committed(committedPicture(name));
                ASSERT_FALSE(committed.isNull()) << name.toStdString() << " missing";
                EXPECT_EQ(committed.size(), QRVMapImages::defaultMapSize());
                const QImage drawn = MapBackgroundPainter::draw(map(), boxes(), theme, isMinor, band);
                EXPECT_EQ(stafftest::compareImages(drawn, committed).share, 0.0)
                    << name.toStdString() << " is not what the painter draws; run scripts/update-reference-images.sh";
            }
        }
    }
}

TEST_F(MapPictures, TheProgramFindsEveryBackgroundByItsName)
{
    QRVBRVColorMaster& colours = QRVBRVColorMaster::sharedColorMaster();
    for (qint64 theme = 0; theme < 3; ++theme) {
        colours.curBRVColorTheme = theme;
        // Levels 1, 2, 4 and 7 are sampled: whatever band the colour master maps a level to, the
        // picture it names must equal the committed file.
        for (const qint64 level : {1, 2, 4, 7})
            for (const bool minor : {false, true}) {
                const QString name = colours.backgroundImageName(minor, level);
                const QImage loaded = QRVMapImages::backgroundImage(name);
                EXPECT_EQ(stafftest::compareImages(loaded, QImage(committedPicture(name))).share, 0.0)
                    << name.toStdString();
            }
    }
}

// Every label colour of a theme stands out at least 4.5:1 against the
// picture beneath the label, in every band, key mode and pair-colour setting.
TEST_F(MapPictures, LabelsContrastWithTheirBackground)
{
    auto gms = QRVGlobalMusicSettings::sharedGlobalMusicSettings();
    QRVBRVColorMaster& colours = QRVBRVColorMaster::sharedColorMaster();
    const QSize size = QRVMapImages::defaultMapSize();
    // One parent layer serves every label built below; the labels are built only so their colours
    // can be read.
    auto parent = std::make_shared<plat::Layer>();
    for (qint64 theme = 0; theme < 3; ++theme) {
        colours.curBRVColorTheme = theme;
        for (qint64 band = 0; band < 4; ++band)
            for (const bool minor : {false, true}) {
                const QImage picture = MapBackgroundPainter::draw(map(), boxes(), theme, minor, band);
                for (const QRVMapaFunctionChordData& entry : map().mapaFunctionDataArray) {
                    // Entries whose minimum level is above the band's highest level are not on
                    // that band's picture, so their contrast is not checked.
                    if (entry.chordFunctionData.minLevel > MapBackgroundPainter::highestLevelOfBand(band))
                        continue;
                    QRVChordInMap label(parent, entry.chordFunctionData, entry.indexInMFCDataArray, size.width(),
                                        size.height());
                    // The pixel at the label's anchor is relX and relY scaled to the image and
                    // truncated: in a 1000 pixel wide image, relX 0.25 samples column 250.
                    const QColor beneath =
                        picture.pixelColor(QPoint(int(entry.chordFunctionData.relX * size.width()),
                                                  int(entry.chordFunctionData.relY * size.height())));
                    // The label is built once and its colour read after each change of the
                    // setting, so labelCGColor must follow the pair-colour setting at the time of
                    // the call.
                    for (const bool pairColours : {false, true}) {
                        gms->isPairColorsOn = pairColours;
                        EXPECT_GE(contrast(label.labelCGColor(true, false), beneath), 4.5)
                            << "theme " << theme << " band " << band << " minor " << minor << " label "
                            << entry.indexInMFCDataArray << " pair colours " << pairColours;
                    }
                }
            }
    }
}

// One render of the whole map per theme (complete map, C major, chord
// symbols), compared as a picture with the committed reference: run
// scripts/update-reference-images.sh to write new references on purpose.
// The display state the references show: pair colours on, as a new user
// has them, whatever an earlier test in this process left.
void useDefaultPairColours()
{
    QRVGlobalMusicSettings::sharedGlobalMusicSettings()->isPairColorsOn = true;
}

void matchThemeRenders()
{
    // Every input of the render is fixed first (pair colours, level 7, no song filter, chord
    // symbols, C major), so the picture depends only on the theme.
    useDefaultPairColours();
    auto gms = QRVGlobalMusicSettings::sharedGlobalMusicSettings();
    gms->curMapLevel = 7;
    gms->hideFunctionsNotInProgression = false;
    gms->setIsFuntionalOn(false);
    QRVGlobalMMSettings::sharedGlobalMMSettings()->curKeySM = QRVMapKeySharpsMinor(0, 0, false);
    QRVMapaViewController screen;
    screen.resize(1024, 768);
    screen.loadViewIfNeeded();
    QRVMapImageView* view = screen.mapaImageView;
    // When set, the variable names a directory: renders are written there under the reference
    // names and not compared.
    const QByteArray update = qgetenv("BREVANT_UPDATE_REFERENCE_IMAGES");
    const char* names[] = {"render-quillon.png", "render-dark.png", "render-light.png"};
    for (qint64 theme = 0; theme < 3; ++theme) {
        QRVBRVColorMaster::sharedColorMaster().curBRVColorTheme = theme;
        // The theme is applied to the screen after each change, so the view's layers have the new
        // colours before the render at scale 1.0 and at the image's own size.
        screen.applyColorTheme();
        const QImage image = plat::LayerRenderer::renderToImage(*view->layer(), view->imageSize().toSize(), 1.0);
        if (!update.isEmpty()) {
            QDir().mkpath(QString::fromLocal8Bit(update));
            ASSERT_TRUE(image.save(QDir(QString::fromLocal8Bit(update)).filePath(names[theme])));
            continue;
        }
        const QImage reference(testenv::fixturePath(QStringLiteral("map/") + names[theme]));
        ASSERT_FALSE(reference.isNull()) << "missing reference; run scripts/update-reference-images.sh";
        // Each render is also saved under the storage root, so a mismatch can be looked at beside
        // the reference.
        const QString actual = QDir(testenv::storageRoot()).filePath(names[theme]);
        image.save(actual);
        EXPECT_LT(stafftest::compareImages(image, reference).share, kRenderTolerance)
            << "the render differs from the reference; see " << actual.toStdString();
    }
}

TEST_F(MapPictures, EachThemesRenderMatchesItsReference)
{
    matchThemeRenders();
}

// Run in one process after the colour cells' tests, the renders met the
// pair colours those tests left off.
TEST_F(MapPictures, RendersMatchAfterAnotherTestLeftPairColoursOff)
{
    // Pair colours are turned off before matchThemeRenders, which must turn them back on itself
    // for the references to match.
    QRVGlobalMusicSettings::sharedGlobalMusicSettings()->isPairColorsOn = false;
    // In update mode the renders would only be written over the files the previous test wrote, so
    // the test is skipped.
    if (!qEnvironmentVariableIsEmpty("BREVANT_UPDATE_REFERENCE_IMAGES"))
        GTEST_SKIP() << "writes no references";
    matchThemeRenders();
}

TEST_F(MapPictures, TheRenderComparisonNoticesAMissingLabel)
{
    QRVMapaViewController screen;
    screen.resize(1024, 768);
    screen.loadViewIfNeeded();
    QRVMapImageView* view = screen.mapaImageView;
    const QSize size = view->imageSize().toSize();
    const QImage full = plat::LayerRenderer::renderToImage(*view->layer(), size, 1.0);
    // Hiding only the first label must change more than kRenderTolerance of the pixels, so the
    // tolerance still catches one missing label.
    view->mapChordLayersArray[0].containerLayer->setHidden(true);
    const QImage without = plat::LayerRenderer::renderToImage(*view->layer(), size, 1.0);
    EXPECT_GT(stafftest::compareImages(full, without).share, kRenderTolerance);
}

} // namespace
