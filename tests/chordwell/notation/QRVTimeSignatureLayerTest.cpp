/*
 * Checks how a time signature layer builds its digit layers. The constructor flag false gives the
 * grand form, with four digit layers under contentLayer, and true gives two. clearContent removes
 * the digit layers but keeps the numbers and the layer objects.
 */
#include "Chordwell/notation/QRVTimeSignatureLayer.h"

#include "Platform/graphics/TextLayer.h"

#include <gtest/gtest.h>

TEST(QRVTimeSignatureLayer, GrandFormHoldsFourDigitLayersInOrder)
{
    QRVTimeSignatureLayer full(false);
    const auto& subs = full.contentLayer->sublayers();
    ASSERT_EQ(subs.size(), 4u);
    EXPECT_EQ(subs[0], full.nominatorLayer);
    EXPECT_EQ(subs[1], full.denominatorLayer);
    EXPECT_EQ(subs[2], full.lowGrandNominatorLayer);
    EXPECT_EQ(subs[3], full.lowGrandDenominatorLayer);
    EXPECT_EQ(full.nominator, 4);
    EXPECT_EQ(full.denominator, 4);

    // In the simple form the low grand digit layers exist but are never attached.
    QRVTimeSignatureLayer simple(true);
    ASSERT_EQ(simple.contentLayer->sublayers().size(), 2u);
    EXPECT_EQ(simple.lowGrandNominatorLayer->superlayer(), nullptr);
}

TEST(QRVTimeSignatureLayer, ClearingKeepsTheNumbersAndTheLayers)
{
    QRVTimeSignatureLayer layer(false);
    layer.nominator = 6;
    layer.denominator = 8;
    layer.clearContent();
    EXPECT_TRUE(layer.contentLayer->sublayers().empty());
    EXPECT_EQ(layer.nominator, 6);
    EXPECT_EQ(layer.denominator, 8);
    // The cleared layer is still whole, so it can be attached again.
    EXPECT_TRUE(layer.contentLayer->addSublayer(layer.nominatorLayer));
}
