#pragma once
#include "Chordwell/settings/QRVMapKeySharpsMinor.h"

#include <QString>
#include <QtGlobal>

class QRVData;

// The one settings object of the lead sheet: lasting display choices, the
// layout factors a staff template sets, and run-time state shared by the lead
// sheet, the map and playback (current note, edit mode, loop range, dirty
// flags). The stored part lives in the user-defaults store.
class QRVSlashStaffViewSettigs {
public:
    QRVSlashStaffViewSettigs();
    // Created on first use with the defaults, then loaded.
    static QRVSlashStaffViewSettigs& sharedSlashStaffViewSettigs();
    // A fresh instance's state, loaded from the current store (tests).
    static void resetShared();

    QRVData* datix;
    qint64 modulationPattern = 0;
    bool drumHitsOnWorkouts = false;
    bool appCrashed = true;
    double arrowsAndBracketsWidthFactor = 0.32;
    bool needsToRecalcFormBeforePlaying = true;
    bool needsToRecreateMidiGrooves = true;
    qint64 curNoteIndex = 0;
    QRVMapKeySharpsMinor originalMapKeySM;
    QRVMapKeySharpsMinor userSelectedKey;
    bool userHasSelectedPlaybackKey = false;
    QString curProgressionCatID;
    bool isGrand = true;
    bool isGuitarTab = false;
    qint64 visibleCount = 8;
    bool isForPrintableStaff = false;
    qint64 targetNoteID = 0;
    bool isTargetNotesStemless = false;
    qint64 clefInt = 0;
    bool stageModeIsOn = false;
    bool colorIsOn = true;
    bool targetPreferHighRange = false;
    qint64 autoSteps = 2;
    qint64 curToolID = 0;
    bool editModeIsOn = false;
    bool autoStaffLayout = true;
    bool progressionIsSaved = true;
    bool allowsModulation = true;
    bool isRepeatOn = true;
    qint64 repeatCount = 3;
    qint64 recoverRepeatCount = 3;
    bool realIsLoopOn = false;
    qint64 loopStartingBar = 0;
    qint64 loopBarLength = 1;
    bool showArrowsAndBrackets = false;
    bool showScales = true;
    bool showFunctions = true;
    bool showChords = true;
    bool showGuitarChords = false;
    bool showStaffLines = true;
    bool hideSlashes = false;
    bool abreviateScales = false;
    bool showBarNumbers = false;
    bool showAudioMenu = false;
    bool doubleBreaks = false;
    double emptyNoteProportion = 0.01;
    double curDimension = 10.0;
    double titleHeightFactor = 0.05;
    double composerHeightFactor = 0.01;
    double chordsYFactor = 0.1;
    double ustsYFactor = 0.02;
    double scalesYFactor = 0.3;
    double functionsYFactor = 0.7;
    double staffYFactor = 0.39;
    double staffHeightFactor = 0.2;
    double verticalSpacingBetweenStavesFactor = 0.2;
    QString curTemplateID = QStringLiteral("HDJ6vO9BSbNcMMjT4edT");
    bool forceDarkMode = false;
    double chordInkPenFactor = 0.08;
    double functionInkPenFactor = 0.06;
    double scaleTimesPenFactor = 0.06;
    double formFontFactor = 0.03;
    double formYFactor = 0.0;
    double sectionFontFactor = 0.1;
    double sectionYFactor = 0.0;
    double barNumberYFactor = 0.81;
    double barNumberFontFactor = 0.09;
    double guitarChordsYFactor = 0.1;
    double guitarChordsFactor = 0.5;
    double minProportion = 6.0;

    // The repeat count of the song itself: while a loop is on, repeatCount
    // holds the loop's long count and the song's own waits in
    // recoverRepeatCount. Exports, saved songs and stored settings take this.
    qint64 songRepeatCount() const { return realIsLoopOn ? recoverRepeatCount : repeatCount; }
    // Switches a loop on (the form repeats loopRepeatCount times) or off (the
    // song's own count comes back). Switching to the state already set does
    // nothing, so that the count kept for the song is never overwritten by
    // the loop's.
    void setLoopOn(bool on);
    static constexpr qint64 loopRepeatCount = 30;
    // True for the tools whose mark stands at a bar's left edge: 1, 4, 9, 10, 18.
    bool curToolTargetsNextBar() const;
    // Reads the present keys; "isGuitarTab" is never restored. Factors are
    // read in single precision.
    void load();
    // Writes the 44 keys; factors in single precision.
    void save() const;

private:
    // Self is this class, const when saving.
    template <typename Self, typename Visitor>
    static void visitStoredFields(Self& self, Visitor&& visit);
};
