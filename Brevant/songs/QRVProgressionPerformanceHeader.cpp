#include "Brevant/songs/QRVProgressionPerformanceHeader.h"

#include "Brevant/instruments/QRVSoundPrograms.h"
#include "Brevant/playback/QRVConductor.h"
#include "Brevant/settings/QRVCondutorGlobalSettings.h"
#include "Brevant/playback/QRVGroovesMaster.h"
#include "Brevant/playback/QRVPairVoicingsMaster.h"
#include "Brevant/playback/QRVProgressionChordMidiPlayer.h"
#include "Brevant/settings/QRVSlashStaffViewSettigs.h"
#include "Brevant/songs/QRVProgressionHeader.h"
#include "Brevant/songs/QRVStatusMaster.h"
#include "Chordwell/notation/QRVGlobalRhythmSettings.h"
#include "Platform/audio/MidiSequencer.h"
#include "Platform/foundation/FileManager.h"

#include "Brevant/songs/QRVRecordFields.h"
#include <algorithm>
#include <cmath>

#include <QStringList>

namespace {
QString twoDecimals(double value)
{
    return QString::asprintf("%.2f", value);
}
} // namespace

QString QRVProgressionPerformanceHeader::encodedString() const
{
    const QString c = QStringLiteral(",");
    auto b = [](bool v) { return v ? QStringLiteral("1") : QStringLiteral("0"); };
    QString r;
    r += b(prioritizeSameVoicing) + c;
    r += b(bassUsesChromaticeApproaches) + c;
    r += b(playerUsesChromaticeApproaches) + c;
    r += b(addMissingNotes) + c;
    r += QString::number(nonTransposedVoicingsMaxMidi) + c;
    r += QString::number(nonTransposedVoicingsMinMidi) + c;
    r += playersFilename + c;
    r += QStringLiteral("0") + c;
    r += QString::number(tempo) + c;
    r += QString::number(repeats) + c;
    r += twoDecimals(mainVolume) + c;
    r += twoDecimals(pianoVolume) + c;
    r += twoDecimals(bassVolume) + c;
    r += twoDecimals(drumsVolume) + c;
    r += twoDecimals(reverb) + c;
    r += QString::number(grooveID) + c;
    r += QString::number(pianoSoundIndex) + c;
    r += QString::number(bassSoundIndex) + c;
    r += QString::number(drumsSoundsIndex) + c;
    return r;
}

void QRVProgressionPerformanceHeader::read(const QString& fromEncodedString)
{
    const QStringList p = fromEncodedString.split(QLatin1Char(','));
    const qsizetype n = p.size();
    using QRVRecordFields::flag;
    using QRVRecordFields::integer;
    using QRVRecordFields::real;
    if (n > 0)
        prioritizeSameVoicing = flag(p[0]);
    if (n > 1)
        bassUsesChromaticeApproaches = flag(p[1]);
    if (n > 2)
        playerUsesChromaticeApproaches = flag(p[2]);
    if (n > 3)
        addMissingNotes = flag(p[3]);
    if (n > 4)
        nonTransposedVoicingsMaxMidi = integer(p[4], 84);
    if (n > 5)
        nonTransposedVoicingsMinMidi = integer(p[5], 40);
    // Written unescaped and used as a file name: markup or a path is refused.
    if (n > 6 && QRVProgressionHeader::isPlainRecordText(p[6]) &&
        (p[6].isEmpty() || plat::FileManager::isSafeFileName(p[6])))
        playersFilename = p[6];
    if (n > 8)
        tempo = integer(p[8], 60);
    if (n > 9)
        repeats = integer(p[9], 3);
    if (n > 10)
        mainVolume = real(p[10], 1.0);
    if (n > 11)
        pianoVolume = real(p[11], 0.8);
    if (n > 12)
        bassVolume = real(p[12], 0.8);
    if (n > 13)
        drumsVolume = real(p[13], 0.8);
    if (n > 14)
        reverb = real(p[14], 0.5);
    if (n > 15)
        grooveID = integer(p[15], 0);
    if (n > 16)
        pianoSoundIndex = integer(p[16], 0);
    if (n > 17)
        bassSoundIndex = integer(p[17], 0);
    if (n > 18)
        drumsSoundsIndex = integer(p[18], 0);
}

void QRVProgressionPerformanceHeader::markUnset()
{
    *this = QRVProgressionPerformanceHeader();
    addMissingNotes = false;
}

QString QRVProgressionPerformanceHeader::captureLivePerformance()
{
    const QRVStatusMaster& status = QRVStatusMaster::sharedStatusMaster();
    playerUsesChromaticeApproaches = status.playerUsesChromaticeApproaches;
    prioritizeSameVoicing = status.prioritizeSameVoicing;
    bassUsesChromaticeApproaches = status.bassUsesChromaticeApproaches;
    nonTransposedVoicingsMaxMidi = status.transposedVoicingsMaxMidi();
    nonTransposedVoicingsMinMidi = status.transposedVoicingsMinMidi();
    playersFilename = QRVPairVoicingsMaster::sharedPairVoicingsMaster()->playersFilename;
    addMissingNotes = QRVProgressionChordMidiPlayer::shared().addMissingNotes;
    tempo = QRVGlobalRhythmSettings::sharedGlobalRhythmSettings().displayTempo();
    repeats = QRVSlashStaffViewSettigs::sharedSlashStaffViewSettigs().repeatCount;
    const QRVCondutorGlobalSettings& settings = QRVCondutorGlobalSettings::shared();
    // A slider value v from 0 to 1 is kept as the gain 10^(4v) / 10000.
    auto gainOf = [](double v) { return std::pow(10.0, 4.0 * v) / 10000.0; };
    mainVolume = settings.playAlongMixerVolume;
    pianoVolume = gainOf(settings.pianoVolume);
    bassVolume = gainOf(settings.bassVolume);
    drumsVolume = gainOf(settings.drumsVolume);
    reverb = settings.reverbValue;
    const auto groove = QRVGroovesMaster::sharedGroovesMaster().curDrumsGroove();
    grooveID = groove ? groove->grooveID : -1;
    pianoSoundIndex = QRVSoundPrograms::indexOf(QRVSoundPrograms::pianoSoundIndexByProgram(), settings.pianoPreset);
    bassSoundIndex = QRVSoundPrograms::indexOf(QRVSoundPrograms::bassSoundIndexByProgram(), settings.bassPreset);
    drumsSoundsIndex = QRVSoundPrograms::indexOf(QRVSoundPrograms::drumsSoundIndexByProgram(), settings.drumsPreset);
    return encodedString();
}

void QRVProgressionPerformanceHeader::applyToPlayback()
{
    if (playersFilename.isEmpty())
        return;
    QRVStatusMaster& status = QRVStatusMaster::sharedStatusMaster();
    const auto voicings = QRVPairVoicingsMaster::sharedPairVoicingsMaster();
    voicings->setPlayer(status.curMapaInt, voicings->playerIndex(playersFilename));
    status.prioritizeSameVoicing = prioritizeSameVoicing;
    status.bassUsesChromaticeApproaches = bassUsesChromaticeApproaches;
    status.playerUsesChromaticeApproaches = playerUsesChromaticeApproaches;
    QRVProgressionChordMidiPlayer::shared().addMissingNotes = addMissingNotes;
    if (nonTransposedVoicingsMaxMidi != -1)
        status.nonTransposedVoicingsMaxMidi = nonTransposedVoicingsMaxMidi;
    if (nonTransposedVoicingsMinMidi != -1)
        status.nonTransposedVoicingsMinMidi = nonTransposedVoicingsMinMidi;
    applyTempo();
    QRVSlashStaffViewSettigs::sharedSlashStaffViewSettigs().repeatCount = repeats;
    QRVConductor::shared()->setPlayAlongVolumes(mainVolume, pianoVolume, bassVolume, drumsVolume, reverb, -1);
    applyGroove();
    applySounds();
}

void QRVProgressionPerformanceHeader::applySounds() const
{
    QRVCondutorGlobalSettings& settings = QRVCondutorGlobalSettings::shared();
    const auto conductor = QRVConductor::shared();
    struct Sound {
        qint64 index;
        const std::vector<qint64>& programs;
        qint64& preset;
        std::shared_ptr<plat::SamplerInstrument> sampler;
        const char* bank;
    };
    const Sound sounds[] = {
        {pianoSoundIndex, QRVSoundPrograms::pianoSoundPrograms(), settings.pianoPreset, conductor->pianoSampler,
         "pianos"},
        {bassSoundIndex, QRVSoundPrograms::bassSoundPrograms(), settings.bassPreset, conductor->bassSampler, "basses2"},
        {drumsSoundsIndex, QRVSoundPrograms::drumsSoundPrograms(), settings.drumsPreset, conductor->drumsSampler,
         "drumssampler"},
    };
    for (const Sound& sound : sounds) {
        // -1 (not stored) or an index past the list leaves the sound as it is.
        const qint64 program = QRVSoundPrograms::programAt(sound.programs, sound.index);
        if (program == -1 || program == sound.preset)
            continue;
        sound.preset = program;
        if (sound.sampler) // a failed load leaves the sampler as it was
            conductor->loadSoundSet(*sound.sampler, QString::fromLatin1(sound.bank), program);
    }
}

void QRVProgressionPerformanceHeader::applyTempo() const
{
    if (tempo == -1)
        return;
    QRVGlobalRhythmSettings& rhythm = QRVGlobalRhythmSettings::sharedGlobalRhythmSettings();
    rhythm.setTempo(static_cast<double>(tempo));
    if (auto conductor = QRVConductor::shared(); conductor && conductor->realSequencer)
        conductor->realSequencer->setTempo(rhythm.tempoInQuarters());
}

void QRVProgressionPerformanceHeader::applyGroove() const
{
    if (grooveID == -1)
        return;
    QRVGroovesMaster& grooves = QRVGroovesMaster::sharedGroovesMaster();
    const auto& list = grooves.drumsGrooves->meterList();
    const auto found =
        std::find_if(list.begin(), list.end(), [this](const auto& g) { return g && g->grooveID == grooveID; });
    grooves.curGrooveIndex = found == list.end() ? 0 : qint64(found - list.begin());
}
