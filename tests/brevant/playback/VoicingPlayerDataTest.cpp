// The committed voicing-player files, as the players master reads and places
// them: every voicing of every player, on every root, sounds the way a
// pianist would play it with the band.
#include "Brevant/playback/QRVBassFunctionalNote.h"
#include "Brevant/playback/QRVPairVoicingsMaster.h"
#include "Chordwell/core/QRVData.h"
#include "Chordwell/structures/QRVNotesCatalogueMaster.h"

#include <QSet>
#include <gtest/gtest.h>

#include <algorithm>

namespace {

// The highest bass note that sounds while bass and piano play together: the
// bass line is written from G2 to G3 (the two template octaves of the bass
// grooves) and the bass sounds an octave below what is written.
int highestSoundingBass()
{
    int highest = 0;
    for (quint8 octave : {0, 1})
        for (quint8 pc = 0; pc < 12; ++pc)
            highest = std::max(highest, int(QRVBassFunctionalNote::bassMidiNote(pc, octave)));
    return highest - 12;
}

struct Placed {
    QString player;
    qint64 pair, inversion, root;
    std::vector<qint64> notes;
    std::string text() const
    {
        QStringList n;
        for (qint64 note : notes)
            n << QString::number(note);
        return QStringLiteral("%1 pair %2 inversion %3 root %4: %5")
            .arg(player)
            .arg(pair)
            .arg(inversion)
            .arg(root)
            .arg(n.join('-'))
            .toStdString();
    }
};

// Every voicing a player offers, placed on every root in the player's range.
std::vector<Placed> everyPlacedVoicing(int* players)
{
    QRVNotesCatalogueMaster::sharedCatalogMaster();
    QRVPairVoicingsMaster master;
    QSet<QString> files;
    for (const auto& list : master.playersNamesArrayByMap)
        for (const QString& name : list)
            files.insert(name);
    std::vector<Placed> placed;
    *players = 0;
    for (const QString& name : files) {
        const std::optional<QString> path = QRVData::sharedQRVData().bundleURL(name, "xml", false);
        if (!path || !master.loadPlayerFile(*path, name) || !master.curPlayer) {
            ADD_FAILURE() << "cannot read the player " << name.toStdString();
            continue;
        }
        ++*players;
        const qint64 lo = master.curPlayer->minMidi;
        const qint64 hi = master.curPlayer->maxMidi;
        for (const auto& entry : master.pairsPianoVoicings)
            for (qint64 inversion = 0; inversion < 4; ++inversion)
                for (qint64 root = 0; root < 12; ++root)
                    for (const auto& v : entry.candidates(root, inversion, hi, lo))
                        placed.push_back({name, entry.pairCatID, inversion, root, v.midis(root, lo)});
    }
    return placed;
}

TEST(VoicingPlayerData, NoMuddyLowIntervalsAndNoPianoNoteBelowTheBass)
{
    int players = 0;
    const std::vector<Placed> placed = everyPlacedVoicing(&players);
    EXPECT_EQ(players, 34);
    ASSERT_GT(placed.size(), 100000u);
    const int bass = highestSoundingBass();
    EXPECT_EQ(bass, 43) << "written G3 sounds G2";
    int muddy = 0, belowBass = 0;
    for (const Placed& p : placed) {
        std::vector<qint64> notes = p.notes;
        std::sort(notes.begin(), notes.end());
        bool isMuddy = false;
        for (std::size_t i = 0; i < notes.size(); ++i)
            for (std::size_t j = i + 1; j < notes.size(); ++j) {
                const qint64 gap = notes[j] - notes[i];
                // A second below C3, a third below A2 (the lower note counts).
                if ((gap >= 1 && gap <= 2 && notes[i] < 48) || (gap >= 3 && gap <= 4 && notes[i] < 45))
                    isMuddy = true;
            }
        if (isMuddy && ++muddy <= 5)
            ADD_FAILURE() << "a second below C3 or a third below A2: " << p.text();
        if (!notes.empty() && notes.front() < bass && ++belowBass <= 5)
            ADD_FAILURE() << "a piano note below the sounding bass: " << p.text();
    }
    EXPECT_EQ(muddy, 0) << "of " << placed.size();
    EXPECT_EQ(belowBass, 0) << "of " << placed.size();
}

} // namespace
