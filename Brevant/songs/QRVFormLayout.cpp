/*
 * Applies a form template to single bars, deciding the template's marks for one bar from its index
 * alone.
 */
#include "Brevant/songs/QRVFormLayout.h"

#include "Brevant/songs/QRVFormElement.h"

#include <algorithm>

namespace {
bool contains(const std::vector<qint64>& indexes, qint64 i)
{
    return std::find(indexes.begin(), indexes.end(), i) != indexes.end();
}
} // namespace

// The bar gets each listed mark; a repeat count of 1 means two passes. Bar barCount - 1 gets the
// final barline, and a bar listed in both A and B becomes A.
void QRVFormLayout::configure(QRVFormElement& formElement, qint64 barIndex) const
{
    const qint64 i = barIndex;
    formElement.hasStartRepeatLeft = i == startRepeatIndex;
    formElement.endRepeatCount = i == endRepeatIndex ? 1 : 0;
    formElement.hasFirstEndingLeft = i == firstEndingIndex;
    formElement.endSectionRight = contains(doubleBarIndexesArray, i);
    formElement.hasFinalBarlineRight = i + 1 == barCount;
    formElement.rightBreaksSystem = contains(breakIndexesArray, i);
    formElement.sectionLetterID =
        contains(sectionsAIndexesArray, i) ? 0 : (contains(sectionsBIndexesArray, i) ? 1 : -1);
}
