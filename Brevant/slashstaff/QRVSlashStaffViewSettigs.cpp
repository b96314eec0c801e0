/*
 * Keeps the lead sheet's view settings in one shared object that is read from and written to the
 * platform's standard user defaults. A single visitor lists each stored field with its key. A
 * Loader overwrites a field only when its key is present, so missing keys keep the constructor's
 * defaults, and a Saver writes every field back. Doubles are narrowed to float on both paths. The
 * shared object is built and loaded on first use, and resetShared reloads it in place.
 */
#include "Brevant/slashstaff/QRVSlashStaffViewSettigs.h"

#include "Chordwell/core/QRVData.h"
#include "Platform/foundation/UserDefaults.h"

// load uses this data object to ask whether a key was ever stored before reading it.
QRVSlashStaffViewSettigs::QRVSlashStaffViewSettigs()
    : datix(&QRVData::sharedQRVData())
{
}

QRVSlashStaffViewSettigs& QRVSlashStaffViewSettigs::sharedSlashStaffViewSettigs()
{
    // The lambda runs once, on the first call, so the settings are loaded only then. The object is
    // never deleted, so the returned reference stays valid until exit.
    static QRVSlashStaffViewSettigs* instance = [] {
        auto* made = new QRVSlashStaffViewSettigs;
        made->load();
        return made;
    }();
    return *instance;
}

void QRVSlashStaffViewSettigs::resetShared()
{
    auto& shared = sharedSlashStaffViewSettigs();
    // Assigning into the existing object, rather than replacing it, keeps references that callers
    // already hold valid; load then brings back whatever is stored.
    shared = QRVSlashStaffViewSettigs();
    shared.load();
}

bool QRVSlashStaffViewSettigs::curToolTargetsNextBar() const
{
    // Only tool IDs 1, 4, 9, 10 and 18 give true.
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
template <typename Visitor>
void QRVSlashStaffViewSettigs::visitStoredFields(Visitor&& visit)
{
    visit("drumHitsOnWorkouts", drumHitsOnWorkouts);
    visit("appCrashed", appCrashed);
    visit("curProgressionCatID", curProgressionCatID);
    visit("isGrand", isGrand);
    visit("isGuitarTab", isGuitarTab);
    visit("targetNoteID", targetNoteID);
    visit("isTargetNotesStemless", isTargetNotesStemless);
    visit("clefInt", clefInt);
    visit("stageModeIsOn", stageModeIsOn);
    visit("colorIsOn", colorIsOn);
    visit("targetPreferHighRange", targetPreferHighRange);
    visit("autoSteps", autoSteps);
    visit("autoStaffLayout", autoStaffLayout);
    visit("isRepeatOn", isRepeatOn);
    visit("repeatCount", repeatCount);
    // Several keys differ from their field names. Renaming a key string leaves its earlier stored
    // value unread, so the field falls back to its default.
    visit("slashStaffshowArrowsAndBrackets", showArrowsAndBrackets);
    visit("slashStaffshowFunctions", showFunctions);
    visit("slashStaffshowChords", showChords);
    visit("showGuitarChords", showGuitarChords);
    visit("showStaffLines", showStaffLines);
    visit("hideSlashes", hideSlashes);
    visit("showAudioMenu", showAudioMenu);
    visit("doubleBreaks", doubleBreaks);
    visit("slashtitleHeightFactor", titleHeightFactor);
    visit("slashschordsYFactor", chordsYFactor);
    visit("slashscalesYFactor", scalesYFactor);
    visit("slashfunctionsYFactor", functionsYFactor);
    visit("slashstaffYFactor", staffYFactor);
    visit("slashstaffHeightFactor", staffHeightFactor);
    visit("verticalSpacingBetweenStavesFactor", verticalSpacingBetweenStavesFactor);
    visit("curTemplateID", curTemplateID);
    visit("forceDarkMode", forceDarkMode);
    visit("slashchordInkPenFactor", chordInkPenFactor);
    visit("slashfunctionInkPenFactor", functionInkPenFactor);
    visit("slashscaleTimesPenFactor", scaleTimesPenFactor);
    visit("slashformFontFactor", formFontFactor);
    visit("slashformYFactor", formYFactor);
    visit("slashsectionFontFactor", sectionFontFactor);
    visit("slashsectionYFactor", sectionYFactor);
    visit("slashBarNumberYFactor", barNumberYFactor);
    visit("slashBarNumberFontFactor", barNumberFontFactor);
    visit("guitarChordsYFactor", guitarChordsYFactor);
    visit("guitarChordsFactor", guitarChordsFactor);
    visit("slashminProportion", minProportion);
}

namespace {

struct Loader {
    QRVData* datix;
    plat::UserDefaults& store;
    bool present(const char* key) const { return datix->isKeyPresentInUserDefaults(QString::fromLatin1(key)); }
    void operator()(const char* key, bool& field)
    {
        // An absent key leaves the field as it is, for example the constructor's default.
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
        if (present(key))
            field = double(float(store.doubleForKey(QString::fromLatin1(key))));
    }
};

struct Saver {
    plat::UserDefaults& store;
    void operator()(const char* key, bool& field) { store.setBool(QString::fromLatin1(key), field); }
    void operator()(const char* key, qint64& field) { store.setInteger(QString::fromLatin1(key), field); }
    void operator()(const char* key, QString& field) { store.setString(QString::fromLatin1(key), field); }
    void operator()(const char* key, double& field) { store.setDouble(QString::fromLatin1(key), double(float(field))); }
};

} // namespace

void QRVSlashStaffViewSettigs::load()
{
    visitStoredFields(Loader{datix, plat::UserDefaults::standard()});
    // The guitar-tab staff is never restored.
    isGuitarTab = false;
}

void QRVSlashStaffViewSettigs::save() const
{
    // visitStoredFields hands out non-const references; Saver only reads them, so the cast does
    // not change any field.
    const_cast<QRVSlashStaffViewSettigs*>(this)->visitStoredFields(Saver{plat::UserDefaults::standard()});
}
