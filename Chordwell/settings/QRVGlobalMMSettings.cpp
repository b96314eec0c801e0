/*
 * Keeps the current key (root pitch class, accidental side and minor flag) and the note-spelling
 * switches in one process-wide instance, created lazily under a mutex and filled from the
 * user-defaults store while it is built. Root and accidental stay consistent because each root or
 * side change goes through setIsSharps, which derives accID from the root with
 * mapRootAndIsSharpsToAccID. loadDatos changes a field only when the store holds its key, so the
 * header defaults stand otherwise.
 */
#include "Chordwell/settings/QRVGlobalMMSettings.h"

#include "Chordwell/core/PitchClass.h"
#include "Chordwell/core/QRVData.h"
#include "Platform/foundation/UserDefaults.h"

#include <array>
#include <mutex>

namespace {

// Indexed by pitch class 0-11; a true entry marks a root that takes no accidental, so
// mapRootAndIsSharpsToAccID gives 0 for it (index 2 gives 0, index 1 gives 1 or -1).
constexpr std::array<bool, 12> naturalRoot{true, false, true, false, true, true, false, true, false, true, false, true};

std::mutex sharedMutex;
// Held here until resetShared; callers that already copied the pointer keep their object alive
// after a reset.
std::shared_ptr<QRVGlobalMMSettings> sharedInstance;

} // namespace

std::shared_ptr<QRVGlobalMMSettings> QRVGlobalMMSettings::sharedGlobalMMSettings()
{
    // The lock makes the test and the creation one step, so two threads on first use get the same
    // instance.
    std::lock_guard<std::mutex> lock(sharedMutex);
    if (!sharedInstance)
        sharedInstance = std::make_shared<QRVGlobalMMSettings>();
    return sharedInstance;
}

void QRVGlobalMMSettings::resetShared()
{
    std::lock_guard<std::mutex> lock(sharedMutex);
    sharedInstance.reset();
}

QRVUpwardLink<std::shared_ptr<QRVStoredMasterCalculator>>& QRVGlobalMMSettings::calculatorLink()
{
    // Function-local static: built on first call, one per process and shared by every caller, so
    // the installer and the constructor below see the same link.
    static QRVUpwardLink<std::shared_ptr<QRVStoredMasterCalculator>> link;
    return link;
}

// sMC is read from the link once, when the instance is built; a link installed later is not seen
// by an existing instance.
QRVGlobalMMSettings::QRVGlobalMMSettings()
    : datix(&QRVData::sharedQRVData())
    , sMC(calculatorLink()())
{
    loadDatos();
}

int QRVGlobalMMSettings::rootMod12() const
{
    return int(curKeySM.rootMod12);
}

void QRVGlobalMMSettings::setRootMod12(int value)
{
    // A root outside 0-11 would read past the key tables; keep its pitch class.
    curKeySM.rootMod12 = midiPitchClass(value);
    // The side comes from the old accID: with accID 1 on root 1, setting 3 keeps accID 1; a
    // natural root in between leaves accID 0, so the next black-key root is spelled flat.
    setIsSharps(curKeySM.accID > 0);
}

int QRVGlobalMMSettings::rootAccID() const
{
    return int(curKeySM.accID);
}

bool QRVGlobalMMSettings::isANaturalKey() const
{
    return naturalRoot[midiPitchClass(curKeySM.rootMod12)];
}

bool QRVGlobalMMSettings::curKeyAllowsSharps() const
{
    return curKeySM.curKeyAllowsSharps();
}

bool QRVGlobalMMSettings::curKeyAllowsFlats() const
{
    return curKeySM.curKeyAllowsFlats();
}

bool QRVGlobalMMSettings::isSharps() const
{
    // accID is above 0 only for a sharp black-key root; for a natural root the key's own allowance
    // decides, and a flat black-key root (accID -1) always gives false.
    if (isANaturalKey() || curKeySM.accID > 0)
        return curKeySM.curKeyAllowsSharps();
    return false;
}

void QRVGlobalMMSettings::setIsSharps(bool value)
{
    curKeySM.accID = mapRootAndIsSharpsToAccID(int(curKeySM.rootMod12), value);
}

bool QRVGlobalMMSettings::mapIsInMinor() const
{
    return curKeySM.mapIsInMinor;
}

int QRVGlobalMMSettings::mapRootAndIsSharpsToAccID(int root, bool sharps)
{
    if (naturalRoot[midiPitchClass(root)])
        return 0;
    return sharps ? 1 : -1;
}

void QRVGlobalMMSettings::saveDatos()
{
    plat::UserDefaults& ud = plat::UserDefaults::standard();
    ud.setBool("useKeySignature", useKeySignature);
    // The side is stored as the derived isSharps(), not as accID, so loading it back goes through
    // setIsSharps.
    ud.setBool("isSharps", isSharps());
    ud.setBool("simpleAccidentals", simpleAccidentals);
    ud.setBool("simpleESharp", simpleESharp);
    ud.setBool("showNaturals", showNaturals);
    ud.setBool("useCourtesyAcc", useCourtesyAcc);
    ud.setInteger("rootMod12", curKeySM.rootMod12);
}

void QRVGlobalMMSettings::loadDatos()
{
    // The side ("isSharps") is applied before the root is read, so a first load
    // spells a stored black-key root with a flat; a second load, with the root
    // in place, brings the stored side into force.
    plat::UserDefaults& ud = plat::UserDefaults::standard();
    auto present = [this](const char* key) { return datix->isKeyPresentInUserDefaults(key); };
    if (present("useKeySignature"))
        useKeySignature = ud.boolForKey("useKeySignature");
    if (present("useOnlyStandardKeySignatures"))
        useOnlyStandardKeySignatures = ud.boolForKey("useOnlyStandardKeySignatures");
    if (present("isSharps"))
        setIsSharps(ud.boolForKey("isSharps"));
    if (present("simpleAccidentals"))
        simpleAccidentals = ud.boolForKey("simpleAccidentals");
    if (present("simpleESharp"))
        simpleESharp = ud.boolForKey("simpleESharp");
    if (present("useCourtesyAcc"))
        useCourtesyAcc = ud.boolForKey("useCourtesyAcc");
    if (present("showNaturals"))
        showNaturals = ud.boolForKey("showNaturals");
    if (present("rootMod12")) {
        curKeySM.rootMod12 = midiPitchClass(ud.integerForKey("rootMod12"));
        // Re-derives accID for the new root from the accID that the isSharps step above set.
        setIsSharps(curKeySM.accID > 0);
    }
}
