/*
 * Holds the voicing players of the map styles and chooses each chord's piano voicing from the
 * loaded player's table. Construction fixes the per-map player lists, restores the chosen indexes
 * from user defaults and sizes the table, but reads no player file. The first pick, or setPlayer,
 * loads one. pickVoicing draws at random among the higher-priority candidates. pickVoicingNear
 * ranks candidates by distance from the previous voicing, weighted by priority and by decaying
 * counters of recent top notes. Both get their candidates from choiceCandidates, which falls back
 * from the asked inversion to root position, then to a close voicing.
 */
#include "Brevant/playback/QRVPairVoicingsMaster.h"

#include "Brevant/playback/QRVPairVoicingPlayerProilfeParser.h"
#include "Brevant/songs/QRVStatusMaster.h"
#include "Chordwell/core/QRVData.h"
#include "Chordwell/core/QRVRandomBool.h"
#include "Chordwell/core/QRVRandomInt.h"
#include "Chordwell/structures/QRVStoredStructureChordPairs.h"
#include "Platform/foundation/Console.h"
#include "Platform/foundation/UserDefaults.h"

#include <QStringList>
#include <algorithm>
#include <atomic>
#include <cmath>
#include <set>
#include <thread>

namespace {

// The function-local static is created empty on first call. It holds the shared instance until
// setShared replaces it.
std::shared_ptr<QRVPairVoicingsMaster>& sharedSlot()
{
    static std::shared_ptr<QRVPairVoicingsMaster> master;
    return master;
}

// Integer sum; voicingDistance divides it for the truncated mean of a voicing.
qint64 sumOf(const std::vector<qint64>& notes)
{
    qint64 sum = 0;
    for (qint64 n : notes)
        sum += n;
    return sum;
}

// The profile shown for a player whose file is missing: its file name.
QRVVoicingPlayerProfile missingProfile(const QString& filename)
{
    QRVVoicingPlayerProfile profile;
    profile.filename = filename;
    profile.name = filename;
    return profile;
}

// What reading each file does to the profile reader, the files parsed on a
// few threads at once; absent for a file that cannot be read.
std::vector<std::optional<QRVPairVoicingPlayerProilfeParser::FileEvents>>
recordProfileFiles(const std::vector<QString>& filenames)
{
    // An absent bundle path leaves that file's event slot empty, which the caller reports as a
    // missing player.
    std::vector<std::optional<QString>> paths;
    for (const QString& filename : filenames)
        paths.push_back(QRVData::sharedQRVData().bundleURL(filename, QStringLiteral("xml"), false));
    std::vector<std::optional<QRVPairVoicingPlayerProilfeParser::FileEvents>> events(filenames.size());
    // The atomic counter hands each file index to exactly one thread. Each thread writes only its
    // own slots of the pre-sized events vector, so the vector never reallocates while the threads
    // run.
    std::atomic<std::size_t> nextFile{0};
    auto work = [&] {
        for (std::size_t i = nextFile++; i < paths.size(); i = nextFile++) {
            if (paths[i])
                events[i] = QRVPairVoicingPlayerProilfeParser::recordFile(*paths[i]);
        }
    };
    // hardware_concurrency may return 0, and the clamp then gives 1. The loop starts at 1 because
    // the calling thread runs work itself, so 4 threads means 3 spawned plus the caller.
    const unsigned threads = std::clamp(std::thread::hardware_concurrency(), 1u, 4u);
    std::vector<std::thread> workers;
    for (unsigned t = 1; t < threads; ++t)
        workers.emplace_back(work);
    work();
    for (auto& worker : workers)
        worker.join();
    return events;
}

// The counters cover top notes 40 to 90 inclusive, which is 51 slots, each capped at 100.
constexpr qint64 kLowestCountedNote = 40;
constexpr qint64 kHighestCountedNote = 90;
constexpr qint64 kCounterCap = 100;

} // namespace

QRVPairVoicingsMaster::QRVPairVoicingsMaster()
    : jazzStandardsPlayers{"jazzplayer1", "jazzplayer2", "jazzplayer3", "jazzplayer4", "jazzplayer5",
                           "jazzplayer6", "jazzplayer7", "jazzplayer8", "jazzplayer9"}
    , bluesPlayers{"bluesplayer1", "bluesplayer2", "bluesplayer3", "bluesplayer4"}
    , baroquePlayers{"baroqueplayer1", "baroqueplayer2"}
    , classicalPlayers{"classicalplayer1", "classicalplayer2"}
    , romanticPlayers{"romanticplayer1", "romanticplayer2"}
    , popRockPlayers{"poprockplayer1", "poprockplayer2", "poprockplayer3", "poprockplayer4"}
    , gospelPlayers{"gospelplayer1", "gospelplayer2", "gospelplayer3", "gospelplayer4", "gospelplayer5"}
    , contemporaryPlayers{"poprockplayer1"}
    , quartalPlayers{"quartalplayer1", "quartalplayer2", "quartalplayer3"}
    , allPossibilitesPlayers{"anyplayer1", "anyplayer2", "anyplayer3"}
{
    // The position in this list is the map index used by curMapaInt and the "map%1Player" keys.
    // The contemporary map reuses the pop-rock file poprockplayer1.
    playersNamesArrayByMap = {jazzStandardsPlayers, bluesPlayers,          baroquePlayers, classicalPlayers,
                              romanticPlayers,      popRockPlayers,        gospelPlayers,  contemporaryPlayers,
                              quartalPlayers,       allPossibilitesPlayers};
    // Each map's chosen player starts at index 0; this needs the lists above to be built first.
    curPlayersIndexes.assign(playersNamesArrayByMap.size(), 0);
    resetAccumulatedHighNotes();

    // One empty entry per stored chord pair, so a pair index can index the table directly; loading
    // a player file fills it.
    pairsPianoVoicings.assign(QRVStoredStructureChordPairs::sharedStoredStChordPairs().pairs.size(),
                              QRVPairPianoVoicings{});
    // Only the chosen indexes are read here; no player file is opened until a player is loaded.
    loadCurrentPlayers();
}

std::vector<QRVMapPlayersProfiles>& QRVPairVoicingsMaster::playerProfilesByMap()
{
    // The profiles are built once and cached; playerProfilesRead reports whether that has
    // happened.
    if (profilesByMap)
        return *profilesByMap;
    profilesByMap.emplace();
    // Every player's profile, read in full from its file; the file listed on
    // two maps is read twice. The files are parsed side by side and their
    // effects replayed in list order into one reader, which carries values
    // over from file to file.
    std::vector<QString> filenames;
    for (const QStringList& players : playersNamesArrayByMap)
        filenames.insert(filenames.end(), players.begin(), players.end());
    const auto events = recordProfileFiles(filenames);
    // A single reader serves every file, so a value one file leaves out keeps the value from the
    // file replayed before it.
    QRVPairVoicingPlayerProilfeParser reader;
    std::size_t next = 0;
    for (const QStringList& players : playersNamesArrayByMap) {
        QRVMapPlayersProfiles profiles;
        for (const QString& filename : players) {
            reader.curFilename = filename;
            // The running index follows the flattened order in which filenames was built above, so
            // events[next] belongs to this filename.
            if (const auto& fileEvents = events[next++]) {
                reader.replay(*fileEvents);
            } else {
                plat::Console::warning(QStringLiteral("voicing player %1 is missing").arg(filename));
                reader.curPlayer = missingProfile(filename);
            }
            // A file with no "vp" leaves curPlayer as the previous file set it, so that profile is
            // repeated; the fallback applies only while no file has set curPlayer.
            profiles.playerProfiles.push_back(reader.curPlayer.value_or(missingProfile(filename)));
        }
        profilesByMap->push_back(std::move(profiles));
    }
    return *profilesByMap;
}

std::shared_ptr<QRVPairVoicingsMaster> QRVPairVoicingsMaster::sharedPairVoicingsMaster()
{
    auto& master = sharedSlot();
    if (!master)
        master = std::make_shared<QRVPairVoicingsMaster>();
    return master;
}

std::shared_ptr<QRVPairVoicingsMaster> QRVPairVoicingsMaster::sharedIfCreated()
{
    return sharedSlot();
}

void QRVPairVoicingsMaster::setShared(std::shared_ptr<QRVPairVoicingsMaster> master)
{
    sharedSlot() = std::move(master);
}

void QRVPairVoicingsMaster::loadCurrentPlayers()
{
    const auto& data = QRVData::sharedQRVData();
    for (std::size_t i = 0; i < curPlayersIndexes.size(); ++i) {
        // The keys run "map0Player" to "map9Player". Stored values are not range-checked here;
        // loadPlayer resets an out-of-range index to 0.
        const QString key = QStringLiteral("map%1Player").arg(i);
        if (data.isKeyPresentInUserDefaults(key))
            curPlayersIndexes[i] = plat::UserDefaults::standard().integerForKey(key);
    }
}

qint64 QRVPairVoicingsMaster::validMapIndex(qint64 mapIndex) const
{
    // For example, map index -1 or 10 both become map 0.
    if (mapIndex < 0 || mapIndex >= static_cast<qint64>(playersNamesArrayByMap.size()))
        return 0;
    return mapIndex;
}

void QRVPairVoicingsMaster::setPlayer(qint64 mapIndex, qint64 playerIndex)
{
    const qint64 m = validMapIndex(mapIndex);
    // The index is stored before loading, and loadPlayer resets it to 0 when it lies outside the
    // map's list.
    curPlayersIndexes[static_cast<std::size_t>(m)] = playerIndex;
    loadPlayer(m);
    // The status range is updated only when a profile is present after loading.
    if (curPlayer) {
        auto& status = QRVStatusMaster::sharedStatusMaster();
        status.nonTransposedVoicingsMaxMidi = curPlayer->maxMidi;
        status.nonTransposedVoicingsMinMidi = curPlayer->minMidi;
    }
}

qint64 QRVPairVoicingsMaster::playerIndex(const QString& forFilename) const
{
    const QStringList& players = playersNamesArrayByMap[static_cast<std::size_t>(
        validMapIndex(QRVStatusMaster::sharedStatusMaster().curMapaInt))];
    // lastIndexOf returns -1 for an unknown file, which becomes 0; a name listed twice gives its
    // later position.
    return std::max<qint64>(players.lastIndexOf(forFilename), 0);
}

void QRVPairVoicingsMaster::loadPlayer(qint64 index)
{
    const qint64 m = validMapIndex(index);
    const QStringList& players = playersNamesArrayByMap[static_cast<std::size_t>(m)];
    // A reference, so resetting the position writes back into curPlayersIndexes.
    qint64& position = curPlayersIndexes[static_cast<std::size_t>(m)];
    if (position < 0 || position >= players.size())
        position = 0;
    // The chosen player, or when its file cannot be read the map's first
    // player whose file can.
    std::vector<qint64> order{position};
    // With 4 players and position 2, the try order is 2, 0, 1, 3.
    for (qint64 i = 0; i < players.size(); ++i) {
        if (i != position)
            order.push_back(i);
    }
    for (qint64 i : order) {
        const QString& filename = players[static_cast<int>(i)];
        const auto path = QRVData::sharedQRVData().bundleURL(filename, QStringLiteral("xml"), false);
        if (path && loadPlayerFile(*path, filename))
            return;
        // A failed file is reported and the next one is tried; when every file fails, the loop
        // ends with nothing loaded.
        plat::Console::warning(QStringLiteral("voicing player %1 cannot be read").arg(filename));
    }
}

void QRVPairVoicingsMaster::readVoicingAttributes(const QString& text)
{
    const auto fields = QRVPairVoicingPlayerProilfeParser::integerFields(text);
    // Missing fields count as 0. For example, "5,2" gives tension 5, priority 2 and distance 0.
    curTensionAmont = fields.size() > 0 ? fields[0] : 0;
    curPriorityValue = fields.size() > 1 ? fields[1] : 0;
    curDistanceAboveRoot = fields.size() > 2 ? fields[2] : 0;
}

void QRVPairVoicingsMaster::readVoicingMidis(const QString& text)
{
    curMidis = QRVPairVoicingPlayerProilfeParser::integerFields(text);
}

void QRVPairVoicingsMaster::resetAccumulatedHighNotes()
{
    // 90 - 40 + 1 = 51 counters, all set to zero.
    accumulatedHighNotes4090.assign(kHighestCountedNote - kLowestCountedNote + 1, 0);
}

void QRVPairVoicingsMaster::ensurePlayerLoaded()
{
    // The first choice after construction reads the current map's player file here.
    if (!curPlayer)
        loadPlayer(QRVStatusMaster::sharedStatusMaster().curMapaInt);
}

std::vector<QRVPianoVoicingInPair> QRVPairVoicingsMaster::choiceCandidates(qint64 rootMidi, qint64 pairIndex,
                                                                           qint64 inversionID, qint64 maxMidi,
                                                                           qint64 minMidi) const
{
    // Bounds check before indexing the table; an unknown pair yields no candidates.
    if (pairIndex < 0 || pairIndex >= static_cast<qint64>(pairsPianoVoicings.size()))
        return {};
    const QRVPairPianoVoicings& entry = pairsPianoVoicings[static_cast<std::size_t>(pairIndex)];
    auto found = entry.candidates(rootMidi, inversionID, maxMidi, minMidi);
    // When the asked inversion has nothing in range, the root-position list (inversion 0) is tried
    // next.
    if (found.empty())
        found = entry.candidates(rootMidi, 0, maxMidi, minMidi);
    if (!found.empty())
        return found;

    // A close voicing of the pair's chord tones, root lowest.
    const auto& pairs = QRVStoredStructureChordPairs::sharedStoredStChordPairs();
    // This is a second check against the stored pairs, which the table was sized from at
    // construction.
    if (pairIndex >= static_cast<qint64>(pairs.pairs.size()))
        return {};
    const auto pair = pairs.getPairByCatMID(pairIndex);
    QRVPianoVoicingInPair close;
    close.pairCatID = pairIndex;
    close.myInversionID = inversionID;
    qint64 previous = -1;
    // Each tone's pitch class is raised by octaves until it lies above the previous offset, giving
    // an ascending close position. For example, classes 7, 0, 4 become 7, 12, 16.
    for (const auto& tone : pair.chordTones) {
        qint64 offset = tone.midiMod12(0);
        while (offset <= previous)
            offset += 12;
        close.relativeMidis.push_back(offset);
        previous = offset;
    }
    if (close.relativeMidis.empty())
        return {};
    const auto inRange = close.trimmed(rootMidi, maxMidi, minMidi);
    // The trimmed close voicing is used unless trimming leaves it no note, in which case the
    // untrimmed one is returned.
    return {inRange.relativeMidis.empty() ? close : inRange};
}

QRVEnhanceVoicingInfo QRVPairVoicingsMaster::pickVoicing(qint64 rootMidi, qint64 bassMidi, qint64 pairIndex,
                                                         qint64 inversionID, const QString& scaleName,
                                                         const QString& chordSymbol, qint64 maxMidi, qint64 minMidi,
                                                         bool addBass)
{
    ensurePlayerLoaded();
    // The modulo is kept non-negative: for example, -1 becomes 11.
    const qint64 rootMod12 = ((rootMidi % 12) + 12) % 12;
    auto candidates = choiceCandidates(rootMidi, pairIndex, inversionID, maxMidi, minMidi);
    if (candidates.empty()) {
        QRVPianoVoicingInPair none;
        none.pairCatID = pairIndex;
        none.myInversionID = inversionID;
        // An empty voicing yields an info with no notes, and lastMidiStringNoBassPlayed is left
        // unchanged.
        return none.voicingInfo(rootMod12, bassMidi, scaleName, chordSymbol, minMidi, addBass);
    }
    // A stable sort, so candidates with equal priority keep their list order.
    std::stable_sort(candidates.begin(), candidates.end(),
                     [](const QRVPianoVoicingInPair& a, const QRVPianoVoicingInPair& b) {
                         return a.priorityValue > b.priorityValue;
                     });
    const qint64 n = static_cast<qint64>(candidates.size());
    // The upper bound is n - 1 below five candidates and n / 2 from five on. With 8 candidates,
    // the draw lies between 0 and 4, which are the higher priorities after the sort.
    const qint64 k = QRVRandomInt().random(0, n < 5 ? n - 1 : n / 2);
    const auto& chosen = candidates[static_cast<std::size_t>(k)];
    lastMidiStringNoBassPlayed = chosen.midiString(rootMod12, minMidi);
    return chosen.voicingInfo(rootMod12, bassMidi, scaleName, chordSymbol, minMidi, addBass);
}

float QRVPairVoicingsMaster::voicingDistance(const std::vector<qint64>& previous,
                                             const std::vector<qint64>& candidate) const
{
    if (previous.empty() || candidate.empty())
        return 0;
    // Integer means truncate: 60, 64, 67 gives 63. The distance starts as the gap between the two
    // means.
    const qint64 meanP = sumOf(previous) / static_cast<qint64>(previous.size());
    const qint64 meanC = sumOf(candidate) / static_cast<qint64>(candidate.size());
    float d = static_cast<float>(std::llabs(meanP - meanC));
    const bool prioritizeSame = QRVStatusMaster::sharedStatusMaster().prioritizeSameVoicing;
    const bool sameNotes =
        std::set<qint64>(previous.begin(), previous.end()) == std::set<qint64>(candidate.begin(), candidate.end());
    // The same notes again cost 10, or else the same top note does; with the
    // preference for the same voicing on neither costs anything.
    if (!prioritizeSame && (sameNotes || previous.back() == candidate.back()))
        d += 10;
    if (!prioritizeSame) {
        const qint64 highest = *std::max_element(candidate.begin(), candidate.end());
        // The candidate's highest note adds its recent-top counter, so a top note played often
        // lately costs more; tops outside 40 to 90 add nothing.
        if (highest >= kLowestCountedNote && highest <= kHighestCountedNote)
            d += static_cast<float>(accumulatedHighNotes4090[static_cast<std::size_t>(highest - kLowestCountedNote)]);
    }
    return d;
}

QRVEnhanceVoicingInfo QRVPairVoicingsMaster::pickVoicingNear(qint64 rootMidi, qint64 bassMidi, qint64 pairIndex,
                                                             qint64 inversionID, const QString& previousMidiString,
                                                             const QString& scaleName, const QString& chordSymbol,
                                                             qint64 maxMidi, qint64 minMidi, bool addBass)
{
    ensurePlayerLoaded();
    const qint64 rootMod12 = ((rootMidi % 12) + 12) % 12;
    std::vector<qint64> previous;
    // The previous string is split on '-', and unreadable fields count as 0 in its mean.
    for (const QString& field : previousMidiString.split(QLatin1Char('-')))
        previous.push_back(QRVPairVoicingPlayerProilfeParser::strictInteger(field).value_or(0));

    const auto candidates = choiceCandidates(rootMidi, pairIndex, inversionID, maxMidi, minMidi);
    std::vector<vDistance> distances;
    for (std::size_t j = 0; j < candidates.size(); ++j) {
        const auto notes = candidates[j].midis(rootMod12, minMidi);
        // The distance is divided by priority + 1, with a negative priority counted as 0. For
        // example, distance 12 at priority 3 becomes 3.
        const float weight = static_cast<float>(std::max<qint64>(candidates[j].priorityValue, 0) + 1);
        distances.push_back({static_cast<qint64>(j), voicingDistance(previous, notes) / weight});
    }
    std::stable_sort(distances.begin(), distances.end(),
                     [](const vDistance& a, const vDistance& b) { return a.absDistance < b.absDistance; });

    QRVEnhanceVoicingInfo result;
    if (distances.empty()) {
        // With no candidates at all, the choice is handed to pickVoicing.
        result =
            pickVoicing(rootMod12, bassMidi, pairIndex, inversionID, scaleName, chordSymbol, maxMidi, minMidi, addBass);
    } else {
        // The second-nearest voicing is taken when at least two exist and trueBiased draws true;
        // otherwise the nearest is taken.
        const std::size_t pick = distances.size() >= 2 && QRVRandomBool().trueBiased() ? 1 : 0;
        const auto& chosen = candidates[static_cast<std::size_t>(distances[pick].targetIndexInArray)];
        lastMidiStringNoBassPlayed = chosen.midiString(rootMod12, minMidi);
        result = chosen.voicingInfo(rootMod12, bassMidi, scaleName, chordSymbol, minMidi, addBass);
    }
    // Every near pick's top note is counted, including a fallback pick.
    countTopNote(result);
    return result;
}

void QRVPairVoicingsMaster::countTopNote(const QRVEnhanceVoicingInfo& chosen)
{
    const qint64 top = chosen.highestMidi();
    // The chosen top's counter climbs to the cap of 100, and every other counter drops by 1 down
    // to 0. So a top picked 3 times running reaches 3 while the others fade.
    for (qint64 n = kLowestCountedNote; n <= kHighestCountedNote; ++n) {
        qint64& counter = accumulatedHighNotes4090[static_cast<std::size_t>(n - kLowestCountedNote)];
        if (n == top) {
            if (counter < kCounterCap)
                ++counter;
        } else if (counter > 0) {
            --counter;
        }
    }
}

QRVPairVoicingsMaster::NeighbourVoicing QRVPairVoicingsMaster::neighbourVoicing(const QRVEnhanceVoicingInfo& of,
                                                                                bool forward, qint64 maxMidi,
                                                                                qint64 minMidi, bool addBass) const
{
    NeighbourVoicing step{of, 0, 0};
    // For an invalid pair or a voicing with no notes, the given voicing is returned with position
    // and count 0.
    if (of.pairCatID < 0 || of.pairCatID >= static_cast<qint64>(pairsPianoVoicings.size()) || of.midis.empty())
        return step;
    // Only the asked inversion's candidates are stepped through here, without choiceCandidates'
    // fallbacks.
    const auto candidates = pairsPianoVoicings[static_cast<std::size_t>(of.pairCatID)].candidates(
        of.rootMidiMod12, of.inversionID, maxMidi, minMidi);
    step.count = static_cast<qint64>(candidates.size());
    if (candidates.empty())
        return step;
    // The step wraps around: with 4 candidates, forward from 3 gives 0 and backward from 0 gives
    // 3.
    qint64 q = of.indexInPVI + (forward ? 1 : -1);
    if (q >= step.count)
        q = 0;
    else if (q < 0)
        q = step.count - 1;
    step.position = q;
    // The current voicing's first note is passed on as the bass of the neighbour.
    step.voicing = candidates[static_cast<std::size_t>(q)].voicingInfo(of.rootMidiMod12, of.midis.front(), of.scaleName,
                                                                       of.chordSymbol, minMidi, addBass);
    return step;
}
