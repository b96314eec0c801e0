#pragma once
// Songs of the preloaded book built into the play-along sequence and rendered
// offline on the engine's sample clock: the whole trio and each of piano, bass
// and drums alone. Used by the playback tests and the audio bench.
#include "Brevant/map/QRVCustomMapPairMaster.h"
#include "Brevant/playback/QRVConductor.h"
#include "Brevant/playback/QRVGroovesMaster.h"
#include "Brevant/playback/QRVLivePerformance.h"
#include "Brevant/playback/QRVPairVoicingsMaster.h"
#include "Brevant/playback/QRVPlayAlongMaster.h"
#include "Brevant/playback/QRVProgressionChordMidiPlayer.h"
#include "Brevant/songs/QRVProgression.h"
#include "Brevant/songs/QRVProgressionHeader.h"
#include "Brevant/songs/QRVStatusMaster.h"
#include "Chordwell/notation/QRVGlobalRhythmSettings.h"
#include "Chordwell/settings/QRVGlobalMMSettings.h"
#include "Chordwell/settings/QRVGlobalMusicSettings.h"
#include "Platform/audio/MidiSequencer.h"
#include "Platform/audio/SequenceTrack.h"
#include "Platform/audio/SoundEngine.h"
#include "brevant/songs/SongFiles.h"
#include "common/AudioMeasures.h"

#include <QList>

#include <algorithm>
#include <cmath>
#include <string>
#include <utility>
#include <vector>

namespace songrender {

// The songs of the preloaded book, each as its own song text.
inline QList<QByteArray> bookSongs()
{
    return songfiles::bookSongTexts();
}

// The book song with that id; empty when the book has none.
inline QByteArray bookSong(const QString& id)
{
    for (const QByteArray& text : bookSongs())
        if (text.contains("<h>" + id.toUtf8() + ","))
            return text;
    return {};
}

// Opens the song as the lead sheet does before it plays: its meter and
// tempo, the groove of its style, the played order.
inline bool openSong(QRVProgression& song, const QByteArray& text)
{
    if (!song.loadFromData(text))
        return false;
    // Each chord's root and pair in the song's own key, as the lead sheet
    // computes them when it opens the song.
    const QRVMapKeySharpsMinor key = song.progHeader->transposedMapKey();
    song.refreshChordTexts(key.rootMod12, key.accID);
    auto& r = QRVGlobalRhythmSettings::sharedGlobalRhythmSettings();
    r.setTimeSignatureInt(song.progHeader->timeSignature);
    r.setTempo(double(song.progHeader->tempo));
    auto& grooves = QRVGroovesMaster::sharedGroovesMaster();
    grooves.curGrooveIndex = grooves.grooveIndex(song.progHeader->styleID);
    return song.form->computePlayedOrder(true, song.progHeader->timeSignature, *song.functionsList, 1);
}

// Opens the song as the program opens it and plays it: openSong, then its
// own map with that map's voicing player and its performance settings (the
// chromatic approaches among them).
inline bool openAsTheProgramPlaysIt(QRVProgression& song, const QByteArray& text)
{
    if (!openSong(song, text))
        return false;
    QRVLivePerformance::applySongStyle(song);
    return true;
}

// What openAsTheProgramPlaysIt changes (the current map and its pairs, the
// players, their range, the chromatic approaches, the current groove), put
// back when it goes.
class ProgramStyleGuard {
public:
    ProgramStyleGuard()
        : status(QRVStatusMaster::sharedStatusMaster())
        , map(status.curMapaInt)
        , voicingsMax(status.nonTransposedVoicingsMaxMidi)
        , voicingsMin(status.nonTransposedVoicingsMinMidi)
        , pianoApproaches(status.playerUsesChromaticeApproaches)
        , bassApproaches(status.bassUsesChromaticeApproaches)
        , players(QRVPairVoicingsMaster::sharedPairVoicingsMaster()->curPlayersIndexes)
        , groove(QRVGroovesMaster::sharedGroovesMaster().curGrooveIndex)
    {
    }
    ~ProgramStyleGuard()
    {
        const auto voicings = QRVPairVoicingsMaster::sharedPairVoicingsMaster();
        status.curMapaInt = map;
        voicings->curPlayersIndexes = players;
        if (map >= 0 && std::size_t(map) < players.size())
            voicings->setPlayer(map, players[std::size_t(map)]);
        QRVCustomMapPairMaster::shared().loadMap(status.mapas.value(int(map), QStringLiteral("mapa1")));
        status.nonTransposedVoicingsMaxMidi = voicingsMax;
        status.nonTransposedVoicingsMinMidi = voicingsMin;
        status.playerUsesChromaticeApproaches = pianoApproaches;
        status.bassUsesChromaticeApproaches = bassApproaches;
        QRVGroovesMaster::sharedGroovesMaster().curGrooveIndex = groove;
    }
    ProgramStyleGuard(const ProgramStyleGuard&) = delete;
    ProgramStyleGuard& operator=(const ProgramStyleGuard&) = delete;

private:
    QRVStatusMaster& status;
    qint64 map, voicingsMax, voicingsMin;
    bool pianoApproaches, bassApproaches;
    std::vector<qint64> players;
    qint64 groove;
};

// Plays the conductor's sequence from its start through the play-along master
// and renders it offline with a two-second tail (or its first maxSeconds, when
// that is shorter); then stops and renders three seconds more, unheard, so
// that nothing rings into the next render.
inline std::vector<float> renderSequence(QRVConductor& conductor, const std::shared_ptr<QRVPlayAlongMaster>& master,
                                         double maxSeconds = 0.0)
{
    auto& engine = conductor.soundEngine();
    double seconds = conductor.realSequencer->length() * 60.0 /
            QRVGlobalRhythmSettings::sharedGlobalRhythmSettings().tempoInQuarters() +
        2.0;
    if (maxSeconds > 0.0)
        seconds = std::min(seconds, maxSeconds);
    master->play(false);
    auto audio = engine.renderOffline(int(seconds * engine.sampleRate()));
    conductor.stop();
    engine.renderOffline(int(3.0 * engine.sampleRate()));
    return audio;
}

struct SongAudio {
    std::vector<float> mix, piano, bass, drums;
};

// Builds the song's play-along sequence (no target notes, metronome off) and
// renders the trio, then each of its three tracks alone; each render stops
// after maxSeconds when that is given.
inline bool renderSong(QRVConductor& conductor, QRVProgression& song, SongAudio& out, bool solos = true,
                       double maxSeconds = 0.0)
{
    auto& r = QRVGlobalRhythmSettings::sharedGlobalRhythmSettings();
    r.metronomeIsOn = false;
    r.metronomeCountOffIsOn = false;
    if (!QRVProgressionChordMidiPlayer::shared().preparePlayAlongSequence(song, false, false))
        return false;
    conductor.metronomeTrack->clear();
    auto master = std::make_shared<QRVPlayAlongMaster>();
    out.mix = renderSequence(conductor, master, maxSeconds);
    if (!solos)
        return true;
    const auto piano = conductor.pianoTrack->copy();
    const auto bass = conductor.bassTrack->copy();
    const auto drums = conductor.drumsTrack->copy();
    const std::pair<std::shared_ptr<plat::SequenceTrack>, std::vector<float>*> parts[] = {{piano, &out.piano},
                                                                                          {bass, &out.bass},
                                                                                          {drums, &out.drums}};
    for (const auto& [solo, into] : parts) {
        conductor.pianoTrack->clear();
        conductor.bassTrack->clear();
        conductor.drumsTrack->clear();
        plat::SequenceTrack& target = solo == piano ? *conductor.pianoTrack
            : solo == bass                          ? *conductor.bassTrack
                                                    : *conductor.drumsTrack;
        solo->copyAndMerge(target);
        *into = renderSequence(conductor, master, maxSeconds);
    }
    // The sequence as it was built.
    for (const auto& [track, source] : {std::pair{conductor.pianoTrack, piano}, std::pair{conductor.bassTrack, bass},
                                        std::pair{conductor.drumsTrack, drums}}) {
        track->clear();
        source->copyAndMerge(*track);
    }
    return true;
}

// How loud a rendered song is: each track alone (RMS over the music, dBFS;
// -200 for a track that plays nothing) and the trio's peak (dBFS).
struct TrioLevels {
    double piano = -200.0, bass = -200.0, drums = -200.0, peak = -200.0;
    // The distance between the loudest and the softest of the tracks that
    // play (a chorale has no drums).
    double spread() const
    {
        double loudest = -200.0, softest = 0.0;
        for (const double track : {piano, bass, drums})
            if (track > silentBelow) {
                loudest = std::max(loudest, track);
                softest = std::min(softest, track);
            }
        return loudest > silentBelow ? loudest - softest : 0.0;
    }
    static constexpr double silentBelow = -90.0;
};

// The frames from the first to the last sound of the piano or the bass: the
// music, without the drums' lead-in before it and the tail after it.
inline std::pair<std::size_t, std::size_t> musicFrames(const SongAudio& audio)
{
    constexpr float audible = 1e-4f;
    std::size_t first = std::string::npos, last = 0;
    for (const std::vector<float>* track : {&audio.piano, &audio.bass})
        for (std::size_t i = 0; i < track->size(); ++i)
            if (std::abs((*track)[i]) > audible) {
                first = std::min(first, i / 2);
                last = std::max(last, i / 2 + 1);
            }
    if (first == std::string::npos)
        return {0, audio.mix.size() / 2};
    return {first, last};
}

// RMS of both channels over those frames, in dBFS.
inline double rmsOverDb(const std::vector<float>& interleaved, std::pair<std::size_t, std::size_t> frames)
{
    double sum = 0.0;
    const std::size_t to = std::min(frames.second * 2, interleaved.size());
    for (std::size_t i = frames.first * 2; i < to; ++i)
        sum += double(interleaved[i]) * interleaved[i];
    return to <= frames.first * 2 || sum <= 0.0 ? -200.0 : 10.0 * std::log10(sum / double(to - frames.first * 2));
}

inline TrioLevels trioLevels(const SongAudio& audio)
{
    const auto music = musicFrames(audio);
    return {rmsOverDb(audio.piano, music), rmsOverDb(audio.bass, music), rmsOverDb(audio.drums, music),
            audiomeasure::peakDb(audio.mix)};
}

} // namespace songrender
