/*
 * Holds shared program state: the map style files and their names and numbers, the level names,
 * the chosen map, the voicing range and several playback choices. The single instance is built on
 * first use and then reads the stored preferences. savePreferences writes the same keys that
 * loadPreferences reads.
 */
#include "Brevant/songs/QRVStatusMaster.h"

#include "Brevant/map/QRVMapaDataMaster.h"
#include "Brevant/settings/QRVCondutorGlobalSettings.h"
#include "Chordwell/core/QRVData.h"
#include "Platform/foundation/UserDefaults.h"

namespace {

// Map file names pair by index with kStyleNames; both lists hold ten entries.
const QStringList kMapNames{"mapa1", "mapa2", "mapa3", "mapa4", "mapa5", "mapa6", "mapa7", "mapa8", "mapa9", "mapa10"};
const QStringList kStyleNames{"Jazz Standard", "Blues",  "Baroque",      "LateClassical", "Romanticism",
                              "Pop Rock",      "Gospel", "Contemporary", "Quartal",       "Any"};

// For example, "mapa3" gives "Baroque".
QHash<QString, QString> styleNamesByFile()
{
    QHash<QString, QString> names;
    for (int i = 0; i < kMapNames.size(); ++i)
        names.insert(kMapNames[i], kStyleNames[i]);
    return names;
}

// Numbers count from 1, so "mapa1" gives 1 and "mapa10" gives 10.
QHash<QString, qint64> numbersByFile()
{
    QHash<QString, qint64> numbers;
    for (int i = 0; i < kMapNames.size(); ++i)
        numbers.insert(kMapNames[i], i + 1);
    return numbers;
}

} // namespace

QRVStatusMaster& QRVStatusMaster::sharedStatusMaster()
{
    static QRVStatusMaster instance;
    return instance;
}

QRVStatusMaster::QRVStatusMaster()
    : mapas(kMapNames)
    , levelNamesArray{"Basic Diatonic",      "iii & Deceptive", QStringLiteral("SubV \u2022 N6 \u2022 Io7"),
                      "Secondary Dominants", "Blues & Modes",   "Adv. Secondary",
                      "Complete Map"}
    , mapasXMLNameToNameDict(styleNamesByFile())
    , mapasMapInt1Dict(numbersByFile())
    , lastGuitarChordCDataPlayed(QRVGuitarChordData::defaultShape())
{
    // Runs after the tables are built, because it checks the stored map index against mapas.
    loadPreferences();
}

qint64 QRVStatusMaster::indexOfMapa(const QString& name) const
{
    const qint64 index = mapas.indexOf(name);
    // An unknown name gives 0, the same as the first file.
    return index < 0 ? 0 : index;
}

QString QRVStatusMaster::curMapaName() const
{
    // An index outside the list gives mapas[1], "mapa2".
    return mapas.value(int(curMapaInt), mapas.value(1));
}

std::shared_ptr<QRVSimpleFunction> QRVStatusMaster::lastSimpleFunctionRightClickedOnMap() const
{
    const auto& functions = QRVMapaDataMaster::sharedMapaDataMaster()->simpleFunctionsArray;
    // An index that is negative or past the end of the map's functions gives null.
    const qint64 i = lastSimpleFunctionIndexRightClickedOnMap;
    if (i < 0 || i >= qint64(functions.size()))
        return nullptr;
    return functions[size_t(i)];
}

qint64 QRVStatusMaster::transposedVoicingsMaxMidi() const
{
    // The transposition is subtracted; for example, a maximum of 84 with a transposition of 2
    // gives 82.
    return nonTransposedVoicingsMaxMidi - QRVCondutorGlobalSettings::shared().transposition;
}

qint64 QRVStatusMaster::transposedVoicingsMinMidi() const
{
    return nonTransposedVoicingsMinMidi - QRVCondutorGlobalSettings::shared().transposition;
}

void QRVStatusMaster::loadPreferences()
{
    const QRVData& datix = QRVData::sharedQRVData();
    plat::UserDefaults& defaults = plat::UserDefaults::standard();
    if (datix.isKeyPresentInUserDefaults(QStringLiteral("curMapaInt"))) {
        // The index picks a file of mapas: a stored value outside the list
        // falls back to the first launch's style.
        const qint64 stored = defaults.integerForKey(QStringLiteral("curMapaInt"));
        // For example, a stored 12 with ten map files becomes 1.
        curMapaInt = (stored >= 0 && stored < qint64(mapas.size())) ? stored : 1;
    }
    if (datix.isKeyPresentInUserDefaults(QStringLiteral("prioritizeSameVoicing")))
        prioritizeSameVoicing = defaults.boolForKey(QStringLiteral("prioritizeSameVoicing"));
    if (datix.isKeyPresentInUserDefaults(QStringLiteral("bassUsesChromaticeApproaches")))
        bassUsesChromaticeApproaches = defaults.boolForKey(QStringLiteral("bassUsesChromaticeApproaches"));
    if (datix.isKeyPresentInUserDefaults(QStringLiteral("playerUsesChromaticeApproaches")))
        playerUsesChromaticeApproaches = defaults.boolForKey(QStringLiteral("playerUsesChromaticeApproaches"));
    // The voicing ranges in effect when the program ended (a player's own,
    // a song's or the user's), so that a range nobody touched stays.
    const QString maxKey = QStringLiteral("voicingsMaxMidi");
    const QString minKey = QStringLiteral("voicingsMinMidi");
    // The range is read only when both bounds were stored.
    if (datix.isKeyPresentInUserDefaults(maxKey) && datix.isKeyPresentInUserDefaults(minKey)) {
        const qint64 top = defaults.integerForKey(maxKey);
        const qint64 low = defaults.integerForKey(minKey);
        // The pair is kept only when 0 ≤ low < top ≤ 127; for example, 60 and 60 are rejected and
        // the current range stays.
        if (low >= 0 && top <= 127 && low < top) {
            nonTransposedVoicingsMaxMidi = top;
            nonTransposedVoicingsMinMidi = low;
        }
    }
}

void QRVStatusMaster::savePreferences() const
{
    plat::UserDefaults& defaults = plat::UserDefaults::standard();
    // Every key is written on each save, whether or not it was read at start.
    defaults.setInteger(QStringLiteral("curMapaInt"), curMapaInt);
    defaults.setBool(QStringLiteral("prioritizeSameVoicing"), prioritizeSameVoicing);
    defaults.setBool(QStringLiteral("bassUsesChromaticeApproaches"), bassUsesChromaticeApproaches);
    defaults.setBool(QStringLiteral("playerUsesChromaticeApproaches"), playerUsesChromaticeApproaches);
    defaults.setInteger(QStringLiteral("voicingsMaxMidi"), nonTransposedVoicingsMaxMidi);
    defaults.setInteger(QStringLiteral("voicingsMinMidi"), nonTransposedVoicingsMinMidi);
}
