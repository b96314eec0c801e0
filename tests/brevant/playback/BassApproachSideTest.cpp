// The side from which the bass line's chromatic approach leads into the next
// chord.
#include "SongChordsSupport.h"

#include "Brevant/playback/QRVGrooveBeatsFwisFormMap.h"
#include "Platform/foundation/RandomSource.h"

using namespace playbacktest;

namespace {

std::shared_ptr<QRVMIDINoteData> bassNote(int number, double position, double duration)
{
    auto n = std::make_shared<QRVMIDINoteData>();
    n->noteNumber = quint8(number);
    n->position.beats = position;
    n->duration.beats = duration;
    n->velocity = 90;
    return n;
}

class BassApproachSide : public SongChords { };

// The approach replaces the last note of a chord by the semitone next to the
// next chord's first note, on the side the replaced note stands: from above
// when it stands higher than the target, from below otherwise. (A test that
// took either neighbour let a change of side pass.)
TEST_F(BassApproachSide, ApproachComesFromTheSideOfTheNoteItReplaces)
{
    const struct {
        int last, target, approach;
    } cases[] = {
        {50, 48, 49},               // higher: from above
        {60, 48, 49},               // an octave higher: still from above
        {45, 48, 47},               // lower: from below
        {36, 48, 47}, {48, 48, 47}, // the same note: from below
        {40, 52, 51},
    };
    for (const auto& c : cases) {
        int approached = 0, kept = 0;
        for (std::uint64_t seed = 1; seed <= 40; ++seed) {
            plat::RandomSource::seed(seed);
            QRVGrooveBeatsFwisFormMap map;
            for (int e = 0; e < 4; ++e) {
                auto entry = std::make_shared<QRVGrooveBeatFWIMap>(chord(e % 2 ? "4" : "1"), 8 + 4 * e);
                const int first = e == 2 ? c.target : 43;
                const int last = e == 1 ? c.last : 43;
                entry->modalizedNotesArray = {bassNote(first, 8.0 + 4 * e, 1.0), bassNote(last, 11.0 + 4 * e, 1.0)};
                map.beatFwiInArray.push_back(entry);
            }
            map.addChromaticApproaches();
            const int result = map.beatFwiInArray[1]->modalizedNotesArray.back()->noteNumber;
            if (result == c.last) {
                ++kept;
            } else {
                ++approached;
                EXPECT_EQ(result, c.approach) << "last " << c.last << " into " << c.target;
            }
            // The target itself is never moved.
            EXPECT_EQ(map.beatFwiInArray[2]->modalizedNotesArray.front()->noteNumber, c.target);
        }
        EXPECT_GT(approached, 0) << c.last << " into " << c.target;
        EXPECT_GT(kept, 0) << c.last << " into " << c.target;
    }
}

} // namespace
