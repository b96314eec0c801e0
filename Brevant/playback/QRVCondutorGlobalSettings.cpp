/*
 * Holds the conductor's global playback settings as one process-wide instance: mixer and
 * instrument volumes, presets, compressor targets and factors, reverb and transposition, plus
 * per-meter split points and accent volumes. The constructor fills the meter tables. load
 * overwrites only the fields whose keys exist in the platform user defaults, and save writes
 * fields back under the same names. splitPoints and volumes choose a table by meter index and
 * return a copy, and resetShared restores the constructor's values in place.
 */
#include "Brevant/playback/QRVCondutorGlobalSettings.h"

#include "Chordwell/core/QRVData.h"
#include "Platform/foundation/UserDefaults.h"

namespace {

// Builds an accent pattern: one 0.99 for the first beat, then others entries of 0.8. accentThen(3)
// gives {0.99, 0.8, 0.8, 0.8}, the four values of vols44.
std::vector<double> accentThen(int others)
{
    std::vector<double> v{0.99};
    v.insert(v.end(), std::size_t(others), 0.8);
    return v;
}

} // namespace

// Each split table starts as the single value 0. Each volume table gets one entry per beat of its
// meter, so vols128 holds 12 values and vols24 holds two.
QRVCondutorGlobalSettings::QRVCondutorGlobalSettings()
    : datix(&QRVData::sharedQRVData())
    , splitPoints44{0}
    , splitPoints34{0}
    , splitPoints68{0}
    , splitPoints58{0}
    , splitPoints54{0}
    , splitPoints78{0}
    , splitPoints74{0}
    , splitPoints128{0}
    , splitPoints98{0}
    , splitPoints24{0}
    , vols44(accentThen(3))
    , vols34(accentThen(2))
    , vols68(accentThen(5))
    , vols58(accentThen(4))
    , vols54(accentThen(4))
    , vols78(accentThen(6))
    , vols74(accentThen(6))
    , vols128(accentThen(11))
    , vols98(accentThen(8))
    , vols24(accentThen(1))
{
}

QRVCondutorGlobalSettings& QRVCondutorGlobalSettings::shared()
{
    // A function-local static, built on first use; every caller gets this same object.
    static QRVCondutorGlobalSettings instance;
    return instance;
}

void QRVCondutorGlobalSettings::resetShared()
{
    // Assigns a default-built object over the existing one rather than replacing it, so references
    // already taken from shared() stay valid and now see the defaults.
    shared() = QRVCondutorGlobalSettings();
}

void QRVCondutorGlobalSettings::load()
{
    auto& store = plat::UserDefaults::standard();
    // Every read below is guarded by this check, so a key never stored leaves its field at the
    // value it already holds rather than the store's zero or false.
    auto present = [&](const char* key) { return datix->isKeyPresentInUserDefaults(QString::fromLatin1(key)); };
    auto readDouble = [&](const char* key, double& field) {
        if (present(key))
            field = store.doubleForKey(QString::fromLatin1(key));
    };
    auto readBool = [&](const char* key, bool& field) {
        if (present(key))
            field = store.boolForKey(QString::fromLatin1(key));
    };
    auto readInt = [&](const char* key, qint64& field) {
        if (present(key))
            field = store.integerForKey(QString::fromLatin1(key));
    };
    // A compressor target is kept only when the stored integer fits quint8. A stored 300 or -1 is
    // ignored, and targetMidi keeps its previous value.
    auto readTarget = [&](const char* key, QRVMidiCompressor& compressor) {
        if (!present(key))
            return;
        const qint64 value = store.integerForKey(QString::fromLatin1(key));
        if (value >= 0 && value <= 255)
            compressor.targetMidi = quint8(value);
    };
    readDouble("mapPianoVolume", mapPianoVolume);
    readDouble("mapBassVolume", mapBassVolume);
    readDouble("mapMixerVolume", mapMixerVolume);
    readDouble("mapReverbAmount", mapReverbAmount);
    readBool("rollChordsEnabled", rollChordsEnabled);
    readInt("pianoPreset", pianoPreset);
    readInt("bassPreset", bassPreset);
    readInt("drumsPreset", drumsPreset);
    readInt("patternsPreset", patternsPreset);
    readBool("midiOutIsOn", midiOutIsOn);
    readDouble("playAlongMixerVolume", playAlongMixerVolume);
    readDouble("pianoVolume", pianoVolume);
    readDouble("bassVolume", bassVolume);
    readDouble("drumsVolume", drumsVolume);
    readDouble("patternsVolume", patternsVolume);
    readDouble("metronomeVolume", metronomeVolume);
    readDouble("masterAmount", masterAmount);
    readTarget("pianoCompressorTarget", pianoCompressor);
    readTarget("bassCompressorTarget", bassCompressor);
    readTarget("drumsCompressorTarget", drumsCompressor);
    readTarget("patternCompressorTarget", patternCompressor);
    readDouble("pianoCompressorC", pianoCompressor.c);
    readDouble("bassCompressorC", bassCompressor.c);
    readDouble("drumsCompressorC", drumsCompressor.c);
    readDouble("patternCompressorC", patternCompressor.c);
    readDouble("reverbValue", reverbValue);
    readInt("transposition", transposition);
}

void QRVCondutorGlobalSettings::save() const
{
    // Writes each listed field unconditionally, so a later load finds every one of these keys
    // present; compressor targets widen from quint8 to qint64 for setInteger.
    auto& store = plat::UserDefaults::standard();
    auto d = [&](const char* key, double v) { store.setDouble(QString::fromLatin1(key), v); };
    auto b = [&](const char* key, bool v) { store.setBool(QString::fromLatin1(key), v); };
    auto i = [&](const char* key, qint64 v) { store.setInteger(QString::fromLatin1(key), v); };
    d("mapPianoVolume", mapPianoVolume);
    d("mapBassVolume", mapBassVolume);
    d("mapMixerVolume", mapMixerVolume);
    d("mapReverbAmount", mapReverbAmount);
    b("rollChordsEnabled", rollChordsEnabled);
    i("pianoPreset", pianoPreset);
    i("bassPreset", bassPreset);
    i("drumsPreset", drumsPreset);
    i("patternsPreset", patternsPreset);
    b("midiOutIsOn", midiOutIsOn);
    d("playAlongMixerVolume", playAlongMixerVolume);
    d("pianoVolume", pianoVolume);
    d("bassVolume", bassVolume);
    d("drumsVolume", drumsVolume);
    d("patternsVolume", patternsVolume);
    d("metronomeVolume", metronomeVolume);
    d("boostAmount", boostAmount);
    d("masterAmount", masterAmount);
    i("inputIndex", inputIndex);
    i("pianoCompressorTarget", pianoCompressor.targetMidi);
    i("bassCompressorTarget", bassCompressor.targetMidi);
    i("drumsCompressorTarget", drumsCompressor.targetMidi);
    i("patternCompressorTarget", patternCompressor.targetMidi);
    d("pianoCompressorC", pianoCompressor.c);
    d("bassCompressorC", bassCompressor.c);
    d("drumsCompressorC", drumsCompressor.c);
    d("patternCompressorC", patternCompressor.c);
    d("reverbValue", reverbValue);
    i("transposition", transposition);
}

std::vector<qint64> QRVCondutorGlobalSettings::splitPoints(qint64 meter) const
{
    // Meter indices map to tables in this order: 0 is splitPoints44, 1 is splitPoints24, 2 is
    // splitPoints34, and so on. Any index outside 0 to 8, negative included, falls through to
    // splitPoints78.
    switch (meter) {
    case 0:
        return splitPoints44;
    case 1:
        return splitPoints24;
    case 2:
        return splitPoints34;
    case 3:
        return splitPoints68;
    case 4:
        return splitPoints128;
    case 5:
        return splitPoints98;
    case 6:
        return splitPoints54;
    case 7:
        return splitPoints74;
    case 8:
        return splitPoints58;
    default:
        return splitPoints78;
    }
}

std::vector<double> QRVCondutorGlobalSettings::volumes(qint64 meter) const
{
    // Uses the same index-to-meter order as splitPoints, so one meter index selects matching split
    // and volume tables; meter 3 gives vols68, with six values.
    switch (meter) {
    case 0:
        return vols44;
    case 1:
        return vols24;
    case 2:
        return vols34;
    case 3:
        return vols68;
    case 4:
        return vols128;
    case 5:
        return vols98;
    case 6:
        return vols54;
    case 7:
        return vols74;
    case 8:
        return vols58;
    default:
        return vols78;
    }
}
