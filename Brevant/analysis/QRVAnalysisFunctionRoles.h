#pragma once
#include <QString>
#include <QtGlobal>

#include <vector>

// The map functions that the analysis names by their role in a key (the tonic
// rules, the dominant before a tonic, the rewrites of the result). The
// register tools/map/function-roles.tsv lists the same ids; a test keeps the
// two and the map's function table in agreement.
namespace QRVAnalysisFunctionRoles {

constexpr qint64 majorTonic = 0;         // I
constexpr qint64 bluesTonic = 33;        // I7 of the blues
constexpr qint64 minorTonic = 5;         // i (Aeolian family)
constexpr qint64 minorTonicMelodic = 71; // i (melodic minor family)
constexpr qint64 majorDominant = 3;      // V in major
constexpr qint64 minorDominant = 8;      // V in minor
constexpr qint64 submediant = 13;        // vi
constexpr qint64 mediant = 12;           // iii
constexpr qint64 subdominant = 2;        // IV
constexpr qint64 supertonic = 1;         // ii
constexpr qint64 minorSupertonic = 6;    // iiø (minor key)
constexpr qint64 minorSubdominant = 7;   // iv (minor key)
constexpr qint64 minorSubtonic = 10;     // bVII (minor key)
constexpr qint64 borrowedIv = 36;        // iv borrowed into a major key
constexpr qint64 dominantOfIV = 23;      // V/IV
constexpr qint64 bluesSubdominant = 34;  // IV7 of the blues
constexpr qint64 dominantOfFlatVI = 30;  // V/bVI
constexpr qint64 dominantOfFlatIII = 31; // V/bIII
constexpr qint64 dominantOfFlatVII = 32; // V/bVII
constexpr qint64 dominantOfFlatII = 52;  // V/bII
constexpr qint64 substituteOfI = 15;     // subV
constexpr qint64 substituteOfV = 18;     // subV/V
constexpr qint64 substituteOfII = 44;    // subV/ii
constexpr qint64 substituteOfIII = 46;   // subV/iii
constexpr qint64 substituteOfIV = 47;    // subV/IV
constexpr qint64 substituteOfVI = 48;    // subV/vi
constexpr qint64 dominantOfV = 25;       // V/V
constexpr qint64 twoOfV = 26;            // ii/V
constexpr qint64 twoOfII = 20;           // ii/ii

// The chord catalogue's id of the dominant seventh chord (C7).
constexpr qint64 dominantSeventhChord = 77;

// The tonic of a major key: I, or the blues' own dominant-seventh I (which
// the tonic rules count only in the blues).
inline bool isMajorTonic(qint64 id)
{
    return id == majorTonic || id == bluesTonic;
}
inline bool isMinorTonic(qint64 id)
{
    return id == minorTonic || id == minorTonicMelodic;
}
inline bool isDominant(qint64 id)
{
    return id == majorDominant || id == minorDominant;
}
inline bool isMinorSubdominant(qint64 id)
{
    return id == minorSubdominant || id == borrowedIv;
}
// The chords of the two cadences that close on a tonic: V-I and IV-I.
inline bool closesOnTheTonic(qint64 id)
{
    return isDominant(id) || id == subdominant || isMinorSubdominant(id);
}

// The chords a key holds of its own, which a listener hears in it without
// a secondary dominant or a borrowing from another mode: in major I ii iii IV
// V vi vii and the inversions of I, IV and V; in minor the natural and
// harmonic minor's i iiø bIII iv v V bVI bVII and V in first inversion. (The
// mixolydian bVII is left out: it would make a passage in C the IV, V and
// bVII of G.)
struct DiatonicFunction {
    qint64 id;
    const char* numeral; // the map's roman numeral of the id
};
const std::vector<DiatonicFunction>& diatonicInMajor();
const std::vector<DiatonicFunction>& diatonicInMinor();
bool isDiatonic(qint64 id, bool minor);

struct Role {
    QString role;
    qint64 id;
};
// Every (role, id) in the order of the register.
const std::vector<Role>& all();

} // namespace QRVAnalysisFunctionRoles
