/*
 * Integer option ids for the exercise generators, one group per option. Every group except the
 * MIDI input side numbers its ids from 0 upward, so they can index per-group tables.
 */
#pragma once

// Option ids of the exercise generators. Never instantiated.
struct KTandrel {
    KTandrel() = delete;

    // MIDI input side.
    static constexpr int midiRightID = 32;
    // The MIDI side ids are not numbered from 0 and 39 does not follow 33, so they cannot be
    // treated as a contiguous range.
    static constexpr int midiLeftID = 33;
    static constexpr int midiFullID = 39;

    // Clefs.
    static constexpr int exTrebleClef = 0;
    static constexpr int exBassClef = 1;
    static constexpr int exAltoClef = 2;
    static constexpr int exTenorClef = 3;

    // Properties.
    static constexpr int exPropertyRange = 0;
    static constexpr int exPropertyShape = 1;
    static constexpr int exPropertyKey = 2;
    static constexpr int exPropertyRhythms = 3;
    static constexpr int exPropertyTempo = 4;
    static constexpr int exPropertyMeter = 5;
    static constexpr int exPropertyRests = 6;
    static constexpr int exPropertyNoteCount = 7;

    // Length.
    static constexpr int exZeroMeasuresNoteReader = 0;
    static constexpr int exOneMeasure = 1;
    static constexpr int exTwoMeasures = 2;
    // Length ids are positions, not measure counts: exFourMeasures is 3 and exSixteenMeasures is
    // 5, so convert them to counts before doing arithmetic with measures.
    static constexpr int exFourMeasures = 3;
    static constexpr int exEightMeasures = 4;
    static constexpr int exSixteenMeasures = 5;

    // Trainer note counts.
    static constexpr int exTrainer8Notes = 0;
    // Each step doubles the note count, so the count is 8 shifted left by the id, for example id 2
    // gives 32.
    static constexpr int exTrainer16Notes = 1;
    static constexpr int exTrainer32Notes = 2;
    static constexpr int exTrainer64Notes = 3;

    // Range zones.
    static constexpr int exRangeZoneOneNote = 0;
    static constexpr int exRangeZoneInStaff = 1;
    static constexpr int exRangeZoneUpperLedger = 2;
    static constexpr int exRangeZoneLowerLedger = 3;
    static constexpr int exRangeZoneFull = 4;
    // exRangeZoneUser is the last zone id, 5.
    static constexpr int exRangeZoneUser = 5;

    // Melodic shape.
    static constexpr int exStepsOnly = 0;
    static constexpr int exTriadic = 1;
    static constexpr int exRandom = 2;

    // Keys.
    static constexpr int exCKeyOnly = 0;
    static constexpr int exEasyKeysOnly = 1;
    static constexpr int exAllKeys = 2;

    // Tempo choice.
    static constexpr int exSlowTempo = 0;
    static constexpr int exMediumTempo = 1;
    static constexpr int exFastTempo = 2;
    // exUserTempo has no matching fixed value below.
    static constexpr int exUserTempo = 3;

    // Tempos in beats per minute.
    static constexpr int slowTempo = 90;
    // These are beats per minute, separate from the choice ids: exMediumTempo is 1, while
    // mediumTempo is 120.
    static constexpr int mediumTempo = 120;
    static constexpr int fastTempo = 150;

    // Rhythm levels.
    static constexpr int exEasyRhythms = 0;
    static constexpr int exMediumRhythms = 1;
    static constexpr int exDottedMediumRhythms = 2;
    static constexpr int exSyncopatedDottedMediumRhythms = 3;
    static constexpr int exTripletMediumRhythms = 4;
    static constexpr int exHardRhythms = 5;
    static constexpr int exDottedHardRhythms = 6;
    static constexpr int exSyncopatedDottedHardRhythms = 7;
    static constexpr int exTripletHardRhythms = 8;
    // exRandomRhythms is the highest rhythm id, 9, after the four hard levels.
    static constexpr int exRandomRhythms = 9;

    // Pitch material.
    static constexpr int exDiationic = 0;
    static constexpr int exDiatonicWithApproaches = 1;
    static constexpr int exAtonal = 2;
};
