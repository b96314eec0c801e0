/*
 * Tests of QRVChordInMap, one chord label on the map. A label is built on a parent layer from a
 * QRVChordMapData, an index and the image width and height, and sets its font size, position,
 * anchor and text alignment from them. setLabelText and moveLabel later change its text, box and
 * place, and labelCGColor picks its colour from the current theme and the shared pair-colour
 * setting.
 */
#include "Brevant/map/QRVBRVColorMaster.h"
#include "Brevant/map/QRVChordInMap.h"
#include "Chordwell/core/PlatformExtensions.h"
#include "Chordwell/settings/QRVGlobalMusicSettings.h"
#include "common/QtPrinters.h"

#include <gtest/gtest.h>

namespace {

// The relative place is fixed at (0.25, 0.5), so on a 1000×800 image the label sits at (250, 400).
QRVChordMapData labelData(qint64 fSizeID, qint64 align, qint64 group, bool inverse)
{
    QRVChordMapData data;
    data.relX = 0.25;
    data.relY = 0.5;
    data.fSizeID = fSizeID;
    data.textAlignID = align;
    data.colorGroup = group;
    data.isInverseColor = inverse;
    return data;
}

TEST(ChordLabel, FontSizeBySizeGroupAndImageWidth)
{
    auto parent = std::make_shared<plat::Layer>();
    // Font size is 0.021 × factor × image width. Size IDs 0 to 3 step the factor down by 0.1, and
    // an unknown ID such as 9 gets 1.0. Worked: ID 2 gives 0.021 × 0.8 × 1000 = 16.8.
    const std::pair<qint64, double> cases[] = {{0, 1.0}, {1, 0.9}, {2, 0.8}, {3, 0.7}, {9, 1.0}};
    for (const auto& [id, factor] : cases) {
        QRVChordInMap label(parent, labelData(id, 0, 0, false), 4, 1000, 800);
        EXPECT_NEAR(label.chordSymbolLayer->fontSize(), 0.021 * factor * 1000, 1e-9) << id;
        EXPECT_EQ(label.containerLayer->position(), QPointF(250, 400));
        // A new label starts hidden and keeps its index as the layer value "index".
        EXPECT_TRUE(label.containerLayer->isHidden());
        EXPECT_EQ(label.chordSymbolLayer->value("index").toLongLong(), 4);
    }
}

TEST(ChordLabel, AnchorAndAlignmentFollowTheTextAlignment)
{
    auto parent = std::make_shared<plat::Layer>();
    // The anchor's x follows the alignment for −1, 0 and 1. An unknown ID such as 5 keeps centred
    // text but takes anchor 0, so anchor and alignment are chosen separately.
    const std::tuple<qint64, double, plat::TextLayer::Alignment> cases[] = {
        {0, 0.5, plat::TextLayer::Alignment::center},
        {1, 1.0, plat::TextLayer::Alignment::right},
        {-1, 0.0, plat::TextLayer::Alignment::left},
        {5, 0.0, plat::TextLayer::Alignment::center}};
    for (const auto& [align, anchorX, mode] : cases) {
        QRVChordInMap label(parent, labelData(0, align, 0, false), 0, 1000, 800);
        EXPECT_EQ(label.chordSymbolLayer->anchorPoint(), QPointF(anchorX, 0.5)) << align;
        EXPECT_EQ(label.chordSymbolLayer->alignmentMode(), mode) << align;
    }
}

TEST(ChordLabel, ShortLabelsTakeTheBoundsOfV77UntilMoved)
{
    auto parent = std::make_shared<plat::Layer>();
    QRVChordInMap label(parent, labelData(0, 0, 0, false), 0, 1000, 800);
    const double size = label.chordSymbolLayer->fontSize();
    const QString font = QStringLiteral("Inkpen2Chords-Normal");
    // Built with the widest text it may hold.
    EXPECT_EQ(label.chordSymbolLayer->bounds(), layerBounds(QStringLiteral("V7z/biii"), font, size, 1.5, 1.0));
    // Texts shorter than V77 get the box of V77, not their own.
    for (const QString& text : {QStringLiteral("I"), QStringLiteral("V")}) {
        label.setLabelText(text);
        EXPECT_EQ(label.chordSymbolLayer->bounds(), layerBounds(QStringLiteral("V77"), font, size, 1.5, 1.0));
    }
    label.setLabelText(QStringLiteral("ii7"));
    EXPECT_EQ(label.chordSymbolLayer->bounds(), layerBounds(QStringLiteral("ii7"), font, size, 1.5, 1.0));
    label.setLabelText(QStringLiteral("V"));
    // Once moved, the label takes its own text's box, and its place comes from the arguments: (0.5
    // × 1000, 0.25 × 800) gives (500, 200).
    label.moveLabel(0.5, 0.25);
    EXPECT_EQ(label.chordSymbolLayer->bounds(), layerBounds(QStringLiteral("V"), font, size, 1.5, 1.0));
    EXPECT_EQ(label.containerLayer->position(), QPointF(500, 200));
    EXPECT_EQ(label.chordData.relX, 0.25); // the map data is not changed
    // Relabelling places it from its map data again.
    label.setLabelText(QStringLiteral("V"));
    EXPECT_EQ(label.containerLayer->position(), QPointF(250, 400));
}

TEST(ChordLabel, ColourByGroupInverseFlagPairColoursAndAvailability)
{
    auto parent = std::make_shared<plat::Layer>();
    const QRVBRVColorTheme& theme = QRVBRVColorMaster::sharedColorMaster().currentTheme();
    auto gms = QRVGlobalMusicSettings::sharedGlobalMusicSettings();
    struct Case {
        bool inverse;
        qint64 group;
        QColor off, on;
    };
    // With pair colours off, the group is ignored: the label takes outsideColor, or insideColor
    // when inverse. With them on, group 1 takes the two-five colour of its side, group 2 takes
    // subtwofiveColor on both sides, and any other group keeps the base colour.
    const Case cases[] = {
        {false, 1, theme.outsideColor, theme.twofiveOutsideColor},
        {false, 2, theme.outsideColor, theme.subtwofiveColor},
        {false, 0, theme.outsideColor, theme.outsideColor},
        {true, 1, theme.insideColor, theme.twofiveInsideColor},
        {true, 2, theme.insideColor, theme.subtwofiveColor},
        {true, 7, theme.insideColor, theme.insideColor},
    };
    for (const Case& c : cases) {
        QRVChordInMap label(parent, labelData(0, 0, c.group, c.inverse), 0, 1000, 800);
        gms->isPairColorsOn = false;
        EXPECT_EQ(label.labelCGColor(true, false).rgb(), c.off.rgb()) << c.inverse << " " << c.group;
        gms->isPairColorsOn = true;
        EXPECT_EQ(label.labelCGColor(true, false).rgb(), c.on.rgb()) << c.inverse << " " << c.group;
        EXPECT_EQ(label.labelCGColor(true, false).alphaF(), 1.0f);
        // The second argument keeps the colour but sets alpha to 0.25.
        EXPECT_NEAR(label.labelCGColor(true, true).alphaF(), 0.25, 1e-4);
        EXPECT_EQ(label.labelCGColor(true, true).rgb(), c.on.rgb());
        // Unavailable: white 0.75 at alpha 0, invisible.
        const QColor hidden = label.labelCGColor(false, false);
        EXPECT_EQ(hidden.alphaF(), 0.0f);
        EXPECT_NEAR(hidden.redF(), 0.75, 1e-3);
        EXPECT_NEAR(hidden.blueF(), 0.75, 1e-3);
    }
}

} // namespace
