/*
 * Wraps an interval vector's text and parses it again through QRVSimpleStructure on each read to
 * get the steps, the member count, the distinct rotations (the modes) and the compact text. Only
 * startingNodesArray is stored. The constructor fills it once, so it reflects vectorString as it
 * was then, and startingRelativeCNode reads only that table.
 */
#include "Chordwell/structures/QRVVectorString.h"

#include "Chordwell/core/PitchClass.h"
#include "Chordwell/structures/QRVSimpleStructure.h"

#include <QStringList>
#include <algorithm>

QRVVectorString::QRVVectorString(const QString& vectorS, int sourceN)
    : vectorString(vectorS)
{
    loadStartingNodesArray(sourceN);
}

std::vector<int> QRVVectorString::vectorArray() const
{
    return QRVSimpleStructure::parseVector(vectorString);
}

QString QRVVectorString::vectorStringJustNumbers() const
{
    // A refused vector yields an empty string rather than whatever justNumbers would make of its
    // text.
    if (vectorArray().empty())
        return QString();
    return QRVSimpleStructure::justNumbers(vectorString);
}

int QRVVectorString::nodeCount() const
{
    // One per step: a step of 11 or 12 (two characters in the compact form)
    // still counts once.
    return int(vectorArray().size());
}

int QRVVectorString::modeCount() const
{
    return int(possibleVectorsFirstNodes().size());
}

namespace {

// The rotation starts at the 1-based position from and wraps around. For example, steps {2,2,1}
// with from 3 give {1,2,2}.
std::vector<int> rotation(const std::vector<int>& steps, int from)
{
    std::vector<int> rotated;
    const int count = int(steps.size());
    for (int i = 0; i < count; ++i)
        rotated.push_back(steps[size_t(positiveModulo(from - 1 + i, count))]);
    return rotated;
}

} // namespace

QString QRVVectorString::shiftString(int to) const
{
    const std::vector<int> steps = vectorArray();
    if (steps.empty())
        return QString();
    QStringList items;
    for (int step : rotation(steps, to))
        items << QString::number(step);
    // The rotated steps are joined with commas and then rewritten in the compact form.
    return QRVSimpleStructure::justNumbers(items.join(QLatin1Char(',')));
}

std::vector<int> QRVVectorString::possibleVectorsFirstNodes() const
{
    // Rotations are compared step by step, so that a step written with two
    // characters cannot make two different rotations look alike.
    const std::vector<int> steps = vectorArray();
    std::vector<int> positions;
    std::vector<std::vector<int>> seen;
    // Each rotation is compared with every earlier distinct one. {2,2,2,2,2,2} keeps only position
    // 1, and {2,1,2,1} keeps positions 1 and 2.
    for (int n = 1; n <= int(steps.size()); ++n) {
        std::vector<int> rotated = rotation(steps, n);
        if (std::find(seen.begin(), seen.end(), rotated) == seen.end()) {
            seen.push_back(std::move(rotated));
            positions.push_back(n);
        }
    }
    return positions;
}

void QRVVectorString::loadStartingNodesArray(int sourceN)
{
    startingNodesArray.clear();
    const std::vector<int> steps = vectorArray();
    const int modes = modeCount();
    int b = 0;
    for (int i = 0; i < modes; ++i) {
        startingNodesArray.push_back(std::make_shared<QRVCNode>(0, b, 0));
        // The steps repeat with the period of the distinct modes.
        const int index = positiveModulo(sourceN + i - 1, modes);
        // Running sums of the steps, wrapped at 12. For example, {2,2,1,2,2,2,1} with sourceN 1
        // gives nodes 0, 2, 4, 5, 7, 9, 11, and {2,1,2,1} has two modes and gives 0, 2.
        b = positiveModulo(b + steps[size_t(index) % steps.size()], 12);
    }
}

std::shared_ptr<QRVCNode> QRVVectorString::startingRelativeCNode(int n, int sourceN) const
{
    const int count = int(startingNodesArray.size());
    if (count == 0)
        return nullptr;
    // Indexes relative to the source. With 7 entries, n 3 and sourceN 1 give entry 2, and n 1 with
    // sourceN 3 wraps to entry 5.
    return startingNodesArray[size_t(positiveModulo(n - sourceN + count, count))];
}
