/*
 * Checks that `QRVNotaFiguraContainer` builds a transparent, unbounded container layer holding the
 * figure text layer and then the ledger shape layer, both coloured with the theme's
 * `normalNoteStaff` colour, and that `removeAllSubLayers` empties it. A second test shows that
 * black is used when the theme lacks that colour.
 */
#include "Chordwell/notation/QRVNotaFiguraContainer.h"
#include "Chordwell/notation/QRVRhythmElement.h"
#include "Chordwell/notation/QRVRhythmMaster.h"
#include "Chordwell/settings/QRVColor.h"
#include "Platform/graphics/Layer.h"
#include "Platform/graphics/ShapeLayer.h"
#include "Platform/graphics/TextLayer.h"

#include <gtest/gtest.h>

TEST(QRVNotaFiguraContainer, LayersInTheNoteColour)
{
    auto& colors = QRVColor::sharedQRVColor();
    // This writes into the shared theme, so the colour stays set for any later test in the same
    // process.
    colors.theme->colorDict.insert(QStringLiteral("normalNoteStaff"), QColor(10, 20, 30));
    const auto element = QRVRhythmElement::makeByCloning(*QRVRhythmMaster::sharedRhythmMaster().quarter);
    QRVNotaFiguraContainer container(element);
    EXPECT_EQ(container.re, element);
    const auto& sublayers = container.containerLayer->sublayers();
    // Order matters: the figure layer is first and the ledger layer second.
    ASSERT_EQ(sublayers.size(), 2u);
    EXPECT_EQ(sublayers[0], container.figuraLayer);
    EXPECT_EQ(sublayers[1], container.ledgerLayer);
    EXPECT_EQ(container.figuraLayer->fontName(), "Opus");
    EXPECT_EQ(container.figuraLayer->foregroundColor(), QColor(10, 20, 30));
    EXPECT_EQ(container.ledgerLayer->strokeColor(), QColor(10, 20, 30));
    EXPECT_EQ(container.figuraLayer->position(), QPointF(0, 0));
    EXPECT_EQ(container.containerLayer->backgroundColor().alpha(), 0);
    // Containers get no bounds of their own.
    EXPECT_TRUE(container.containerLayer->bounds().isEmpty());

    container.removeAllSubLayers();
    EXPECT_TRUE(container.containerLayer->sublayers().empty());
    // A second call on an already empty container must be harmless.
    container.removeAllSubLayers();
}

TEST(QRVNotaFiguraContainer, ThemeWithoutTheNoteColourDrawsBlack)
{
    auto& colors = QRVColor::sharedQRVColor();
    // With the key removed, both layers fall back to black.
    colors.theme->colorDict.remove(QStringLiteral("normalNoteStaff"));
    QRVNotaFiguraContainer container(QRVRhythmMaster::sharedRhythmMaster().eighth);
    EXPECT_EQ(container.figuraLayer->foregroundColor(), QColor(Qt::black));
    EXPECT_EQ(container.ledgerLayer->strokeColor(), QColor(Qt::black));
}
