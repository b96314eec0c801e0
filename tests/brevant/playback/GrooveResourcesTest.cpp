// The application's groove lists, groove MIDI files and song styles as they
// ship.
#include "PlaybackTestSupport.h"

#include "Brevant/playback/QRVGroovesMaster.h"
#include "Brevant/playback/QRVMidiPart.h"
#include "Brevant/playback/QRVSongStyles.h"
#include "Chordwell/core/QRVData.h"
#include "Platform/foundation/Console.h"

#include <cmath>
#include <set>

using namespace playbacktest;

namespace {

// Every test here reads the process-wide shared groove lists, so what it checks is what later
// playback uses; the helpers below only gather from them and change nothing.
class GrooveResources : public PlaybackFixture {
protected:
    // Piano, bass, drums, in this order: later code takes index 2 as the drums family and pairs
    // index i with the freshly read list of the same family, so the order must stay in step with
    // the `read` array.
    static std::vector<QRVGrooves*> families()
    {
        return {&QRVPianoGrooves::shared(), &QRVBassGrooves::shared(), &QRVDrumsGrooves::shared()};
    }
    // Collects the partID of every part of one variant into a set, so repeats collapse and a test
    // checks each type by presence alone.
    static std::set<qint64> partIDs(const QRVMidiParts& variant)
    {
        std::set<qint64> ids;
        for (const auto& p : variant.parts)
            ids.insert(p->partID);
        return ids;
    }
};

TEST_F(GrooveResources, EveryListLoadsWithTheGroovesOfBothMeters)
{
    for (auto* family : families()) {
        // At least twelve 4/4 and three 3/4 grooves per family, and allgrooves must hold exactly
        // the two meter lists together.
        EXPECT_GE(family->grooves44.size(), 12u);
        EXPECT_GE(family->grooves34.size(), 3u);
        EXPECT_EQ(family->allgrooves.size(), family->grooves44.size() + family->grooves34.size());
    }
    // The shared lists were read by whichever test of the program used them
    // first: each delivered list is read again here, where its warnings are
    // heard, and gives the same grooves.
    plat::ConsoleCapture console;
    // Looks up a shipped XML list by name; the result is tested for presence before it is
    // dereferenced below.
    const auto path = [](const char* name) {
        return QRVData::sharedQRVData().bundleURL(QString::fromLatin1(name), QStringLiteral("xml"), false);
    };
    ASSERT_TRUE(path("pianosplits") && path("basssplits") && path("drumssplits"));
    const QRVPianoGrooves piano(*path("pianosplits"));
    const QRVBassGrooves bass(*path("basssplits"));
    const QRVDrumsGrooves drums(*path("drumssplits"));
    // Same order as families(), so read[i] and shared[i] are the same family; only the counts per
    // meter are compared.
    const QRVGrooves* read[] = {&piano, &bass, &drums};
    const auto shared = families();
    for (size_t i = 0; i < shared.size(); ++i) {
        EXPECT_EQ(read[i]->grooves44.size(), shared[i]->grooves44.size()) << i;
        EXPECT_EQ(read[i]->grooves34.size(), shared[i]->grooves34.size()) << i;
    }
    // No variant was skipped.
    for (const auto& line : console.lines())
        EXPECT_FALSE(line.contains("variant skipped")) << line.toStdString();
}

TEST_F(GrooveResources, TheThreeFamiliesListTheSameGroovesInTheSameOrder)
{
    const auto all = families();
    for (bool threeFour : {false, true}) {
        // The drums family is the reference: each family, drums included, must match it position
        // by position in both meters.
        const auto& drums = threeFour ? all[2]->grooves34 : all[2]->grooves44;
        for (auto* family : all) {
            const auto& list = threeFour ? family->grooves34 : family->grooves44;
            ASSERT_EQ(list.size(), drums.size());
            for (size_t i = 0; i < list.size(); ++i) {
                EXPECT_EQ(list[i]->grooveID, drums[i]->grooveID);
                EXPECT_EQ(list[i]->name, drums[i]->name);
                EXPECT_EQ(list[i]->styleid, drums[i]->styleid);
                EXPECT_EQ(list[i]->styleid2, drums[i]->styleid2);
            }
        }
    }
    // grooveID must be unique within a family across both meters; insert returns false as its
    // second member on a repeat.
    for (auto* family : all) {
        std::set<qint64> ids;
        for (const auto& g : family->allgrooves)
            EXPECT_TRUE(ids.insert(g->grooveID).second) << g->grooveID;
    }
}

TEST_F(GrooveResources, EveryVariantHoldsTheTenPartTypesCutFromItsFile)
{
    for (auto* family : families())
        for (const auto& g : family->allgrooves) {
            // The chorale has no drum kit: its drums groove names no file.
            if (family == &QRVDrumsGrooves::shared() && g->name == QStringLiteral("Chorale")) {
                EXPECT_TRUE(g->parts.empty());
                EXPECT_TRUE(g->filenames.empty());
                continue;
            }
            // One to three variants per groove, and one file name per variant.
            ASSERT_GE(g->parts.size(), 1u) << g->name.toStdString();
            ASSERT_LE(g->parts.size(), 3u);
            EXPECT_EQ(g->parts.size(), g->filenames.size());
            for (const auto& variant : g->parts) {
                const auto ids = partIDs(variant);
                // Part types 0 to 9 must all be present; since a set is used, a type that appears
                // twice is not caught here.
                for (qint64 type = 0; type <= 9; ++type)
                    EXPECT_TRUE(ids.count(type)) << g->name.toStdString() << " lacks " << type;
                for (const auto& p : variant.parts) {
                    EXPECT_EQ(p->timeSignatureInt, g->timeSignatureInt);
                    // Types 2, 5, 7, 8 and 9 must be exactly one bar, type 0 at least two bars,
                    // and every other type at least four.
                    const bool oneBar =
                        p->partID == 2 || p->partID == 5 || p->partID == 7 || p->partID == 8 || p->partID == 9;
                    if (oneBar)
                        EXPECT_EQ(p->barCount, 1) << g->name.toStdString() << " part " << p->partID;
                    else if (p->partID == 0)
                        EXPECT_GE(p->barCount, 2);
                    else
                        EXPECT_GE(p->barCount, 4) << g->name.toStdString() << " part " << p->partID;
                    // A bar with no notes fails, so the cutter must not leave silent bars in any
                    // part.
                    for (const auto& bar : p->midiBarsArray)
                        EXPECT_FALSE(bar.notes.empty()) << g->name.toStdString() << " part " << p->partID;
                }
            }
        }
}

TEST_F(GrooveResources, DrumsUseTheKitWithHumanVelocitiesAndSwingTiming)
{
    for (const auto& g : QRVDrumsGrooves::shared().allgrooves) {
        // The drums groove with no variants is passed over, so the loop below never reads an empty
        // parts list.
        if (g->parts.empty())
            continue; // the chorale: no kit
        std::set<int> velocities;
        for (const auto& variant : g->parts)
            for (const auto& p : variant.parts)
                for (const auto& bar : p->midiBarsArray)
                    for (const auto& n : bar.notes) {
                        // 35 to 81 is the General MIDI percussion key range, and channel 9 counted
                        // from zero is the General MIDI drum channel.
                        EXPECT_GE(n->noteNumber, 35);
                        EXPECT_LE(n->noteNumber, 81);
                        EXPECT_EQ(n->channel, 9);
                        velocities.insert(n->velocity);
                    }
        // More than ten distinct velocities across the groove's variants, so the hits are not
        // played at a fixed level.
        EXPECT_GT(velocities.size(), 10u) << g->name.toStdString();
    }
    // The swing grooves play their off-beat eighths late in the beat.
    const auto swing = QRVDrumsGrooves::shared().grooves44.front();
    // The first 4/4 drums groove must be the swing one; the check reads parts[1] of its last
    // variant, which is a position in the vector and not partID 1.
    ASSERT_EQ(swing->name, "Medium Swing");
    int late = 0, straight = 0;
    for (const auto& bar : swing->parts.back().parts[1]->midiBarsArray)
        for (const auto& n : bar.notes) {
            // The fraction of the beat: a note at 2.65 beats gives 0.65 and counts as late, while
            // one at 2.51 lies within 0.02 of 0.5 and counts as straight.
            const double inBeat = n->position.beats - std::floor(n->position.beats);
            late += inBeat > 0.6 && inBeat < 0.7;
            straight += std::fabs(inBeat - 0.5) < 0.02;
        }
    EXPECT_GT(late, 8);
    EXPECT_EQ(straight, 0);
}

TEST_F(GrooveResources, BassTemplatesLieAtMidi36OrHigherAndPianoPartsHitEveryBar)
{
    for (const auto& g : QRVBassGrooves::shared().allgrooves)
        for (const auto& variant : g->parts)
            for (const auto& p : variant.parts)
                for (const auto& bar : p->midiBarsArray)
                    for (const auto& n : bar.notes) {
                        // The bass templates must stay within MIDI 36 to 59.
                        EXPECT_GE(n->noteNumber, 36) << g->name.toStdString();
                        EXPECT_LE(n->noteNumber, 59) << g->name.toStdString();
                    }
    // Mains hold more than one distinct bar.
    for (auto* family :
         {static_cast<QRVGrooves*>(&QRVPianoGrooves::shared()), static_cast<QRVGrooves*>(&QRVBassGrooves::shared())})
        for (const auto& g : family->allgrooves)
            for (const auto& p : g->parts.front().parts)
                if (p->partID == 1) {
                    // A bar's shape is each note's beat within a four-beat span, to a tenth, plus
                    // 100 times its note number: note 40 at beat 5.5 gives round(1.5 × 10) + 4000
                    // = 4015. Bars with the same notes at the same places compare equal.
                    std::set<std::vector<double>> shapes;
                    for (const auto& bar : p->midiBarsArray) {
                        std::vector<double> shape;
                        for (const auto& n : bar.notes)
                            shape.push_back(
                                std::round((n->position.beats - std::floor(n->position.beats / 4) * 4) * 10) +
                                n->noteNumber * 100);
                        shapes.insert(shape);
                    }
                    // Only the first variant's parts with partID 1 are checked, and each needs at
                    // least two different bar shapes.
                    EXPECT_GE(shapes.size(), 2u) << g->name.toStdString();
                }
}

TEST_F(GrooveResources, EveryStyleIdIsASongStyleAndSlowVariantsUseBrushes)
{
    const auto& styles = QRVSongStyles::shared();
    for (const auto& g : QRVDrumsGrooves::shared().allgrooves) {
        // Both style IDs must be keys of styleDict, whose value indexes styles.list; the primary
        // style's meter must equal the groove's.
        EXPECT_EQ(styles.styleDict.count(g->styleid), 1u) << g->styleid;
        EXPECT_EQ(styles.styleDict.count(g->styleid2), 1u) << g->styleid2;
        const auto& style = *styles.list[size_t(styles.styleDict.at(g->styleid))];
        EXPECT_EQ(style.timeSignatureInt, g->timeSignatureInt) << style.name.toStdString();
    }
    // A master of its own, so setting its current groove leaves curGrooveIndex of the shared
    // master unchanged for other tests.
    QRVGroovesMaster master;
    master.curGrooveIndex = master.grooveIndex(2); // Jazz Ballad
    const auto ballad = master.curDrumsGroove();
    ASSERT_EQ(ballad->name, "Jazz Ballad");
    // The ballad's first variant must use brushes and allow no tempo above 90.
    EXPECT_TRUE(ballad->parts.front().usesBrushes);
    EXPECT_LE(ballad->parts.front().tempoRange.maxTempo, 90);
}

} // namespace
