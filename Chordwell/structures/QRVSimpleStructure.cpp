/*
 * Parses a comma-separated interval vector into steps, a node count and a compact text. It also
 * marks which of the twelve circle-of-fifths nodes a mode of the structure occupies. The
 * constructor parses once. A refused vector leaves no steps and a node count of 0, and a console
 * warning is printed.
 */
#include "Chordwell/structures/QRVSimpleStructure.h"

#include "Chordwell/core/PitchClass.h"
#include "Platform/foundation/Console.h"

#include <QStringList>

QRVSimpleStructure::QRVSimpleStructure(const QString& vectorStringSepByComas)
    : vectorStringComa(vectorStringSepByComas)
{
    vector = parseVector(vectorStringSepByComas, &valid);
    nodeCount = int(vector.size());
    vectorStringJustNumbers = justNumbers(vectorStringSepByComas);
    if (!valid)
        plat::Console::warning("Invalid interval vector: \"" + vectorStringSepByComas + "\"");
}

std::vector<int> QRVSimpleStructure::parseVector(const QString& text, bool* ok)
{
    std::vector<int> steps;
    bool allNumbers = !text.isEmpty();
    if (allNumbers) {
        for (const QString& item : text.split(QLatin1Char(','))) {
            bool itemOk = false;
            const int step = item.toInt(&itemOk, 10);
            // toInt accepts surrounding blanks; the format has none.
            if (!itemOk || item.trimmed() != item) {
                allNumbers = false;
                break;
            }
            steps.push_back(step);
        }
    }
    if (!allNumbers)
        steps.clear();
    if (ok)
        *ok = allNumbers;
    return steps;
}

QString QRVSimpleStructure::justNumbers(const QString& text)
{
    QString compact = text;
    // Replacing before the commas are removed keeps every item one character long: "1,10,1"
    // becomes "1A1".
    compact.replace(QLatin1String("10"), QLatin1String("A"));
    compact.remove(QLatin1Char(','));
    return compact;
}

std::vector<bool> QRVSimpleStructure::getNodeBelongingArray(int firstElement) const
{
    std::vector<bool> list(12, false);
    if (vector.empty())
        return list;
    const int first = firstElement == 0 ? 1 : firstElement;
    int current = 0;
    for (int i = 0; i < nodeCount; ++i) {
        list[size_t(current)] = true;
        // The steps are read from the chosen item onward, wrapping round the vector. Trace for
        // "1,1,1,1,1,6,1" from position 1: nodes 0 to 5 are marked, the step of 6 reaches 11, and
        // the last step of 1 wraps back to 0, so seven nodes are true.
        current = positiveModulo(current + vector[size_t(positiveModulo(first - 1 + i, nodeCount))], 12);
    }
    return list;
}
