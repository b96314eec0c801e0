/*
 * Checks QRVData, the data utility: XML entity encoding and decoding, comma-separated records,
 * file-name and text-view packing, random ids, user defaults, paths in data storage and documents,
 * saves, removals, copies, bundle lookups, console logging and whole-number parsing. File tests
 * work under plat::StoragePaths and several expect storage and defaults to start empty. Failures
 * are read from the console through ConsoleCapture, where they show as lines that begin with
 * "Ooops! Something went wrong: ". Some tests use the shared instance and others a fresh QRVData.
 */
#include "Chordwell/core/QRVData.h"
#include "Platform/foundation/Console.h"
#include "Platform/foundation/RandomSource.h"
#include "Platform/foundation/StoragePaths.h"
#include "Platform/foundation/UserDefaults.h"
#include "common/ScopedEnvironmentVariable.h"
#include "common/TestEnvironment.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSet>
#include <gtest/gtest.h>
#include <limits>
#include <optional>

namespace {

// Exposes the data utility's one writer, which callers reach only through the saves.
class WriterProbe : public QRVData {
public:
    using QRVData::writeStringToDataStorage;
};

// Returns a marker text rather than an empty string, so a missing file can never match expected
// empty content.
QString readFile(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return QStringLiteral("<unreadable>");
    return QString::fromUtf8(file.readAll());
}

// Creates the parent folders first. A failed ASSERT here returns only from this helper, as gtest
// does, so the test goes on and fails on its later reads.
void writeFile(const QString& path, const QByteArray& bytes)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}

// With no argument this gives the support folder itself, which the copy test lists.
QString support(const QString& relative = QString())
{
    const QString base = plat::StoragePaths::applicationSupportDir();
    return relative.isEmpty() ? base : base + QLatin1Char('/') + relative;
}

// True if any captured line starts with the failure prefix; report lines may carry details after
// it.
bool startsWithOops(const plat::ConsoleCapture& capture)
{
    for (const QString& line : capture.lines()) {
        if (line.startsWith(QStringLiteral("Ooops! Something went wrong: ")))
            return true;
    }
    return false;
}

// A resources root with a framework bundle and an application bundle; the
// caller points BREVANT_RESOURCES at it for the test's duration.
QString makeBundles()
{
    // Chordwell holds the framework bundle and Brevant the application bundle, which
    // BundleLookupSeparatesFrameworkAndApplication relies on: instruments.xml is only in the
    // framework one, colors.xml and help.xml only in the application one.
    const QString root = testenv::storageRoot() + QStringLiteral("/resources");
    writeFile(root + QStringLiteral("/Chordwell/instruments.xml"), "<instruments/>\n");
    writeFile(root + QStringLiteral("/Brevant/colors.xml"), "<mcolors/>\n");
    writeFile(root + QStringLiteral("/Brevant/help.xml"), "<help/>\n");
    return root;
}

} // namespace

TEST(QRVData, EncodeXMLEscapesEntitiesThenAmpersands)
{
    struct Case {
        QString input;
        bool coma;
        QString encoded;
    };
    // Characters become entities first and each ampersand is then rewritten, so "<" ends as
    // "amp;lt;". The apostrophe entity ends in a colon, and commas become an entity only when coma
    // is true.
    const Case cases[] = {
        {"<a href='x/y'>", false, "amp;lt;a href=amp;apos:xamp;fs;yamp;apos:amp;gt;"},
        {"a,b&c", true, "aamp;coma;bamp;c"},
        {"a,b&c", false, "a,bamp;c"},
        {"a<b", false, "aamp;lt;b"},
        {"R&B", false, "Ramp;B"},
        {"x,y", true, "xamp;coma;y"},
        {"x,y", false, "x,y"},
        {"say \"hi\" > 3", false, "say amp;quot;hiamp;quot; amp;gt; 3"},
        {"", true, ""},
    };
    const QRVData& data = QRVData::sharedQRVData();
    for (const Case& c : cases) {
        const QString encoded = data.encodeXML(c.input, c.coma);
        EXPECT_EQ(encoded, c.encoded) << c.input.toStdString();
        // None of these characters may survive, because the ampersands of the new entities were
        // themselves rewritten.
        for (const QChar forbidden : QStringLiteral("<>&'/\""))
            EXPECT_FALSE(encoded.contains(forbidden)) << encoded.toStdString();
        EXPECT_EQ(data.decodeXML(encoded), c.input) << c.input.toStdString();
    }
}

TEST(QRVData, DecodeXMLRestoresCommasAndIsLossyOnLiteralAmp)
{
    struct Case {
        QString stored;
        QString decoded;
    };
    // Both "&coma;" and "amp;coma;" decode to a comma. "&apos;" with a semicolon stays as it is,
    // since the table key ends in a colon. Any "amp;" decodes to "&", which is why "camp;site"
    // changes.
    const Case cases[] = {
        {"x&coma;y", "x,y"},     {"amp;coma;", ","},   {"amp;", "&"},
        {"amp;apos:", "'"},      {"&apos;", "&apos;"}, // the apostrophe entity ends with a colon
        {"camp;site", "c&site"},
    };
    QRVData data;
    for (const Case& c : cases)
        EXPECT_EQ(data.decodeXML(c.stored), c.decoded) << c.stored.toStdString();
    // A text holding "amp;" as ordinary letters does not survive a round trip.
    EXPECT_EQ(data.decodeXML(data.encodeXML("camp;site", true)), QStringLiteral("c&site"));
    // The table holds exactly five entries, with the colon-ended apostrophe as one key.
    EXPECT_EQ(data.char_Dict.size(), 5);
    EXPECT_EQ(data.char_Dict.value("&apos:"), QStringLiteral("'"));
}

TEST(QRVData, EscapedCommasSurviveSplittingARecord)
{
    QRVData data;
    QString record;
    // Encoding with coma set hides the comma in "Blues, in F", so splitting still finds three
    // fields.
    record = data.addEncodedString(data.encodeXML("Blues, in F", true), record);
    record = data.addEncodedInt(-12, record);
    record = data.addEncodedString(data.encodeXML("a/b", true), record);
    const QStringList fields = data.splitEncodedString(record);
    ASSERT_EQ(fields.size(), 3);
    EXPECT_EQ(data.decodeXML(fields[0]), QStringLiteral("Blues, in F"));
    EXPECT_EQ(fields[1], QStringLiteral("-12"));
    EXPECT_EQ(data.decodeXML(fields[2]), QStringLiteral("a/b"));
}

TEST(QRVData, EncodeFilenameDropsPunctuationAndTurnsSlashes)
{
    // Dots and other punctuation are dropped and slashes become hyphens, so "../../etc" shrinks to
    // "--etc" with no path parts left. Letters with marks, digits, underscores and hyphens stay.
    const std::pair<QString, QString> cases[] = {
        {"The Girl / Boy (Live)?", "TheGirl-BoyLive"},
        {"Don't stop!", "Dontstop"},
        {"R&B, vol.2", "RBvol2"},
        {"Ünïcode_Ok-1", "Ünïcode_Ok-1"},
        {"../../etc", "--etc"},
    };
    QRVData data;
    for (const auto& [input, expected] : cases)
        EXPECT_EQ(data.encodeFilename(input), expected) << input.toStdString();
}

TEST(QRVData, RecordsStartWithoutSeparator)
{
    QRVData data;
    // The first field has no leading comma; bools are written as 1 or 0 and CGFloats keep ".0"
    // when integral.
    QString record = data.addEncodedInt(7, QString());
    EXPECT_EQ(record, QStringLiteral("7"));
    record = data.addEncodedBool(true, record);
    EXPECT_EQ(record, QStringLiteral("7,1"));
    record = data.addEncodedCGFloat(2, record);
    EXPECT_EQ(record, QStringLiteral("7,1,2.0"));
    record = data.addEncodedBool(false, record);
    EXPECT_EQ(record, QStringLiteral("7,1,2.0,0"));

    // An empty first field holds its place: the next field comes after a comma.
    QString other = data.addEncodedString(QString(), QString());
    // This record is empty, yet unlike the QString() passed at the start it makes the next field
    // add a comma, so the helpers tell a fresh record from one holding an empty first field.
    EXPECT_TRUE(other.isEmpty());
    EXPECT_EQ(data.addEncodedInt(3, other), QStringLiteral(",3"));
    // Later empty texts do make empty fields.
    EXPECT_EQ(data.addEncodedString(QString(), QStringLiteral("3")), QStringLiteral("3,"));
}

TEST(QRVData, SplitKeepsEmptyFields)
{
    QRVData data;
    // An empty record splits into one empty field, not into none.
    EXPECT_EQ(data.splitEncodedString(QString()), QStringList{QString()});
    EXPECT_EQ(data.splitEncodedString(QStringLiteral("a,,b")), (QStringList{"a", "", "b"}));
    EXPECT_EQ(data.splitEncodedString(QStringLiteral(",x,")), (QStringList{"", "x", ""}));
}

TEST(QRVData, CGFloatTextIsShortestRoundTrip)
{
    // Integral values keep ".0", very small or large magnitudes switch to exponent form, and 0.1 +
    // 0.2 keeps all seventeen digits, since fewer would parse to a different double.
    const std::pair<double, QString> cases[] = {
        {1.0, "1.0"},
        {0.25, "0.25"},
        {-3.5, "-3.5"},
        {2.0, "2.0"},
        {0.0, "0.0"},
        {0.1, "0.1"},
        {1e-05, "1e-05"},
        {0.0001, "0.0001"},
        {2.5e-07, "2.5e-07"},
        {0.1 + 0.2, "0.30000000000000004"},
        {123456.789, "123456.789"},
        {1e20, "1e+20"},
    };
    for (const auto& [value, text] : cases) {
        EXPECT_EQ(QRVData::cgFloatText(value), text) << value;
        // The text must parse back to the very same double.
        EXPECT_EQ(text.toDouble(), value) << text.toStdString();
    }
}

TEST(QRVData, TextViewPackingKeepsOnlyLettersMarksAndDigits)
{
    // Only letters, marks and digits pass; everything else, "%" included, becomes percent-escaped
    // UTF-8 bytes: four for the musical note symbol.
    const std::pair<QString, QString> cases[] = {
        {"Line 1\nNote, 2", "Line%201%0ANote%2C%202"},
        {"café crème", "café%20crème"},
        {"a&b<c>'d'/e", "a%26b%3Cc%3E%27d%27%2Fe"},
        {QString::fromUtf8("\xF0\x9F\x8E\xB5"), "%F0%9F%8E%B5"}, // a musical note symbol
        {"50%", "50%25"},
        {"", ""},
    };
    QRVData data;
    for (const auto& [text, packed] : cases) {
        const QString encoded = data.encodeTextViewString(text);
        EXPECT_EQ(encoded, packed) << text.toStdString();
        EXPECT_EQ(data.decodeTextViewString(encoded), text) << packed.toStdString();
    }
}

// Unpacking used to decode the entities after the percent-encoding, so typed
// text that looked like an entity changed on the way back.
TEST(QRVData, TypedTextThatLooksLikeAnEntityComesBackAsTyped)
{
    const QString typed[] = {
        "x &lt; y", "Tom &amp; Jerry", "a &coma; b", "amp;", "&quot;quoted&quot;", "&apos:", "&fs; &gt;", "&amp;lt;",
    };
    QRVData data;
    for (const QString& text : typed) {
        // Text that merely looks like an entity must survive packing and unpacking unchanged.
        const QString packed = data.encodeTextViewString(text);
        EXPECT_EQ(data.decodeTextViewString(packed), text) << packed.toStdString();
    }
    // Stored packed fields read as before.
    EXPECT_EQ(data.decodeTextViewString("Tom%20%26amp%3B%20Jerry"), "Tom &amp; Jerry");
    // A lone "%" at the end, with no hex digits after it, is read as a literal percent sign.
    EXPECT_EQ(data.decodeTextViewString("x%20%3C%20y%2C%20100%"), "x < y, 100%");
}

TEST(QRVData, RandomStringUsesTheWholeAlphabet)
{
    // The seed makes the sequence repeatable from run to run.
    plat::RandomSource::seed(42);
    QRVData data;
    EXPECT_TRUE(data.randomString(0).isEmpty());
    const QString alphabet = QStringLiteral("abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789");
    const QString id = data.randomString(20);
    ASSERT_EQ(id.size(), 20);
    QSet<QChar> seen;
    // 6200 characters are drawn, so every one of the 62 letters and digits is expected to appear
    // at least once.
    const QString many = data.randomString(62 * 100);
    for (const QChar c : id + many) {
        ASSERT_TRUE(alphabet.contains(c)) << QString(c).toStdString();
        seen.insert(c);
    }
    EXPECT_EQ(seen.size(), 62);
    EXPECT_NE(data.randomString(20), id);
}

TEST(QRVData, UserDefaultsPresenceAndReset)
{
    QRVData& data = QRVData::sharedQRVData();
    plat::UserDefaults& store = plat::UserDefaults::standard();
    // The key is expected to be absent before this test stores it.
    EXPECT_FALSE(data.isKeyPresentInUserDefaults("colorThemeIndex"));
    store.setInteger("colorThemeIndex", 0);
    store.setBool("isSharps", false);
    // Even an empty string counts as present.
    store.setString("savedVersion", QString());
    EXPECT_TRUE(data.isKeyPresentInUserDefaults("colorThemeIndex"));
    EXPECT_TRUE(data.isKeyPresentInUserDefaults("isSharps"));
    EXPECT_TRUE(data.isKeyPresentInUserDefaults("savedVersion"));
    data.resetDafaults();
    EXPECT_FALSE(data.isKeyPresentInUserDefaults("colorThemeIndex"));
    EXPECT_FALSE(data.isKeyPresentInUserDefaults("isSharps"));
}

TEST(QRVData, LocationsCreateOnlyTheSubfolder)
{
    QRVData data;
    // Building a data-storage path creates no file.
    EXPECT_EQ(data.urlForDataStorage("pcatalogue.xml", QString()), support("pcatalogue.xml"));
    EXPECT_FALSE(QFileInfo::exists(support("pcatalogue.xml")));

    EXPECT_FALSE(QFileInfo::exists(support("progressions")));
    // The existence check creates the missing subfolder as a side effect, as the checks before and
    // after it show.
    EXPECT_FALSE(data.fileExistsInDataStorage("song.xml", "progressions"));
    EXPECT_TRUE(QFileInfo(support("progressions")).isDir());

    // Building a documents path creates its subfolder too, but not the file.
    const auto docs = data.urlForDocumentsDirectory("Song.xml", "Downloads");
    ASSERT_TRUE(docs.has_value());
    EXPECT_EQ(*docs, plat::StoragePaths::documentsDir() + QStringLiteral("/Downloads/Song.xml"));
    EXPECT_TRUE(QFileInfo(plat::StoragePaths::documentsDir() + QStringLiteral("/Downloads")).isDir());
    EXPECT_FALSE(data.fileExistsInDocuments("Song.xml", "Downloads"));
    writeFile(*docs, "x");
    EXPECT_TRUE(data.fileExistsInDocuments("Song.xml", "Downloads"));
}

TEST(QRVData, NamesThatLeaveTheirFolderAreRefused)
{
    struct Case {
        QString name;
        QString subdir;
    };
    // Names with parent steps, path separators, a NUL character or nothing at all, and subfolders
    // that climb out or nest.
    const Case cases[] = {
        {"../pcatalogue.xml", "progressions"},
        {"../../../../escape.xml", ""},
        {"a/b.xml", ""},
        {"a\\b.xml", ""},
        {"..", ""},
        {"", "progressions"},
        {QString("ab") + QChar(0) + QString("c.xml"), ""},
        {"ok.xml", "../outside"},
        {"ok.xml", "a/b"},
        {"ok.xml", ".."},
    };
    QRVData data;
    const QString root = testenv::storageRoot();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name.toStdString() + " in " + c.subdir.toStdString());
        EXPECT_FALSE(data.urlForDataStorage(c.name, c.subdir).has_value());
        EXPECT_FALSE(data.urlForDocumentsDirectory(c.name, c.subdir).has_value());
        EXPECT_FALSE(data.fileExistsInDataStorage(c.name, c.subdir));
        // A fresh capture per case ties each failure report to its own save.
        plat::ConsoleCapture capture;
        EXPECT_FALSE(data.saveXMLToDataStorage("<x/>", c.name, c.subdir));
        EXPECT_TRUE(startsWithOops(capture));
    }
    EXPECT_FALSE(data.saveXML("<x/>", "../escape.xml"));
    // Nothing was written or created outside the data storage.
    EXPECT_FALSE(QFileInfo::exists(root + "/escape.xml"));
    EXPECT_FALSE(QFileInfo::exists(root + "/outside"));
    EXPECT_FALSE(QFileInfo::exists(support("a")));
    // A ".." subfolder lists nothing and empties nothing, and the storage root is still there
    // afterwards.
    EXPECT_TRUE(data.getAllFilesURLsInDataStorageSubDir("..").isEmpty());
    EXPECT_FALSE(data.removeAllFilesInDataStorageSubDir(".."));
    EXPECT_TRUE(QFileInfo(root).isDir());
}

TEST(QRVData, SavesReplaceAndTheWriterCanKeep)
{
    // WriterProbe is used because only the writer takes the flag that keeps an existing file.
    WriterProbe data;
    EXPECT_TRUE(data.saveXMLToDataStorage("<song>1</song>\n", "abc.xml", "progressions"));
    EXPECT_EQ(readFile(support("progressions/abc.xml")), QStringLiteral("<song>1</song>\n"));
    EXPECT_TRUE(data.saveXMLToDataStorage("<song>2 é</song>\n", "abc.xml", "progressions"));
    EXPECT_EQ(readFile(support("progressions/abc.xml")), QStringLiteral("<song>2 é</song>\n"));

    // With the flag false an existing file keeps its content, yet the call still returns true; an
    // absent file is written.
    EXPECT_TRUE(data.writeStringToDataStorage("<song>3</song>\n", "abc.xml", "progressions", false));
    EXPECT_EQ(readFile(support("progressions/abc.xml")), QStringLiteral("<song>2 é</song>\n"));
    EXPECT_TRUE(data.writeStringToDataStorage("<new/>\n", "new.xml", "progressions", false));
    EXPECT_EQ(readFile(support("progressions/new.xml")), QStringLiteral("<new/>\n"));

    EXPECT_TRUE(data.saveXML("<pcatalogue/>\n", "pcatalogue.xml"));
    EXPECT_EQ(readFile(support("pcatalogue.xml")), QStringLiteral("<pcatalogue/>\n"));

    // Dereferenced without a check because the name and subfolder are valid.
    const QString exportPath = *data.urlForDocumentsDirectory("Blue Bossa.xml", "Downloads");
    EXPECT_TRUE(data.saveXMLToURL(exportPath, "<export/>\n"));
    EXPECT_EQ(readFile(exportPath), QStringLiteral("<export/>\n"));
}

TEST(QRVData, FailedSaveReportsAndKeepsWhatWasThere)
{
    QRVData data;
    // A folder stands where the file should go: the save fails and the
    // folder with its content stays.
    writeFile(support("progressions/busy.xml/keep.txt"), "precious");
    plat::ConsoleCapture capture;
    // A folder stands at the target path, so the save fails.
    EXPECT_FALSE(data.saveXMLToDataStorage("<song/>", "busy.xml", "progressions"));
    EXPECT_TRUE(startsWithOops(capture));
    EXPECT_EQ(readFile(support("progressions/busy.xml/keep.txt")), QStringLiteral("precious"));

    capture.clear();
    // Saving to a path does not create its missing folder; it fails and reports.
    EXPECT_FALSE(data.saveXMLToURL(support("missing-folder/out.xml"), "<x/>"));
    EXPECT_TRUE(startsWithOops(capture));
}

TEST(QRVData, RemovalsReportMissingFiles)
{
    QRVData data;
    writeFile(support("stafftemplates/t.xml"), "t");
    data.removeFileFromdataStorage("t.xml", "stafftemplates");
    EXPECT_FALSE(QFileInfo::exists(support("stafftemplates/t.xml")));

    plat::ConsoleCapture capture;
    // Removing the same file again finds nothing and reports it.
    data.removeFileFromdataStorage("t.xml", "stafftemplates");
    EXPECT_TRUE(startsWithOops(capture));
    capture.clear();
    data.removeFileFromDocuments("none.mid", "Midi");
    EXPECT_TRUE(startsWithOops(capture));
    capture.clear();
    data.removeFileAtURL(support("nothing-here"));
    EXPECT_TRUE(startsWithOops(capture));
}

TEST(QRVData, EmptyingAndListingASubfolder)
{
    QRVData data;
    writeFile(support("base.xml"), "b");
    // An empty subfolder name is refused, so files at the support root are never emptied.
    EXPECT_FALSE(data.removeAllFilesInDataStorageSubDir(QString()));
    EXPECT_TRUE(QFileInfo::exists(support("base.xml")));

    // A missing subfolder gives false, and neither this call nor the listing creates it.
    EXPECT_FALSE(data.removeAllFilesInDataStorageSubDir("progressions"));
    EXPECT_TRUE(data.getAllFilesURLsInDataStorageSubDir("progressions").isEmpty());
    EXPECT_TRUE(data.getAllFilesURLsInDataStorageSubDir(QString()).isEmpty());
    EXPECT_FALSE(QFileInfo::exists(support("progressions")));

    QDir().mkpath(support("progressions"));
    // An existing but empty folder also gives false; with entries, at the later call, it gives
    // true.
    EXPECT_FALSE(data.removeAllFilesInDataStorageSubDir("progressions"));

    writeFile(support("progressions/a.xml"), "a");
    writeFile(support("progressions/.hidden"), "h");
    writeFile(support("progressions/inner/c.xml"), "c");
    // Hidden files and subfolders are listed as full paths, but a subfolder's own content is not.
    const QStringList listed = data.getAllFilesURLsInDataStorageSubDir("progressions");
    const QSet<QString> expected{support("progressions/a.xml"), support("progressions/.hidden"),
                                 support("progressions/inner")};
    EXPECT_EQ(QSet<QString>(listed.begin(), listed.end()), expected);

    EXPECT_TRUE(data.removeAllFilesInDataStorageSubDir("progressions"));
    // The folder stays and only its entries go; files beside it are untouched.
    EXPECT_TRUE(QDir(support("progressions")).isEmpty());
    EXPECT_TRUE(QFileInfo::exists(support("base.xml")));
}

TEST(QRVData, BundleLookupSeparatesFrameworkAndApplication)
{
    const QString root = makeBundles();
    // The variable is set only for this scope, so the bundle root applies to this test alone.
    const testenv::ScopedEnvironmentVariable resources("BREVANT_RESOURCES", root.toUtf8());
    QRVData data;
    // The last flag picks the framework bundle (true) or the application bundle (false); the
    // extension may come with or without its dot, and a name that climbs out is refused.
    EXPECT_EQ(data.bundleURL("instruments", "xml", true), root + "/Chordwell/instruments.xml");
    EXPECT_FALSE(data.bundleURL("instruments", "xml", false).has_value());
    EXPECT_EQ(data.bundleURL("colors", ".xml", false), root + "/Brevant/colors.xml");
    EXPECT_FALSE(data.bundleURL("colors", "xml", true).has_value());
    EXPECT_FALSE(data.bundleURL("../Chordwell/instruments", "xml", false).has_value());
    // fileExistsInBundle looks only in the application bundle, so instruments.xml is not found.
    EXPECT_TRUE(data.fileExistsInBundle("help", "xml"));
    EXPECT_FALSE(data.fileExistsInBundle("instruments", "xml"));
}

TEST(QRVData, CopyFromBundleKeepsOrReplacesSafely)
{
    const testenv::ScopedEnvironmentVariable resources("BREVANT_RESOURCES", makeBundles().toUtf8());
    QRVData data;
    const QString target = support("instruments.xml");
    // The fourth argument says whether to replace an existing file. The fifth picks the bundle as
    // in bundleURL, so with false instruments has no source.
    EXPECT_TRUE(data.copyFileToDataStorage("instruments", "xml", QString(), false, true));
    EXPECT_EQ(readFile(target), QStringLiteral("<instruments/>\n"));

    writeFile(target, "edited");
    // With replacement off, the user's edited file stays.
    EXPECT_TRUE(data.copyFileToDataStorage("instruments", "xml", QString(), false, true));
    EXPECT_EQ(readFile(target), QStringLiteral("edited"));
    EXPECT_TRUE(data.copyFileToDataStorage("instruments", "xml", QString(), true, true));
    EXPECT_EQ(readFile(target), QStringLiteral("<instruments/>\n"));

    // A missing source never costs the file already there.
    writeFile(support("gone.xml"), "mine");
    EXPECT_FALSE(data.copyFileToDataStorage("gone", "xml", QString(), true, true));
    EXPECT_EQ(readFile(support("gone.xml")), QStringLiteral("mine"));
    EXPECT_FALSE(data.copyFileToDataStorage("instruments", "xml", QString(), true, false));
    EXPECT_EQ(readFile(target), QStringLiteral("<instruments/>\n"));

    EXPECT_TRUE(data.copyFileToDocuments("help", "xml", "Help", false, false));
    EXPECT_EQ(readFile(plat::StoragePaths::documentsDir() + "/Help/help.xml"), QStringLiteral("<help/>\n"));
    EXPECT_FALSE(data.copyFileToDocuments("help", "xml", "../x", true, false));
    // No leftover temporary files beside the copies.
    EXPECT_EQ(QDir(support()).entryList(QDir::Files | QDir::Hidden).size(), 2);
}

TEST(QRVData, NSLogArrayPrintsParallelLists)
{
    QRVData data;
    plat::ConsoleCapture capture;
    // An empty first list prints only one message, even though the second list has an element.
    data.NSLogArray("Title", "n", {}, "m", QVariantList{1});
    EXPECT_EQ(capture.lines(), QStringList{"The array has no elements"});

    capture.clear();
    // The title comes first, then one line per index pairing both lists' values.
    data.NSLogArray("Pairs", "root", {60, 62}, "name", QVariantList{"C", "D"});
    EXPECT_EQ(capture.lines(), (QStringList{"Pairs", "root: 60 name: C", "root: 62 name: D"}));

    capture.clear();
    // When the second list is empty, only the first list's values are printed.
    data.NSLogArray("Names", "n", {"x", "y"}, "m", QVariantList{});
    EXPECT_EQ(capture.lines(), (QStringList{"Names", "n: x", "n: y"}));
}

// Every reader of whole numbers in our files goes through this one rule: a
// blank or a line break around the digits makes the text no number.
TEST(QRVData, DecimalIntegerTakesOnlyDigitsWithAnOptionalSign)
{
    // A leading + or - and leading zeros are allowed, and the whole qint64 range parses, its
    // minimum included; one past the maximum, whitespace, an empty text, a lone sign, decimals and
    // hex give no value.
    const struct {
        const char* text;
        std::optional<qint64> value;
    } cases[] = {
        {"7", 7},
        {"+7", 7},
        {"-0009", -9},
        {"000", 0},
        {"-9223372036854775808", std::numeric_limits<qint64>::min()},
        {"-09223372036854775808", std::numeric_limits<qint64>::min()},
        {"9223372036854775807", std::numeric_limits<qint64>::max()},
        {"9223372036854775808", std::nullopt},
        {"7\n", std::nullopt},
        {" 7", std::nullopt},
        {"7 ", std::nullopt},
        {"", std::nullopt},
        {"+", std::nullopt},
        {"-", std::nullopt},
        {"12a", std::nullopt},
        {"1.0", std::nullopt},
        {"0x10", std::nullopt},
    };
    for (const auto& c : cases)
        EXPECT_EQ(QRVData::decimalInteger(QString::fromLatin1(c.text)), c.value) << c.text;
}
