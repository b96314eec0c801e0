#pragma once
#include <QMap>
#include <QString>
#include <QStringList>
#include <QVariantList>
#include <optional>

// The framework's persistence and text utility: finds files in the bundles, in
// the data storage (Application Support) and in Documents; reads, writes,
// copies, lists and removes them; escapes values with the framework's own
// entity set; packs and unpacks comma-separated records; tests user-defaults
// keys. One shared instance serves the whole process; other instances behave
// the same.
//
// Locations are absolute file paths. A location is formed from a file name
// (with its extension) and a subfolder name; the empty subfolder is the base
// folder. Names that could leave their folder (containing "/", "\\", NUL or
// "..") are refused: no location is formed for them.
class QRVData {
public:
    QRVData();

    static QRVData& sharedQRVData();

    // Entity -> character: "&lt;", "&gt;", "&quot;", "&apos:" (with a colon)
    // and "&fs;". Fixed at creation.
    const QMap<QString, QString> char_Dict;

    // Removes every stored user default of the application, then synchronises.
    void resetDafaults();

    // `length` characters drawn uniformly from a-z, A-Z and 0-9.
    QString randomString(qint64 length) const;

    // Escapes for element text and attribute values: the five entities, then
    // "," -> "&coma;" when encodeComa, then every "&" -> "amp;".
    QString encodeXML(const QString& text, bool encodeComa) const;
    // The reverse: "amp;" -> "&", the entities, then always "&coma;" -> ",".
    QString decodeXML(const QString& text) const;
    // Drops , space . ' & ( ) ? ! and turns "/" into "-".
    QString encodeFilename(const QString& text) const;

    // Append one field to a comma-separated record. A record is begun from a
    // null text (`QString()`): no comma goes before its first field, and an
    // empty first field still holds its place.
    QString addEncodedBool(bool value, const QString& to) const;
    QString addEncodedInt(qint64 value, const QString& to) const;
    QString addEncodedCGFloat(double value, const QString& to) const;
    QString addEncodedString(const QString& value, const QString& to) const;
    // The record's fields, split at every ",", empty fields kept.
    QStringList splitEncodedString(const QString& record) const;
    // The fields of an escaped record (encodeXML with its commas kept): split
    // at every "," first, then each decoded, so that an escaped comma
    // ("&coma;") stays inside its field.
    QStringList decodedFields(const QString& record) const;

    // Packs free multi-line text into one record field (percent-encoding that
    // keeps only letters, marks and digits) and back.
    QString encodeTextViewString(const QString& text) const;
    QString decodeTextViewString(const QString& text) const;

    // Shortest decimal text that reads back as the same value: "1.0", "0.25",
    // "-3.5"; exponent form below 0.0001 and above 2^54 ("1e-05", "1e+20").
    static QString cgFloatText(double value);

    // A whole number exactly as our files write it: decimal digits with an
    // optional leading sign, nothing else (no blanks or line breaks); leading
    // zeros count for nothing. Empty when the text is not one or the value
    // lies outside 64 bits.
    static std::optional<qint64> decimalInteger(QStringView text);

    bool isKeyPresentInUserDefaults(const QString& key) const;

    // Application bundle only.
    bool fileExistsInBundle(const QString& nombre, const QString& tipo) const;
    // The resource's path in the framework's bundle or the application's.
    std::optional<QString> bundleURL(const QString& nombre, const QString& tipo, bool inChordwellBundle) const;

    // Forming the location creates a missing subfolder.
    bool fileExistsInDataStorage(const QString& nombreWithExtension, const QString& subdir) const;
    bool fileExistsInDocuments(const QString& nombreWithExtension, const QString& subdir) const;

    // Removal failures are printed ("Ooops! Something went wrong: ...").
    void removeFileFromdataStorage(const QString& nombreWithExtension, const QString& subdir) const;
    void removeFileFromDocuments(const QString& nombreWithExtension, const QString& subdir) const;
    void removeFileAtURL(const QString& path) const;

    // Empties a data-storage subfolder (never the base folder); true when the
    // last entry was removed.
    bool removeAllFilesInDataStorageSubDir(const QString& subdir) const;
    // Paths of every entry of a data-storage subfolder, unsorted; the
    // subfolder is not created.
    QStringList getAllFilesURLsInDataStorageSubDir(const QString& subdir) const;

    // Copies the bundle resource nombre.tipo into the location. An existing
    // destination is kept when replaceIfThere is false (result true), and is
    // replaced only once the copy has succeeded when it is true.
    bool copyFileToDataStorage(const QString& nombre, const QString& tipo, const QString& subdir, bool replaceIfThere,
                               bool inChordwellBundle) const;
    bool copyFileToDocuments(const QString& nombre, const QString& tipo, const QString& subdir, bool replaceIfThere,
                             bool inChordwellBundle) const;

    // Saves: UTF-8, written to a temporary file and renamed into place, so a
    // failed save leaves the earlier file intact. True when the text is saved.
    bool saveXML(const QString& nodeXMLString, const QString& archivoWithExtension) const;
    bool saveXMLToURL(const QString& cualURL, const QString& nodeXMLString) const;
    bool saveXMLToDataStorage(const QString& nodeXMLString, const QString& nombreWithExtension,
                              const QString& subdir) const;

    std::optional<QString> urlForDataStorage(const QString& nombreWithExtension, const QString& subdir) const;
    std::optional<QString> urlForDocumentsDirectory(const QString& nombreWithExtension, const QString& subdir) const;

    // Console dump of one list, or of two parallel lists.
    void NSLogArray(const QString& titulo, const QString& text1, const QVariantList& arrayProperty1,
                    const QString& text2, const std::optional<QVariantList>& arrayProperty2) const;

protected:
    // The one writer of texts into the data storage. With replaceIfThere
    // false an existing file is left untouched (result true: nothing to do).
    bool writeStringToDataStorage(const QString& nodeXMLString, const QString& nombreWithExtension,
                                  const QString& subdir, bool replaceIfThere) const;

private:
    static std::optional<QString> formLocation(const QString& base, const QString& nombreWithExtension,
                                               const QString& subdir);
    bool copyBundleFile(const QString& folder, const QString& nombre, const QString& tipo, const QString& subdir,
                        bool replaceIfThere, bool inChordwellBundle) const;
};
