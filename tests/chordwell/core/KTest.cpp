#include "Chordwell/core/K.h"
#include "Chordwell/core/KStaff.h"

#include "Platform/graphics/FontRegistry.h"

#include <QRegularExpression>
#include <QSet>
#include <gtest/gtest.h>

// The major scale's nodes: with node n at 7n semitones above the root, the
// seven members give the major scale and the raised fourth (node 6) is out.
TEST(K, MajorScaleNodesSpellTheMajorScale)
{
    QSet<int> semitones;
    int members = 0;
    for (int node = 0; node < 12; ++node) {
        if (K::majorScaleNodeBelongingArray[static_cast<std::size_t>(node)]) {
            ++members;
            semitones.insert(7 * node % 12);
        }
    }
    EXPECT_EQ(members, 7);
    EXPECT_EQ(semitones, QSet<int>({0, 2, 4, 5, 7, 9, 11}));
    EXPECT_FALSE(K::majorScaleNodeBelongingArray[6]);
    EXPECT_TRUE(K::majorScaleNodeBelongingArray[11]);
}

// Values that look like slips but are what stored data and the other
// components count on: the step back over the circle comes after the five
// steps forward, sizes count down from the largest, the patterns come ahead
// of the piano on channel and track 0, the drums sit on the tenth channel,
// and the compressed staff style works on another scale.
TEST(K, OrderAndScaleOfEasilyMisreadValues)
{
    const std::pair<double, double> values[] = {
        {K::prevKeyOverCircle, 5},
        {K::largeSize, 0},
        {K::smallSize, 2},
        {K::noBeam, -99},
        {K::appDegreeUp, -2},
        {K::appDegreeDown, 2},
        {K::patternsChannel, 0},
        {K::pianoChannel, 1},
        {K::drumsChannel, 9},
        {K::patternsTrack, 0},
        {K::pianoTrack, 1},
        {K::quarterTicksTripleMeter, 640},
        {KStaff::noteSpacingFactorCompressed, 0.045},
        {KStaff::minSpacingFactorCompressed, 80},
        {KStaff::barlineSpacingFactorCompressed, 4},
        {KStaff::noteSpacingFactorExpanded, KStaff::noteSpacingFactorNormal},
    };
    for (std::size_t i = 0; i < std::size(values); ++i)
        EXPECT_DOUBLE_EQ(values[i].first, values[i].second) << "row " << i;
}

// The chord-font letters are code points of that font (a plain "b" would
// draw a flat); the glyph remap keys on exactly these.
TEST(K, ChordFontLetterCodePoints)
{
    const std::pair<QString, QString> glyphs[] = {
        {K::pedalSymbolInkPen(), QStringLiteral(u"l")}, {K::related(), QString(QChar(0x00EA))},
        {K::bInkPenLetter(), QString(QChar(0x00FE))},   {K::redonda(), QStringLiteral(u"z")},
        {K::negrita(), QStringLiteral(u"y")},
    };
    for (std::size_t i = 0; i < std::size(glyphs); ++i)
        EXPECT_EQ(glyphs[i].first, glyphs[i].second) << "row " << i;
}

TEST(K, FontsAreAbsentForUnknownNamesAndKeepTheirName)
{
    EXPECT_FALSE(K::graphicsFontNamed("No Such Font Anywhere").has_value());
    // Whatever the registry can make is handed out under its own name, so
    // text layers keep the font's glyph remap.
    const std::pair<const std::optional<QString>*, QString> fonts[] = {
        {&K::rhythmsCGFont(), "Rhythms"},
        {&K::inkpenCGFont(), "Inkpen2Chords-Normal"},
        {&K::timesCGFont(), "Times New Roman"},
        {&K::repriseCGFont(), "RepriseTitleStd"},
        {&K::finaleCGFont(), "FinaleMisc"},
        {&KStaff::opusCGFont(), "Opus"},
        {&KStaff::inkPenCGFont(), "Inkpen2Chords-Normal"},
    };
    for (const auto& [font, name] : fonts) {
        const bool available = plat::FontRegistry::shared().font(name, 12).has_value();
        EXPECT_EQ(font->has_value(), available) << name.toStdString();
        if (font->has_value()) {
            EXPECT_EQ(**font, name);
        }
    }
    // The notation and chord fonts are bundled, so they must be there.
    EXPECT_TRUE(KStaff::opusCGFont().has_value());
    EXPECT_TRUE(K::inkpenCGFont().has_value());
    EXPECT_TRUE(K::timesCGFont().has_value());
    // Later reads give the same object.
    EXPECT_EQ(&K::timesCGFont(), &K::timesCGFont());
}

TEST(K, TabNumbersUseTheSystemFontAtTen)
{
    const QFont& font = K::tabNumbersCGFont();
    EXPECT_DOUBLE_EQ(font.pointSizeF(), 10);
    EXPECT_EQ(font.family(), plat::FontRegistry::systemFont(10).family());
}

TEST(K, VersionIsTheBuildsShortVersion)
{
    EXPECT_TRUE(QRegularExpression("^\\d+(\\.\\d+)*$").match(K::brvVersion()).hasMatch())
        << K::brvVersion().toStdString();
}
