// The instruments as pictures, against reference renders in
// tests/fixtures/instruments (rewritten on purpose by
// scripts/update-reference-images.sh): the chord diagram on C and F#, the
// fretboard on F in plain and degree colours, both keyboards. A planted
// fault (a dot a fret off, a missing barre, a wrong key colour) exceeds the
// tolerance.
#include "Brevant/instruments/QRVGuitarChord.h"
#include "Brevant/instruments/ui/QRVGuitarView.h"
#include "Brevant/instruments/QRVKeyColor.h"
#include "Brevant/instruments/ui/QRVMIDIKeyKeyboard.h"
#include "Chordwell/settings/QRVGlobalStructuresSettings.h"
#include "Platform/graphics/Layer.h"
#include "Platform/graphics/LayerRenderer.h"
#include "Platform/graphics/ShapeLayer.h"
#include "chordwell/notation/ImageCompare.h"
#include "common/ReferenceImages.h"

#include <gtest/gtest.h>

namespace {

// Share of differing pixels a render may show against its reference (text
// rasterisation differs slightly between machines).
constexpr double kTolerance = 0.001;

void matchReference(const QImage& image, const QString& name)
{
    referenceimages::matchReference(image, QStringLiteral("instruments"), name, kTolerance);
}

double differingShare(const QImage& a, const QImage& b)
{
    return stafftest::compareImages(a, b).share;
}

// A diagram 120 high with its grid, the default shape on a root, drawn as a
// lead-sheet note draws it, with room for the fret number at its left.
struct Diagram {
    QRVGuitarChord chord;
    std::shared_ptr<plat::Layer> page = std::make_shared<plat::Layer>();
    explicit Diagram(qint64 root)
    {
        const double h = 120, w = 1.25 * h;
        chord.guitarContainerLayer->setBounds(QRectF(0, 0, w, h));
        chord.glayer->setPath(QRVGuitarChord::gridPath(w, h));
        chord.showShape(QRVGuitarChordData::defaultShape(), root);
        chord.guitarDots.placeDots(w, h);
        chord.guitarContainerLayer->setPosition(QPointF(90 + w / 2, 30));
        page->setBounds(QRectF(0, 0, 270, 170));
        page->addSublayer(chord.guitarContainerLayer);
    }
    QImage render() const { return plat::LayerRenderer::renderToImage(*page, QSize(270, 170), 2.0, Qt::white); }
};

struct Fretboard {
    QRVGuitarView view;
    explicit Fretboard(bool degrees)
    {
        QRVGlobalStructuresSettings::sharedGStructuresS().setIsDegreesOn(degrees);
        if (!degrees)
            QRVGlobalStructuresSettings::sharedGStructuresS().setIsNoteNamesOn(true);
        view.resize(580, 200);
        view.setFretCount(14);
        view.showChord(QRVGuitarChordData::defaultShape(), 5);
        view.redraw();
    }
    ~Fretboard() { QRVGlobalStructuresSettings::resetSharedGStructuresS(); }
    QImage render() const
    {
        return plat::LayerRenderer::renderToImage(*view.rootLayer(), view.size(), 2.0, QColor(40, 40, 44));
    }
};

struct Keyboard {
    QRVMIDIKeyKeyboard view;
    Keyboard(qint64 low, qint64 high, bool closing, const QSize& size)
    {
        view.resize(size);
        view.configure(low, high, closing);
    }
    QImage render() const { return plat::LayerRenderer::renderToImage(*view.rootLayer(), view.size(), 2.0); }
};

std::vector<QRVKeyboardMidiNote> dorianOnD()
{
    // D Dorian for D-7: chord tones D F A C, tensions E G B (B a tension, no avoid).
    return {{2, true, false, false}, {4, false, true, false},  {5, true, false, false}, {7, false, false, true},
            {9, true, false, false}, {11, false, true, false}, {12, true, false, false}};
}

TEST(InstrumentsReferenceRender, DiagramsOnCAndFSharpMatchTheReferences)
{
    matchReference(Diagram(0).render(), QStringLiteral("diagram-default-on-C.png"));
    matchReference(Diagram(6).render(), QStringLiteral("diagram-default-on-F-sharp.png"));
}

TEST(InstrumentsReferenceRender, FretboardsOnFMatchTheReferences)
{
    matchReference(Fretboard(false).render(), QStringLiteral("fretboard-default-on-F-plain.png"));
    matchReference(Fretboard(true).render(), QStringLiteral("fretboard-default-on-F-degrees.png"));
}

TEST(InstrumentsReferenceRender, KeyboardsMatchTheReferences)
{
    Keyboard chords(36, 84, true, QSize(714, 140));
    chords.view.showMidiString(QStringLiteral("48-55-64-70"));
    matchReference(chords.render(), QStringLiteral("voicings-keyboard.png"));
    Keyboard scales(0, 24, false, QSize(406, 140));
    for (QRVKeyLayer& key : scales.view.keysArray)
        key.isShowingTension = true;
    scales.view.showScaleNotes(dorianOnD());
    matchReference(scales.render(), QStringLiteral("scales-keyboard.png"));
}

TEST(InstrumentsReferenceRender, PlantedFaultsExceedTheTolerance)
{
    // A dot a fret off.
    Diagram diagram(0);
    const QImage good = diagram.render();
    EXPECT_EQ(differingShare(good, good), 0.0);
    auto& dot = *diagram.chord.guitarDots.dotsArray[3].dotLayer;
    dot.setPosition(dot.position() + QPointF(0, 30));
    EXPECT_GT(differingShare(good, diagram.render()), kTolerance);
    // No barre.
    Diagram noBarre(0);
    noBarre.chord.guitarDots.barLayer->setHidden(true);
    EXPECT_GT(differingShare(good, noBarre.render()), kTolerance);
    // A wrong key colour: the voicing's root key in the selected colour.
    Keyboard chords(36, 84, true, QSize(714, 140));
    chords.view.showMidiString(QStringLiteral("48-55-64-70"));
    const QImage keys = chords.render();
    chords.view.keysArray[12].layer->setFillColor(QRVKeyColor::shared().color(1, false));
    EXPECT_GT(differingShare(keys, chords.render()), kTolerance);
}

} // namespace
