/*
 * Runs the reharmonisation engine over the preloaded book with every level at 3, taking a
 * different song for each of twenty seeds and shuffling on odd seeds. totalTicks sums chord
 * lengths, and the sum must not change. Each output chord's function must lie within the map. A
 * chord whose object was not in the input must last at least 960 ticks, and each chord must start
 * where the one before ends. The result is then written to XML and loaded again, and bars,
 * functions, lengths and realPair.catMID must all come back the same.
 */
#include "ReharmSupport.h"
#include "brevant/playback/SongRender.h"

#include "Brevant/songs/QRVForm.h"
#include "Brevant/songs/QRVProgression.h"
#include "Brevant/songs/QRVProgressionHeader.h"
#include "Chordwell/core/QRVData.h"
#include "Chordwell/core/XMLString.h"
#include "common/QtPrinters.h"

#include <QFile>

#include <set>

using namespace reharmtest;

namespace {

qint64 totalTicks(const QRVFunctionsList& fl)
{
    qint64 total = 0;
    for (const auto& c : fl.list)
        total += c->durationInTicks;
    return total;
}

// Every preloaded song reharmonised with every technique always on, over
// twenty seeds: the song keeps its bars and its length, holds only functions
// of the map, gets no new chord shorter than a quarter note, starts each chord
// where the one before ends, and reads back from its file as written.
TEST_F(ReharmFixture, PreloadedSongsSurviveEveryTechnique)
{
    const QList<QByteArray> songs = songrender::bookSongs();
    ASSERT_GT(songs.size(), 10);
    const qint64 functionCount = qint64(map->simpleFunctionsArray.size());
    qint64 changed = 0;
    for (int seed = 0; seed < 20; ++seed) {
        plat::RandomSource::seed(quint64(seed) + 100);
        const QByteArray& text = songs[seed % songs.size()];
        QRVProgression song;
        ASSERT_TRUE(song.loadFromData(text));
        // The song's meter goes into the shared rhythm settings first; the start check below
        // converts ticks to beats through them.
        QRVGlobalRhythmSettings::sharedGlobalRhythmSettings().setTimeSignatureInt(song.progHeader->timeSignature);
        const qint64 bars = qint64(song.form->list.size());
        const qint64 before = totalTicks(*song.functionsList);
        // Chords are told apart by address: any output pointer not in this set counts as a new
        // chord.
        std::set<const QRVStoredFunction*> original;
        for (const auto& c : song.functionsList->list)
            original.insert(c.get());
        auto out = engine.reharmonize(*song.functionsList, 3, 3, 3, 3, 3, 3, 3, 3, seed % 2 == 1);
        EXPECT_EQ(totalTicks(*out), before) << seed;
        for (size_t i = 0; i < out->list.size(); ++i) {
            const auto& c = out->list[i];
            EXPECT_GE(fid(*c), 0);
            EXPECT_LT(fid(*c), functionCount);
            if (!original.count(c.get())) {
                ++changed;
                EXPECT_GE(c->durationInTicks, 960) << seed << " chord " << i;
            }
            if (i > 0) {
                const auto& p = out->list[i - 1];
                const auto& r = QRVGlobalRhythmSettings::sharedGlobalRhythmSettings();
                // For example, in 4/4 a chord at beat 4 lasting 1920 ticks ends at beat 6, where
                // the next chord must start.
                EXPECT_EQ(p->noteIndexFromProgressionXML + r.ticksToBeatsInt(p->durationInTicks),
                          c->noteIndexFromProgressionXML)
                    << seed << " chord " << i;
            }
        }
        song.functionsList = out;
        const XMLString written = song.xmlString(false);
        QRVProgression again;
        ASSERT_TRUE(again.loadFromData(written.xmlString.toUtf8())) << seed;
        EXPECT_EQ(qint64(again.form->list.size()), bars);
        ASSERT_EQ(again.functionsList->list.size(), out->list.size());
        for (size_t i = 0; i < out->list.size(); ++i) {
            EXPECT_EQ(fid(*again.functionsList->list[i]), fid(*out->list[i]));
            EXPECT_EQ(again.functionsList->list[i]->durationInTicks, out->list[i]->durationInTicks);
            EXPECT_EQ(again.functionsList->list[i]->realPair.catMID, out->list[i]->realPair.catMID);
        }
    }
    // Across twenty runs more than twenty chords must be new, so the techniques really acted.
    EXPECT_GT(changed, 20);
}

} // namespace
