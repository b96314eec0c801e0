#pragma once
#include <QString>
#include <QStringList>

#include <optional>

// The chord type a style map reads a typed chord as when the map has no
// chord of the typed type: the nearest type it does have. A chord is seen as
// its third, its fifth, its seventh (or sixth) and an added ninth, and the
// rule is the one a musician applies when a chart's chord is taken into a
// harmonic language that does not write it:
// - the third stays (a suspended chord may become the major chord it
//   resolves to, never a major chord a minor one);
// - the fifth stays where the map can (an omitted fifth is the full chord;
//   an altered fifth is given up only when no chord keeps it);
// - a triad takes the seventh or sixth of its family that the map writes
//   (C as Cmaj7, C6 or C7, Cm as Cm7 or Cm6, Co as Cm7b5 or Co7, Caug as
//   C7#5), a seventh or sixth chord the map does not write becomes its triad
//   (Cmaj7 on a triad map is C, C6 and Cm6 are C and Cm), and sevenths of
//   one colour stand for each other (C6 and Cmaj7; Cm7, Cm6 and Cm(maj7);
//   Co7 and Cm7b5), never a dominant seventh for a major seventh.
// The types are the canonical ones of the chord-symbol dictionary ("",
// "m7", "m7b5", "aug7", "7sus4"...).
class QRVNearestChordType {
public:
    enum class Third { Major, Minor, Sus2, Sus4 };
    enum class Fifth { Perfect, Flat, Sharp, Omitted };
    enum class Seventh { None, Sixth, Minor, Major, Diminished };
    struct Shape {
        Third third = Third::Major;
        Fifth fifth = Fifth::Perfect;
        Seventh seventh = Seventh::None;
        bool ninth = false; // an added ninth (add9) or the suspended second
    };

    // The parts of a canonical type; absent for a type the rule does not
    // know.
    static std::optional<Shape> shapeOf(const QString& type);
    // How far reading the typed type as the offered one moves the chord:
    // 0 for the same shape, larger for a further one, -1 when the offered
    // type is no reading of the typed one (another third, a dominant for a
    // major seventh) or either type is unknown.
    static int distance(const QString& typed, const QString& offered);
    // The offered types nearest to the typed one, all of those at the least
    // distance, in the order offered; empty when none is a reading of it.
    static QStringList nearest(const QString& typed, const QStringList& offered);
};
