#pragma once
#include <QString>
#include <vector>

class QRVData;

// The user's choices for the upper structures written above the chords of
// the lead sheet: which kinds are allowed, how many tensions they add,
// whether the tritone is avoided on minor-seventh chords and whether they are
// shown. Kept in the user-defaults store; randomizeUsts lives in memory only
// (the play-along build turns it on while it builds).
class QRVUSTGlobalPreferences {
public:
    // Defaults, then the stored values.
    QRVUSTGlobalPreferences();
    static QRVUSTGlobalPreferences& sharedUSTGlobalPreferences();

    QRVData* datix;
    bool showUsts = false;
    qint64 ustTensionAmount = 0;
    bool majorUstOn = true;
    bool minorUstOn = true;
    bool augmentedUstOn = true;
    bool quartal47UstOn = true;
    bool quartalmaj74UstOn = true;
    bool quartalmaj7S4UstOn = true;
    bool avoidTension13InMinor7 = true;
    bool randomizeUsts = false;
    // Raised each time the user asks for other triads (a choice changed on
    // the upper-structure row, or "Create variation"); in memory only. The
    // lead sheet keeps the triads it chose until this changes, so that a
    // layout switch or a redraw shows the same ones.
    qint64 variation = 0;

    // The kinds switched on: 0 major, 1 minor, 2 augmented, 3 perfect
    // quartal, then 5 (maj7/4) before 4 (maj7/#4).
    std::vector<qint64> enabledUstKinds() const;
    // Reads each stored key; absent keys keep the current value.
    void load();
    void save() const;
};
