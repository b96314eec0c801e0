/*
 * Serialises a song's playback settings to the comma record of the "pf" element and back, and
 * fills them from the settings in force. encodedString and read share one positional layout of 19
 * values. Read takes only the values present and keeps the rest. captureLivePerformance gathers
 * its values from several shared settings objects and from the optional live-performance delegate,
 * then returns the encoded record. The delegate lives in a file-level atomic pointer set through
 * the static setter.
 */
#include "Brevant/songs/QRVProgressionPerformanceHeader.h"

#include "Brevant/instruments/QRVSoundPrograms.h"
#include "Brevant/settings/QRVCondutorGlobalSettings.h"
#include "Brevant/settings/QRVSlashStaffViewSettigs.h"
#include "Brevant/songs/QRVLivePerformanceDelegate.h"
#include "Brevant/songs/QRVProgressionHeader.h"
#include "Brevant/songs/QRVStatusMaster.h"
#include "Chordwell/notation/QRVGlobalRhythmSettings.h"
#include "Platform/foundation/FileManager.h"

#include "Brevant/songs/QRVRecordFields.h"
#include <atomic>
#include <cmath>

#include <QStringList>

namespace {
QString twoDecimals(double value)
{
    // Two decimals only: 0.8 is written "0.80", and a gain of 0.0001 (an instrument slider at 0)
    // is written "0.00".
    return QString::asprintf("%.2f", value);
}
} // namespace

QString QRVProgressionPerformanceHeader::encodedString() const
{
    // Every value, the last included, is followed by a comma, so splitting the record gives 20
    // parts with an empty last one, which read ignores.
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
    // Part 7 is always "0", and read never looks at it.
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
    // A part that is present but unreadable takes the fallback given here (84, 40, 60, 3, 1.0,
    // 0.8, 0.5 or 0), not the member's -1. An absent part keeps the current value.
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

namespace {
// Atomic, so the pointer may be set on one thread and read on another. It only holds the pointer
// and nothing here deletes the delegate.
std::atomic<QRVLivePerformanceDelegate*> livePerformance{nullptr};
} // namespace

void QRVProgressionPerformanceHeader::setLivePerformanceDelegate(QRVLivePerformanceDelegate* delegate)
{
    livePerformance = delegate;
}

QRVLivePerformanceDelegate* QRVProgressionPerformanceHeader::livePerformanceDelegate()
{
    return livePerformance;
}

QString QRVProgressionPerformanceHeader::captureLivePerformance()
{
    const QRVStatusMaster& status = QRVStatusMaster::sharedStatusMaster();
    playerUsesChromaticeApproaches = status.playerUsesChromaticeApproaches;
    prioritizeSameVoicing = status.prioritizeSameVoicing;
    bassUsesChromaticeApproaches = status.bassUsesChromaticeApproaches;
    nonTransposedVoicingsMaxMidi = status.transposedVoicingsMaxMidi();
    nonTransposedVoicingsMinMidi = status.transposedVoicingsMinMidi();
    // The voicing player's file, the piano's added chords and the drums
    // groove.
    if (QRVLivePerformanceDelegate* engine = livePerformance)
        engine->capturePlaybackState(*this);
    // Tempo and repeats are read after the delegate runs, so they replace anything the delegate
    // wrote to those fields.
    tempo = QRVGlobalRhythmSettings::sharedGlobalRhythmSettings().displayTempo();
    repeats = QRVSlashStaffViewSettigs::sharedSlashStaffViewSettigs().songRepeatCount();
    const QRVCondutorGlobalSettings& settings = QRVCondutorGlobalSettings::shared();
    // A slider value v from 0 to 1 is kept as the gain 10^(4v) / 10000.
    auto gainOf = [](double v) { return std::pow(10.0, 4.0 * v) / 10000.0; };
    // The main volume is kept as the raw setting, unlike the three instrument volumes.
    mainVolume = settings.playAlongMixerVolume;
    // Examples: slider 0.5 gives 10^2 / 10000 = 0.01, slider 1 gives 1, slider 0 gives 0.0001.
    pianoVolume = gainOf(settings.pianoVolume);
    bassVolume = gainOf(settings.bassVolume);
    drumsVolume = gainOf(settings.drumsVolume);
    reverb = settings.reverbValue;
    pianoSoundIndex = QRVSoundPrograms::indexOf(QRVSoundPrograms::pianoSoundIndexByProgram(), settings.pianoPreset);
    bassSoundIndex = QRVSoundPrograms::indexOf(QRVSoundPrograms::bassSoundIndexByProgram(), settings.bassPreset);
    drumsSoundsIndex = QRVSoundPrograms::indexOf(QRVSoundPrograms::drumsSoundIndexByProgram(), settings.drumsPreset);
    // Only the fields and the returned record change; nothing is saved here.
    return encodedString();
}
