/*
 * Holds the shared lead-sheet settings, their loop switch and their storage. visitStoredFields
 * names the 44 stored fields with their keys once. Loader and Saver overload by field type, so
 * overload resolution picks the store call for each field. Loader reads only the keys that are
 * present. Saver works on a copy whose repeatCount is the song's, so a running loop's count is
 * never stored.
 */
#include "Brevant/settings/QRVSlashStaffViewSettigs.h"

#include "Chordwell/core/QRVData.h"
#include "Platform/foundation/UserDefaults.h"

QRVSlashStaffViewSettigs::QRVSlashStaffViewSettigs()
    : datix(&QRVData::sharedQRVData())
{
}

QRVSlashStaffViewSettigs& QRVSlashStaffViewSettigs::sharedSlashStaffViewSettigs()
{
    // The lambda runs only on the first call, so load() runs once. The instance is allocated with
    // new and never freed.
    static QRVSlashStaffViewSettigs* instance = [] {
        auto* made = new QRVSlashStaffViewSettigs;
        made->load();
        return made;
    }();
    return *instance;
}

void QRVSlashStaffViewSettigs::resetShared()
{
    // Assigning into the existing object keeps outside references valid. This also turns a running
    // loop off, because realIsLoopOn goes back to false.
    auto& shared = sharedSlashStaffViewSettigs();
    shared = QRVSlashStaffViewSettigs();
    shared.load();
}

void QRVSlashStaffViewSettigs::setLoopOn(bool on)
{
    // Without this guard, switching on twice would copy 30 into recoverRepeatCount and lose the
    // song's count.
    if (on == realIsLoopOn)
        return;
    // For example, with repeatCount 3, turning the loop on stores 3 in recoverRepeatCount and sets
    // repeatCount to 30. Turning it off restores 3.
    if (on) {
        recoverRepeatCount = repeatCount;
        repeatCount = loopRepeatCount;
    } else {
        repeatCount = recoverRepeatCount;
    }
    realIsLoopOn = on;
}

bool QRVSlashStaffViewSettigs::curToolTargetsNextBar() const
{
    // Any other ID, including the default 0, returns false.
    switch (curToolID) {
    case 1:
    case 4:
    case 9:
    case 10:
    case 18:
        return true;
    default:
        return false;
    }
}

// The stored fields with their keys, in table order. The visitor gets the key
// and a reference to the field; its overloads decide how each type is kept.
template <typename Self, typename Visitor>
void QRVSlashStaffViewSettigs::visitStoredFields(Self& self, Visitor&& visit)
{
    // Several keys differ from their field names, such as the "slash" prefixes. Values already in
    // the store are found only under these exact keys.
    visit("drumHitsOnWorkouts", self.drumHitsOnWorkouts);
    visit("appCrashed", self.appCrashed);
    visit("curProgressionCatID", self.curProgressionCatID);
    visit("isGrand", self.isGrand);
    visit("isGuitarTab", self.isGuitarTab);
    visit("targetNoteID", self.targetNoteID);
    visit("isTargetNotesStemless", self.isTargetNotesStemless);
    visit("clefInt", self.clefInt);
    visit("stageModeIsOn", self.stageModeIsOn);
    visit("colorIsOn", self.colorIsOn);
    visit("targetPreferHighRange", self.targetPreferHighRange);
    visit("autoSteps", self.autoSteps);
    visit("autoStaffLayout", self.autoStaffLayout);
    visit("isRepeatOn", self.isRepeatOn);
    visit("repeatCount", self.repeatCount);
    visit("slashStaffshowArrowsAndBrackets", self.showArrowsAndBrackets);
    visit("slashStaffshowFunctions", self.showFunctions);
    visit("slashStaffshowChords", self.showChords);
    visit("showGuitarChords", self.showGuitarChords);
    visit("showStaffLines", self.showStaffLines);
    visit("hideSlashes", self.hideSlashes);
    visit("showAudioMenu", self.showAudioMenu);
    visit("doubleBreaks", self.doubleBreaks);
    visit("slashtitleHeightFactor", self.titleHeightFactor);
    visit("slashschordsYFactor", self.chordsYFactor);
    visit("slashscalesYFactor", self.scalesYFactor);
    visit("slashfunctionsYFactor", self.functionsYFactor);
    visit("slashstaffYFactor", self.staffYFactor);
    visit("slashstaffHeightFactor", self.staffHeightFactor);
    visit("verticalSpacingBetweenStavesFactor", self.verticalSpacingBetweenStavesFactor);
    visit("curTemplateID", self.curTemplateID);
    visit("forceDarkMode", self.forceDarkMode);
    visit("slashchordInkPenFactor", self.chordInkPenFactor);
    visit("slashfunctionInkPenFactor", self.functionInkPenFactor);
    visit("slashscaleTimesPenFactor", self.scaleTimesPenFactor);
    visit("slashformFontFactor", self.formFontFactor);
    visit("slashformYFactor", self.formYFactor);
    visit("slashsectionFontFactor", self.sectionFontFactor);
    visit("slashsectionYFactor", self.sectionYFactor);
    visit("slashBarNumberYFactor", self.barNumberYFactor);
    visit("slashBarNumberFontFactor", self.barNumberFontFactor);
    visit("guitarChordsYFactor", self.guitarChordsYFactor);
    visit("guitarChordsFactor", self.guitarChordsFactor);
    visit("slashminProportion", self.minProportion);
}

namespace {

struct Loader {
    QRVData* datix;
    plat::UserDefaults& store;
    // Presence is checked through datix, so an absent key leaves the field's current value in
    // place.
    bool present(const char* key) const { return datix->isKeyPresentInUserDefaults(QString::fromLatin1(key)); }
    void operator()(const char* key, bool& field)
    {
        if (present(key))
            field = store.boolForKey(QString::fromLatin1(key));
    }
    void operator()(const char* key, qint64& field)
    {
        if (present(key))
            field = store.integerForKey(QString::fromLatin1(key));
    }
    void operator()(const char* key, QString& field)
    {
        if (present(key))
            field = store.stringForKey(QString::fromLatin1(key));
    }
    void operator()(const char* key, double& field)
    {
        // Values pass through float on both read and write. A factor such as 0.1 therefore comes
        // back as float's nearest value, not as the exact double.
        if (present(key))
            field = double(float(store.doubleForKey(QString::fromLatin1(key))));
    }
};

struct Saver {
    plat::UserDefaults& store;
    void operator()(const char* key, const bool& field) { store.setBool(QString::fromLatin1(key), field); }
    void operator()(const char* key, const qint64& field) { store.setInteger(QString::fromLatin1(key), field); }
    void operator()(const char* key, const QString& field) { store.setString(QString::fromLatin1(key), field); }
    void operator()(const char* key, const double& field)
    {
        // This rounds the same way load() does, so a saved factor reads back as the same double.
        store.setDouble(QString::fromLatin1(key), double(float(field)));
    }
};

} // namespace

void QRVSlashStaffViewSettigs::load()
{
    // The field table includes isGuitarTab, so load() reads it and then overwrites it below.
    visitStoredFields(*this, Loader{datix, plat::UserDefaults::standard()});
    // The guitar-tab staff is never restored.
    isGuitarTab = false;
}

void QRVSlashStaffViewSettigs::save() const
{
    // A loop lasts as long as the program runs: the stored count is the
    // song's, never the loop's.
    QRVSlashStaffViewSettigs stored = *this;
    // The copy keeps save() const. For example, with a loop on, repeatCount 30 and
    // recoverRepeatCount 3, the stored value is 3.
    stored.repeatCount = songRepeatCount();
    visitStoredFields(stored, Saver{plat::UserDefaults::standard()});
}
