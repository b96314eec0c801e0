#pragma once
#include <QString>

class QRVMusicMaster;

// The forms a scale name takes on the lead sheet, from the longest to the
// shortest, so that a system can pick the longest one that fits under each
// of its chords and use it for all of them:
//   0  the usual abbreviation ("Whole-Half Dim.", "Mixo. b9 b13")
//   1  the strong abbreviation ("Whole-Half Dim", "Mix b9 b13")
//   2  words cut to their first three letters, a hyphenated word to its
//      initials ("WH Dim", "Mix b9 b13", "Sus Pen")
//   3  initials only, alterations kept ("WHD", "Mb9b13", "SP")
class QRVScaleNameForms {
public:
    static constexpr int longest = 0;
    static constexpr int shortest = 3;

    // The name in form `level` (clamped to the forms above).
    static QString form(const QRVMusicMaster& mm, const QString& name, int level);
};
