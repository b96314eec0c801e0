/*
 * Tests for the container that lays out the layers of a note's tied figures. It is built from the
 * figures before a barline and those after it. Each figure gets its own figure container in
 * figurasLayers. The container layer stacks the accidental layer first, then the figures in order,
 * then one ties-and-barline layer drawn over them. The checks cover the count and order of those
 * sublayers, the case with no figures, and removeNoteSublayers taking the whole tree down and off
 * its parent.
 */
#include "Chordwell/notation/QRVNotaTiedFigurasContainer.h"

#include "Chordwell/notation/QRVNotaFiguraContainer.h"
#include "Platform/graphics/ShapeLayer.h"
#include "Platform/graphics/TextLayer.h"
#include "StaffTestNotes.h"

#include <gtest/gtest.h>

using stafftest::clone;

namespace {

// Every figure below is cloned from this shared master, so no container is given the master's own
// elements.
QRVRhythmMaster& rm()
{
    return QRVRhythmMaster::sharedRhythmMaster();
}

} // namespace

TEST(QRVNotaTiedFigurasContainer, OneFigureGetsATiesLayerNoFigureNone)
{
    QRVNotaTiedFigurasContainer one({clone(rm().quarter)}, {});
    EXPECT_EQ(one.figurasLayers.size(), 1u);
    ASSERT_NE(one.tiesAndBarlineLayer, nullptr);
    // Tie crescents are filled with the shape layer's default black.
    EXPECT_EQ(one.tiesAndBarlineLayer->fillColor(), QColor(Qt::black));

    // With no figures there is nothing to tie, so no ties layer is made and the accidental layer
    // is the container's only sublayer.
    QRVNotaTiedFigurasContainer none({}, {});
    EXPECT_TRUE(none.figurasLayers.empty());
    EXPECT_EQ(none.tiesAndBarlineLayer, nullptr);
    ASSERT_EQ(none.containerLayer->sublayers().size(), 1u);
    EXPECT_EQ(none.containerLayer->sublayers().front(), none.accLayer);
}

TEST(QRVNotaTiedFigurasContainer, TiedOverABarlineKeepsLayerOrder)
{
    const auto half = clone(rm().half);
    const auto quarter = clone(rm().quarter);
    // The half comes before the barline and the quarter after it, and figurasLayers keeps that
    // order.
    QRVNotaTiedFigurasContainer tied({half}, {quarter});
    ASSERT_EQ(tied.figurasLayers.size(), 2u);
    EXPECT_EQ(tied.figurasLayers[0]->re, half);
    EXPECT_EQ(tied.figurasLayers[1]->re, quarter);
    const auto& subs = tied.containerLayer->sublayers();
    ASSERT_EQ(subs.size(), 4u);
    EXPECT_EQ(subs[0], tied.accLayer);
    EXPECT_EQ(subs[1], tied.figurasLayers[0]->containerLayer);
    EXPECT_EQ(subs[2], tied.figurasLayers[1]->containerLayer);
    EXPECT_EQ(subs[3], tied.tiesAndBarlineLayer);
    // Each figure holds its glyph and then its ledger lines.
    EXPECT_EQ(tied.figurasLayers[0]->containerLayer->sublayers().at(0), tied.figurasLayers[0]->figuraLayer);
    EXPECT_EQ(tied.figurasLayers[0]->containerLayer->sublayers().at(1), tied.figurasLayers[0]->ledgerLayer);
}

TEST(QRVNotaTiedFigurasContainer, RemovingTakesEveryLayerOffScreen)
{
    auto parent = std::make_shared<plat::Layer>();
    QRVNotaTiedFigurasContainer tied({clone(rm().half)}, {clone(rm().quarter)});
    parent->addSublayer(tied.containerLayer);
    // Kept aside because removeNoteSublayers empties figurasLayers, and the figure's own layers
    // must still be checked afterwards.
    const auto figure = tied.figurasLayers[0];
    tied.removeNoteSublayers();
    EXPECT_TRUE(tied.figurasLayers.empty());
    EXPECT_EQ(tied.containerLayer->superlayer(), nullptr);
    EXPECT_TRUE(tied.containerLayer->sublayers().empty());
    EXPECT_TRUE(figure->containerLayer->sublayers().empty());
    EXPECT_TRUE(parent->sublayers().empty());
}
