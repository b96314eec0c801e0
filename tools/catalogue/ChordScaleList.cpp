/*
 * Turns the chord-scale table into pairs of global indexes and checks the fixed-id register
 * against the vocabulary. Each problem becomes one "file:line: " message and the walk carries on,
 * so one run lists every problem in the tables.
 */
#include "ChordScaleList.h"

namespace catalogue {

std::vector<ChordScaleList::Pair> ChordScaleList::build(const VocabularyTables& tables,
                                                        const StructureVocabulary& vocabulary, QStringList& errors)
{
    std::vector<Pair> pairs;
    for (const auto& row : tables.chordScales) {
        const QString where = QStringLiteral("chord-scales.tsv:%1: ").arg(row.line);
        // A row whose scale name is unknown is dropped whole, since its chords have nothing to be
        // checked against.
        const auto scale = vocabulary.globalIndexOfName(row.scale);
        if (!scale) {
            errors << where + QStringLiteral("no structure named \"%1\"").arg(row.scale);
            continue;
        }
        const PitchClassSet scaleNotes = vocabulary.mode(*scale).set;
        for (const QString& chordName : row.chords) {
            const auto chord = vocabulary.globalIndexOfName(chordName);
            if (!chord) {
                errors << where + QStringLiteral("no structure named \"%1\"").arg(chordName);
                continue;
            }
            // Both sets are measured from the shared root, so the chord lies in the scale when it
            // has no bit the scale lacks: a dominant seventh {0,4,7,10} passes in Mixolydian
            // {0,2,4,5,7,9,10}, while a major seventh adds bit 11 and is rejected.
            if ((vocabulary.mode(*chord).set & ~scaleNotes) != 0) {
                errors << where + QStringLiteral("\"%1\" does not lie in \"%2\"").arg(chordName, row.scale);
                continue;
            }
            // Duplicate chords in a row are not filtered; pairs keep row order, then chord order
            // within the row.
            pairs.push_back({*scale, *chord});
        }
    }
    return pairs;
}

QStringList registerProblems(const VocabularyTables& tables, const StructureVocabulary& vocabulary)
{
    QStringList problems;
    for (const auto& entry : tables.registerEntries) {
        const QString where = QStringLiteral("structure-ids.tsv:%1: ").arg(entry.line);
        // The range is checked before mode(), whose at() lookup would throw on an index outside
        // the vocabulary.
        if (entry.id < 0 || entry.id >= vocabulary.structureCount()) {
            problems << where + QStringLiteral("no structure %1").arg(entry.id);
            continue;
        }
        const auto& mode = vocabulary.mode(entry.id);
        // Notes and default name are checked independently, so one entry can give two problems.
        if (mode.set != entry.set)
            problems << where +
                    QStringLiteral("structure %1 is %2, not the registered notes")
                        .arg(entry.id)
                        .arg(plainDegrees(mode.set));
        if (mode.defaultName() != entry.name)
            problems << where +
                    QStringLiteral("structure %1 is named \"%2\", not \"%3\"")
                        .arg(entry.id)
                        .arg(mode.defaultName(), entry.name);
    }
    return problems;
}

} // namespace catalogue
