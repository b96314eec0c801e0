/*
 * Gives the framework one object for locating, copying, writing and removing files in the bundles,
 * the data storage and Documents, and for turning values into escaped comma-separated text and
 * back. Paths built from a file name and a subfolder are formed by formLocation, which checks both
 * names and creates a missing subfolder. Existence tests, removals, copies and data-storage writes
 * all go through it, while subfolder listing and emptying check the name themselves and create
 * nothing. The object's only state is the fixed entity map read by encodeXML and decodeXML. A
 * record is built by chaining the addEncoded methods from a null text, and read back with
 * splitEncodedString or decodedFields.
 */
#include "Chordwell/core/QRVData.h"

#include "Platform/foundation/Bundle.h"
#include "Platform/foundation/Console.h"
#include "Platform/foundation/FileManager.h"
#include "Platform/foundation/RandomSource.h"
#include "Platform/foundation/StoragePaths.h"
#include "Platform/foundation/UserDefaults.h"

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <charconv>
#include <cmath>
#include <filesystem>
#include <limits>

namespace {

// The 62 characters randomString draws from; each draw picks one index into this text.
const QString kAlphabet = QStringLiteral("abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789");

void printError(const QString& description)
{
    // Every failure printed by the file methods below carries this one prefix.
    plat::Console::error(QStringLiteral("Ooops! Something went wrong: ") + description);
}

// A subfolder name is either empty (the base folder) or a safe file name.
bool isSafeSubdir(const QString& subdir)
{
    return subdir.isEmpty() || plat::FileManager::isSafeFileName(subdir);
}

QString appendComponent(const QString& folder, const QString& name)
{
    // Joins folder and name with one separator, whether or not the folder text ends in one.
    return QDir(folder).filePath(name);
}

// Letters, marks and digits (Unicode categories L*, M*, N*) stay as they are.
bool isAlphanumeric(char32_t codePoint)
{
    // QChar::category takes a whole code point, so a character outside the basic plane, such as an
    // emoji (a symbol, not a letter), is judged as one character and not as two surrogate halves.
    switch (QChar::category(codePoint)) {
    case QChar::Letter_Uppercase:
    case QChar::Letter_Lowercase:
    case QChar::Letter_Titlecase:
    case QChar::Letter_Modifier:
    case QChar::Letter_Other:
    case QChar::Mark_NonSpacing:
    case QChar::Mark_SpacingCombining:
    case QChar::Mark_Enclosing:
    case QChar::Number_DecimalDigit:
    case QChar::Number_Letter:
    case QChar::Number_Other:
        return true;
    default:
        return false;
    }
}

// A record is begun from a null text: the first field goes in without a comma
// before it. A record whose first field is empty is an empty but not null
// text, so the next field still gets its comma and every field keeps its
// place.
QString addField(const QString& field, const QString& record)
{
    // Example: addField("", QString()) gives "", which is empty but not null, so a following
    // addField("5", "") gives ",5", and that splits back into the two fields "" and "5".
    if (record.isNull())
        return field.isNull() ? QString(QLatin1StringView("")) : field;
    return record + QLatin1Char(',') + field;
}

} // namespace

// QMap keeps the entities in key order, and encodeXML replaces them in that order; no character
// replaced here occurs in any entity text, so the order does not change the encoded result.
QRVData::QRVData()
    : char_Dict{{QStringLiteral("&lt;"), QStringLiteral("<")},
                {QStringLiteral("&gt;"), QStringLiteral(">")},
                {QStringLiteral("&quot;"), QStringLiteral("\"")},
                {QStringLiteral("&apos:"), QStringLiteral("'")},
                {QStringLiteral("&fs;"), QStringLiteral("/")}}
{
}

QRVData& QRVData::sharedQRVData()
{
    // A function-local static, built once on the first call and kept until the process ends.
    static QRVData shared;
    return shared;
}

void QRVData::resetDafaults()
{
    plat::UserDefaults& store = plat::UserDefaults::standard();
    // The whole persistent domain is removed, not chosen keys, so every stored setting of the
    // application goes at once.
    store.removePersistentDomain();
    store.synchronize();
}

QString QRVData::randomString(qint64 length) const
{
    QString result;
    // Zero or negative lengths give an empty, null text.
    if (length <= 0)
        return result;
    result.reserve(length);
    for (qint64 i = 0; i < length; ++i)
        result.append(kAlphabet.at(static_cast<qsizetype>(plat::RandomSource::uniform(kAlphabet.size()))));
    return result;
}

// Example: "a<b" becomes "a&lt;b" and then, once "&" turns into "amp;", "aamp;lt;b"; decodeXML
// undoes "amp;" first, giving "a&lt;b", and then the entity, giving "a<b".
QString QRVData::encodeXML(const QString& text, bool encodeComa) const
{
    QString result = text;
    for (auto it = char_Dict.cbegin(); it != char_Dict.cend(); ++it)
        result.replace(it.value(), it.key());
    // The comma step runs before the "&" step, so "a,b" gives "a&coma;b" and finally
    // "aamp;coma;b", which holds no comma and so stays one field under splitEncodedString.
    if (encodeComa)
        result.replace(QStringLiteral(","), QStringLiteral("&coma;"));
    // Stored texts never hold "&": this also rewrites the entities just made.
    result.replace(QStringLiteral("&"), QStringLiteral("amp;"));
    return result;
}

QString QRVData::decodeXML(const QString& text) const
{
    // Every encoded form holds "&" or ";" (or comes from "amp;"): most
    // stored texts hold neither and come back as they are, without a
    // search for each form (the catalogues decode thousands at start-up).
    if (!text.contains(QLatin1Char('&')) && !text.contains(QLatin1Char(';')))
        return text;
    QString result = text;
    // This must come before the entity replacements, because encoded entities are stored only in
    // their "amp;" form.
    result.replace(QStringLiteral("amp;"), QStringLiteral("&"));
    for (auto it = char_Dict.cbegin(); it != char_Dict.cend(); ++it)
        result.replace(it.key(), it.value());
    // Done last, after the first step has turned a stored "amp;coma;" back into "&coma;".
    result.replace(QStringLiteral("&coma;"), QStringLiteral(","));
    return result;
}

// Example: "Rock & Roll / Vol. 2" gives "RockRoll-Vol2". The mapping cannot be reversed: "a b" and
// "ab" both give "ab". Each UTF-16 unit is judged on its own, and every unit not listed, letters
// outside ASCII included, is kept.
QString QRVData::encodeFilename(const QString& text) const
{
    QString result;
    result.reserve(text.size());
    for (QChar c : text) {
        switch (c.unicode()) {
        case ',':
        case ' ':
        case '.':
        case '\'':
        case '&':
        case '(':
        case ')':
        case '?':
        case '!':
            break;
        case '/':
            result.append(QLatin1Char('-'));
            break;
        default:
            result.append(c);
        }
    }
    return result;
}

QString QRVData::addEncodedBool(bool value, const QString& to) const
{
    // A bool is stored as the field "1" or "0".
    return addField(value ? QStringLiteral("1") : QStringLiteral("0"), to);
}

QString QRVData::addEncodedInt(qint64 value, const QString& to) const
{
    return addField(QString::number(value), to);
}

QString QRVData::addEncodedCGFloat(double value, const QString& to) const
{
    // Floats go through cgFloatText, so the field reads back as the same double; for example, 0.1
    // is stored as "0.1".
    return addField(cgFloatText(value), to);
}

QString QRVData::addEncodedString(const QString& value, const QString& to) const
{
    // The value is appended without escaping: a comma inside it would end the field early, which
    // encodeXML(text, true) prevents.
    return addField(value, to);
}

QStringList QRVData::splitEncodedString(const QString& record) const
{
    // An empty or null record gives one empty field, and "a,,b" gives three fields, the middle one
    // empty.
    return record.split(QLatin1Char(','), Qt::KeepEmptyParts);
}

QStringList QRVData::decodedFields(const QString& record) const
{
    // Example: the stored record "aamp;coma;b,c" first splits into "aamp;coma;b" and "c", and only
    // then does the first field decode to "a,b"; decoding before splitting would produce three
    // fields.
    QStringList fields = splitEncodedString(record);
    for (QString& field : fields)
        field = decodeXML(field);
    return fields;
}

QString QRVData::encodeTextViewString(const QString& text) const
{
    QString encoded;
    // The text is walked by whole code points, so a character outside the basic plane is tested
    // and encoded once, not as two surrogate halves.
    const QList<uint> codePoints = text.toUcs4();
    for (uint cp : codePoints) {
        if (isAlphanumeric(cp)) {
            encoded.append(QString::fromUcs4(reinterpret_cast<const char32_t*>(&cp), 1));
            continue;
        }
        // Everything else becomes its UTF-8 bytes in upper-case %XX form: a space gives "%20", a
        // line break "%0A", and "%" itself "%25". Every "%" in the output therefore starts an
        // escape.
        const QByteArray bytes = QString::fromUcs4(reinterpret_cast<const char32_t*>(&cp), 1).toUtf8();
        for (char b : bytes)
            encoded.append(QStringLiteral("%%1").arg(static_cast<uchar>(b), 2, 16, QLatin1Char('0')).toUpper());
    }
    // The packed text holds none of the characters encodeXML rewrites, so this call returns it
    // unchanged.
    return encodeXML(encoded, true);
}

// Example: "a%20b%0Ac" comes back as "a b", a line break, then "c", and "%C3%A9" is rebuilt from
// its two bytes into "é".
QString QRVData::decodeTextViewString(const QString& text) const
{
    // The entities first (the packed text holds only letters, marks, digits
    // and "%", so this changes nothing there), then the percent-encoding: text
    // typed to look like an entity ("&lt;", "amp;") comes back as typed. A "%"
    // that does not start two hexadecimal digits is kept as it is.
    return QString::fromUtf8(QByteArray::fromPercentEncoding(decodeXML(text).toUtf8()));
}

std::optional<qint64> QRVData::decimalInteger(QStringView text)
{
    const bool negative = text.startsWith(QLatin1Char('-'));
    // One sign, "-" or "+", is allowed and skipped; a sign alone leaves no digits and is refused
    // just below.
    const qsizetype start = (negative || text.startsWith(QLatin1Char('+'))) ? 1 : 0;
    if (text.size() <= start)
        return std::nullopt;
    // Every remaining unit must be an ASCII digit, so "1 2", "1.0", " 7" and "0x1F" are refused
    // before any conversion.
    for (qsizetype i = start; i < text.size(); ++i) {
        const QChar c = text.at(i);
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            return std::nullopt;
    }
    QStringView digits = text.mid(start);
    // Leading zeros are dropped, keeping one for "000", so that "-0009223372036854775808" still
    // matches the exact text compared below.
    while (digits.size() > 1 && digits.front() == QLatin1Char('0'))
        digits = digits.mid(1);
    bool ok = false;
    // The digits are already checked, so the conversion fails here only when the magnitude is too
    // large: "9223372036854775807" fits, while "9223372036854775808" does not.
    const qint64 value = digits.toLongLong(&ok);
    if (!ok) {
        // Only the magnitude of the lowest value does not fit although the
        // value does.
        if (negative && digits == QLatin1String("9223372036854775808"))
            return std::numeric_limits<qint64>::min();
        return std::nullopt;
    }
    // Negating stays in range, because the magnitude was parsed without overflow.
    return negative ? -value : value;
}

QString QRVData::cgFloatText(double value)
{
    if (std::isnan(value))
        return QStringLiteral("nan");
    if (std::isinf(value))
        return value < 0 ? QStringLiteral("-inf") : QStringLiteral("inf");
    // Zero is written by hand so that its sign survives and it reads "0.0" rather than the bare
    // "0" that the fixed form gives.
    if (value == 0)
        return std::signbit(value) ? QStringLiteral("-0.0") : QStringLiteral("0.0");

    char buffer[64];
    const double magnitude = std::fabs(value);
    // Exponent form below 0.0001 and above 2^54, as the shortest round-trip
    // text of the platform writes it ("1e-05", "1.5e+20").
    const bool exponential = magnitude < 1e-4 || magnitude > 18014398509481984.0;
    // Given a format but no precision, std::to_chars writes the shortest text that reads back to
    // the same double, in the chosen form.
    auto res = std::to_chars(buffer, buffer + sizeof buffer, value,
                             exponential ? std::chars_format::scientific : std::chars_format::fixed);
    QString text = QString::fromLatin1(buffer, static_cast<qsizetype>(res.ptr - buffer));
    // A whole number has no point in fixed form: 3.0 gives "3", which becomes "3.0", and 2^54
    // itself gives "18014398509481984.0".
    if (!exponential && !text.contains(QLatin1Char('.')))
        text.append(QStringLiteral(".0"));
    return text;
}

bool QRVData::isKeyPresentInUserDefaults(const QString& key) const
{
    return plat::UserDefaults::standard().contains(key);
}

bool QRVData::fileExistsInBundle(const QString& nombre, const QString& tipo) const
{
    // Always the application bundle, never the framework's.
    return bundleURL(nombre, tipo, false).has_value();
}

std::optional<QString> QRVData::bundleURL(const QString& nombre, const QString& tipo, bool inChordwellBundle) const
{
    // Callers write the type with or without its dot ("xml", ".xml").
    QString type = tipo;
    if (type.startsWith(QLatin1Char('.')))
        type.remove(0, 1);
    // inChordwellBundle picks the framework's bundle, otherwise the main application bundle;
    // whatever pathForResource returns is passed on unchanged.
    const plat::Bundle& bundle = inChordwellBundle ? plat::Bundle::framework() : plat::Bundle::main();
    return bundle.pathForResource(nombre, type);
}

std::optional<QString> QRVData::formLocation(const QString& base, const QString& nombreWithExtension,
                                             const QString& subdir)
{
    // Both names are checked before anything is touched, so a refused name creates no folder; an
    // empty base forms nothing.
    if (base.isEmpty() || !plat::FileManager::isSafeFileName(nombreWithExtension) || !isSafeSubdir(subdir))
        return std::nullopt;
    QString folder = base;
    if (!subdir.isEmpty()) {
        folder = appendComponent(base, subdir);
        bool isDirectory = false;
        // The same creation call is made when a plain file holds the subfolder's name; any failure
        // leaves the caller with no location.
        if (!plat::FileManager::fileExists(folder, &isDirectory) || !isDirectory) {
            if (!plat::FileManager::createDirectory(folder, true))
                return std::nullopt;
        }
    }
    // The file itself is neither created nor checked, so a location can name a file that does not
    // exist yet.
    return appendComponent(folder, nombreWithExtension);
}

std::optional<QString> QRVData::urlForDataStorage(const QString& nombreWithExtension, const QString& subdir) const
{
    return formLocation(plat::StoragePaths::applicationSupportDir(), nombreWithExtension, subdir);
}

std::optional<QString> QRVData::urlForDocumentsDirectory(const QString& nombreWithExtension,
                                                         const QString& subdir) const
{
    return formLocation(plat::StoragePaths::documentsDir(), nombreWithExtension, subdir);
}

bool QRVData::fileExistsInDataStorage(const QString& nombreWithExtension, const QString& subdir) const
{
    const auto location = urlForDataStorage(nombreWithExtension, subdir);
    // A refused name counts as absent: the result is false and no message is printed.
    return location && plat::FileManager::fileExists(*location);
}

bool QRVData::fileExistsInDocuments(const QString& nombreWithExtension, const QString& subdir) const
{
    const auto location = urlForDocumentsDirectory(nombreWithExtension, subdir);
    return location && plat::FileManager::fileExists(*location);
}

void QRVData::removeFileFromdataStorage(const QString& nombreWithExtension, const QString& subdir) const
{
    const auto location = urlForDataStorage(nombreWithExtension, subdir);
    if (!location) {
        // A refused name is reported and nothing is removed; the caller learns of the outcome only
        // through the console.
        printError(QStringLiteral("no data-storage location for \"%1\"").arg(nombreWithExtension));
        return;
    }
    removeFileAtURL(*location);
}

void QRVData::removeFileFromDocuments(const QString& nombreWithExtension, const QString& subdir) const
{
    const auto location = urlForDocumentsDirectory(nombreWithExtension, subdir);
    if (!location) {
        printError(QStringLiteral("no documents location for \"%1\"").arg(nombreWithExtension));
        return;
    }
    removeFileAtURL(*location);
}

void QRVData::removeFileAtURL(const QString& path) const
{
    QString error;
    // The platform's error text is printed as it is, after the common prefix.
    if (!plat::FileManager::removeItem(path, &error))
        printError(error);
}

bool QRVData::removeAllFilesInDataStorageSubDir(const QString& subdir) const
{
    const QString base = plat::StoragePaths::applicationSupportDir();
    // Here an empty subdir is refused rather than taken as the base folder, as formLocation would
    // take it, so the data storage itself is never emptied.
    if (base.isEmpty() || subdir.isEmpty() || !plat::FileManager::isSafeFileName(subdir))
        return false;
    const QString folder = appendComponent(base, subdir);
    // A missing subfolder is not created, and the result is false.
    if (!plat::FileManager::fileExists(folder))
        return false;
    bool ok = false;
    const QStringList entries = plat::FileManager::contentsOfDirectory(folder, &ok);
    // An empty folder also gives false, because there is no last entry to remove.
    if (!ok || entries.isEmpty())
        return false;
    // Failures do not stop the loop. Example: with three entries, where the first removal fails
    // and the last succeeds, the result is true.
    bool lastRemoved = false;
    for (const QString& entry : entries)
        lastRemoved = plat::FileManager::removeItem(appendComponent(folder, entry));
    return lastRemoved;
}

QStringList QRVData::getAllFilesURLsInDataStorageSubDir(const QString& subdir) const
{
    const QString base = plat::StoragePaths::applicationSupportDir();
    // The same checks as removeAllFilesInDataStorageSubDir; any failure and an empty folder both
    // give an empty list.
    if (base.isEmpty() || subdir.isEmpty() || !plat::FileManager::isSafeFileName(subdir))
        return {};
    const QString folder = appendComponent(base, subdir);
    if (!plat::FileManager::fileExists(folder))
        return {};
    bool ok = false;
    const QStringList entries = plat::FileManager::contentsOfDirectory(folder, &ok);
    if (!ok)
        return {};
    QStringList paths;
    paths.reserve(entries.size());
    for (const QString& entry : entries)
        paths.append(appendComponent(folder, entry));
    return paths;
}

bool QRVData::copyBundleFile(const QString& folder, const QString& nombre, const QString& tipo, const QString& subdir,
                             bool replaceIfThere, bool inChordwellBundle) const
{
    // The destination is formed first, so a missing subfolder is created even when the resource
    // turns out to be absent.
    const auto destination = formLocation(folder, nombre + QLatin1Char('.') + tipo, subdir);
    if (!destination)
        return false;
    const auto source = bundleURL(nombre, tipo, inChordwellBundle);
    const bool present = plat::FileManager::fileExists(*destination);
    // An existing destination kept with replaceIfThere false gives true even when the resource is
    // missing.
    if (present && !replaceIfThere)
        return true;
    // The destination is touched only once a full copy exists beside it.
    if (!source)
        return false;
    // With no earlier file to protect, the copy goes straight to the destination.
    if (!present)
        return plat::FileManager::copyItem(*source, *destination);
    const QString temporary = *destination + QStringLiteral(".copying");
    // Clears any "<destination>.copying" left by an earlier attempt before copying into that name.
    plat::FileManager::removeItem(temporary);
    if (!plat::FileManager::copyItem(*source, temporary)) {
        // A partial temporary copy is removed rather than left beside the destination.
        plat::FileManager::removeItem(temporary);
        return false;
    }
    // Renaming over the old file replaces it in one step.
    std::error_code error;
    // QFile::encodeName gives both paths in the file system's local encoding for std::filesystem.
    std::filesystem::rename(std::filesystem::path(QFile::encodeName(temporary).toStdString()),
                            std::filesystem::path(QFile::encodeName(*destination).toStdString()), error);
    if (error) {
        // The old destination is still whole at this point; only the temporary copy is removed.
        plat::FileManager::removeItem(temporary);
        return false;
    }
    return true;
}

bool QRVData::copyFileToDataStorage(const QString& nombre, const QString& tipo, const QString& subdir,
                                    bool replaceIfThere, bool inChordwellBundle) const
{
    return copyBundleFile(plat::StoragePaths::applicationSupportDir(), nombre, tipo, subdir, replaceIfThere,
                          inChordwellBundle);
}

bool QRVData::copyFileToDocuments(const QString& nombre, const QString& tipo, const QString& subdir,
                                  bool replaceIfThere, bool inChordwellBundle) const
{
    return copyBundleFile(plat::StoragePaths::documentsDir(), nombre, tipo, subdir, replaceIfThere, inChordwellBundle);
}

bool QRVData::writeStringToDataStorage(const QString& nodeXMLString, const QString& nombreWithExtension,
                                       const QString& subdir, bool replaceIfThere) const
{
    const auto location = urlForDataStorage(nombreWithExtension, subdir);
    if (!location) {
        printError(QStringLiteral("no data-storage location for \"%1\" in \"%2\"").arg(nombreWithExtension, subdir));
        return false;
    }
    // An existing file with replaceIfThere false counts as success, and its contents are not
    // compared with the new text.
    if (!replaceIfThere && plat::FileManager::fileExists(*location))
        return true;
    // The earlier file stays in place until the new text is completely written.
    QString error;
    if (!plat::FileManager::writeText(*location, nodeXMLString, &error)) {
        printError(error);
        return false;
    }
    return true;
}

bool QRVData::saveXML(const QString& nodeXMLString, const QString& archivoWithExtension) const
{
    // Writes into the base data-storage folder (empty subfolder) and always replaces.
    return writeStringToDataStorage(nodeXMLString, archivoWithExtension, QString(), true);
}

bool QRVData::saveXMLToURL(const QString& cualURL, const QString& nodeXMLString) const
{
    QString error;
    // The path is used as given: no name check and no folder creation, unlike the data-storage
    // saves.
    if (!plat::FileManager::writeText(cualURL, nodeXMLString, &error)) {
        printError(error);
        return false;
    }
    return true;
}

bool QRVData::saveXMLToDataStorage(const QString& nodeXMLString, const QString& nombreWithExtension,
                                   const QString& subdir) const
{
    return writeStringToDataStorage(nodeXMLString, nombreWithExtension, subdir, true);
}

void QRVData::NSLogArray(const QString& titulo, const QString& text1, const QVariantList& arrayProperty1,
                         const QString& text2, const std::optional<QVariantList>& arrayProperty2) const
{
    // With an empty first list only this message is printed, not even the title, whatever the
    // second list holds.
    if (arrayProperty1.isEmpty()) {
        plat::Console::log(QStringLiteral("The array has no elements"));
        return;
    }
    plat::Console::log(titulo);
    // An absent second list and an empty one are treated alike: each line then holds only the
    // first list's value.
    const QVariantList second = arrayProperty2.value_or(QVariantList());
    for (qsizetype i = 0; i < arrayProperty1.size(); ++i) {
        // Example: text1 "note" with values 60 and 62, text2 "vel" with the second list {100},
        // gives the lines "note: 60 vel: 100" and "note: 62".
        QString line = text1 + QStringLiteral(": ") + arrayProperty1.at(i).toString();
        // A second list that is shorter than the first adds nothing past its end.
        if (!second.isEmpty() && i < second.size())
            line += QStringLiteral(" ") + text2 + QStringLiteral(": ") + second.at(i).toString();
        plat::Console::log(line);
    }
}
