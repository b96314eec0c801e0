/*
 * Saves the playback settings to the user-defaults store and builds the metronome tables of each
 * meter. forEachKey lists every stored key with its field once, so load() and save() use the same
 * names and types. load() skips the two written-only keys and any key missing from the store.
 * kMeters maps a meter number to member pointers into any instance's split-point and volume
 * vectors. The constructor fills those vectors with defaults, and splitPoints() and volumes() read
 * them back through the same row.
 */
#include "Brevant/settings/QRVCondutorGlobalSettings.h"

#include "Chordwell/core/QRVData.h"
#include "Platform/foundation/UserDefaults.h"

#include <type_traits>

namespace {

using Settings = QRVCondutorGlobalSettings;

// Builds one bar's default volumes: the first beat accented at 0.99, then `others` beats at 0.8.
// For example, others = 2 gives {0.99, 0.8, 0.8}.
std::vector<double> accentThen(int others)
{
    std::vector<double> v{0.99};
    v.insert(v.end(), std::size_t(others), 0.8);
    return v;
}

// The metronome tables of one meter and its beats per bar.
struct MeterTables {
    // These are member pointers rather than vectors, so one constant table can reach the fields of
    // any instance.
    std::vector<qint64> Settings::*splitPoints;
    std::vector<double> Settings::*volumes;
    int beats;
};

// Indexed by meter number; any other number takes the last row (7/8).
constexpr MeterTables kMeters[] = {
    {&Settings::splitPoints44, &Settings::vols44, 4},    {&Settings::splitPoints24, &Settings::vols24, 2},
    {&Settings::splitPoints34, &Settings::vols34, 3},    {&Settings::splitPoints68, &Settings::vols68, 6},
    {&Settings::splitPoints128, &Settings::vols128, 12}, {&Settings::splitPoints98, &Settings::vols98, 9},
    {&Settings::splitPoints54, &Settings::vols54, 5},    {&Settings::splitPoints74, &Settings::vols74, 7},
    {&Settings::splitPoints58, &Settings::vols58, 5},    {&Settings::splitPoints78, &Settings::vols78, 7},
};

// Picks a meter's row. Numbers from 0 to 8 take their own row; 9, negatives and anything larger
// take the 7/8 row. For example, 3 gives 6/8, while -1 and 42 both give 7/8.
const MeterTables& meterTables(qint64 meter)
{
    constexpr qint64 last = qint64(std::size(kMeters)) - 1;
    // Meter 9 fails `meter < last` but falls to `last` anyway, so it still gets its own row.
    return kMeters[meter >= 0 && meter < last ? meter : last];
}

// Whether load() reads a key back or only save() writes it.
enum class Kept { readAndWritten, writtenOnly };

// Calls visit(key, field, kept) for every stored key, in the order they are
// written; S is the settings, const when saving. A compressor target is the
// only quint8 field.
template <typename S, typename Visit>
void forEachKey(S& s, Visit&& visit)
{
    // Keys are visited in this order, and save() writes them in the same order.
    constexpr Kept both = Kept::readAndWritten;
    visit("mapPianoVolume", s.mapPianoVolume, both);
    visit("mapBassVolume", s.mapBassVolume, both);
    visit("mapMixerVolume", s.mapMixerVolume, both);
    visit("mapReverbAmount", s.mapReverbAmount, both);
    visit("rollChordsEnabled", s.rollChordsEnabled, both);
    visit("pianoPreset", s.pianoPreset, both);
    visit("bassPreset", s.bassPreset, both);
    visit("drumsPreset", s.drumsPreset, both);
    visit("patternsPreset", s.patternsPreset, both);
    visit("midiOutIsOn", s.midiOutIsOn, both);
    visit("playAlongMixerVolume", s.playAlongMixerVolume, both);
    visit("pianoVolume", s.pianoVolume, both);
    visit("bassVolume", s.bassVolume, both);
    visit("drumsVolume", s.drumsVolume, both);
    visit("patternsVolume", s.patternsVolume, both);
    visit("metronomeVolume", s.metronomeVolume, both);
    // boostAmount and inputIndex are written but never read back, so every run starts with their
    // defaults.
    visit("boostAmount", s.boostAmount, Kept::writtenOnly);
    visit("masterAmount", s.masterAmount, both);
    visit("inputIndex", s.inputIndex, Kept::writtenOnly);
    // The compressor targets are the quint8 fields; load() range-checks them and save() widens
    // them to qint64.
    visit("pianoCompressorTarget", s.pianoCompressor.targetMidi, both);
    visit("bassCompressorTarget", s.bassCompressor.targetMidi, both);
    visit("drumsCompressorTarget", s.drumsCompressor.targetMidi, both);
    visit("patternCompressorTarget", s.patternCompressor.targetMidi, both);
    visit("pianoCompressorC", s.pianoCompressor.c, both);
    visit("bassCompressorC", s.bassCompressor.c, both);
    visit("drumsCompressorC", s.drumsCompressor.c, both);
    visit("patternCompressorC", s.patternCompressor.c, both);
    visit("reverbValue", s.reverbValue, both);
    visit("transposition", s.transposition, both);
}

} // namespace

QRVCondutorGlobalSettings::QRVCondutorGlobalSettings()
    : datix(&QRVData::sharedQRVData())
{
    // Each meter starts with the single split point 0 and one volume per beat. For example, 6/8
    // gets 6 volumes, with the accent first.
    for (const auto& meter : kMeters) {
        this->*meter.splitPoints = {0};
        this->*meter.volumes = accentThen(meter.beats - 1);
    }
}

QRVCondutorGlobalSettings& QRVCondutorGlobalSettings::shared()
{
    // A function-local static is built on the first call, and its construction is thread-safe.
    static QRVCondutorGlobalSettings instance;
    return instance;
}

void QRVCondutorGlobalSettings::resetShared()
{
    // This assigns over the existing object, so references already taken from shared() stay valid.
    // It does not read the store.
    shared() = QRVCondutorGlobalSettings();
}

void QRVCondutorGlobalSettings::load()
{
    auto& store = plat::UserDefaults::standard();
    forEachKey(*this, [&](const char* name, auto& field, Kept kept) {
        const QString key = QString::fromLatin1(name);
        // The presence check lets a missing key keep its default instead of taking the store's
        // zero or false.
        if (kept == Kept::writtenOnly || !datix->isKeyPresentInUserDefaults(key))
            return;
        using Field = std::remove_reference_t<decltype(field)>;
        if constexpr (std::is_same_v<Field, double>) {
            field = store.doubleForKey(key);
        } else if constexpr (std::is_same_v<Field, bool>) {
            field = store.boolForKey(key);
        } else if constexpr (std::is_same_v<Field, qint64>) {
            field = store.integerForKey(key);
        } else {
            // Any field type not handled above fails to compile here.
            static_assert(std::is_same_v<Field, quint8>);
            const qint64 value = store.integerForKey(key);
            // A stored 90 becomes 90, while 300 or -1 leave the current target unchanged.
            if (value >= 0 && value <= 255)
                field = quint8(value);
        }
    });
}

void QRVCondutorGlobalSettings::save() const
{
    auto& store = plat::UserDefaults::standard();
    // save() ignores `kept`, so written-only keys are stored too.
    forEachKey(*this, [&](const char* name, const auto& field, Kept) {
        const QString key = QString::fromLatin1(name);
        using Field = std::remove_cvref_t<decltype(field)>;
        if constexpr (std::is_same_v<Field, double>)
            store.setDouble(key, field);
        else if constexpr (std::is_same_v<Field, bool>)
            store.setBool(key, field);
        else
            store.setInteger(key, qint64(field));
    });
}

std::vector<qint64> QRVCondutorGlobalSettings::splitPoints(qint64 meter) const
{
    // Returns a copy of the meter's split points, so callers cannot change the stored table.
    return this->*meterTables(meter).splitPoints;
}

std::vector<double> QRVCondutorGlobalSettings::volumes(qint64 meter) const
{
    return this->*meterTables(meter).volumes;
}
