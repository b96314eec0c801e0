/*
 * Stores the upper-structure preferences. showUsts and ustTensionAmount are handled by name, then
 * the kindKeys table of member pointers covers the seven switches. load() and save() walk that
 * table in the same order. The constructor calls load(), so the shared instance reflects the store
 * from its first use.
 */
#include "Brevant/settings/QRVUSTGlobalPreferences.h"

#include "Chordwell/core/QRVData.h"
#include "Platform/foundation/UserDefaults.h"

namespace {

struct BoolKey {
    const char* key;
    bool QRVUSTGlobalPreferences::*field;
};

// The stored Booleans in the order they are read and written;
// "ustTensionAmount" comes second, between "showUsts" and these.
const BoolKey kindKeys[] = {{"majorUstOn", &QRVUSTGlobalPreferences::majorUstOn},
                            {"minorUstOn", &QRVUSTGlobalPreferences::minorUstOn},
                            {"augmentedUstOn", &QRVUSTGlobalPreferences::augmentedUstOn},
                            {"quartal47UstOn", &QRVUSTGlobalPreferences::quartal47UstOn},
                            {"quartalmaj74UstOn", &QRVUSTGlobalPreferences::quartalmaj74UstOn},
                            {"quartalmaj7S4UstOn", &QRVUSTGlobalPreferences::quartalmaj7S4UstOn},
                            {"avoidTension13InMinor7", &QRVUSTGlobalPreferences::avoidTension13InMinor7}};

} // namespace

QRVUSTGlobalPreferences::QRVUSTGlobalPreferences()
    : datix(&QRVData::sharedQRVData())
{
    load();
}

QRVUSTGlobalPreferences& QRVUSTGlobalPreferences::sharedUSTGlobalPreferences()
{
    // Built on the first call; the constructor's load() reads the store at that moment.
    static QRVUSTGlobalPreferences shared;
    return shared;
}

std::vector<qint64> QRVUSTGlobalPreferences::enabledUstKinds() const
{
    // Kind IDs are pushed in field order, so 5 comes before 4. With all kinds on, the result is
    // {0, 1, 2, 3, 5, 4}; with all off, it is empty. avoidTension13InMinor7 adds nothing here.
    std::vector<qint64> kinds;
    if (majorUstOn)
        kinds.push_back(0);
    if (minorUstOn)
        kinds.push_back(1);
    if (augmentedUstOn)
        kinds.push_back(2);
    if (quartal47UstOn)
        kinds.push_back(3);
    if (quartalmaj74UstOn)
        kinds.push_back(5);
    if (quartalmaj7S4UstOn)
        kinds.push_back(4);
    return kinds;
}

void QRVUSTGlobalPreferences::load()
{
    auto& store = plat::UserDefaults::standard();
    const QString show = QStringLiteral("showUsts");
    const QString tension = QStringLiteral("ustTensionAmount");
    // Each key is read only when present; an absent key keeps the field's current value.
    if (datix->isKeyPresentInUserDefaults(show))
        showUsts = store.boolForKey(show);
    if (datix->isKeyPresentInUserDefaults(tension))
        ustTensionAmount = store.integerForKey(tension);
    for (const auto& k : kindKeys) {
        const QString key = QString::fromLatin1(k.key);
        if (datix->isKeyPresentInUserDefaults(key))
            this->*k.field = store.boolForKey(key);
    }
}

void QRVUSTGlobalPreferences::save() const
{
    auto& store = plat::UserDefaults::standard();
    // All nine keys are written every time, whatever their values.
    store.setBool(QStringLiteral("showUsts"), showUsts);
    store.setInteger(QStringLiteral("ustTensionAmount"), ustTensionAmount);
    for (const auto& k : kindKeys)
        store.setBool(QString::fromLatin1(k.key), this->*k.field);
}
