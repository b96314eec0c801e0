/*
 * Writes a chord-scale pair as seven encoded records inside a "pair" element: header, scale notes,
 * named slots, chord tones, tensions, guide tones and upper-structure triads. It also reads those
 * records back into a pair. Each record is built by appending fields through the shared QRVData
 * encoder and is passed through encodeXML; degree notes go in as catalogue ids. The header and
 * named-slot records are read back by fixed position, so the field order in encodeData and
 * encodeCttData must match the indexes used in loadEncodedData.
 */
#include "Chordwell/structures/QRVStoredStructChordPairSaver.h"

#include "Chordwell/core/QRVData.h"
#include "Chordwell/pitch/QRVStoredDegreeNoteSaver.h"
#include "Platform/foundation/Console.h"

#include <QStringList>

namespace {
// These are the field counts the loader indexes. The header has fields 0 to 10, and the slot
// record has ten slots plus the fifth flag. A triad item has five parts: root, second and third
// note ids, triad id and tension amount.
constexpr int kHeaderFields = 11;
constexpr int kCttFields = 11;
constexpr int kUSTParts = 5;

// Only the exact text "1" reads true; an empty padded field reads false.
bool flag(const QString& field)
{
    return field == QStringLiteral("1");
}

qint64 integerOr(const QString& field, qint64 fallback)
{
    return QRVStoredDegreeNoteSaver::integerField(field).value_or(fallback);
}

// The degree note whose position is the id written in the text; the invalid
// note for any other text.
const QRVStoredDegreeNote& degreeNoteOf(QStringView idText, const std::vector<QRVStoredDegreeNote>& allDNotes,
                                        const QRVStoredDegreeNote& invalidDNote)
{
    // A text that is not an integer becomes -1. That id falls outside the list, like any negative
    // or too-large id.
    const qint64 id = QRVData::decimalInteger(idText).value_or(-1);
    if (id >= 0 && id < static_cast<qint64>(allDNotes.size()))
        return allDNotes[static_cast<std::size_t>(id)];
    return invalidDNote;
}

// The fields, padded with empty fields up to `count`.
QStringList fieldsAtLeast(QStringList fields, int count)
{
    while (fields.size() < count)
        fields.append(QString());
    return fields;
}
} // namespace

QRVStoredStructChordPairSaver::QRVStoredStructChordPairSaver()
    : datix(&QRVData::sharedQRVData())
{
}

QString QRVStoredStructChordPairSaver::idList(const std::vector<QRVStoredDegreeNote>& notes) const
{
    QString record;
    for (const QRVStoredDegreeNote& note : notes)
        record = datix->addEncodedInt(note.catMID, record);
    return record;
}

XMLString QRVStoredStructChordPairSaver::compressedXML(const QRVStoredStructureChordPair& pair) const
{
    XMLString xml;
    xml.xmlString = QStringLiteral("<pair>\n<header>\n");
    xml.addCompleteTag(QStringLiteral("data"), encodeData(pair));
    xml.closeTag(QStringLiteral("header"));
    xml.addCompleteTag(QStringLiteral("notas"), encodeNotasData(pair));
    xml.addCompleteTag(QStringLiteral("ctt"), encodeCttData(pair));
    xml.addCompleteTag(QStringLiteral("cht"), encodeChordTonesData(pair));
    xml.addCompleteTag(QStringLiteral("ten"), encodeCTensionsData(pair));
    xml.addCompleteTag(QStringLiteral("gt"), encodeGuideTonesData(pair));
    xml.addCompleteTag(QStringLiteral("usts"), encodeUSTData(pair));
    xml.closeTag(QStringLiteral("pair"));
    return xml;
}

// The field order fixes the loader's header indexes: catMID 0, stGlobalIndex 1, name 2,
// chGlobalIndex 3, isMinor 4, isDominant 5, isTriad 6, then the four symbols 7 to 10.
QString QRVStoredStructChordPairSaver::encodeData(const QRVStoredStructureChordPair& pair) const
{
    // Text fields go in as they are; the first field is never a text, so an
    // empty text still takes its place.
    QString record = datix->addEncodedInt(pair.catMID, QString());
    record = datix->addEncodedInt(pair.stGlobalIndex, record);
    record = datix->addEncodedString(pair.name, record);
    record = datix->addEncodedInt(pair.chGlobalIndex, record);
    record = datix->addEncodedBool(pair.isMinor, record);
    record = datix->addEncodedBool(pair.isDominant, record);
    record = datix->addEncodedBool(pair.isTriad, record);
    record = datix->addEncodedString(pair.chordSymbol, record);
    record = datix->addEncodedString(pair.chordSymbolWithTensions, record);
    record = datix->addEncodedString(pair.chordSymbolNormalText, record);
    record = datix->addEncodedString(pair.chordSymbolTensionsNormalText, record);
    return datix->encodeXML(record, false);
}

QString QRVStoredStructChordPairSaver::encodeNotasData(const QRVStoredStructureChordPair& pair) const
{
    return datix->encodeXML(idList(pair.notas), false);
}

QString QRVStoredStructChordPairSaver::encodeChordTonesData(const QRVStoredStructureChordPair& pair) const
{
    return datix->encodeXML(idList(pair.chordTones), false);
}

QString QRVStoredStructChordPairSaver::encodeCTensionsData(const QRVStoredStructureChordPair& pair) const
{
    return datix->encodeXML(idList(pair.nonAvoidTensions), false);
}

QString QRVStoredStructChordPairSaver::encodeGuideTonesData(const QRVStoredStructureChordPair& pair) const
{
    return datix->encodeXML(idList(pair.guideTones), false);
}

QString QRVStoredStructChordPairSaver::encodeUSTData(const QRVStoredStructureChordPair& pair) const
{
    QString record;
    // Each triad goes in as one text field holding its own serialised form. The loader splits
    // every item at ":" and expects five parts.
    for (const QRVUST& ust : pair.usts)
        record = datix->addEncodedString(ust.xmlString(), record);
    plat::Console::log(record);
    return datix->encodeXML(record, false);
}

QString QRVStoredStructChordPairSaver::encodeCttData(const QRVStoredStructureChordPair& pair) const
{
    // This order fixes the loader's indexes ctt[0] to ctt[9], and isCtFifthPerfect follows as
    // field 10.
    const std::vector<QRVStoredDegreeNote> namedSlots{
        pair.ctRoot,     pair.ctThirdOrSus4, pair.add9,     pair.ctSeventhOrSixth, pair.scaleDegreeSeventhOrSixth,
        pair.tension7Th, pair.ninth,         pair.eleventh, pair.thirteenth,       pair.ctFifth};
    QString record = idList(namedSlots);
    record = datix->addEncodedBool(pair.isCtFifthPerfect, record);
    return datix->encodeXML(record, false);
}

const QRVStoredDegreeNote& QRVStoredStructChordPairSaver::degreeNote(const QString& forIDText,
                                                                     const std::vector<QRVStoredDegreeNote>& allDNotes,
                                                                     const QRVStoredDegreeNote& invalidDNote)
{
    return degreeNoteOf(forIDText, allDNotes, invalidDNote);
}

QString QRVStoredStructChordPairSaver::chordSymbolGlyphsToText(const QString& symbol)
{
    QString text = symbol;
    // Every occurrence is replaced, so "t7" gives "o7" and ".7" gives "m7".
    text.replace(QLatin1Char('t'), QStringLiteral("o"));
    text.replace(QLatin1Char('.'), QStringLiteral("m"));
    text.replace(QChar(0x201C), QStringLiteral("sus"));
    text.replace(QLatin1Char('@'), QStringLiteral("add"));
    text.replace(QLatin1Char('^'), QStringLiteral("maj7"));
    text.replace(QLatin1Char('&'), QStringLiteral("aug"));
    return text;
}

QRVStoredStructureChordPair QRVStoredStructChordPairSaver::loadEncodedData(
    const QString& headerString, const QString& notasString, const QString& cttString, const QString& chtString,
    const QString& tenString, const QString& gtString, const QString& ustsString,
    const std::vector<QRVStoredDegreeNote>& allDNotes, const QRVStoredDegreeNote& invalidDNote) const
{
    auto lookUp = [&](QStringView idText) { return degreeNoteOf(idText, allDNotes, invalidDNote); };
    // The fields of a list of ids, read in place (the catalogue holds
    // thousands); decoded first only where the list holds an encoded form.
    auto fieldsOf = [&](const QString& encoded, QStringList* decoded) {
        // In this fast path the views point into encoded. Otherwise they point into the caller's
        // decoded list, which is why the caller owns that list and keeps it alive while the views
        // are read.
        if (!encoded.contains(QLatin1Char('&')) && !encoded.contains(QLatin1Char(';')))
            return QStringView(encoded).split(QLatin1Char(','), Qt::KeepEmptyParts);
        *decoded = datix->decodedFields(encoded);
        QList<QStringView> views;
        for (const QString& field : *decoded)
            views.append(field);
        return views;
    };
    auto lookUpAll = [&](const QString& encoded) {
        std::vector<QRVStoredDegreeNote> notes;
        QStringList decoded;
        for (QStringView idText : fieldsOf(encoded, &decoded))
            notes.push_back(lookUp(idText));
        return notes;
    };

    // Padding lets short or empty records be indexed up to 10 without a range check.
    const QStringList header = fieldsAtLeast(datix->decodedFields(headerString), kHeaderFields);
    const QStringList ctt = fieldsAtLeast(datix->decodedFields(cttString), kCttFields);
    const bool isMinor = flag(header[4]);
    const bool isCtFifthPerfect = flag(ctt[10]);

    std::vector<QRVUST> usts;
    if (!ustsString.isEmpty()) {
        QStringList decoded;
        // Items with fewer than five parts are skipped, and any extra parts are ignored. A
        // non-integer triad id reads -1, and a non-integer tension amount reads 1.
        for (QStringView item : fieldsOf(ustsString, &decoded)) {
            const QList<QStringView> parts = item.split(QLatin1Char(':'));
            if (parts.size() < kUSTParts)
                continue;
            QRVUST ust;
            ust.rootDN = lookUp(parts[0]);
            ust.dn2 = lookUp(parts[1]);
            ust.dn3 = lookUp(parts[2]);
            ust.ustID = QRVData::decimalInteger(parts[3]).value_or(-1);
            ust.tensionAmount = QRVData::decimalInteger(parts[4]).value_or(1);
            usts.push_back(ust);
        }
    }

    // isMinorButNotDiminished and isMajor are not stored but derived. A minor pair with a perfect
    // fifth is minor but not diminished, a non-minor pair with a perfect fifth is major, and a
    // pair without a perfect fifth is neither. Only the two plain-text symbols pass through
    // chordSymbolGlyphsToText.
    return QRVStoredStructureChordPair(
        integerOr(header[0], 0), integerOr(header[1], 0), header[2], integerOr(header[3], 0), isMinor,
        isMinor && isCtFifthPerfect, !isMinor && isCtFifthPerfect, flag(header[5]), flag(header[6]), header[7],
        header[8], chordSymbolGlyphsToText(header[9]), chordSymbolGlyphsToText(header[10]), lookUpAll(notasString),
        lookUp(ctt[0]), lookUp(ctt[1]), lookUp(ctt[2]), lookUp(ctt[3]), lookUp(ctt[4]), lookUp(ctt[5]), lookUp(ctt[6]),
        lookUp(ctt[7]), lookUp(ctt[8]), lookUp(ctt[9]), isCtFifthPerfect, lookUpAll(chtString), lookUpAll(tenString),
        lookUpAll(gtString), std::move(usts));
}
