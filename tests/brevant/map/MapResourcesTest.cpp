/*
 * Checks the shipped map resources against the tables that maptables::read loads from
 * functions.tsv and styles.tsv. The checks cover function count, ids and levels in the shared map,
 * colour groups, every element present in every function of the master map file, labels that never
 * overlap at their drawn size, and style titles in status order. For each of the ten styles,
 * loaded in turn into the shared map, every function's default chord symbol and roman label must
 * match the tables. A second group checks that decoded map pictures are kept on disk and decoded
 * again when the kept copy no longer matches.
 */
#include "Brevant/map/QRVCustomMapPairMaster.h"
#include "Brevant/map/QRVMapImages.h"
#include "Brevant/map/QRVMapaDataMaster.h"
#include "Brevant/map/customMapNameParser.h"
#include "Brevant/songs/QRVStatusMaster.h"
#include "Brevant/songs/QRVStoredFunction.h"
#include "Chordwell/core/PlatformExtensions.h"
#include "Chordwell/core/QRVData.h"
#include "Chordwell/structures/QRVNotesCatalogueMaster.h"
#include "MapTables.h"
#include "Platform/foundation/XMLParser.h"
#include "Platform/foundation/Bundle.h"
#include "Platform/foundation/StoragePaths.h"
#include "common/QtPrinters.h"
#include "common/TestEnvironment.h"

#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <QImage>

#include <QRectF>
#include <gtest/gtest.h>
#include <set>

namespace {

// The fixture uses the shared map, not a fresh one, so a style loaded in one test stays on its
// functions for later tests.
class MapResources : public ::testing::Test {
protected:
    void SetUp() override
    {
        QRVNotesCatalogueMaster::sharedCatalogMaster();
        map = QRVMapaDataMaster::sharedMapaDataMaster();
        functions = maptables::read("functions.tsv");
        ASSERT_FALSE(functions.empty());
    }

    std::shared_ptr<QRVMapaDataMaster> map;
    std::vector<maptables::Row> functions;
};

// The children of every "function" element of a map file, by name.
class FunctionElements : public plat::XMLParserDelegate {
public:
    // Each "function" start opens a new set. inFunction is set only after that check, so the
    // function element itself is not recorded. Every later element until the function ends, at any
    // depth, is added. Elements outside functions are ignored.
    std::vector<std::set<QString>> children;
    int depth = 0;
    void didStartElement(const QString& name, const QMap<QString, QString>&) override
    {
        if (name == QLatin1String("function"))
            children.emplace_back();
        else if (!children.empty() && inFunction)
            children.back().insert(name);
        if (name == QLatin1String("function"))
            inFunction = true;
    }
    void didEndElement(const QString& name) override
    {
        if (name == QLatin1String("function"))
            inFunction = false;
    }
    bool inFunction = false;
};

TEST_F(MapResources, TheMapHoldsEveryLevelWithIdsInFileOrderAndTheNamedSpecialFunctions)
{
    // Besides the count, ids must equal array positions, every level from 1 to 7 must appear, and
    // every label anchor must lie within the unit square.
    ASSERT_GE(map->simpleFunctionsArray.size(), 75u);
    ASSERT_EQ(map->simpleFunctionsArray.size(), functions.size());
    std::set<qint64> levels;
    for (size_t i = 0; i < map->mapaFunctionDataArray.size(); ++i) {
        const QRVMapaFunctionChordData& entry = map->mapaFunctionDataArray[i];
        EXPECT_EQ(entry.originalID, qint64(i));
        EXPECT_EQ(map->simpleFunction(qint64(i)).get(), map->simpleFunctionsArray[i].get());
        levels.insert(entry.minLevel);
        EXPECT_GE(entry.chordFunctionData.relX, 0.0);
        EXPECT_LE(entry.chordFunctionData.relX, 1.0);
        EXPECT_GE(entry.chordFunctionData.relY, 0.0);
        EXPECT_LE(entry.chordFunctionData.relY, 1.0);
    }
    EXPECT_EQ(levels, (std::set<qint64>{1, 2, 3, 4, 5, 6, 7}));
    EXPECT_TRUE(map->simpleFunction(74)->storedFunction->sMFunction.f.contains("+6"));
    EXPECT_EQ(map->simpleFunction(0)->storedFunction->sMFunction.f, "I");
}

TEST_F(MapResources, TwoFivesAndSubstituteTwoFivesHaveTheirColourGroups)
{
    for (const QRVMapaFunctionChordData& entry : map->mapaFunctionDataArray) {
        const QRVFunctionInMapData& f = entry.mapaFunctionData;
        const qint64 group = entry.chordFunctionData.colorGroup;
        EXPECT_TRUE(group >= 0 && group <= 2);
        // Substitute two-fives use colour group 2, secondary dominants and their two chords group
        // 1, and I, IV and vii chords group 0.
        if (f.f == "wV") {
            EXPECT_EQ(group, 2) << entry.originalID;
        }
        // Secondary dominants and their related two chords.
        if ((f.f == "V" || f.f == "ii") && !f.f2.isEmpty() && f.inversionPermited == -1 && entry.minLevel == 4) {
            EXPECT_EQ(group, 1) << entry.originalID;
        }
        if (f.f == "I" || f.f == "IV" || f.f.startsWith("vii")) {
            EXPECT_EQ(group, 0) << entry.originalID;
        }
    }
}

TEST_F(MapResources, EveryFunctionWritesEveryElement)
{
    // The master map file is located through the bundle, and every function element is collected
    // from it.
    const std::optional<QString> path = QRVData::sharedQRVData().bundleURL("brvmastermap", "xml", false);
    ASSERT_TRUE(path);
    auto parser = plat::XMLParser::fromFile(*path);
    ASSERT_TRUE(parser);
    FunctionElements elements;
    parser->setDelegate(&elements);
    ASSERT_TRUE(parser->parse());
    // Each function must hold exactly these eleven element names, neither fewer nor any extra.
    const std::set<QString> all{
        "id", "f", "f2", "inversionPermited", "x", "y", "level", "fontsize", "textAlignment", "color", "colorGroup"};
    ASSERT_EQ(elements.children.size(), functions.size());
    for (size_t i = 0; i < elements.children.size(); ++i)
        EXPECT_EQ(elements.children[i], all) << "function " << i;
}

TEST_F(MapResources, NoTwoLabelsOverlapAtTheLabelSize)
{
    // The labels on a picture of the map's size: each as wide as the widest of the
    // text it is created with and every label it shows in C (roman labels
    // classical and jazz, chord symbols) in any style.
    const double width = QRVMapImages::defaultMapSize().width(), height = QRVMapImages::defaultMapSize().height();
    // Each label's list starts with one fixed sample text. The loop below adds three labels per
    // style for each of the ten styles.
    std::vector<QStringList> texts(map->simpleFunctionsArray.size(), QStringList{"V7z/biii"});
    QRVCustomMapPairMaster reader;
    reader.mapData = map;
    for (int number = 1; number <= 10; ++number) {
        // loadMap takes a style name, mapa1 to mapa10, and changes the shared map's current pairs,
        // which is what the labels are built from.
        reader.loadMap(QStringLiteral("mapa%1").arg(number));
        for (size_t i = 0; i < texts.size(); ++i) {
            const QRVSimpleFunction& f = *map->simpleFunctionsArray[i];
            texts[i] << f.functionalSymbol(true, false, 0, true, false)
                     << f.functionalSymbol(true, true, 0, true, false)
                     << f.chordSymbol(0, 0, false, false, 0, 0, 0, true, false);
        }
    }
    std::vector<QRectF> boxes;
    for (size_t i = 0; i < map->mapaFunctionDataArray.size(); ++i) {
        const QRVChordMapData& d = map->mapaFunctionDataArray[i].chordFunctionData;
        // The size step scales the font: 1 gives 0.9, 2 gives 0.8, 3 gives 0.7, anything else 1.0.
        // For example, fontSizeFactor 0.021 with step 2 gives 0.0168 times the picture width.
        const double factor = d.fSizeID == 1 ? 0.9 : d.fSizeID == 2 ? 0.8 : d.fSizeID == 3 ? 0.7 : 1.0;
        const double fontSize = d.fontSizeFactor * factor * width;
        QSizeF size;
        for (const QString& text : texts[i]) {
            const QRectF bounds = layerBounds(text, "Inkpen2Chords-Normal", fontSize, 1.5, 1.0);
            // The box takes the widest width and the tallest height found among all of the label's
            // texts.
            size = size.expandedTo(bounds.size());
        }
        ASSERT_GT(size.width(), 0.0);
        // Centred labels (alignment 0) sit on their anchor's middle.
        ASSERT_EQ(d.textAlignID, 0);
        const QPointF anchor(d.relX * width, d.relY * height);
        // The box is centred on the anchor, which matches alignment 0, the only alignment the
        // assertion above allows.
        boxes.emplace_back(anchor.x() - size.width() / 2, anchor.y() - size.height() / 2, size.width(), size.height());
    }
    // Every pair of labels is compared once, so n labels give n(n-1)/2 checks.
    for (size_t a = 0; a < boxes.size(); ++a)
        for (size_t b = a + 1; b < boxes.size(); ++b)
            EXPECT_FALSE(boxes[a].intersects(boxes[b])) << "functions " << a << " and " << b;
}

TEST_F(MapResources, TheStyleNamesAndOrderAreThoseOfTheStatus)
{
    const customMapNameParser& names = customMapNameParser::shared();
    const QRVStatusMaster& status = QRVStatusMaster::sharedStatusMaster();
    // Title i must be the status's display name for its i-th map, and every description must end
    // with a full stop.
    ASSERT_EQ(names.mapTitles.size(), 10u);
    for (int i = 0; i < 10; ++i) {
        EXPECT_EQ(names.mapTitles[size_t(i)].title, status.mapasXMLNameToNameDict.value(status.mapas[i]));
        EXPECT_TRUE(names.mapTitles[size_t(i)].descripcion.endsWith('.'));
    }
}

// The expected roman label: the table's numeral in the case of the default
// chord, its quality, the figure and the secondary key (aug sixths name none).
QString expectedRoman(const maptables::Row& fn, const maptables::Row& style)
{
    // Example: with case rule "U", "ii" becomes "II" and "iv" becomes "IV". With "L", "V" becomes
    // "v". Any other rule leaves the numeral as written.
    QString numeral = maptables::cell(fn, "numeral");
    const QString caseRule = style.value("case");
    if (caseRule == "L") {
        numeral.replace("I", "i");
        numeral.replace("V", "v");
    } else if (caseRule == "U") {
        numeral.replace("i", "I");
        numeral.replace("v", "V");
    }
    QString text = numeral + maptables::cell(style, "roman") + maptables::cell(fn, "figure");
    const QString f2 = maptables::cell(fn, "f2");
    // Augmented sixths get no "/f2" even when the table gives one.
    if (!f2.isEmpty() && !fn.value("f").contains("+6"))
        text += "/" + f2;
    return text;
}

QString expectedChord(const QString& root, const maptables::Row& style, const QString& bass)
{
    // Appends the style's chord suffix to the root and adds "/bass" only when a bass is given.
    const QString chord = root + maptables::cell(style, "chord");
    return bass.isEmpty() ? chord : chord + "/" + bass;
}

TEST_F(MapResources, EveryDefaultChordAndRomanLabelIsWhatTheMusicianWrote)
{
    // style number -> family -> row of styles.tsv; "Any" reads as the first style.
    QHash<int, QHash<QString, maptables::Row>> styles;
    // Rows are keyed first by style number and then by function class. Only nine styles exist, and
    // style 10 below reads the rows of style 1.
    for (const maptables::Row& row : maptables::read("styles.tsv"))
        styles[row.value("style").toInt()].insert(row.value("class"), row);
    ASSERT_EQ(styles.size(), 9);

    QRVCustomMapPairMaster reader;
    reader.mapData = map;
    for (int number = 1; number <= 10; ++number) {
        reader.loadMap(QStringLiteral("mapa%1").arg(number));
        const auto& families = styles[number == 10 ? 1 : number];
        for (const maptables::Row& fn : functions) {
            const int id = fn.value("id").toInt();
            const auto function = map->simpleFunction(id);
            const maptables::Row style = families.value(fn.value("class"));
            ASSERT_FALSE(style.isEmpty()) << "family " << fn.value("class").toStdString();
            SCOPED_TRACE(QStringLiteral("mapa%1, function %2 (%3/%4)")
                             .arg(number)
                             .arg(id)
                             .arg(fn.value("f"), fn.value("f2"))
                             .toStdString());
            const auto& pairs = function->storedFunction->pairs;
            ASSERT_FALSE(pairs.empty());
            // After a style loads, each function must have exactly one default pair, at least one
            // included pair, and its current pair on the default.
            EXPECT_EQ(std::count_if(pairs.begin(), pairs.end(), [](const auto& p) { return p.isDefault; }), 1);
            EXPECT_TRUE(std::any_of(pairs.begin(), pairs.end(), [](const auto& p) { return p.include; }));
            ASSERT_EQ(function->curPairIndex, function->storedFunction->defaultPairIndexInMyPairs);

            const QString inC =
                QRVStoredFunction::plainChordSymbol(function->chordSymbol(0, 0, false, false, 0, 0, 0, false, false));
            EXPECT_EQ(inC, expectedChord(fn.value("rootC"), style, maptables::cell(fn, "bass")));
            if (!maptables::cell(fn, "rootAm").isEmpty()) {
                const QString inAm = QRVStoredFunction::plainChordSymbol(
                    function->chordSymbol(9, 0, false, false, 0, 9, 0, false, false));
                EXPECT_EQ(inAm, expectedChord(fn.value("rootAm"), style, maptables::cell(fn, "bassAm")));
            }
            EXPECT_EQ(function->functionalSymbol(true, false, 0, true, false), expectedRoman(fn, style));
        }
    }
}

} // namespace

namespace {

QString keptPicture(const QString& name)
{
    // The kept decoding of a picture lives under the application support directory, in
    // Caches/map-pictures, as <name>.pixels.
    return plat::StoragePaths::applicationSupportDir() + QStringLiteral("/Caches/map-pictures/") + name +
        QStringLiteral(".pixels");
}

} // namespace

// Every start decoded the map's pictures from their files, tens of
// milliseconds each. A picture decoded once is kept decoded and read back
// pixel for pixel; a kept copy that is damaged, or that was decoded from
// another file, is decoded again.
TEST(MapPictures, RegressionStartUpDecodedTheMapPicturesEveryTime)
{
    // A fresh storage root guarantees that no kept copy exists yet, as the next assertion checks.
    testenv::freshStorageRoot();
    const QString name = QStringLiteral("maplevel1major");
    const QImage fromPng(*plat::Bundle::main().pathForResource(name, QStringLiteral("png")));
    ASSERT_FALSE(fromPng.isNull());
    const QString kept = keptPicture(name);
    ASSERT_FALSE(QFile::exists(kept));
    // The first call decodes the PNG and writes the kept copy. The second call must give the same
    // image from that copy.
    EXPECT_EQ(QRVMapImages::pictureFromFile(name), fromPng);
    ASSERT_TRUE(QFile::exists(kept));
    EXPECT_EQ(QRVMapImages::pictureFromFile(name), fromPng) << "read back from the kept decoding";

    // A kept copy whose pixels were read back is used: marked in one pixel,
    // the mark comes back, so the file really is read.
    const auto damage = [&kept](qint64 at, const QByteArray& bytes, bool truncate) {
        QFile file(kept);
        ASSERT_TRUE(file.open(QIODevice::ReadWrite));
        if (truncate)
            file.resize(at);
        else {
            file.seek(at);
            file.write(bytes);
        }
    };
    // Overwriting the last four bytes changes the returned image, which shows that the kept file
    // itself is what gets read.
    damage(QFileInfo(kept).size() - 4, QByteArray(4, '\x7f'), false);
    EXPECT_NE(QRVMapImages::pictureFromFile(name), fromPng);

    // Each case damages the kept file at an offset: it is truncated to 1000 bytes, or bytes are
    // written over position 0, 8, 16, 32 or 40. The case labels name the header field each offset
    // stands for in this test.
    const struct {
        const char* what;
        qint64 at;
        QByteArray bytes;
        bool truncate;
    } cases[] = {
        {"cut short", 1000, {}, true},
        {"another magic", 0, "XXXX", false},
        {"decoded from a file of another size", 8, QByteArray(8, '\x01'), false},
        {"decoded from a file of another time", 16, QByteArray(8, '\x01'), false},
        {"an impossible width", 32, QByteArray(4, '\x7f'), false},
        {"an unknown pixel format", 40, QByteArray(4, '\x7f'), false},
    };
    for (const auto& c : cases) {
        // This call ensures a kept copy exists before it is damaged.
        QRVMapImages::pictureFromFile(name);
        damage(c.at, c.bytes, c.truncate);
        // A rejected copy must give the PNG's image, and the next call, reading the newly kept
        // copy, must give it too.
        EXPECT_EQ(QRVMapImages::pictureFromFile(name), fromPng) << c.what;
        EXPECT_EQ(QRVMapImages::pictureFromFile(name), fromPng) << c.what << ", then kept again";
    }

    // The picture file itself touched since: its kept copy (marked, so that a
    // use of it shows) is decoded again. The file's time is put back after.
    const QString png = *plat::Bundle::main().pathForResource(name, QStringLiteral("png"));
    const QDateTime modified = QFileInfo(png).lastModified();
    QRVMapImages::pictureFromFile(name);
    damage(QFileInfo(kept).size() - 4, QByteArray(4, '\x7f'), false);
    {
        QFile source(png);
        ASSERT_TRUE(source.open(QIODevice::ReadWrite));
        ASSERT_TRUE(source.setFileTime(modified.addSecs(1), QFileDevice::FileModificationTime));
    }
    const QImage afterTouch = QRVMapImages::pictureFromFile(name);
    {
        QFile source(png);
        ASSERT_TRUE(source.open(QIODevice::ReadWrite));
        // The original modification time is put back before the result is checked, so the bundled
        // file is left as it was found.
        source.setFileTime(modified, QFileDevice::FileModificationTime);
    }
    EXPECT_EQ(afterTouch, fromPng) << "a picture file touched since it was kept";
}
