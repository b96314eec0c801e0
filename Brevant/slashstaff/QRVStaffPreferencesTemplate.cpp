/*
 * Converts the shared lead-sheet settings to one encoded record and back, and writes a template as
 * a "t" XML element. A table of member pointers gives each record position its setting and its
 * kind. captureSettings walks that table and appends each value through QRVData's encoders. apply
 * walks the split record and writes each value into the same shared settings. apply reads
 * dataString, so it sees whatever captureSettings or the template parser last left there.
 */
#include "Brevant/slashstaff/QRVStaffPreferencesTemplate.h"

#include "Brevant/settings/QRVSlashStaffViewSettigs.h"
#include "Chordwell/core/QRVData.h"
#include "Platform/foundation/Console.h"

#include <QStringList>
#include <cmath>
#include <variant>

namespace {

// The settings behind the record's fields, in record order; field 20 is the
// integer, field 22 (double breaks) is written but never read.
using Field = std::variant<double QRVSlashStaffViewSettigs::*, bool QRVSlashStaffViewSettigs::*,
                           qint64 QRVSlashStaffViewSettigs::*>;
using S = QRVSlashStaffViewSettigs;
// Each entry's alternative decides both the encoder captureSettings uses and the parsing apply
// uses, so moving or retyping an entry changes the meaning of every record already stored.
const Field kFields[QRVStaffPreferencesTemplate::kFieldCount] = {
    &S::minProportion,         &S::verticalSpacingBetweenStavesFactor,
    &S::chordsYFactor,         &S::scalesYFactor,
    &S::staffYFactor,          &S::formYFactor,
    &S::sectionYFactor,        &S::chordInkPenFactor,
    &S::scaleTimesPenFactor,   &S::staffHeightFactor,
    &S::functionInkPenFactor,  &S::formFontFactor,
    &S::titleHeightFactor,     &S::sectionFontFactor,
    &S::showArrowsAndBrackets, &S::showScales,
    &S::showFunctions,         &S::showChords,
    &S::abreviateScales,       &S::isGrand,
    &S::visibleCount,          &S::functionsYFactor,
    &S::doubleBreaks,          &S::showGuitarChords,
    &S::guitarChordsYFactor,   &S::guitarChordsFactor,
    &S::showStaffLines,
};

constexpr int kDoubleBreaksField = 22;
// This is the last index (kFieldCount - 1). apply's loop stops before it and reads it only from a
// full 27-value record, where it also sets hideSlashes.
constexpr int kStaffLinesField = 26;

// A whole field read as a decimal floating-point number (no blanks).
std::optional<double> numberField(const QString& text)
{
    bool ok = false;
    const double value = text.toDouble(&ok);
    if (!ok || text.trimmed() != text || text.isEmpty() || !std::isfinite(value))
        return std::nullopt;
    return value;
}

// Element text escaped as XML escapes it, so the reader's parser gives back
// exactly the text: "&", "<", ">" and '"' as entities (Qt's escaping), a
// carriage return as a character reference (a raw one would read back as a
// line feed).
QString xmlText(const QString& text)
{
    // The carriage return is replaced after Qt's escaping, so the "&" of "&#13;" is not escaped a
    // second time. In the other order it would read back as the literal text "&#13;".
    return text.toHtmlEscaped().replace(QLatin1Char('\r'), QLatin1String("&#13;"));
}

} // namespace

QRVStaffPreferencesTemplate::QRVStaffPreferencesTemplate()
    : datix(&QRVData::sharedQRVData())
{
}

bool QRVStaffPreferencesTemplate::isSafeID(const QString& id)
{
    // The id must be exactly 20 characters, each an ASCII letter or digit. A letter such as "é"
    // fails, as do "." and "/", so the file name built from it is the id followed by ".xml" and
    // nothing else.
    if (id.size() != 20)
        return false;
    for (QChar c : id)
        if (!((c >= QLatin1Char('a') && c <= QLatin1Char('z')) || (c >= QLatin1Char('A') && c <= QLatin1Char('Z')) ||
              (c >= QLatin1Char('0') && c <= QLatin1Char('9'))))
            return false;
    return true;
}

void QRVStaffPreferencesTemplate::captureSettings()
{
    const auto& s = QRVSlashStaffViewSettigs::sharedSlashStaffViewSettigs();
    QString record;
    // Each encoder takes the record so far and returns it one value longer, so values land in
    // kFields order.
    for (const Field& field : kFields) {
        if (auto number = std::get_if<double S::*>(&field))
            record = datix->addEncodedCGFloat(s.**number, record);
        else if (auto flag = std::get_if<bool S::*>(&field))
            record = datix->addEncodedBool(s.**flag, record);
        else
            record = datix->addEncodedInt(s.*std::get<qint64 S::*>(field), record);
    }
    dataString = record;
}

bool QRVStaffPreferencesTemplate::apply()
{
    auto& s = QRVSlashStaffViewSettigs::sharedSlashStaffViewSettigs();
    const QStringList fields = datix->splitEncodedString(dataString);
    // A record shorter than 22 values changes no setting at all.
    if (fields.size() < kRequiredFieldCount) {
        plat::Console::log(QStringLiteral("Staff template %1 not applied: its record holds %2 of at least %3 values")
                               .arg(id)
                               .arg(fields.size())
                               .arg(kRequiredFieldCount));
        return false;
    }
    // The loop stops before index 26 and ignores anything past it. Example: a 24-value record runs
    // 0 to 23, skipping 22, then takes the short-record branch below. A 30-value record runs 0 to
    // 25, reads 26 below and drops 27 to 29.
    const int count = std::min<int>(int(fields.size()), kStaffLinesField);
    for (int i = 0; i < count; ++i) {
        if (i == kDoubleBreaksField)
            continue;
        const QString& text = fields[i];
        const Field& field = kFields[i];
        if (auto number = std::get_if<double S::*>(&field)) {
            if (const auto value = numberField(text))
                s.** number = *value;
            else
                plat::Console::log(
                    QStringLiteral("Staff template %1: value %2 \"%3\" is no number; the setting is kept")
                        .arg(id)
                        .arg(i)
                        .arg(text));
        } else if (auto flag = std::get_if<bool S::*>(&field)) {
            // Only the exact text "1" is true; "0", "true" or an empty value all read as false.
            s.** flag = text == QLatin1String("1");
        } else {
            s.*std::get<qint64 S::*>(field) = QRVData::decimalInteger(text).value_or(8);
        }
    }
    // Staff lines and slashes are always opposite. A record without the 27th value turns staff
    // lines on and slashes back on, whatever the settings held before.
    if (fields.size() >= kFieldCount) {
        s.showStaffLines = fields[kStaffLinesField] == QLatin1String("1");
        s.hideSlashes = !s.showStaffLines;
    } else {
        s.showStaffLines = true;
        s.hideSlashes = false;
    }
    return true;
}

XMLString QRVStaffPreferencesTemplate::xmlElement(bool capture)
{
    if (capture)
        captureSettings();
    XMLString xml;
    xml.openTag(QStringLiteral("t"));
    xml.addCompleteTag(QStringLiteral("id"), id);
    xml.addCompleteTag(QStringLiteral("isUserFile"), isUserFile ? QStringLiteral("1") : QStringLiteral("0"));
    xml.addCompleteTag(QStringLiteral("name"), datix->encodeXML(name, false));
    // The record is read back through the XML parser alone: written escaped,
    // any text reads back as it was (records of numbers are unchanged).
    xml.addCompleteTag(QStringLiteral("data"), xmlText(dataString));
    xml.closeTag(QStringLiteral("t"));
    plat::Console::log(xml.xmlString);
    return xml;
}
