// The structures file: reading its elements into mode families and writing
// the families in memory back in the same layout.
#include "Chordwell/structures/QRVStructures.h"

#include "Chordwell/core/QRVData.h"
#include "Chordwell/settings/QRVAppGlobalSettings.h"
#include "Chordwell/structures/QRVStructure.h"
#include "Platform/foundation/Console.h"

#include <limits>

namespace {

// A decimal integer with an optional sign and nothing else, within the int
// range; 0 otherwise.
int integerValue(const QString& text)
{
    const qint64 value = QRVData::decimalInteger(text).value_or(0);
    // A value that fits qint64 but not int, such as 3000000000, becomes 0 instead of being
    // narrowed.
    return value < std::numeric_limits<int>::min() || value > std::numeric_limits<int>::max() ? 0 : int(value);
}

} // namespace

void QRVStructures::foundCharacters(const QString& text)
{
    // The text of one element can arrive in several pieces; they add up until the next element
    // starts or an end tag clears them.
    currentContent += text;
}

void QRVStructures::didStartElement(const QString& name, const QMap<QString, QString>& attributes)
{
    // Cleared at every start tag so that a parent's text never runs into a child's.
    currentContent.clear();
    if (name == QStringLiteral("mStructures")) {
        // mStructures opens a fresh record list for one family, which is filled until that
        // family's mMode ends.
        curStructures.clear();
    } else if (name == QStringLiteral("names")) {
        curNameIndex = 0;
        isDefaultName = false;
    } else if (name == QStringLiteral("name")) {
        isDefaultName = attributes.value(QStringLiteral("d")) == QStringLiteral("1");
    } else if (name == QStringLiteral("hpairs")) {
        // This clears the last record's pairs, so pairs always belong to the record opened by the
        // latest n.
        if (!curStructures.empty())
            curStructures.back().hexatonicPairsInfoArray.clear();
    } else if (name == QStringLiteral("triadA")) {
        // The shifts come from attributes on the start tag, and the indexes from the text at the
        // end tag.
        curShiftA = integerValue(attributes.value(QStringLiteral("shiftA")));
    } else if (name == QStringLiteral("triadB")) {
        curShiftB = integerValue(attributes.value(QStringLiteral("shiftB")));
    }
}

void QRVStructures::didEndElement(const QString& name)
{
    const QString text = currentContent;
    bool clearContent = true;
    if (name == QStringLiteral("originalId")) {
        newOriginalId = integerValue(text);
    } else if (name == QStringLiteral("vector")) {
        newVector = text;
    } else if (name == QStringLiteral("sourceN")) {
        newSourceN = integerValue(text);
    } else if (name == QStringLiteral("n")) {
        // Each n opens a record, and the later fields of the family apply to the last record.
        // Fields that come before any n are dropped.
        QRVStructureInfo record;
        record.n = integerValue(text);
        curStructures.push_back(record);
    } else if (name == QStringLiteral("isFavorite")) {
        if (!curStructures.empty())
            curStructures.back().isFavorite = text == QStringLiteral("1");
        clearContent = false;
    } else if (name == QStringLiteral("name")) {
        // A record has four slots: a fifth name has nowhere to go.
        if (!curStructures.empty() && curNameIndex < int(curStructures.back().namesArray.size())) {
            curStructures.back().namesArray[size_t(curNameIndex)] = text;
            if (isDefaultName)
                curStructures.back().defaultIndex = curNameIndex;
        }
        // The index advances even for a dropped name, so the default flag keeps matching name
        // positions.
        ++curNameIndex;
    } else if (name == QStringLiteral("isHexatonic")) {
        if (!curStructures.empty())
            curStructures.back().isHexatonic = text == QStringLiteral("1");
    } else if (name == QStringLiteral("triadA")) {
        curTriadAIndex = integerValue(text);
    } else if (name == QStringLiteral("triadB")) {
        curTriadBIndex = integerValue(text);
        // The pair takes the latest triadA values, so a triadA must end before its triadB.
        if (!curStructures.empty())
            curStructures.back().hexatonicPairsInfoArray.push_back(
                {curTriadAIndex, curShiftA, curTriadBIndex, curShiftB});
    } else if (name == QStringLiteral("mMode")) {
        // Built from the last originalId, vector and sourceN read; a family that omits one reuses
        // the previous family's value.
        auto family = std::make_shared<QRVStructureModes>(newOriginalId, newVector, newSourceN);
        loadCurModeStructures(*family);
        structureModesArrays.push_back(family);
        clearContent = false;
    } else {
        clearContent = false;
    }
    if (clearContent)
        currentContent.clear();
}

void QRVStructures::createStructuresXML(bool save, bool printIt)
{
    mCircleXML.startXml();
    mCircleXML.openTag(QStringLiteral("mcircle"));
    for (const auto& family : structureModesArrays) {
        // Each family rebuilds its modeXml before it is appended, so the output reflects the
        // families as they are in memory.
        family->createModeXML();
        mCircleXML.xmlString += family->modeXml.xmlString;
    }
    mCircleXML.closeTag(QStringLiteral("mcircle"));
    if (printIt) {
        plat::Console::log(QStringLiteral("Circle All XML"));
        plat::Console::log(mCircleXML.xmlString);
        plat::Console::log(QString());
    }
    if (save)
        datix->saveXMLToDataStorage(mCircleXML.xmlString, gAppS->structuresXMLName, QString());
}
