#include "Chordwell/core/QRVFontGlyphs.h"

#include "Chordwell/core/K.h"
#include "Chordwell/core/KStaff.h"
#include "Chordwell/pitch/QRVMusicMaster.h"
#include "Chordwell/structures/QRVNotesCatalogueMaster.h"
#include "Chordwell/structures/QRVRomanMaster.h"
#include "Chordwell/structures/QRVStoredStructureChordPairs.h"
#include "Platform/graphics/FontRegistry.h"
#include "Platform/graphics/LayerRenderer.h"
#include "Platform/graphics/TextLayer.h"

#include "common/ImageInk.h"

#include <QImage>
#include <QRawFont>
#include <gtest/gtest.h>

using plat::FontRegistry;

namespace {

const QString kOpus = QStringLiteral("Opus");
const QString kRhythms = QStringLiteral("Rhythms");
const QString kChord = QStringLiteral("Inkpen2Chords-Normal");

QString ch(char16_t c)
{
    return QString(QChar(c));
}

// The font file the registry loaded for a name, as raw glyph data.
QRawFont rawFontOf(const QString& name)
{
    return QRawFont::fromFont(FontRegistry::shared().font(name, 40).value());
}

// The characters of a text that the font has no glyph for, as "U+XXXX".
QStringList unsupported(const QRawFont& font, const QString& text)
{
    QStringList missing;
    for (QChar c : text)
        if (!font.supportsCharacter(c))
            missing << QStringLiteral("U+%1").arg(c.unicode(), 4, 16, QLatin1Char('0')).toUpper();
    return missing;
}

QImage drawn(const QString& fontName, const QString& text, double size = 40, QSize canvas = QSize(200, 120))
{
    plat::TextLayer layer;
    layer.setAnchorPoint(QPointF(0, 0));
    layer.setFrame(QRectF(QPointF(0, 0), QSizeF(canvas)));
    layer.setFontName(fontName);
    layer.setFontSize(size);
    layer.setForegroundColor(Qt::black);
    layer.setString(text);
    return plat::LayerRenderer::renderToImage(layer, canvas, 1.0, Qt::white);
}

using testenv::darkPixels;

} // namespace

// Every character a table produces exists in the font the registry actually
// loads for that name; only the documented word letters of the notation font
// come from the fallback font (Bravura has no Latin letters).
TEST(QRVFontGlyphs, EveryMappedGlyphExistsInTheLoadedSubstitute)
{
    const std::pair<QString, QString> fonts[] = {{kOpus, "Bravura"},
                                                 {kRhythms, "Bravura"},
                                                 {kChord, "Petaluma Script"}};
    for (const auto& [name, family] : fonts) {
        SCOPED_TRACE(name.toStdString());
        const QRawFont raw = rawFontOf(name);
        ASSERT_TRUE(raw.isValid());
        ASSERT_EQ(raw.familyName(), family);
        const auto& table = QRVFontGlyphs::table(name);
        ASSERT_FALSE(table.empty());
        for (const QRVFontGlyphs::Glyph& glyph : table) {
            SCOPED_TRACE(glyph.meaning);
            if (glyph.drawnByFallback) {
                ASSERT_EQ(glyph.to.size(), 1);
                EXPECT_TRUE(glyph.to.at(0).isLetter() && glyph.to.at(0).unicode() < 0x80);
                EXPECT_FALSE(raw.supportsCharacter(glyph.to.at(0)));
                continue;
            }
            EXPECT_EQ(unsupported(raw, glyph.to), QStringList());
        }
    }
    EXPECT_TRUE(QRVFontGlyphs::table("FinaleMisc").empty());
    EXPECT_TRUE(QRVFontGlyphs::table("Times New Roman").empty());
}

// Looking a font up for the constant tables installs the remaps. The tables
// keep the first lookup of the process, so the test starts from a registry
// without remaps and looks the font up the way those tables do.
TEST(QRVFontGlyphs, FontLookupInstallsTheRemaps)
{
    auto& registry = FontRegistry::shared();
    for (const QString& name : {kOpus, kRhythms, kChord})
        registry.setGlyphRemap(name, nullptr);
    const QString flat = ch(0xF062);
    EXPECT_EQ(registry.remapText(kOpus, flat), flat);
    const QSizeF before = registry.measure(flat, kOpus, 40);
    ASSERT_EQ(K::graphicsFontNamed(kOpus), kOpus);
    ASSERT_TRUE(KStaff::opusCGFont().has_value());
    EXPECT_EQ(registry.remapText(kOpus, flat), ch(0xE260));
    EXPECT_EQ(registry.remapText(kChord, ".7"), "m7");
    EXPECT_EQ(registry.remapText(kRhythms, "q"), ch(0xE1D5));
    // Measuring goes through the remap: the code measures as Bravura's flat.
    const QSizeF after = registry.measure(flat, kOpus, 40);
    EXPECT_EQ(after, registry.measure(ch(0xE260), kOpus, 40));
    EXPECT_NE(after, before);
}

TEST(QRVFontGlyphs, InstallIsIdempotentAndRestoresAClearedRemap)
{
    auto& registry = FontRegistry::shared();
    const QString sample = QStringLiteral("E") + ch(0x00FE) + "b.^9" + ch(0x201C) + "4";
    QRVFontGlyphs::install();
    const QString once = registry.remapText(kChord, sample);
    const QString opusOnce = registry.remapText(kOpus, KStaff::opusDS());
    QRVFontGlyphs::install();
    QRVFontGlyphs::install();
    EXPECT_EQ(registry.remapText(kChord, sample), once);
    EXPECT_EQ(registry.remapText(kOpus, KStaff::opusDS()), opusOnce);
    // Remapping is not applied twice: an installed text is not remapped again.
    EXPECT_EQ(once, QStringLiteral("Eb") + QChar(0x266D) + "mmaj9sus4");
    registry.setGlyphRemap(kChord, nullptr);
    EXPECT_EQ(registry.remapText(kChord, sample), sample);
    QRVFontGlyphs::install();
    EXPECT_EQ(registry.remapText(kChord, sample), once);
}

TEST(QRVFontGlyphs, NotationAccidentalsBecomeSMuFLAccidentals)
{
    QRVFontGlyphs::install();
    const std::pair<char16_t, char16_t> cases[] = {
        {0xF0BA, 0xE264}, // double flat
        {0xF062, 0xE260}, // flat
        {u'b', 0xE260},   // flat written as a plain b
        {0xF023, 0xE262}, // sharp
        {u'#', 0xE262},   // sharp written as a plain #
        {0xF0C0, 0xE263}, // double sharp
        {0x00BF, 0xE263}, // double sharp, Latin-1 code
        {0xF06E, 0xE261}, // natural as read
        {0xF0AE, 0xE261}, // natural as the spelling service writes it
    };
    for (const auto& [from, to] : cases)
        EXPECT_EQ(FontRegistry::shared().remapText(kOpus, ch(from)), ch(to)) << std::hex << int(from);
    // Both naturals draw the very same pixels.
    const QImage written = drawn(kOpus, ch(0xF0AE));
    EXPECT_GT(darkPixels(written), 20);
    EXPECT_EQ(written, drawn(kOpus, ch(0xF06E)));
}

// The song-form texts the lead sheet builds from the constant glyph strings.
TEST(QRVFontGlyphs, SongFormMarks)
{
    const QString space(QLatin1Char(' '));
    const std::pair<QString, QString> cases[] = {
        {KStaff::opusSegnoSign(), ch(0xE047)},
        {KStaff::opusCodaSign(), ch(0xE048)},
        {KStaff::opusDS() + space + KStaff::opusAl() + space + KStaff::opusFine(), ch(0xE045) + " al Fine"},
        {KStaff::opusDS() + space + KStaff::opusAl() + space + KStaff::opusCoda(), ch(0xE045) + " al Coda"},
        {KStaff::opusAl() + space + KStaff::opusCodaSign(), "al " + ch(0xE048)},
        // Played three times.
        {KStaff::opusRepeatTimes() + "3", ch(0xE091) + ch(0xE083)},
        // First ending of a passage played for passes 1 to 2, then padding.
        {KStaff::opusFirstEnding() + "1@@@2    ",
         ch(0xEC80) + ch(0xE081) + ch(0xE090) + ch(0xE090) + ch(0xE090) + ch(0xE082) + "    "},
        {KStaff::opusFirstEnding() + "2", ch(0xEC80) + ch(0xE082)},
        // Time signature digits and the triplet mark.
        {"12", ch(0xE081) + ch(0xE082)},
        {"3", ch(0xE083)},
    };
    for (const auto& [text, expected] : cases)
        EXPECT_EQ(QRVFontGlyphs::opusText(text), expected) << text.toStdString();
}

TEST(QRVFontGlyphs, NotationFiguresByStemDirection)
{
    // Lower case draws the stem up, upper case (the stem-down forms) down.
    EXPECT_EQ(QRVFontGlyphs::opusText("q."), ch(0xE1D5) + ch(0xE1E7));
    EXPECT_EQ(QRVFontGlyphs::opusText("Q."), ch(0xE1D6) + ch(0xE1E7));
    EXPECT_EQ(QRVFontGlyphs::opusText("h{"), ch(0xE1D3) + ch(0xE1E7));
    EXPECT_EQ(QRVFontGlyphs::opusText("X_Q"), ch(0xE1DA) + ch(0xE1FD) + ch(0xE1D6));
    EXPECT_EQ(QRVFontGlyphs::opusText("[  "), ch(0xE101) + "  ");
    // Report letters are report marks, not figures.
    EXPECT_EQ(QRVFontGlyphs::opusText(" N"), " " + ch(0xEB78));
    EXPECT_EQ(QRVFontGlyphs::opusText("P"), ch(0xEAA4));
    // Beamed rhythm-font figures draw as flagged notes.
    EXPECT_EQ(QRVFontGlyphs::rhythmsText("r y"), ch(0xE1D7) + " " + ch(0xE1D7));
    EXPECT_EQ(QRVFontGlyphs::rhythmsText("Q."), ch(0xE4E5) + ch(0xE1E7));
}

TEST(QRVFontGlyphs, ChordSymbolsSpellTheirQualities)
{
    const QString flat(QChar(0x266D));
    const QString sharp(QChar(0x266F));
    const std::pair<QString, QString> cases[] = {
        {"C^", "Cmaj7"},
        {"C^(9 13)", "Cmaj7(9 13)"},
        {"C^9", "Cmaj9"},
        {"C7(9 ^7)", "C7(9 maj7)"},
        {"D.7", "Dm7"},
        {"D.^", "Dmmaj7"},
        {"B.7b5", "Bm7" + flat + "5"},
        {"G&7", "G+7"},
        {"Bt7", "Bo7"},
        {"G7" + ch(0x201C) + "4", "G7sus4"},
        {"D.@9", "Dmadd9"},
        {"F#7(#9)", "F" + sharp + "7(" + sharp + "9)"},
        {"Ab7(b9 b13)", "A" + flat + "7(" + flat + "9 " + flat + "13)"},
        {"C" + ch(0x00AA), "C" + QString(QChar(0x266E))},
        // Minor keys in lower case; the letter b has its own code.
        {ch(0x00FE) + "b", "b" + flat},
        {"c#", "c" + sharp},
        {"C^/E", "Cmaj7/E"},
        {"Ex7", "Ex7"},
        {".7no5", "m7no5"},
        // Roman numerals with inversion figures, substitutes and pedals.
        {"V}", "V65"},
        {"V7}", "V765"},
        {"ii7{", "ii743"},
        {"V|", "V42"},
        {"Iu", "I6"},
        {"Ip", "I64"},
        {"wV7", "subV7"},
        {"V7l", "V7ped"},
        {"Ik+6", "It+6"},
        {"bII7", flat + "II7"},
        {"V7/ii", "V7/ii"},
        {"iio7", "iio7"},
        // Bass markers of the minus-sign style: over the third, fifth, seventh.
        {"II-7/J", "II-7/3"},
        {"V7/K", "V7/5"},
        {"V7/L", "V7/7"},
        {"V7\u201C4/4", "V7sus4/4"},
    };
    for (const auto& [text, expected] : cases)
        EXPECT_EQ(QRVFontGlyphs::chordText(text), expected) << text.toStdString();
}

// Every chord symbol of the catalogue, on every root spelling, and the
// functional symbols built from them draw with glyphs that Petaluma Script
// has: nothing falls back or shows as a missing glyph.
TEST(QRVFontGlyphs, CatalogueChordSymbolsUseOnlyGlyphsOfTheChordFont)
{
    QRVNotesCatalogueMaster::sharedCatalogMaster();
    const auto& pairs = QRVStoredStructureChordPairs::sharedStoredStChordPairs().pairs;
    ASSERT_GE(pairs.size(), 10u);
    const auto mm = QRVMusicMaster::sharedMusicMaster();
    const auto roman = QRVRomanMaster::sharedRomanMaster();
    QRVFontGlyphs::install();
    const QRawFont raw = rawFontOf(kChord);
    ASSERT_TRUE(raw.isValid());

    QStringList texts;
    for (const auto& pair : pairs) {
        for (int root = 0; root < 12; ++root) {
            for (bool sharps : {false, true}) {
                for (bool minorKey : {false, true}) {
                    const QString name = mm->simpleNoteLSAcc(root, sharps, minorKey, false);
                    texts << name + pair.chordSymbol << name + pair.chordSymbolWithTensions
                          << name + pair.chordSymbolJazz();
                }
            }
        }
        for (const char* numeral : {"V", "ii", "bVII", "+6", "wv", "IV", "vii"}) {
            for (const auto& list :
                 {roman->functionalScoreSymbolByInversionsClassical(pair.chordSymbol, numeral, pair.isMinor,
                                                                    pair.isDominant, pair.isTriad, -1, true, "ii"),
                  roman->functionalScoreSymbolByInversionsJazz(pair.chordSymbol, numeral, pair.isMinor, pair.isDominant,
                                                               pair.isTriad, 2, true, "ii"),
                  roman->functionalMapSymbolByInversionsJazz(pair.chordSymbol, numeral, pair.isMinor, pair.isDominant,
                                                             pair.isTriad, 3, true, "ii")})
                for (const QString& text : list)
                    texts << text;
        }
    }
    int checked = 0;
    for (const QString& text : texts) {
        const QString drawnText = FontRegistry::shared().remapText(kChord, text);
        EXPECT_EQ(unsupported(raw, drawnText), QStringList()) << text.toStdString();
        // No chord-font code is left to be read as a letter.
        for (QChar code :
             {QChar('^'), QChar('.'), QChar('&'), QChar('@'), QChar(0x201C), QChar('|'), QChar('{'), QChar('}')})
            EXPECT_FALSE(drawnText.contains(code)) << text.toStdString();
        ++checked;
    }
    EXPECT_GT(checked, 1000);
}

TEST(QRVFontGlyphs, RenderedGlyphsHaveInk)
{
    QRVFontGlyphs::install();
    // A flat in the notation font draws Bravura's flat, not an empty box.
    const QImage flat = drawn(kOpus, ch(0xF062));
    EXPECT_GT(darkPixels(flat), 20);
    FontRegistry::shared().setGlyphRemap(kOpus, nullptr);
    const QImage unmapped = drawn(kOpus, ch(0xF062));
    QRVFontGlyphs::install();
    EXPECT_NE(flat, unmapped);
    EXPECT_EQ(flat, drawn(kOpus, QStringLiteral("b")));

    // The words of the form marks show (through the fallback font), and a
    // chord symbol and a roman numeral draw in the chord font.
    const std::pair<QString, QString> samples[] = {
        {kOpus, KStaff::opusDS() + " " + KStaff::opusAl() + " " + KStaff::opusFine()},
        {kOpus, KStaff::opusFirstEnding() + "1@@@2"},
        {kRhythms, "r t y"},
        {kChord, "Bb.7b5"},
        {kChord, "wV7}"},
    };
    for (const auto& [font, text] : samples)
        EXPECT_GT(darkPixels(drawn(font, text, 30, QSize(400, 80))), 50) << text.toStdString();
}
