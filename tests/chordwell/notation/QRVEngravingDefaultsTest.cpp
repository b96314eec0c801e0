// The engraving rules come from the music font's own metadata, and a broken
// metadata file never gives a staff of zero-width or giant lines.
#include "Chordwell/notation/QRVEngravingDefaults.h"
#include "Platform/foundation/Bundle.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <gtest/gtest.h>

namespace {

TEST(QRVEngravingDefaults, TheBundledFontMetadataIsRead)
{
    const QRVEngravingDefaults& d = QRVEngravingDefaults::shared();
    ASSERT_TRUE(d.fromFontMetadata) << "resources/fonts/bravura-metadata.json was not read";
    // Engravers' proportions: thin staff lines, barlines a little heavier,
    // a thick barline three times a thin one.
    EXPECT_LT(d.staffLineThickness, d.thinBarlineThickness);
    EXPECT_GT(d.thickBarlineThickness, 2.5 * d.thinBarlineThickness);
    EXPECT_GT(d.barlineSeparation, d.thinBarlineThickness);
    // A segno and a coda stand about a staff height (four spaces) tall.
    for (const char* name : {"segno", "coda"}) {
        const auto box = d.glyphBox(QString::fromLatin1(name));
        ASSERT_TRUE(box) << name;
        EXPECT_GT(box->height(), 3.0) << name;
        EXPECT_LT(box->height(), 5.0) << name;
    }
    EXPECT_FALSE(d.glyphBox(QStringLiteral("noSuchGlyph")));
}

TEST(QRVEngravingDefaults, PartialMetadataOverridesOnlyWhatItHolds)
{
    const QRVEngravingDefaults published;
    const auto d = QRVEngravingDefaults::fromJson(
        R"({"engravingDefaults":{"staffLineThickness":0.1,"thickBarlineThickness":0.6},
            "glyphBBoxes":{"segno":{"bBoxNE":[2.2,3.0],"bBoxSW":[0.0,-0.1]}}})");
    EXPECT_TRUE(d.fromFontMetadata);
    EXPECT_DOUBLE_EQ(d.staffLineThickness, 0.1);
    EXPECT_DOUBLE_EQ(d.thickBarlineThickness, 0.6);
    EXPECT_DOUBLE_EQ(d.thinBarlineThickness, published.thinBarlineThickness);
    ASSERT_TRUE(d.glyphBox(QStringLiteral("segno")));
    EXPECT_DOUBLE_EQ(d.glyphBox(QStringLiteral("segno"))->height(), 3.1);
}

TEST(QRVEngravingDefaults, UnusableMetadataKeepsThePublishedValues)
{
    const QRVEngravingDefaults published;
    const struct {
        const char* what;
        const char* json;
        bool read;
    } cases[] = {
        {"not JSON", "{engravingDefaults", false},
        {"an array", "[1,2]", false},
        {"no defaults", R"({"fontName":"Bravura"})", false},
        {"negative", R"({"engravingDefaults":{"staffLineThickness":-1}})", true},
        {"zero", R"({"engravingDefaults":{"staffLineThickness":0}})", true},
        {"a staff high", R"({"engravingDefaults":{"staffLineThickness":40}})", true},
        {"text", R"({"engravingDefaults":{"staffLineThickness":"0.2"}})", true},
    };
    for (const auto& c : cases) {
        const auto d = QRVEngravingDefaults::fromJson(c.json);
        EXPECT_EQ(d.fromFontMetadata, c.read) << c.what;
        EXPECT_DOUBLE_EQ(d.staffLineThickness, published.staffLineThickness) << c.what;
    }
    // A box turned inside out is no box.
    const auto inverted = QRVEngravingDefaults::fromJson(
        R"({"engravingDefaults":{},"glyphBBoxes":{"coda":{"bBoxNE":[0,0],"bBoxSW":[3,3]}}})");
    EXPECT_FALSE(inverted.glyphBox(QStringLiteral("coda")));
}

// What start-up reads of the font metadata the build wrote is what a full
// parse of that document gives, value for value and box for box.
TEST(QRVEngravingDefaults, ReadingOnlyTheNeededPartsGivesWhatAFullParseGives)
{
    QFile file(plat::Bundle::resourcesRoot() + QStringLiteral("/fonts/bravura-metadata.json"));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray json = file.readAll();
    const QRVEngravingDefaults read = QRVEngravingDefaults::fromJson(json);
    ASSERT_TRUE(read.fromFontMetadata);
    const QJsonObject root = QJsonDocument::fromJson(json).object();
    const QJsonObject defaults = root.value(QLatin1String("engravingDefaults")).toObject();
    const std::pair<const char*, double> values[] = {
        {"staffLineThickness", read.staffLineThickness},
        {"thinBarlineThickness", read.thinBarlineThickness},
        {"thickBarlineThickness", read.thickBarlineThickness},
        {"barlineSeparation", read.barlineSeparation},
        {"repeatBarlineDotSeparation", read.repeatBarlineDotSeparation},
        {"repeatEndingLineThickness", read.repeatEndingLineThickness},
        {"textEnclosureThickness", read.textEnclosureThickness},
        {"legerLineThickness", read.legerLineThickness},
    };
    for (const auto& [key, value] : values)
        EXPECT_DOUBLE_EQ(value, defaults.value(QLatin1String(key)).toDouble()) << key;
    const QJsonObject boxes = root.value(QLatin1String("glyphBBoxes")).toObject();
    ASSERT_GT(boxes.size(), 2000);
    // A rectangle keeps its width, not its right edge: edges agree to
    // rounding.
    int compared = 0;
    for (auto it = boxes.begin(); it != boxes.end(); ++it) {
        const QJsonObject box = it.value().toObject();
        const QJsonArray ne = box.value(QLatin1String("bBoxNE")).toArray();
        const QJsonArray sw = box.value(QLatin1String("bBoxSW")).toArray();
        const auto mine = read.glyphBox(it.key());
        ASSERT_TRUE(mine) << it.key().toStdString();
        EXPECT_NEAR(mine->left(), sw[0].toDouble(), 1e-12) << it.key().toStdString();
        EXPECT_NEAR(mine->top(), sw[1].toDouble(), 1e-12) << it.key().toStdString();
        EXPECT_NEAR(mine->right(), ne[0].toDouble(), 1e-12) << it.key().toStdString();
        EXPECT_NEAR(mine->bottom(), ne[1].toDouble(), 1e-12) << it.key().toStdString();
        ++compared;
    }
    EXPECT_EQ(compared, boxes.size());
    // Text after the document, or a document cut short, is no metadata.
    EXPECT_FALSE(QRVEngravingDefaults::fromJson(json + "{}").fromFontMetadata);
    EXPECT_FALSE(QRVEngravingDefaults::fromJson(json.left(json.size() / 2)).fromFontMetadata);
}

} // namespace
