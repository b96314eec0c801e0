#pragma once
#include "Chordwell/core/QRVUpwardLink.h"
#include "Chordwell/settings/QRVMapKeySharpsMinor.h"
#include <memory>
#include <vector>

class QRVData;
class QRVStoredMasterCalculator;

// The note-spelling settings of the whole system: the current key and the
// switches that decide how notes are spelled and written. One shared
// instance, loaded from the user-defaults store when it is created.
class QRVGlobalMMSettings {
public:
    // The shared instance, created (and loaded) on first use.
    static std::shared_ptr<QRVGlobalMMSettings> sharedGlobalMMSettings();
    // Drops the shared instance so that the next access creates a fresh one
    // from the store; for tests that need a clean start within one process.
    static void resetShared();
    // The shared spelling calculator, which lives above these settings (in
    // pitch); its source installs this link.
    static QRVUpwardLink<std::shared_ptr<QRVStoredMasterCalculator>>& calculatorLink();

    // Defaults, then loadDatos().
    QRVGlobalMMSettings();

    QRVData* datix; // the shared data utility (not owned)
    std::shared_ptr<QRVStoredMasterCalculator> sMC;
    bool useKeySignature = true;
    bool useOnlyStandardKeySignatures = true;
    QRVMapKeySharpsMinor curKeySM;
    bool simpleAccidentals = true;
    bool simpleESharp = true;
    bool showNaturals = false;
    bool useCourtesyAcc = false;
    // The membership (nodes 11 and 0 to 5) a spelled note takes when it is
    // created without one.
    std::vector<bool> nodeBelongingArray{true, true, true, true, true, true, false, false, false, false, false, true};
    bool overrideFlat6WithSharp5 = false;

    // Root of the current key. Writing keeps the accidental's side: the new
    // root is spelled sharp when the old accidental was sharp.
    int rootMod12() const;
    void setRootMod12(int value);
    int rootAccID() const;
    bool isANaturalKey() const;
    bool curKeyAllowsSharps() const;
    bool curKeyAllowsFlats() const;
    // Reading: the side of the key signature for a natural root, the root's
    // spelling for a black-key root. Writing sets the root's accidental.
    bool isSharps() const;
    void setIsSharps(bool value);
    bool mapIsInMinor() const;

    // 0 for a natural root, else 1 for sharps and -1 for flats.
    static int mapRootAndIsSharpsToAccID(int root, bool sharps);

    void saveDatos();
    void loadDatos();
};
