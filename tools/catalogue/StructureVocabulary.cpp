/*
 * Derives the whole structure vocabulary from the tables. Every rooted set of three or more notes
 * is grouped by the greatest rotation of its interval vector, and the families are numbered in
 * that key order. They are then reordered so the families.tsv ones come first, and each family
 * unfolds into its distinct modes from a chosen source. Modes take names from names.tsv by exact
 * set, unnamed modes get systematic names, and the lookups by global index, set and name are
 * filled afterwards. Six-note modes finally receive every split into two disjoint placed triads,
 * while table problems are appended to the caller's list and building goes on.
 */
#include "StructureVocabulary.h"

#include <algorithm>
#include <map>

namespace catalogue {

namespace {

std::vector<int> rotated(const std::vector<int>& vector, std::size_t by)
{
    // `by` must not exceed the vector's size; rotating 1,3,8 by 1 gives 3,8,1.
    std::vector<int> result(vector.begin() + static_cast<long>(by), vector.end());
    result.insert(result.end(), vector.begin(), vector.begin() + static_cast<long>(by));
    return result;
}

// The family's key: the greatest of its vector's rotations.
std::vector<int> canonicalVector(PitchClassSet set)
{
    const std::vector<int> vector = intervalVector(set);
    std::vector<int> best = vector;
    // std::max compares vectors lexicographically: for {0,2,7} the vector 1,1,10 has rotations
    // 1,10,1 and 10,1,1, and the key is 10,1,1.
    for (std::size_t i = 1; i < vector.size(); ++i)
        best = std::max(best, rotated(vector, i));
    return best;
}

// Number of distinct rotations: the smallest shift that gives the vector back.
std::size_t modeCount(const std::vector<int>& vector)
{
    // Only divisors of the length can be periods: the augmented triad's 4,4,4 returns 1 at p = 1,
    // while a vector with no shorter period returns its full length.
    for (std::size_t p = 1; p < vector.size(); ++p)
        if (vector.size() % p == 0 && rotated(vector, p) == vector)
            return p;
    return vector.size();
}

// The set whose vector is the least rotation: the family's brightest member
// (for triads and seventh chords the root position, for the diatonic family
// Lydian). It heads a family that the tables give no source for.
PitchClassSet brightestMember(PitchClassSet set)
{
    PitchClassSet best = set;
    std::vector<int> bestVector = intervalVector(set);
    // Each member is tried as root and kept only when its vector is strictly smaller, so the first
    // smallest one found wins on ties.
    for (int k = 1; k < 12; ++k) {
        if (!contains(set, k))
            continue;
        const PitchClassSet candidate = rerooted(set, k);
        const std::vector<int> vector = intervalVector(candidate);
        if (vector < bestVector) {
            best = candidate;
            bestVector = vector;
        }
    }
    return best;
}

QString countWord(int notes)
{
    static const char* const words[] = {"Trichord",  "Tetrachord", "Pentachord", "Hexachord",   "Heptachord",
                                        "Octachord", "Nonachord",  "Decachord",  "Undecachord", "Dodecachord"};
    // Only reached with 3 to 12 notes, the range the enumeration produces, which maps to indexes 0
    // to 9.
    return QLatin1String(words[notes - 3]);
}

// The four triads that a bi-triadic hexatonic structure is made of.
constexpr PitchClassSet majorTriad = (1 << 0) | (1 << 4) | (1 << 7);
constexpr PitchClassSet minorTriad = (1 << 0) | (1 << 3) | (1 << 7);
constexpr PitchClassSet augmentedTriad = (1 << 0) | (1 << 4) | (1 << 8);
constexpr PitchClassSet diminishedTriad = (1 << 0) | (1 << 3) | (1 << 6);

PitchClassSet placed(PitchClassSet triad, int nodeShift)
{
    // Rerooting by a negative amount moves every note up, so the triad's root lands on node
    // nodeShift: the major triad on node 1 moves up 7 semitones to {2,7,11}.
    return rerooted(triad, -semitoneOfNode(nodeShift));
}

} // namespace

StructureVocabulary StructureVocabulary::build(const VocabularyTables& tables, QStringList& errors)
{
    // The names by set, and each name's set.
    QHash<PitchClassSet, const VocabularyTables::Name*> nameBySet;
    QHash<QString, PitchClassSet> setByName;
    for (const auto& entry : tables.names) {
        // A repeated set or name is reported, and the later line then replaces the earlier one in
        // both hashes.
        if (nameBySet.contains(entry.set))
            errors << QStringLiteral("names.tsv:%1: the degrees of line %2 again")
                          .arg(entry.line)
                          .arg(nameBySet.value(entry.set)->line);
        nameBySet.insert(entry.set, &entry);
        if (entry.names.size() > 4)
            errors << QStringLiteral("names.tsv:%1: more than four names").arg(entry.line);
        for (const QString& name : entry.names) {
            if (setByName.contains(name))
                errors << QStringLiteral("names.tsv:%1: the name \"%2\" twice").arg(entry.line).arg(name);
            setByName.insert(name, entry.set);
        }
    }

    // Every family, keyed by its canonical vector, with its members.
    std::map<std::pair<int, std::vector<int>>, std::vector<PitchClassSet>> members;
    // The odd values are exactly the twelve-bit sets holding the root, so every candidate has bit
    // 0; sets of fewer than three notes are left out.
    for (unsigned bits = 1; bits < 4096; bits += 2) {
        const auto set = static_cast<PitchClassSet>(bits);
        if (noteCount(set) >= 3)
            members[{noteCount(set), canonicalVector(set)}].push_back(set);
    }
    // The map's order (note count, then vector) numbers the families.
    QHash<PitchClassSet, int> originalIdOfSet;
    std::vector<PitchClassSet> anyMemberById;
    for (const auto& [key, sets] : members) {
        for (PitchClassSet set : sets)
            originalIdOfSet.insert(set, static_cast<int>(anyMemberById.size()));
        // Sets were pushed in ascending order, so the member kept for each id is the one with the
        // smallest bit value.
        anyMemberById.push_back(sets.front());
    }

    // File order: the leading families, then the others by id.
    std::vector<int> order;
    // Zero marks "no source yet"; no real set is zero, since each holds the root bit.
    std::vector<PitchClassSet> sourceById(anyMemberById.size(), 0);
    for (const auto& leading : tables.leadingFamilies) {
        const auto it = setByName.constFind(leading.sourceName);
        if (it == setByName.cend()) {
            errors << QStringLiteral("families.tsv:%1: no structure named \"%2\"")
                          .arg(leading.line)
                          .arg(leading.sourceName);
            continue;
        }
        const int id = originalIdOfSet.value(it.value());
        // A second leading row for the same family is reported and ignored, so each family appears
        // once in the order.
        if (sourceById[id] != 0) {
            errors << QStringLiteral("families.tsv:%1: the family of \"%2\" again")
                          .arg(leading.line)
                          .arg(leading.sourceName);
            continue;
        }
        sourceById[id] = it.value();
        order.push_back(id);
    }
    for (const auto& entry : tables.names) {
        const int id = originalIdOfSet.value(entry.set);
        // Leading families keep their source; otherwise the first "src" line in names.tsv for the
        // family wins.
        if (entry.source && sourceById[id] == 0)
            sourceById[id] = entry.set;
    }
    for (int id = 0; id < static_cast<int>(anyMemberById.size()); ++id) {
        if (std::find(order.begin(), order.end(), id) == order.end())
            order.push_back(id);
        // Families for which the tables give no source are headed by their brightest member.
        if (sourceById[id] == 0)
            sourceById[id] = brightestMember(anyMemberById[id]);
    }

    StructureVocabulary vocabulary;
    int globalIndex = 0;
    for (int id : order) {
        Family family;
        family.originalId = id;
        const PitchClassSet source = sourceById[id];
        family.vector = intervalVector(source);
        const std::vector<int> sourceNodes = nodes(source);
        // Only the first `count` members start distinct modes; with a period shorter than the note
        // count, the later members would repeat them.
        const std::size_t count = modeCount(family.vector);
        for (std::size_t i = 0; i < count; ++i) {
            Mode mode;
            mode.n = static_cast<int>(i) + 1;
            // sourceNodes[i] is the node where vector position i+1 begins, so mode n starts on the
            // source's n-th member around the circle, and the source itself has n = 1.
            mode.set = rerooted(source, semitoneOfNode(sourceNodes[i]));
            mode.globalIndex = globalIndex++;
            if (const auto* entry = nameBySet.value(mode.set)) {
                // Names beyond four are dropped here, after build has already reported them.
                mode.names = entry->names.mid(0, 4);
                mode.favourite = entry->favourite;
                mode.named = true;
            } else {
                // The systematic pair is the vector text, then the count word with the degrees,
                // and the second is the default, so an unnamed six-note mode defaults to
                // "Hexachord " followed by its plain degrees.
                mode.names = {QStringLiteral("Unnamed: ") + vectorText(family.vector),
                              countWord(noteCount(mode.set)) + QLatin1Char(' ') + plainDegrees(mode.set)};
                mode.defaultIndex = 1;
            }
            // Pads every mode to exactly four name slots.
            while (mode.names.size() < 4)
                mode.names << QString();
            family.modes.push_back(mode);
        }
        vocabulary.families.push_back(family);
    }

    for (std::size_t f = 0; f < vocabulary.families.size(); ++f) {
        for (std::size_t m = 0; m < vocabulary.families[f].modes.size(); ++m) {
            const Mode& mode = vocabulary.families[f].modes[m];
            vocabulary.byGlobalIndex.emplace_back(static_cast<int>(f), static_cast<int>(m));
            vocabulary.indexBySet.insert(mode.set, mode.globalIndex);
            // Only table names are indexed, so a systematic name never resolves through
            // globalIndexOfName; a name carried twice resolves to the later mode in file order.
            if (mode.named)
                for (const QString& name : mode.names)
                    if (!name.isEmpty())
                        vocabulary.indexByName.insert(name, mode.globalIndex);
        }
    }

    // Hexatonic structures: every way of splitting a six-note structure into
    // two of the four triads, each placed on a node of the structure. A pair
    // is listed once, with triad A the earlier of the two in the order major,
    // minor, augmented, diminished, then by node. An augmented triad repeats
    // every four nodes, so it is placed on nodes 0 to 3 only.
    struct Placement {
        PitchClassSet notes;
        int globalIndex;
        int shift;
    };
    std::vector<Placement> placements;
    for (PitchClassSet triad : {majorTriad, minorTriad, augmentedTriad, diminishedTriad}) {
        // Each placement records the triad's own global index, since a pair refers to its triads
        // by index.
        const int triadIndex = vocabulary.indexBySet.value(triad);
        // Shifts 0 to 3 put the augmented triad on semitones 0, 7, 2 and 9, its four distinct
        // transpositions; node 4 would repeat node 0.
        for (int shift = 0; shift < (triad == augmentedTriad ? 4 : 12); ++shift)
            placements.push_back({placed(triad, shift), triadIndex, shift});
    }
    for (auto& family : vocabulary.families) {
        for (auto& mode : family.modes) {
            if (noteCount(mode.set) != 6)
                continue;
            // b starts after a, so each unordered pair is found once, with triad A the earlier
            // placement in the list.
            for (std::size_t a = 0; a < placements.size(); ++a) {
                for (std::size_t b = a + 1; b < placements.size(); ++b) {
                    const Placement& pa = placements[a];
                    const Placement& pb = placements[b];
                    // The triads must share no note and together make exactly the mode: major on
                    // node 0 {0,4,7} and major on node 2 {2,6,9} give {0,2,4,6,7,9}.
                    if ((pa.notes & pb.notes) == 0 && (pa.notes | pb.notes) == mode.set)
                        mode.triadPairs.push_back({pa.globalIndex, pa.shift, pb.globalIndex, pb.shift});
                }
            }
        }
    }
    return vocabulary;
}

const StructureVocabulary::Mode& StructureVocabulary::mode(int globalIndex) const
{
    // at() throws std::out_of_range for an index outside the vocabulary; once it succeeds, the
    // stored family and mode positions need no further checks.
    const auto& [f, m] = byGlobalIndex.at(static_cast<std::size_t>(globalIndex));
    return families[static_cast<std::size_t>(f)].modes[static_cast<std::size_t>(m)];
}

std::optional<int> StructureVocabulary::globalIndexOf(PitchClassSet set) const
{
    const auto it = indexBySet.constFind(set);
    // Sets outside the enumeration, such as those of fewer than three notes, give no index.
    return it == indexBySet.cend() ? std::nullopt : std::optional<int>(it.value());
}

std::optional<int> StructureVocabulary::globalIndexOfName(const QString& name) const
{
    const auto it = indexByName.constFind(name);
    return it == indexByName.cend() ? std::nullopt : std::optional<int>(it.value());
}

} // namespace catalogue
