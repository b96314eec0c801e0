/*
 * Helpers for structure tests. They build an analysed structure that is its own source, starting
 * from a set of nodes and going through its interval vector. They also flatten a structure's notes
 * into node, MIDI or name lists for comparison.
 */
#pragma once
#include "Chordwell/structures/QRVStructure.h"

#include <QStringList>
#include <initializer_list>
#include <memory>
#include <vector>

namespace structuretest {

// The interval vector (with commas) of a node set holding node 0.
inline QString vectorOf(const std::vector<int>& nodes)
{
    // The result is the steps between the sorted nodes plus the wrap back to 12, so {0, 4, 7}
    // gives "4,3,5". At least one node is needed.
    std::vector<int> sorted(nodes);
    std::sort(sorted.begin(), sorted.end());
    QStringList steps;
    for (size_t i = 1; i < sorted.size(); ++i)
        steps << QString::number(sorted[i] - sorted[i - 1]);
    steps << QString::number(12 - sorted.back());
    return steps.join(QLatin1Char(','));
}

// A structure on these nodes that is its own source, analysed.
inline std::shared_ptr<QRVStructure> sourceOf(const std::vector<int>& nodes)
{
    auto st = QRVStructure::make(vectorOf(nodes), 1);
    st->setSourceStructure(st);
    st->isSource = true;
    st->storeData();
    return st;
}

inline std::vector<int> nodesOf(const QRVStructure::Notes& notes)
{
    std::vector<int> result;
    for (const auto& note : notes)
        result.push_back(note->node());
    return result;
}

inline std::vector<int> midisOf(const QRVStructure::Notes& notes)
{
    std::vector<int> result;
    for (const auto& note : notes)
        result.push_back(note->midi());
    return result;
}

inline QString namesOf(const QRVStructure::Notes& notes)
{
    QStringList result;
    for (const auto& note : notes)
        result << note->ctTension(false);
    return result.join(QLatin1Char(' '));
}

} // namespace structuretest
