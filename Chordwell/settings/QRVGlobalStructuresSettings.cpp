/*
 * Keeps the structure-display choices in one shared object whose five label views all read and
 * write the single integer tensionDegreeWholeHalf, so turning one label on turns the others off.
 * loadDatos and saveDatos move four fields to and from the standard user defaults; the collection
 * selection and the showOnly filters are not stored. Loading asks the shared QRVData whether each
 * key exists and leaves fields with absent keys untouched, so it can run after a reset without
 * losing the defaults.
 */
#include "Chordwell/settings/QRVGlobalStructuresSettings.h"

#include "Chordwell/core/QRVData.h"
#include "Platform/foundation/UserDefaults.h"

namespace {

// Key names shared by saveDatos and loadDatos, so both spell each key the same way.
const QString kShowTensionsInChordSymbols = QStringLiteral("showTensionsInChordSymbols");
const QString kIncludeAvoidInTensionsInChordSymbols = QStringLiteral("includeAvoidInTensionsInChordSymbols");
const QString kTensionDegreeWholeHalf = QStringLiteral("tensionDegreeWholeHalf");
const QString kIncludeUnnamedStructures = QStringLiteral("includeUnnamedStructures");

// Label ids held in tensionDegreeWholeHalf and saved as that integer; renumbering them changes
// what already stored settings mean.
constexpr qint64 kTensions = 0;
constexpr qint64 kDegrees = 1;
constexpr qint64 kWholeHalf = 2;
constexpr qint64 kNoteNames = 3;
constexpr qint64 kFunctions = 4;

} // namespace

QRVGlobalStructuresSettings::QRVGlobalStructuresSettings()
    : datix_(&QRVData::sharedQRVData())
{
}

// The shared object itself lives for the whole process, so a reference taken
// by one of its holders never dangles; a reset only replaces its state.
QRVGlobalStructuresSettings& QRVGlobalStructuresSettings::sharedGStructuresS()
{
    static QRVGlobalStructuresSettings shared;
    return shared;
}

void QRVGlobalStructuresSettings::resetSharedGStructuresS()
{
    // Assigns a fresh default object, so datix_ points at the shared QRVData again and the store
    // is not touched; call loadDatos afterwards to pick up saved values.
    sharedGStructuresS() = QRVGlobalStructuresSettings();
}

bool QRVGlobalStructuresSettings::isTensionsOn() const
{
    return tensionDegreeWholeHalf == kTensions;
}

void QRVGlobalStructuresSettings::setIsTensionsOn(bool on)
{
    tensionDegreeWholeHalf = on ? kTensions : kNoteNames;
}

bool QRVGlobalStructuresSettings::isDegreesOn() const
{
    return tensionDegreeWholeHalf == kDegrees;
}

void QRVGlobalStructuresSettings::setIsDegreesOn(bool on)
{
    tensionDegreeWholeHalf = on ? kDegrees : kNoteNames;
}

bool QRVGlobalStructuresSettings::isWholeHalfOn() const
{
    return tensionDegreeWholeHalf == kWholeHalf || tensionDegreeWholeHalf == kFunctions;
}

void QRVGlobalStructuresSettings::setIsWholeHalfOn(bool on)
{
    tensionDegreeWholeHalf = on ? kWholeHalf : kNoteNames;
}

bool QRVGlobalStructuresSettings::isFunctionalOn() const
{
    return tensionDegreeWholeHalf == kFunctions;
}

void QRVGlobalStructuresSettings::setIsFunctionalOn(bool on)
{
    tensionDegreeWholeHalf = on ? kFunctions : kNoteNames;
}

bool QRVGlobalStructuresSettings::isNoteNamesOn() const
{
    return tensionDegreeWholeHalf == kNoteNames;
}

void QRVGlobalStructuresSettings::setIsNoteNamesOn(bool on)
{
    tensionDegreeWholeHalf = on ? kNoteNames : kFunctions;
}

void QRVGlobalStructuresSettings::saveDatos()
{
    plat::UserDefaults& store = plat::UserDefaults::standard();
    store.setBool(kShowTensionsInChordSymbols, showTensionsInChordSymbols);
    store.setBool(kIncludeAvoidInTensionsInChordSymbols, includeAvoidInTensionsInChordSymbols);
    store.setInteger(kTensionDegreeWholeHalf, tensionDegreeWholeHalf);
    store.setBool(kIncludeUnnamedStructures, includeUnnamedStructures);
}

void QRVGlobalStructuresSettings::loadDatos()
{
    const plat::UserDefaults& store = plat::UserDefaults::standard();
    if (datix_->isKeyPresentInUserDefaults(kShowTensionsInChordSymbols))
        showTensionsInChordSymbols = store.boolForKey(kShowTensionsInChordSymbols);
    if (datix_->isKeyPresentInUserDefaults(kIncludeAvoidInTensionsInChordSymbols))
        includeAvoidInTensionsInChordSymbols = store.boolForKey(kIncludeAvoidInTensionsInChordSymbols);
    if (datix_->isKeyPresentInUserDefaults(kTensionDegreeWholeHalf))
        tensionDegreeWholeHalf = store.integerForKey(kTensionDegreeWholeHalf);
    if (datix_->isKeyPresentInUserDefaults(kIncludeUnnamedStructures))
        includeUnnamedStructures = store.boolForKey(kIncludeUnnamedStructures);
}
