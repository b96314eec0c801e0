#include "Chordwell/structures/QRVVectorString.h"

#include "Chordwell/structures/QRVSimpleStructure.h"

namespace {

int positiveMod(int value, int modulus)
{
    return ((value % modulus) + modulus) % modulus;
}

} // namespace

QRVVectorString::QRVVectorString(const QString& vectorS, int sourceN) : vectorString(vectorS)
{
    loadStartingNodesArray(sourceN);
}

std::vector<int> QRVVectorString::vectorArray() const
{
    return QRVSimpleStructure::parseVector(vectorString);
}

QString QRVVectorString::vectorStringJustNumbers() const
{
    if (vectorArray().empty())
        return QString();
    return QRVSimpleStructure::justNumbers(vectorString);
}

int QRVVectorString::nodeCount() const
{
    return int(vectorStringJustNumbers().size());
}

int QRVVectorString::modeCount() const
{
    return int(possibleVectorsFirstNodes().size());
}

QString QRVVectorString::shiftString(int to) const
{
    const QString compact = vectorStringJustNumbers();
    const int count = int(compact.size());
    if (count == 0)
        return QString();
    return (compact + compact).mid(positiveMod(to - 1, count), count);
}

std::vector<int> QRVVectorString::possibleVectorsFirstNodes() const
{
    std::vector<int> positions;
    std::vector<QString> seen;
    const int count = nodeCount();
    for (int n = 1; n <= count; ++n) {
        const QString rotation = shiftString(n);
        if (std::find(seen.begin(), seen.end(), rotation) == seen.end()) {
            seen.push_back(rotation);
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
        const int index = positiveMod(sourceN + i - 1, modes);
        b = positiveMod(b + steps[size_t(index) % steps.size()], 12);
    }
}

std::shared_ptr<QRVCNode> QRVVectorString::startingRelativeCNode(int n, int sourceN) const
{
    const int count = int(startingNodesArray.size());
    if (count == 0)
        return nullptr;
    return startingNodesArray[size_t(positiveMod(n - sourceN + count, count))];
}
