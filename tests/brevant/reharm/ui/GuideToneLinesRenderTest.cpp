// Guide-tone lines on the lead sheet as pictures, against reference renders
// in tests/fixtures/reharm (rewritten on purpose by
// scripts/update-reference-images.sh): a fixed eight-bar ii-V-I song in C
// with a line of thirds and sevenths in the treble and in the bass. A target
// moved a semitone exceeds the tolerance.
#include "brevant/leadsheet/ui/LeadSheetTestSupport.h"

#include "Brevant/analysis/QRVReharmMaster.h"
#include "Brevant/analysis/QRVTargetNotesMaster.h"
#include "Platform/foundation/RandomSource.h"
#include "Platform/graphics/Layer.h"
#include "Platform/graphics/LayerRenderer.h"

namespace {

// Share of differing pixels a render may show against its reference (text
// rasterisation differs slightly between machines); one note head a staff
// step off differs by more.
constexpr double kTolerance = 0.00005;

// The "Guide-Tone Lines" kind of the target notes.
constexpr qint64 kGuideToneLines = 8;

class GuideToneLinesRender : public LeadSheetFixture {
protected:
    // | Dm7 | G7 | Cmaj7 | Cmaj7 | Dm7 G7 | Cmaj7 | Dm7 G7 | Cmaj7 |, four
    // bars a system, shown with its guide-tone line in the treble (clef 0)
    // or the bass (clef 1).
    void showSong(qint64 clef)
    {
        plat::RandomSource::seed(11);
        settings().isGrand = false;
        settings().clefInt = clef;
        settings().targetNoteID = kGuideToneLines;
        settings().targetPreferHighRange = false;
        settings().isTargetNotesStemless = false;
        auto song = std::make_shared<QRVProgression>();
        song->progHeader = std::make_shared<QRVProgressionHeader>();
        song->progHeader->songName = QStringLiteral("Guide Tones in C");
        song->progHeader->composerName = QStringLiteral("Fixture");
        song->form = std::make_shared<QRVForm>();
        song->functionsList = std::make_shared<QRVFunctionsList>();
        // Map functions on mapa1: 1 ii, 3 V7, 0 I; (function, beats) per
        // chord from the first beat.
        constexpr qint64 ii = 1, V = 3, I = 0;
        const std::pair<qint64, qint64> chords[] = {{ii, 4}, {V, 4}, {I, 4},  {I, 4}, {ii, 2},
                                                    {V, 2},  {I, 4}, {ii, 2}, {V, 2}, {I, 4}};
        const QRVStoredFunction key(map->simpleFunction(0), 0, 65, 2, 0, 0, false, false, 0, 0);
        qint64 beat = 0;
        for (const auto& [function, beats] : chords) {
            song->functionsList->list.push_back(QRVReharmMaster::makeChord(function, key, beats * 960, beat));
            beat += beats;
        }
        for (int b = 0; b < 8; ++b) {
            auto bar = std::make_shared<QRVFormElement>();
            bar->rightBreaksSystem = b == 3;
            bar->hasFinalBarlineRight = b == 7;
            song->form->list.push_back(bar);
        }
        QRVProgressions::sharedProgressions().loadedProgression = song;
        scroll->resize(1200, 700);
        view->resize(scroll->viewport()->width(), view->height());
        view->loadProgression();
        view->highlightNote(-1, false, false, false); // no selection in the picture
        view->redrawScore(false, true, true);
    }

    // The targets of the chords, in order.
    std::vector<int> targets() const
    {
        std::vector<int> midi;
        for (const auto& note : view->notesArray)
            if (note->functionWI && note->functionWI->curTargetExactNote)
                midi.push_back(note->functionWI->curTargetExactNote->midi);
        return midi;
    }

    QImage render() const
    {
        const QSize size(int(view->contentFrame().width()), int(view->contentFrame().height()));
        // On white: the sheet's own background is clear, and ink on a clear
        // picture differs from it only in alpha, which the comparison does
        // not count.
        return plat::LayerRenderer::renderToImage(*view->rootLayer(), size, 1.0, Qt::white);
    }

    static void matchReference(const QImage& image, const QString& name)
    {
        referenceimages::matchReference(image, QStringLiteral("reharm"), name, kTolerance);
    }
};

TEST_F(GuideToneLinesRender, TrebleAndBassLinesMatchTheReferences)
{
    struct Case {
        qint64 clef;
        const char* picture;
        int low, high; // the register's window
    };
    const Case cases[] = {
        {0, "guide-tones-treble.png", QRVTargetNotesMaster::trebleLow, QRVTargetNotesMaster::trebleHigh},
        {1, "guide-tones-bass.png", QRVTargetNotesMaster::bassLow, QRVTargetNotesMaster::bassHigh},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.picture);
        showSong(c.clef);
        // What the picture shows: one target per chord, a third or a seventh
        // of its chord, in the clef's register. The first two chords take
        // fresh picks and the third is measured from the one before it (in
        // the bass from an octave above it); from the fourth chord on the
        // line moves by at most a whole tone.
        const std::vector<int> line = targets();
        ASSERT_EQ(line.size(), 10u);
        const int roots[] = {2, 7, 0, 0, 2, 7, 0, 2, 7, 0};
        const bool minorThird[] = {true, false, false, false, true, false, false, true, false, false};
        for (size_t i = 0; i < line.size(); ++i) {
            EXPECT_GE(line[i], c.low) << i;
            EXPECT_LT(line[i], c.high) << i;
            const int degree = ((line[i] - roots[i]) % 12 + 12) % 12;
            const int third = minorThird[i] ? 3 : 4;
            const int seventh = roots[i] == 0 ? 11 : 10;
            EXPECT_TRUE(degree == third || degree == seventh) << i << ": " << line[i];
            if (i >= 3)
                EXPECT_LE(std::abs(line[i] - line[i - 1]), 2) << i;
        }
        matchReference(render(), QString::fromLatin1(c.picture));
    }
}

TEST_F(GuideToneLinesRender, ATargetMovedASemitoneExceedsTheTolerance)
{
    for (qint64 clef : {0, 1}) {
        SCOPED_TRACE(clef);
        showSong(clef);
        const QImage good = render();
        EXPECT_EQ(stafftest::compareImages(good, good).share, 0.0);
        // The first target on E or B moves up to F or C: a semitone, one
        // staff step; the sheet is laid out again without new targets.
        bool moved = false;
        for (const auto& note : view->notesArray) {
            if (!note->functionWI || !note->functionWI->curTargetExactNote)
                continue;
            auto& target = note->functionWI->curTargetExactNote;
            const int before = target->midi;
            if (before % 12 != 4 && before % 12 != 11)
                continue;
            target = naturalAtStep(target->noteLineRelativeToMiddleC(false) + 1);
            ASSERT_EQ(target->midi, before + 1);
            note->setFunction(note->functionWI);
            moved = true;
            break;
        }
        ASSERT_TRUE(moved);
        view->redrawScore(false, false, true);
        EXPECT_GT(stafftest::compareImages(good, render()).share, kTolerance);
    }
}

} // namespace
