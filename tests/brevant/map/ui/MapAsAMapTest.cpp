#include "Brevant/map/QRVBRVColorMaster.h"
#include "Brevant/map/QRVCadenceShape.h"
#include "Brevant/map/QRVCadencesMaster.h"
#include "Brevant/map/ui/QRVMapImageView.h"
#include "Brevant/map/QRVMapImages.h"
#include "Brevant/map/QRVMapaDataMaster.h"
#include "Brevant/map/ui/QRVMapaViewController.h"
#include "Chordwell/settings/QRVGlobalMMSettings.h"
#include "Chordwell/settings/QRVGlobalMusicSettings.h"
#include "Chordwell/structures/QRVNotesCatalogueMaster.h"
#include "MapLabelBoxes.h"
#include "Platform/graphics/LayerRenderer.h"
#include "chordwell/notation/ImageCompare.h"
#include "common/QtPrinters.h"
#include "common/TestEnvironment.h"

#include <QDir>
#include "MapKeyGuard.h"

#include <gtest/gtest.h>

// The map read as a map: at the levels a student meets first, in a major and
// a minor key, every chord label stands inside the picture, in its own box and
// clear of the others, and the labels of each level spread over the map.
namespace {

std::string describe(const QRectF& r)
{
    return "(" + std::to_string(int(r.x())) + "," + std::to_string(int(r.y())) + " " + std::to_string(int(r.width())) +
        "x" + std::to_string(int(r.height())) + ")";
}

struct Key {
    const char* name;
    QRVMapKeySharpsMinor key;
};
const Key kKeys[] = {{"C major", {0, 0, false}}, {"A minor", {9, 0, true}}};
const qint64 kLevels[] = {1, 3, 7};

class MapAsAMap : public ::testing::Test {
protected:
    const MapKeyGuard keyGuard;
    void SetUp() override
    {
        QRVNotesCatalogueMaster::sharedCatalogMaster();
        gms = QRVGlobalMusicSettings::sharedGlobalMusicSettings();
        // All chords shown: the level alone decides.
        gms->hideFunctionsNotInProgression = false;
        gms->setIsFuntionalOn(false);
        QRVBRVColorMaster::sharedColorMaster().curBRVColorTheme = 1;
        screen.resize(1024, 768);
        screen.loadViewIfNeeded();
        view = screen.mapaImageView;
        ASSERT_NE(view, nullptr);
    }
    void show(const QRVMapKeySharpsMinor& key, qint64 level)
    {
        QRVGlobalMMSettings::sharedGlobalMMSettings()->curKeySM = key;
        gms->curMapLevel = level;
        view->keyDidChange();
        screen.applyColorTheme();
    }
    static const MapLabelBoxes& boxes()
    {
        static const MapLabelBoxes measured(QRVMapaDataMaster::sharedMapaDataMaster(), QRVMapImages::defaultMapSize());
        return measured;
    }
    // Where a shown label's text stands on the picture.
    static QRectF textArea(const QRVChordInMap& label)
    {
        const QRectF frame = label.labelFrameInImage();
        return MapLabelBoxes::textArea(frame.center(), frame.size());
    }

    std::shared_ptr<QRVGlobalMusicSettings> gms;
    QRVMapaViewController screen;
    QRVMapImageView* view = nullptr;
};

TEST_F(MapAsAMap, ShownLabelsStandInTheirBoxesApartAndSpreadOverTheMap)
{
    const QRectF picture(QPointF(0, 0), view->imageSize());
    ASSERT_EQ(view->imageSize(), QSizeF(boxes().pictureSize()));
    for (const bool roman : {false, true})
        for (const Key& key : kKeys) {
            for (const qint64 level : kLevels) {
                gms->setIsFuntionalOn(roman);
                show(key.key, level);
                for (QRVChordInMap& label : view->mapChordLayersArray)
                    label.refreshLabel(label.indexInMFCDataArray);
                std::vector<const QRVChordInMap*> shown;
                QRectF spread;
                for (const QRVChordInMap& label : view->mapChordLayersArray) {
                    if (label.containerLayer->isHidden())
                        continue;
                    const std::string what = "label " + std::to_string(label.indexInMFCDataArray) + " \"" +
                        label.chordSymbolLayer->string().toStdString() + "\" at level " + std::to_string(level) +
                        " in " + key.name + (roman ? " (roman)" : "");
                    const QRectF frame = label.labelFrameInImage();
                    const QRectF text = textArea(label);
                    EXPECT_TRUE(picture.contains(frame)) << what << " leaves the picture";
                    const QRectF box = boxes().box(size_t(label.indexInMFCDataArray));
                    EXPECT_TRUE(box.contains(text))
                        << what << " crosses its box's edge: " << describe(text) << " in " << describe(box);
                    shown.push_back(&label);
                    spread = spread.isNull() ? text : spread.united(text);
                }
                ASSERT_GE(shown.size(), 13u);
                for (size_t a = 0; a < shown.size(); ++a)
                    for (size_t b = a + 1; b < shown.size(); ++b)
                        EXPECT_FALSE(shown[a]->labelFrameInImage().intersects(shown[b]->labelFrameInImage()))
                            << "labels " << shown[a]->indexInMFCDataArray << " and " << shown[b]->indexInMFCDataArray
                            << " overlap at level " << level << " in " << key.name;
                EXPECT_GE(spread.width(), 0.6 * picture.width()) << "level " << level << " in " << key.name;
                EXPECT_GE(spread.height(), 0.5 * picture.height()) << "level " << level << " in " << key.name;
            }
        }
    gms->setIsFuntionalOn(false);
}

// No two boxes of the map touch, whether their functions are shown or not:
// the pictures draw every box (hidden ones as empty slots).
TEST_F(MapAsAMap, NoTwoBoxesOverlap)
{
    const QRectF picture(QPointF(0, 0), QSizeF(boxes().pictureSize()));
    for (size_t a = 0; a < boxes().count(); ++a) {
        EXPECT_TRUE(picture.contains(boxes().box(a))) << "box " << a;
        for (size_t b = a + 1; b < boxes().count(); ++b)
            EXPECT_FALSE(boxes().box(a).intersects(boxes().box(b))) << "boxes " << a << " and " << b;
    }
}

// The top row of boxes keeps a margin from the picture's top edge like the
// bottom row's from the bottom edge: at 600 pixels high the top boxes touched
// the edge.
TEST_F(MapAsAMap, TheOuterRowsOfBoxesKeepAMarginFromTheEdges)
{
    const double height = boxes().pictureSize().height();
    double top = height, bottom = height;
    for (size_t i = 0; i < boxes().count(); ++i) {
        top = std::min(top, boxes().box(i).top());
        bottom = std::min(bottom, height - boxes().box(i).bottom());
    }
    EXPECT_GE(top, 0.025 * height);
    EXPECT_GE(bottom, 0.025 * height);
    EXPECT_LT(std::abs(top - bottom), 0.03 * height) << "top " << top << ", bottom " << bottom;
}

// The blues tonic and subdominant (I7 and IV7 of the blues style map) stand
// where a musician looks for them: I7 in the tonic column under the tonic,
// IV7 beside it on the subdominant side, one short arrow apart.
TEST_F(MapAsAMap, TheBluesTonicAndSubdominantStandBesideTheTonic)
{
    // The map lists its functions in id order.
    const auto place = [](size_t id) {
        const auto& entries = QRVMapaDataMaster::sharedMapaDataMaster()->mapaFunctionDataArray;
        if (id >= entries.size()) {
            ADD_FAILURE() << "no function " << id;
            return QPointF();
        }
        return QPointF(entries[id].chordFunctionData.relX, entries[id].chordFunctionData.relY);
    };
    const QPointF tonic = place(0), subdominant = place(2), bluesTonic = place(33), bluesFour = place(34);
    EXPECT_NEAR(bluesTonic.x(), tonic.x(), 1e-6);
    EXPECT_GT(bluesTonic.y(), tonic.y());
    EXPECT_NEAR(bluesFour.y(), bluesTonic.y(), 1e-6);
    EXPECT_LT(bluesFour.x(), bluesTonic.x());
    EXPECT_GT(bluesFour.x(), subdominant.x());
    EXPECT_LT(bluesTonic.x() - bluesFour.x(), 0.2);
}

// Every cadence arrow joins neighbours: those from a subdominant to a
// dominant chord cross the tonic region, none crosses half the map.
TEST_F(MapAsAMap, CadenceArrowsAreShort)
{
    const auto& cadences = QRVCadencesMaster::sharedCadencesMaster()->cadenceSpritesArray;
    ASSERT_FALSE(cadences.empty());
    const QSizeF size = view->imageSize();
    for (const auto& cadence : cadences) {
        const QPointF from(cadence->p0.x() * size.width(), cadence->p0.y() * size.height());
        const QPointF to(cadence->pf.x() * size.width(), cadence->pf.y() * size.height());
        EXPECT_LE(QLineF(from, to).length(), size.width() / 2.0) << "arrow " << describe(QRectF(from, to));
    }
}

// A two-five bracket joins the ii and the V of one key of resolution: the ii
// of bVII with the V of bVII, not with a dominant of another key.
TEST_F(MapAsAMap, EveryTwoFiveBracketJoinsTheTwoAndTheFiveOfOneKey)
{
    const auto map = QRVMapaDataMaster::sharedMapaDataMaster();
    size_t brackets = 0;
    for (const auto& cadence : QRVCadencesMaster::sharedCadencesMaster()->cadenceSpritesArray) {
        if (cadence->needsArrow)
            continue;
        ++brackets;
        for (const QRVFunctionPair& pair : cadence->functionIdsPairsArray) {
            const QRVFunctionInMapData& two = map->simpleFunction(pair.f0OriginalId)->storedFunction->sMFunction;
            const QRVFunctionInMapData& five = map->simpleFunction(pair.f1OriginalId)->storedFunction->sMFunction;
            EXPECT_EQ(two.f, "ii") << pair.f0OriginalId;
            EXPECT_EQ(five.f, "V") << pair.f1OriginalId;
            EXPECT_EQ(two.f2, five.f2) << pair.f0OriginalId << " > " << pair.f1OriginalId;
        }
    }
    EXPECT_GE(brackets, 8u);
}

// Renders of the map in the dark theme at levels 1, 3 and 7 (C major, chord
// symbols), compared with committed references; run
// scripts/update-reference-images.sh to write new references on purpose.
constexpr double kRenderTolerance = 0.0001;

QImage render(QRVMapImageView& view)
{
    return plat::LayerRenderer::renderToImage(*view.layer(), view.imageSize().toSize(), 1.0);
}

TEST_F(MapAsAMap, DarkRendersAtLevelsOneThreeAndSevenMatchTheirReferences)
{
    // The references show the map with pair colours on, as a new user has
    // them, whatever an earlier test in this process left.
    gms->isPairColorsOn = true;
    const QByteArray update = qgetenv("BREVANT_UPDATE_REFERENCE_IMAGES");
    for (const qint64 level : kLevels) {
        show(kKeys[0].key, level);
        const QImage image = render(*view);
        const QString name = QStringLiteral("render-dark-level%1.png").arg(level);
        if (!update.isEmpty()) {
            QDir().mkpath(QString::fromLocal8Bit(update));
            ASSERT_TRUE(image.save(QDir(QString::fromLocal8Bit(update)).filePath(name)));
            continue;
        }
        const QImage reference(testenv::fixturePath(QStringLiteral("map/") + name));
        ASSERT_FALSE(reference.isNull()) << "missing reference; run scripts/update-reference-images.sh";
        const QString actual = QDir(testenv::storageRoot()).filePath(name);
        image.save(actual);
        EXPECT_LT(stafftest::compareImages(image, reference).share, kRenderTolerance)
            << "the render differs from the reference; see " << actual.toStdString();
    }
}

// A planted defect (one label moved by a few pixels at each level) differs from
// the reference by more than the tolerance.
TEST_F(MapAsAMap, TheRenderComparisonNoticesAMovedLabelAtEveryLevel)
{
    for (const qint64 level : kLevels) {
        show(kKeys[0].key, level);
        const QImage good = render(*view);
        QRVChordInMap& label = view->mapChordLayersArray[0];
        const QPointF place = label.containerLayer->position();
        label.containerLayer->setPosition(place + QPointF(6, 0));
        const QImage moved = render(*view);
        label.containerLayer->setPosition(place);
        EXPECT_GT(stafftest::compareImages(good, moved).share, kRenderTolerance) << "level " << level;
    }
}

} // namespace
