// The figures of the rhythm vocabulary drawn with the substitute notation
// font: every glyph string of the figure table becomes Bravura glyphs, draws
// ink through the layer tree, and beamed groups join into one beam.
#include "Chordwell/core/K.h"
#include "Chordwell/core/KStaff.h"
#include "Chordwell/core/QRVFontGlyphs.h"
#include "Chordwell/notation/KRhythms.h"
#include "Chordwell/notation/QRVGlobalRhythmSettings.h"
#include "Chordwell/notation/QRVRhythmElement.h"
#include "Chordwell/notation/QRVRhythmMaster.h"
#include "Platform/graphics/FontRegistry.h"
#include "Platform/graphics/Layer.h"
#include "Platform/graphics/LayerRenderer.h"
#include "Platform/graphics/TextLayer.h"
#include "common/TestEnvironment.h"

#include "common/ImageInk.h"
#include "common/MusicSettingsGuard.h"
#include <QDir>

#include <QImage>
#include <QRawFont>
#include <gtest/gtest.h>

namespace {

const QString kOpus = QStringLiteral("Opus");
const QString kRhythms = QStringLiteral("Rhythms");

std::shared_ptr<plat::TextLayer> textLayer(const QString& font, const QString& text, const QRectF& frame, double size)
{
    auto layer = std::make_shared<plat::TextLayer>();
    layer->setAnchorPoint(QPointF(0, 0));
    layer->setFrame(frame);
    layer->setFontName(font);
    layer->setFontSize(size);
    layer->setForegroundColor(Qt::black);
    layer->setString(text);
    return layer;
}

// The text drawn in a text layer inside a root layer, as an image.
QImage drawn(const QString& font, const QString& text, QSize canvas = QSize(160, 100), double size = 40)
{
    plat::Layer root;
    root.setBounds(QRectF(QPointF(0, 0), QSizeF(canvas)));
    root.addSublayer(textLayer(font, text, QRectF(10, 10, canvas.width() - 20, canvas.height() - 20), size));
    return plat::LayerRenderer::renderToImage(root, canvas, 1.0, Qt::white);
}

using testenv::darkPixels;

// Columns between the first and the last inked column that hold no ink:
// a beamed group drawn as one shape has none.
int emptyColumnsInside(const QImage& image)
{
    std::vector<bool> inked(std::size_t(image.width()), false);
    for (int x = 0; x < image.width(); ++x)
        for (int y = 0; y < image.height() && !inked[std::size_t(x)]; ++y)
            inked[std::size_t(x)] = qGray(image.pixel(x, y)) < 128;
    const auto first = std::find(inked.begin(), inked.end(), true);
    const auto last = std::find(inked.rbegin(), inked.rend(), true).base();
    return first < last ? int(std::count(first, last, false)) : 0;
}

// Characters of a remapped text that are not Bravura's (private-use SMuFL
// code points) or blanks, as "U+XXXX".
QStringList notSMuFL(const QString& text)
{
    QStringList found;
    for (QChar c : text)
        if (c != QLatin1Char(' ') && (c.unicode() < 0xE000 || c.unicode() > 0xF8FF))
            found << QStringLiteral("U+%1").arg(c.unicode(), 4, 16, QLatin1Char('0')).toUpper();
    return found;
}

QString ch(char16_t c)
{
    return QString(QChar(c));
}

} // namespace

// Every glyph string of every figure, in the rhythm font and in the notation
// font, is drawn with Bravura glyphs that exist in the loaded font, and draws
// ink through the layer tree.
TEST(RhythmFigureGlyphs, EveryFigureDrawsBravuraGlyphs)
{
    const testenv::MusicSettingsGuard musicSettings;
    ASSERT_TRUE(KStaff::opusCGFont().has_value());
    ASSERT_TRUE(K::rhythmsCGFont().has_value());
    auto& registry = plat::FontRegistry::shared();
    const QRawFont bravura = QRawFont::fromFont(registry.font(kOpus, 40).value());
    ASSERT_EQ(bravura.familyName(), "Bravura");
    int drawings = 0;
    for (const auto& element : QRVRhythmMaster::sharedRhythmMaster().allElements()) {
        const std::pair<QString, QString> strings[] = {
            {kRhythms, element->soloSymbol},    {kRhythms, element->leftSymbol},  {kRhythms, element->centerSymbol},
            {kRhythms, element->rightSymbol},   {kOpus, element->opusSoloSymbol}, {kOpus, element->inHarmonySoloSymbol},
            {kOpus, element->notationSymbol()},
        };
        for (const auto& [font, glyphs] : strings) {
            SCOPED_TRACE(element->name.toStdString() + " " + font.toStdString() + " \"" + glyphs.toStdString() + "\"");
            QString remapped = registry.remapText(font, glyphs);
            // The notation-font strings of the sixteenth-and-quarter rest hold
            // the letter S, which the notation font keeps for report marks.
            if (font == kOpus)
                remapped.remove(QLatin1Char('S'));
            for (QChar c : remapped)
                if (c != QLatin1Char(' ')) {
                    EXPECT_TRUE(bravura.supportsCharacter(c)) << std::hex << int(c.unicode());
                }
            EXPECT_EQ(notSMuFL(remapped), QStringList());
            EXPECT_GT(darkPixels(drawn(font, glyphs)), 40);
            ++drawings;
        }
    }
    EXPECT_EQ(drawings, 32 * 7);
}

// The figures are the right Bravura glyphs, not just some ink.
TEST(RhythmFigureGlyphs, FiguresMapToTheirMeaning)
{
    const testenv::MusicSettingsGuard musicSettings;
    QRVFontGlyphs::install();
    const auto& m = QRVRhythmMaster::sharedRhythmMaster();
    auto& registry = plat::FontRegistry::shared();
    const std::tuple<std::shared_ptr<QRVRhythmElement>, QString, QString> cases[] = {
        {m.quarter, ch(0xE1D5), ch(0xE1D5)},
        {m.half, ch(0xE1D3), ch(0xE1D3)},
        {m.whole, ch(0xE1D2), ch(0xE1D2)},
        {m.eighth, ch(0xE1D7), ch(0xE1D7)},
        {m.sixteenth, ch(0xE1D9), ch(0xE1D9)},
        {m.dquarter, ch(0xE1D5) + ch(0xE1E7), ch(0xE1D5) + ch(0xE1E7)},
        {m.ddquarter, ch(0xE1D5) + ch(0xE1E7) + ch(0xE1E7), ch(0xE1D5) + ch(0xE1E7) + ch(0xE1E7)},
        {m.sixteenthQuarter, ch(0xE1D9) + ch(0xE1FD) + ch(0xE1D5), ch(0xE1D9) + ch(0xE1FD) + ch(0xE1D5)},
        {m.rquarter, ch(0xE4E5), ch(0xE4E5)},
        {m.rhalf, ch(0xE4E4), ch(0xE4E4)},
        {m.rwhole, ch(0xE4E3), ch(0xE4E3)},
        {m.reighth, ch(0xE4E6), ch(0xE4E6)},
        {m.rsixteenth, ch(0xE4E7), ch(0xE4E7)},
        {m.rdeighth, ch(0xE4E6) + ch(0xE1E7), ch(0xE4E6) + ch(0xE1E7)},
        {m.rsixteenthQuarter, ch(0xE4E7) + " " + ch(0xE4E5), "S " + ch(0xE1D6)},
    };
    for (const auto& [element, rhythms, opus] : cases) {
        EXPECT_EQ(registry.remapText(kRhythms, element->soloSymbol), rhythms) << element->name.toStdString();
        EXPECT_EQ(registry.remapText(kOpus, element->opusSoloSymbol), opus) << element->name.toStdString();
    }
    // Chord notes without stems: black and half noteheads.
    EXPECT_EQ(registry.remapText(kOpus, m.dquarter->inHarmonySoloSymbol), ch(0xE0A4) + ch(0xE1E7));
    EXPECT_EQ(registry.remapText(kOpus, m.dhalf->inHarmonySoloSymbol), ch(0xE0A3) + ch(0xE1E7));
}

// Beamed groups in the rhythm font: text notes joined by beam connectors.
TEST(RhythmFigureGlyphs, BeamedGroupsJoin)
{
    const testenv::MusicSettingsGuard musicSettings;
    QRVFontGlyphs::install();
    QRVGlobalRhythmSettings::sharedGlobalRhythmSettings().setTimeSignatureInt(KRhythms::exTimeSignature44);
    auto& master = QRVRhythmMaster::sharedRhythmMaster();
    const QString note = ch(0xE1F0), frac8 = ch(0xE1F2), frac16 = ch(0xE1F4), beam8 = ch(0xE1F7), beam16 = ch(0xE1F9),
                  dot = ch(0xE1FC);
    const std::pair<const char*, QString> cases[] = {
        {"e e", note + beam8 + frac8},
        {"e e e e", note + beam8 + frac8 + note + beam8 + frac8},
        {"s s s s", note + beam16 + frac16 + beam16 + frac16 + beam16 + frac16},
        {"e s s", note + beam8 + frac8 + beam16 + frac16},
        {"s s e", note + beam16 + frac16 + beam8 + frac8},
        {"de s", note + beam8 + dot + frac16},
        {"s de", note + beam8 + frac8 + dot},
        {"q e e", ch(0xE1D5) + note + beam8 + frac8},
        {"e q e", ch(0xE1D7) + " " + ch(0xE1D5) + " " + ch(0xE1D7)},
    };
    for (const auto& [rhythm, expected] : cases) {
        const QString glyphs = master.getFigureStringForRhythmString(rhythm);
        EXPECT_EQ(plat::FontRegistry::shared().remapText(kRhythms, glyphs), expected) << rhythm;
    }
    // Drawn, a beamed group is one shape: no empty column between its notes,
    // while the same notes alone stand apart.
    for (const char* rhythm : {"e e", "s s s s", "e s s", "de s", "e e e e"}) {
        const QImage group = drawn(kRhythms, master.getFigureStringForRhythmString(rhythm), QSize(300, 100));
        EXPECT_GT(darkPixels(group), 100) << rhythm;
        EXPECT_EQ(emptyColumnsInside(group), 0) << rhythm;
    }
    EXPECT_GT(emptyColumnsInside(drawn(kRhythms, master.getFigureStringForRhythmString("e q e"), QSize(300, 100))), 0);
}

// A strip of figures rendered to PNG through the layer tree with the
// substitute fonts: rhythm strings beamed by beat in the rhythm font above,
// single figures of the notation font below.
TEST(RhythmFigureGlyphs, StripOfFiguresRendersToPNG)
{
    const testenv::MusicSettingsGuard musicSettings;
    QRVFontGlyphs::install();
    QRVGlobalRhythmSettings::sharedGlobalRhythmSettings().setTimeSignatureInt(KRhythms::exTimeSignature44);
    auto& master = QRVRhythmMaster::sharedRhythmMaster();
    auto root = std::make_shared<plat::Layer>();
    const QSize canvas(1200, 260);
    root->setBounds(QRectF(QPointF(0, 0), QSizeF(canvas)));
    root->setBackgroundColor(Qt::white);
    const char* rhythms[] = {"q e e",   "s s s s", "e s s", "de s",  "s de",   "dq e",
                             "e e e e", "h",       "w",     "Q E e", "s_q S_Q"};
    double x = 20;
    for (const char* rhythm : rhythms) {
        const QString glyphs = master.getFigureStringForRhythmString(rhythm);
        const QSizeF size = plat::FontRegistry::shared().measure(glyphs, kRhythms, 40);
        root->addSublayer(textLayer(kRhythms, glyphs, QRectF(x, 30, size.width() + 4, 100), 40));
        x += size.width() + 30;
    }
    x = 20;
    for (const auto& element : master.allElements()) {
        const QString glyphs = element->opusSoloSymbol;
        const QSizeF size = plat::FontRegistry::shared().measure(glyphs, kOpus, 30);
        root->addSublayer(textLayer(kOpus, glyphs, QRectF(x, 150, size.width() + 4, 100), 30));
        x += size.width() + 8;
    }
    EXPECT_LT(x, canvas.width());

    const QString path = QDir(testenv::storageRoot()).filePath(QStringLiteral("figure-strip.png"));
    ASSERT_TRUE(plat::LayerRenderer::savePNG(*root, canvas, 1.0, path));
    QImage image(path);
    ASSERT_FALSE(image.isNull());
    EXPECT_EQ(image.size(), canvas);
    const QImage top = image.copy(0, 0, canvas.width(), 140);
    const QImage bottom = image.copy(0, 140, canvas.width(), 120);
    EXPECT_GT(darkPixels(top), 2000);
    EXPECT_GT(darkPixels(bottom), 2000);
    if (qEnvironmentVariableIsSet("RHYTHM_STRIP_PNG"))
        image.save(qEnvironmentVariable("RHYTHM_STRIP_PNG"));
}
