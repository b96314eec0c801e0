/*
 * Moves the map key through one shared instance. Each change stores the key it leaves in
 * previousKey, writes the new key into the global settings' curKeySM, then calls the listener
 * fields in an order fixed for each entry point. changeMapKey and insertPivotModulation return
 * early when the key is unchanged, and so does changeKeyWhilePlaying unless forced;
 * returnToPreviousKey notifies without that check. The pivot path also passes the pivot chord to
 * the map and staff and shows the return button, which returnToPreviousKey hides.
 */
#include "Brevant/map/QRVModulationMaster.h"

#include "Brevant/map/QRVMapaDataMaster.h"
#include "Brevant/settings/QRVSlashStaffViewSettigs.h"
#include "Chordwell/pitch/QRVMusicMaster.h"
#include "Chordwell/settings/QRVGlobalMMSettings.h"
#include "Chordwell/settings/QRVGlobalMusicSettings.h"

#include <algorithm>

QRVModulationMaster& QRVModulationMaster::sharedModulationMaster()
{
    // A function-local static is built once, on the first call, and lives until the program ends;
    // since C++11 its initialisation is thread-safe.
    static QRVModulationMaster shared;
    return shared;
}

// Hands the shared map data to the other constructor, so the singleton searches the same functions
// the map shows.
QRVModulationMaster::QRVModulationMaster()
    : QRVModulationMaster(QRVMapaDataMaster::sharedMapaDataMaster())
{
}

QRVModulationMaster::QRVModulationMaster(std::shared_ptr<QRVMapaDataMaster> map)
    : mapaDataMaster(std::move(map))
{
}

QRVMapKeySharpsMinor QRVModulationMaster::currentKey()
{
    return QRVGlobalMMSettings::sharedGlobalMMSettings()->curKeySM;
}

void QRVModulationMaster::setCurrentKey(const QRVMapKeySharpsMinor& key)
{
    QRVGlobalMMSettings::sharedGlobalMMSettings()->curKeySM = key;
}

// A key is its accidental id, root pitch class and minor flag; a difference in any one of them
// counts as a new key.
bool QRVModulationMaster::isDifferentKey(const QRVMapKeySharpsMinor& key) const
{
    const QRVMapKeySharpsMinor current = currentKey();
    return key.accID != current.accID || key.rootMod12 != current.rootMod12 || key.mapIsInMinor != current.mapIsInMinor;
}

void QRVModulationMaster::removeDelegate(const QRVModulationDelegate* listener)
{
    // All four fields are checked rather than stopping at the first match, so a listener held in
    // two roles is cleared from both.
    for (QRVModulationDelegate** field : {&modulationMapKeyboardDelegate, &modulationMapDelegate,
                                          &modulationStaffDelegate, &modulationPlayalongKeyboardDelegate})
        if (*field == listener)
            *field = nullptr;
}

void QRVModulationMaster::setModulationButtonShown(bool shown) const
{
    // Does nothing until the main screen installs the callback.
    if (modulationButtonVisibility)
        modulationButtonVisibility(shown);
}

void QRVModulationMaster::changeMapKey(const QRVMapKeySharpsMinor& to)
{
    // With the same key nothing happens: no staff flag, no notifications, and previousKey keeps
    // the key from before the last real change.
    if (!isDifferentKey(to))
        return;
    // Of the four entry points, only this one marks the slash staff's form for recalculation
    // before the next playback.
    QRVSlashStaffViewSettigs::sharedSlashStaffViewSettigs().needsToRecalcFormBeforePlaying = true;
    previousKey = currentKey();
    setCurrentKey(to);
    for (QRVModulationDelegate* listener : {modulationStaffDelegate, modulationPlayalongKeyboardDelegate,
                                            modulationMapKeyboardDelegate, modulationMapDelegate})
        if (listener)
            listener->keyDidChange();
}

void QRVModulationMaster::changeKeyWhilePlaying(const QRVMapKeySharpsMinor& to, qint64 intervalID, bool force)
{
    if (!isDifferentKey(to) && !force)
        return;
    previousKey = currentKey();
    setCurrentKey(to);
    // While playing, the staff listener is left out and the others get the interval form of
    // keyDidChange; force sends it even for an unchanged key, and previousKey is still overwritten
    // with the current key.
    for (QRVModulationDelegate* listener :
         {modulationPlayalongKeyboardDelegate, modulationMapKeyboardDelegate, modulationMapDelegate})
        if (listener)
            listener->keyDidChange(intervalID);
}

void QRVModulationMaster::insertPivotModulation(const QRVMapKeySharpsMinor& to, const QString& rootName,
                                                const QString& chordType)
{
    if (!isDifferentKey(to))
        return;
    previousKey = currentKey();
    setCurrentKey(to);
    // The keyboards only re-spell for the new key, while the map and staff also get the pivot
    // chord's root and type.
    for (QRVModulationDelegate* listener : {modulationPlayalongKeyboardDelegate, modulationMapKeyboardDelegate})
        if (listener)
            listener->keyDidChange();
    for (QRVModulationDelegate* listener : {modulationMapDelegate, modulationStaffDelegate})
        if (listener)
            listener->pivotModulationInserted(rootName, chordType);
    setModulationButtonShown(true);
}

void QRVModulationMaster::returnToPreviousKey()
{
    // Without a stored key the current key stays, but every listener is still told and the button
    // is hidden; previousKey is not cleared, so a second call sets the same key again.
    if (previousKey)
        setCurrentKey(*previousKey);
    // The staff and map get keyDidReturn, while both keyboards only re-read the key through
    // keyDidChange.
    if (modulationStaffDelegate)
        modulationStaffDelegate->keyDidReturn();
    if (modulationPlayalongKeyboardDelegate)
        modulationPlayalongKeyboardDelegate->keyDidChange();
    if (modulationMapKeyboardDelegate)
        modulationMapKeyboardDelegate->keyDidChange();
    if (modulationMapDelegate)
        modulationMapDelegate->keyDidReturn();
    setModulationButtonShown(false);
}

qint64 QRVModulationMaster::findPivotFunction(const QString& rootName, const QString& chordType,
                                              const QRVMapKeySharpsMinor& key) const
{
    // An empty root name counts as one match and skips the search.
    if (rootName.isEmpty())
        return 1;
    const bool simple = QRVGlobalMusicSettings::sharedGlobalMusicSettings()->simpleAccidentals();
    const auto musicMaster = QRVMusicMaster::sharedMusicMaster();
    qint64 count = 0;
    for (const std::shared_ptr<QRVSimpleFunction>& function : mapaDataMaster->simpleFunctionsArray) {
        // Each function's root is spelled in the given key and compared with every spelling
        // enharmonics lists for it, so a request spelled differently from the function can still
        // match.
        const QString name = function->rootName(int(key.rootMod12), int(key.accID), simple);
        const std::vector<QString> spellings = musicMaster->enharmonics(name);
        if (std::find(spellings.begin(), spellings.end(), rootName) == spellings.end())
            continue;
        // Every pair of a matching function whose plain-text symbol equals chordType adds one, so
        // one function can add several, and 0 means no pivot.
        for (const QRVStoredStructureChordPairOnMap& pair : function->storedFunction->pairs)
            if (pair.pair().chordSymbolNormalText == chordType)
                ++count;
    }
    return count;
}
