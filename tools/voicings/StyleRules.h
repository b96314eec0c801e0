#pragma once
#include "PairTones.h"
#include "VoicingShape.h"

#include <QMap>
#include <QString>
#include <QStringList>
#include <vector>

namespace voicings {

// How a style treats every shape it makes: whether its shapes always hold
// the pair's guide tones, and whether a bass on the third or seventh is
// doubled above it.
struct StyleTraits {
    bool keepsGuideTones = false;
    bool doublesTendencyBass = true;
};

// The styles by name ("jazz", "blues", "baroque", "classical", "romantic",
// "poprock", "gospel", "quartal", "any"); false for an unknown name.
bool styleTraits(const QString& style, StyleTraits& traits);

// The families of shapes a player draws from, by name; each makes the shapes
// of one pair in root position. Every family keeps to the notes named in its
// comment; the player's rules below keep them to the pair's allowed notes.
QStringList familyNames();
std::vector<std::vector<int>> familyShapes(const QString& family, const PairTones& tones);

// One player's rules: its style, its families with their priorities, its note
// range, and whether it is a guitar player (drop spreads of at most five
// notes, top note at most 84).
struct PlayerRules {
    QString style;
    QMap<QString, int> familyPriorities;
    bool isGuitar = false;
    int minMidi = 46;
    int maxMidi = 84;
    static constexpr int kMaxShapesPerList = 8;
    static constexpr int kGuitarMaxNotes = 5;
    static constexpr int kGuitarTopNote = 84;

    // The four lists of the pair (root position, first, second, third
    // inversion), each with at least one shape, best first.
    std::vector<std::vector<Shape>> lists(const PairTones& tones) const;
    // The widest shape that fits the range on every root: its lowest note
    // lies up to 11 above minMidi.
    int widestSpan() const;
};

} // namespace voicings
