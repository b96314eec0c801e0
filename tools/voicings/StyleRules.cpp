#include "StyleRules.h"

#include <algorithm>
#include <set>

namespace voicings {

namespace {

// The pitch classes of the roles, in order, leaving out roles the pair lacks
// and notes already taken: R root, T third (or suspension), F fifth,
// S seventh (or sixth), N ninth, E eleventh, X thirteenth (available
// tensions only).
std::vector<int> roles(const PairTones& t, const char* names)
{
    std::vector<int> pcs;
    for (const char* c = names; *c; ++c) {
        int pc = -1;
        switch (*c) {
        case 'R':
            pc = 0;
            break;
        case 'T':
            pc = t.third;
            break;
        case 'F':
            pc = t.fifth;
            break;
        case 'S':
            pc = t.seventh;
            break;
        case 'N':
            pc = t.ninth.value_or(-1);
            break;
        case 'E':
            pc = t.eleventh.value_or(-1);
            break;
        case 'X':
            pc = t.thirteenth.value_or(-1);
            break;
        default:
            break;
        }
        if (pc >= 0 && std::find(pcs.begin(), pcs.end(), pc) == pcs.end())
            pcs.push_back(pc);
    }
    return pcs;
}

// Stacks with every note at least `gap` semitones above the one before.
std::vector<int> stackWide(const std::vector<int>& pcs, int gap)
{
    std::vector<int> notes;
    for (int pc : pcs) {
        int note = pc;
        if (!notes.empty()) {
            while (note < notes.back() + gap)
                note += 12;
        }
        notes.push_back(note);
    }
    return notes;
}

// The four notes a drop voicing spreads: the chord's four tones, with the
// ninth in place of the root when the pair has one; three-note chords add the
// ninth or double the root.
std::vector<int> fourPart(const PairTones& t, bool ninthForRoot)
{
    std::vector<int> pcs = roles(t, ninthForRoot && t.ninth ? "NTFS" : "RTFS");
    if (pcs.size() < 4)
        pcs = roles(t, ninthForRoot ? "RTFSN" : "RTFSX");
    return pcs;
}

std::vector<std::vector<int>> drops(const PairTones& t, int fromTop)
{
    std::vector<std::vector<int>> shapes;
    for (bool ninth : {true, false}) {
        for (const auto& close : rotations(fourPart(t, ninth))) {
            if (close.size() >= 4)
                shapes.push_back(dropVoice(close, fromTop));
        }
    }
    return shapes;
}

std::vector<std::vector<int>> upperStructures(const PairTones& t)
{
    // The first two triads, in each of their positions, over the third and
    // seventh, either way up: the root-position triad over 3-7 first.
    std::vector<std::vector<int>> shapes;
    for (std::size_t k = 0; k < t.triads.size() && k < 2; ++k) {
        for (std::size_t position = 0; position < 3; ++position) {
            for (const char* guideOrder : {"TS", "ST"}) {
                std::vector<int> order = roles(t, guideOrder);
                const std::size_t guideCount = order.size();
                for (std::size_t i = 0; i < 3; ++i) {
                    const int pc = t.triads[k][(position + i) % 3];
                    if (std::find(order.begin(), order.end(), pc) == order.end())
                        order.push_back(pc);
                }
                // The triad sits right above the guide tones, within about
                // an octave and a half, as the two hands of one player reach.
                const auto notes = stackUp(order);
                if (order.size() > guideCount && notes.back() - notes.front() <= 19)
                    shapes.push_back(notes);
            }
        }
    }
    return shapes;
}

std::vector<std::vector<int>> quartalStacks(const PairTones& t, bool soWhat)
{
    const std::set<int> allowed = t.allowed();
    std::vector<std::vector<int>> shapes;
    for (int start : t.scale) {
        if (!allowed.count(start))
            continue;
        std::vector<int> notes{start};
        while (notes.size() < 4) {
            const int next = notes.back() + 5;
            if (allowed.count(next % 12))
                notes.push_back(next);
            else if (notes.size() >= 2 && allowed.count((next + 1) % 12))
                notes.push_back(next + 1); // an augmented fourth inside the scale
            else
                break;
        }
        if (soWhat) {
            if (notes.size() >= 3 && allowed.count((notes.back() + 4) % 12))
                notes.push_back(notes.back() + 4); // a major third on top
            else
                continue;
        }
        if (notes.size() >= 3)
            shapes.push_back(normalised(notes));
    }
    return shapes;
}

void addIfAny(std::vector<std::vector<int>>& shapes, std::vector<int> notes, std::size_t atLeast = 2)
{
    if (notes.size() >= atLeast)
        shapes.push_back(std::move(notes));
}

} // namespace

bool styleTraits(const QString& style, StyleTraits& traits)
{
    static const QMap<QString, StyleTraits> table{
        {"jazz", {true, true}},       {"blues", {true, true}},    {"baroque", {true, false}},
        {"classical", {true, false}}, {"romantic", {true, true}}, {"poprock", {false, true}},
        {"gospel", {true, true}},     {"quartal", {false, true}}, {"any", {false, true}}};
    const auto it = table.find(style);
    if (it == table.end())
        return false;
    traits = *it;
    return true;
}

QStringList familyNames()
{
    return {"rootlessA", "rootlessB",  "shell",     "drop2",   "drop3", "ust",    "bluesShell",
            "figured",   "closeTriad", "openTriad", "close7",  "open7", "spread", "add9",
            "sus",       "fifths",     "cluster",   "quartal", "sowhat"};
}

std::vector<std::vector<int>> familyShapes(const QString& family, const PairTones& t)
{
    std::vector<std::vector<int>> shapes;
    if (family == "rootlessA" || family == "rootlessB") {
        // 3-5-7-9 (3-13-7-9 on dominants) for the A form and its other
        // positions: the A form first, then the B form (7-9-3-5), then the
        // two between. "rootlessB" takes the set with the other of 5 and 13
        // and puts the B form first. Triads: 3-5-9.
        const bool primary = family == "rootlessA";
        const auto set = roles(t, t.isDominant == primary ? "TXSN" : "TFSN");
        const auto positions = rotations(set);
        const std::vector<std::size_t> order =
            primary ? std::vector<std::size_t>{0, 2, 1, 3} : std::vector<std::size_t>{2, 0, 3, 1};
        for (std::size_t k : order) {
            if (k < positions.size())
                addIfAny(shapes, positions[k], 3);
        }
    } else if (family == "shell") {
        // 3 and 7 with a tension on top, either way up.
        addIfAny(shapes, stackUp(roles(t, "TSN")));
        addIfAny(shapes, stackUp(roles(t, "STX")));
        addIfAny(shapes, stackUp(roles(t, "TSX")));
        addIfAny(shapes, stackUp(roles(t, "STN")));
        addIfAny(shapes, stackUp(roles(t, "TS")));
        addIfAny(shapes, stackUp(roles(t, "ST")));
    } else if (family == "drop2") {
        shapes = drops(t, 2);
    } else if (family == "drop3") {
        shapes = drops(t, 3);
    } else if (family == "ust") {
        shapes = upperStructures(t);
    } else if (family == "bluesShell") {
        // Shells with 9 and 13.
        addIfAny(shapes, stackUp(roles(t, "TSN")), 3);
        addIfAny(shapes, stackUp(roles(t, "STX")), 3);
        addIfAny(shapes, stackUp(roles(t, "TXSN")), 3);
        addIfAny(shapes, stackUp(roles(t, "SNX")), 3);
    } else if (family == "figured") {
        // Three upper voices of the chord tones.
        for (const auto& close : rotations(roles(t, t.hasSeventh() ? "TSR" : "RTF")))
            addIfAny(shapes, close, 3);
        if (t.hasSeventh())
            addIfAny(shapes, stackUp(roles(t, "TFS")), 3);
    } else if (family == "closeTriad") {
        for (const auto& close : rotations(roles(t, "RTF")))
            addIfAny(shapes, close, 3);
    } else if (family == "openTriad") {
        // Close triads with the middle note an octave up.
        for (const auto& close : rotations(roles(t, "RTF"))) {
            if (close.size() == 3)
                shapes.push_back({close[0], close[2], close[1] + 12});
        }
    } else if (family == "close7") {
        // Four voices: the seventh chord, or the triad with the root doubled.
        for (const auto& close : rotations(roles(t, "RTFS"))) {
            std::vector<int> notes = close;
            if (!t.hasSeventh() && notes.size() == 3)
                notes.push_back(notes.front() + 12);
            addIfAny(shapes, notes, 3);
        }
    } else if (family == "open7") {
        for (const auto& close : familyShapes("close7", t)) {
            if (close.size() >= 4)
                shapes.push_back(dropVoice(close, 2));
        }
    } else if (family == "spread") {
        // Wide spreads with 9 and 6 (or 13).
        addIfAny(shapes, stackWide(roles(t, "RFTSN"), 5), 4);
        addIfAny(shapes, stackWide(roles(t, "FTXN"), 5), 3);
        addIfAny(shapes, stackWide(roles(t, "TSNX"), 5), 3);
        addIfAny(shapes, stackWide(roles(t, "RTNF"), 5), 3);
    } else if (family == "add9") {
        addIfAny(shapes, stackUp(roles(t, "RTFN")), 4);
        addIfAny(shapes, stackUp(roles(t, "TFRN")), 4);
        addIfAny(shapes, stackUp(roles(t, "RNTF")), 4);
    } else if (family == "sus") {
        const std::set<int> allowed = t.allowed();
        if (t.fifth >= 0 && allowed.count(2))
            shapes.push_back(stackUp({0, 2, t.fifth}));
        if (t.fifth >= 0 && allowed.count(5))
            shapes.push_back(stackUp({0, 5, t.fifth}));
        if (t.fifth >= 0 && t.seventh >= 0 && allowed.count(5))
            shapes.push_back(stackUp({0, 5, t.fifth, t.seventh}));
    } else if (family == "fifths") {
        if (t.fifthIsPerfect) {
            shapes.push_back({0, 7, 12});
            shapes.push_back({7, 12, 19});
        }
    } else if (family == "cluster") {
        // 9, 11 and 13 close over the third and the seventh.
        addIfAny(shapes, stackUp(roles(t, "SNTX")), 4);
        addIfAny(shapes, stackUp(roles(t, "TSNE")), 4);
        addIfAny(shapes, stackUp(roles(t, "TXSN")), 4);
        addIfAny(shapes, stackUp(roles(t, "SNTE")), 4);
        addIfAny(shapes, stackUp(roles(t, "TFN")), 3);
    } else if (family == "quartal") {
        shapes = quartalStacks(t, false);
    } else if (family == "sowhat") {
        shapes = quartalStacks(t, true);
    }
    return shapes;
}

int PlayerRules::widestSpan() const
{
    const int top = isGuitar ? std::min(maxMidi, kGuitarTopNote) : maxMidi;
    return top - minMidi - 11;
}

namespace {

int pc(int note)
{
    return ((note % 12) + 12) % 12;
}

bool holds(const std::vector<int>& notes, int pitchClass)
{
    return std::any_of(notes.begin(), notes.end(), [&](int n) { return pc(n) == pitchClass; });
}

// The note of the pitch class nearest above the top note.
void addOnTop(std::vector<int>& notes, int pitchClass)
{
    int note = pitchClass;
    while (!notes.empty() && note <= notes.back())
        note += 12;
    notes.push_back(note);
}

} // namespace

std::vector<std::vector<Shape>> PlayerRules::lists(const PairTones& tones) const
{
    StyleTraits traits;
    styleTraits(style, traits);
    const std::set<int> allowed = tones.allowed();

    // Root-position shapes of every family, cleaned and given their priority.
    std::vector<Shape> rootShapes;
    for (auto it = familyPriorities.cbegin(); it != familyPriorities.cend(); ++it) {
        // A family's first two shapes are its usual forms; the others weigh one less.
        int made = 0;
        for (std::vector<int> notes : familyShapes(it.key(), tones)) {
            const int priority = made++ < 2 ? it.value() : std::max(it.value() - 1, 0);
            notes.erase(std::remove_if(notes.begin(), notes.end(), [&](int n) { return !allowed.count(pc(n)); }),
                        notes.end());
            if (traits.keepsGuideTones) {
                for (int guide : tones.guideTones) {
                    if (!holds(notes, guide))
                        addOnTop(notes, guide);
                }
            }
            notes = normalised(notes);
            notes.erase(std::unique(notes.begin(), notes.end()), notes.end());
            if (notes.size() >= 2)
                rootShapes.push_back({notes, priority});
        }
    }
    // The plainest voicing closes every list that would stay empty.
    Shape plain{normalised(stackUp(tones.chordTones)), 0};

    auto fits = [&](const Shape& s) {
        const int span = s.notes.back() - s.notes.front();
        if (isGuitar && (s.notes.size() > static_cast<std::size_t>(kGuitarMaxNotes) || span > 24))
            return false;
        return span <= widestSpan();
    };
    // Every shape can sound with its lowest note on minMidi (the placement puts
    // it from minMidi to an octave above, by key): it is opened for that register.
    auto opened = [&](Shape s) {
        s.notes = openedForRegister(s.notes, minMidi);
        return s;
    };
    auto finish = [&](std::vector<Shape> shapes, const Shape& fallback) {
        std::vector<Shape> kept;
        std::stable_sort(shapes.begin(), shapes.end(),
                         [](const Shape& a, const Shape& b) { return a.priority > b.priority; });
        for (const Shape& raw : shapes) {
            const Shape s = opened(raw);
            if (s.notes.size() >= 2 && fits(s) && std::find(kept.begin(), kept.end(), s) == kept.end() &&
                kept.size() < static_cast<std::size_t>(kMaxShapesPerList))
                kept.push_back(s);
        }
        if (kept.empty())
            kept.push_back(opened(fallback));
        return kept;
    };

    std::vector<std::vector<Shape>> result;
    const std::vector<Shape> root = finish(rootShapes, plain);
    result.push_back(root);
    for (int inversion = 1; inversion < 4; ++inversion) {
        if (inversion == 3 && !tones.hasSeventh()) {
            // Three chord tones: the third-inversion list sounds root-position shapes.
            result.push_back(root);
            continue;
        }
        const int bass = tones.bassOf(inversion);
        const bool tendency = bass == tones.third || bass == tones.seventh;
        // Above a bass on this inversion: no minor ninth over the bass unless
        // it is a guide tone, and, where the style says so, no doubled third
        // or seventh.
        auto overBass = [&](const Shape& s) {
            std::vector<int> notes;
            for (int n : s.notes) {
                const bool isGuide =
                    std::find(tones.guideTones.begin(), tones.guideTones.end(), pc(n)) != tones.guideTones.end();
                const bool minorNinth = pc(n) == pc(bass + 1) && !isGuide;
                const bool doubled = !traits.doublesTendencyBass && tendency && pc(n) == bass;
                if (!minorNinth && !doubled)
                    notes.push_back(n);
            }
            return Shape{normalised(notes), s.priority};
        };
        std::vector<Shape> shapes;
        for (const Shape& s : rootShapes) {
            Shape moved = overBass(s);
            if (moved.notes.size() >= 2)
                shapes.push_back(moved);
        }
        // The plainest voicing over this bass: without the notes above, or
        // at least without a doubled tendency bass.
        Shape fallback = overBass(plain);
        if (fallback.notes.size() < 2) {
            fallback = plain;
            if (!traits.doublesTendencyBass && tendency) {
                fallback.notes.erase(
                    std::remove_if(fallback.notes.begin(), fallback.notes.end(), [&](int n) { return pc(n) == bass; }),
                    fallback.notes.end());
                fallback.notes = normalised(fallback.notes);
            }
        }
        result.push_back(finish(shapes, fallback.notes.size() >= 2 ? fallback : plain));
    }
    return result;
}

} // namespace voicings
