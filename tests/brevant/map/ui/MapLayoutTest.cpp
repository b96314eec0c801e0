#include "Brevant/map/ui/QRVMapImageView.h"
#include "Brevant/map/QRVMapImages.h"
#include "Brevant/map/QRVMapaDataMaster.h"
#include "Brevant/map/ui/QRVMapaViewController.h"
#include "Chordwell/settings/QRVGlobalMMSettings.h"
#include "Chordwell/settings/QRVGlobalMusicSettings.h"
#include "Chordwell/structures/QRVNotesCatalogueMaster.h"
#include "common/QtPrinters.h"
#include "MapKeyGuard.h"

#include <QCoreApplication>
#include <gtest/gtest.h>

namespace {

// Every label the map shows at a level, in a key, lies inside the image and
// overlaps no other shown label: checked at one level of each image band, in
// C major and A minor, with chord symbols and with roman labels.
TEST(MapLayout, VisibleLabelsLieInsideTheImageAndDoNotOverlap)
{
    QRVNotesCatalogueMaster::sharedCatalogMaster();
    auto gms = QRVGlobalMusicSettings::sharedGlobalMusicSettings();
    // The key, the roman labels, the level and the song filter are the
    // process's: the map tests after this one expect them as they were.
    const MapKeyGuard keyGuard;
    struct Restore {
        std::shared_ptr<QRVGlobalMusicSettings> gms;
        bool roman = gms->isFuntionalOn();
        qint64 level = gms->curMapLevel;
        bool hide = gms->hideFunctionsNotInProgression;
        ~Restore()
        {
            gms->setIsFuntionalOn(roman);
            gms->curMapLevel = level;
            gms->hideFunctionsNotInProgression = hide;
        }
    } const restore{gms};
    gms->hideFunctionsNotInProgression = false;
    QRVMapaViewController screen;
    screen.resize(1024, 768);
    screen.loadViewIfNeeded();
    QRVMapImageView* view = screen.mapaImageView;
    ASSERT_NE(view, nullptr);
    const QRectF image(QPointF(0, 0), view->imageSize());
    ASSERT_EQ(view->imageSize(), QSizeF(QRVMapImages::defaultMapSize()));

    const QRVMapKeySharpsMinor keys[] = {{0, 0, false}, {9, 0, true}};
    for (const QRVMapKeySharpsMinor& key : keys) {
        QRVGlobalMMSettings::sharedGlobalMMSettings()->curKeySM = key;
        for (const bool roman : {false, true}) {
            gms->setIsFuntionalOn(roman);
            for (const qint64 level : {1, 3, 5, 7}) {
                gms->curMapLevel = level;
                view->keyDidChange();
                screen.refreshMap();
                std::vector<std::pair<qint64, QRectF>> shown;
                for (const QRVChordInMap& label : view->mapChordLayersArray) {
                    if (label.containerLayer->isHidden())
                        continue;
                    const QString text = label.chordSymbolLayer->string();
                    // The drawn text, not the touch area of short labels.
                    const QRectF frame = label.labelFrameInImage();
                    EXPECT_TRUE(image.contains(frame))
                        << "label " << label.indexInMFCDataArray << " \"" << text.toStdString() << "\" at level "
                        << level << " key " << key.rootMod12;
                    EXPECT_GT(frame.width(), label.chordSymbolLayer->fontSize() * 0.5);
                    EXPECT_GT(frame.height(), label.chordSymbolLayer->fontSize());
                    shown.emplace_back(label.indexInMFCDataArray, frame);
                }
                EXPECT_GT(shown.size(), 0u);
                for (size_t a = 0; a < shown.size(); ++a)
                    for (size_t b = a + 1; b < shown.size(); ++b)
                        EXPECT_FALSE(shown[a].second.intersects(shown[b].second))
                            << "labels " << shown[a].first << " and " << shown[b].first << " overlap at level " << level
                            << " key " << key.rootMod12 << (roman ? " (roman)" : "");
            }
        }
    }
}

} // namespace
