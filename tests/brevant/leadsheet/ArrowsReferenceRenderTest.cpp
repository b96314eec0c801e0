#include "Brevant/leadsheet/QRVArrowsAndBracketsMaster.h"
#include "Platform/graphics/LayerRenderer.h"
#include "Platform/graphics/ShapeLayer.h"

#include "ArrowsSheet.h"
#include "chordwell/notation/ImageCompare.h"
#include "common/TestEnvironment.h"

namespace {

// Share of pixels that may differ from the reference (rasteriser noise);
// the shortest missing mark (the line with its tick) changes 0.00054.
constexpr double tolerance = 0.0002;

// Four systems of two bars with a chord on beats 1 and 3 of every bar: every
// kind of mark once, three of them across a system break, a solid and a
// dotted skip arrow and a repeat mark to the end of the last bar. The mark
// into the chord at `missing` (if any) is left out.
QImage renderSheet(ArrowsSheetFixture& fixture, int missing = -1)
{
    ArrowsSheet sheet(fixture, 4, 2);
    struct Chord {
        qint64 kind, skip;
    };
    const Chord chords[16] = {{-1, -1}, {0, -1}, {1, -1}, {2, -1}, {3, -1},  {4, -1}, {5, 0},  {6, -1},
                              {7, -1},  {8, -1}, {9, -1}, {10, 1}, {11, -1}, {0, -1}, {2, -1}, {4, -1}};
    QPainterPath boxes;
    for (int c = 0; c < 16; ++c) {
        QRVSlashNotaStaff* n = sheet.put(c / 2, (c % 2) * 2, c == missing ? -1 : chords[c].kind, chords[c].skip);
        boxes.addRect(n->containerLayer->convertRectTo(n->chordLayer->frame(), sheet.view.get()));
    }
    sheet.note(7, 2)->repeatArrowAndBracketID = 0;

    sheet.view->setBackgroundColor(Qt::white);
    auto chordBoxes = std::make_shared<plat::ShapeLayer>();
    auto solid = std::make_shared<plat::ShapeLayer>();
    auto dotted = std::make_shared<plat::ShapeLayer>();
    for (const auto& layer : {chordBoxes, solid, dotted}) {
        layer->setFrame(sheet.view->bounds());
        layer->setFillColor(Qt::transparent);
        sheet.view->addSublayer(layer);
    }
    chordBoxes->setStrokeColor(QColor(190, 190, 190));
    chordBoxes->setPath(boxes);
    solid->setStrokeColor(Qt::black);
    dotted->setStrokeColor(QColor(0, 0, 160));
    dotted->setLineDashPattern({6, 3});
    const auto paths = sheet.draw(ArrowsSheetFixture::options());
    EXPECT_TRUE(paths);
    if (paths)
        QRVArrowsAndBracketsMaster::applyArrowsAndBrackets(*paths, *solid, *dotted, true);
    return plat::LayerRenderer::renderToImage(*sheet.view, QSize(1000, 800), 1.0, Qt::white);
}

QImage reference(const QString& name)
{
    return QImage(testenv::fixturePath(QStringLiteral("arrows/") + name));
}

class ArrowsReferenceRender : public ArrowsSheetFixture { };

TEST_F(ArrowsReferenceRender, EveryKindMatchesTheReference)
{
    slashtest::matchReference(renderSheet(*this), QStringLiteral("arrows_every_kind.png"), tolerance,
                              QStringLiteral("arrows"));
}

TEST_F(ArrowsReferenceRender, AMissingMarkExceedsTheTolerance)
{
    const QImage ref = reference(QStringLiteral("arrows_every_kind.png"));
    ASSERT_FALSE(ref.isNull());
    // The circled arrow into the tenth chord, the stepped arrow into the
    // eleventh, the line with its tick into the last.
    for (const int missing : {9, 10, 15}) {
        SCOPED_TRACE(missing);
        EXPECT_GT(stafftest::compareImages(renderSheet(*this, missing), ref).share, tolerance);
    }
}

} // namespace
