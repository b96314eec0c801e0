// Chord symbols set as lead sheets write them: the parts a symbol is cut
// into, and, measured on the drawn symbol, the extension raised and smaller
// than the root, a slash bass back on the root's baseline.
#include "Brevant/slashstaff/QRVChordSymbolSetting.h"
#include "Brevant/slashstaff/QRVSlashStaffView.h"
#include "Brevant/slashstaff/QRVStaffPreferencesTemplates.h"
#include "Chordwell/core/QRVData.h"
#include "Chordwell/core/K.h"
#include "Platform/graphics/LayerRenderer.h"
#include "Platform/graphics/TextLayer.h"
#include "SlashStaffTestSupport.h"

namespace {

const QString kChordFont = QStringLiteral("Inkpen2Chords-Normal");

TEST(ChordSymbolSetting, SymbolsAreCutIntoRootAndQualityExtensionsAndBass)
{
    struct Case {
        QString symbol, base, raised, bass;
    };
    const Case cases[] = {
        {QStringLiteral("C-7(b9)"), QStringLiteral("C-"), QStringLiteral("7(b9)"), QString()},
        {QStringLiteral("Bb^"), QStringLiteral("Bb"), QStringLiteral("^"), QString()},
        {QStringLiteral("Bb^9"), QStringLiteral("Bb"), QStringLiteral("^9"), QString()},
        {QStringLiteral("D.7/G"), QStringLiteral("D."), QStringLiteral("7"), QStringLiteral("/G")},
        {QStringLiteral("E.7b5/Bb"), QStringLiteral("E."), QStringLiteral("7b5"), QStringLiteral("/Bb")},
        {QStringLiteral("F#t7"), QStringLiteral("F#t"), QStringLiteral("7"), QString()},
        {QStringLiteral("G&"), QStringLiteral("G&"), QString(), QString()},
        {QStringLiteral("C\u201C4"), QStringLiteral("C"), QStringLiteral("\u201C4"), QString()},
        {QStringLiteral("Ab7#11"), QStringLiteral("Ab"), QStringLiteral("7#11"), QString()},
        {QStringLiteral("C/E"), QStringLiteral("C"), QString(), QStringLiteral("/E")},
        {QStringLiteral("Cm7"), QStringLiteral("Cm"), QStringLiteral("7"), QString()},
        {QStringLiteral("Cmaj7"), QStringLiteral("C"), QStringLiteral("maj7"), QString()},
        // Texts without a root are left whole.
        {QStringLiteral(" "), QStringLiteral(" "), QString(), QString()},
        {QStringLiteral("N.C."), QStringLiteral("N.C."), QString(), QString()},
        {QString(), QString(), QString(), QString()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.symbol.toStdString());
        const auto parts = QRVChordSymbolSetting::split(c.symbol);
        EXPECT_EQ(parts.base, c.base);
        EXPECT_EQ(parts.raised, c.raised);
        EXPECT_EQ(parts.bass, c.bass);
        EXPECT_EQ(parts.base + parts.raised + parts.bass, c.symbol) << "nothing lost or doubled";
    }
}

class DrawnChordSymbol : public SlashStaffFixture {
protected:
    static constexpr double kSize = 60;

    // The symbol drawn black on white, as the lead sheet sets it.
    static QImage draw(const QString& symbol)
    {
        plat::TextLayer layer;
        layer.setForegroundColor(Qt::black);
        layer.setAnchorPoint(QPointF(0, 0));
        QRVChordSymbolSetting::apply(layer, symbol, kChordFont, kSize, 1, 1);
        layer.setPosition(QPointF(0, 0));
        return plat::LayerRenderer::renderToImage(layer, layer.bounds().size().toSize() + QSize(4, 4), 1.0, Qt::white);
    }
    // The box of the ink at or right of column `from`.
    static QRect ink(const QImage& image, int from = 0)
    {
        QRect box;
        for (int y = 0; y < image.height(); ++y)
            for (int x = std::max(0, from); x < image.width(); ++x)
                if (qGray(image.pixel(x, y)) < 128)
                    box |= QRect(x, y, 1, 1);
        return box;
    }
};

TEST_F(DrawnChordSymbol, ExtensionsStandRaisedAndSmallerAndTheBassSitsOnTheBaseline)
{
    // Extensions without descenders, so that their lowest ink is their
    // baseline.
    struct Case {
        QString base, extension;
    };
    for (const Case& c : {Case{QStringLiteral("G"), QStringLiteral("7")}, Case{QStringLiteral("D."), QStringLiteral("9")},
                          Case{QStringLiteral("C-"), QStringLiteral("13")}, Case{QStringLiteral("Eb"), QStringLiteral("7#11")}}) {
        SCOPED_TRACE((c.base + c.extension).toStdString());
        const QImage base = draw(c.base);
        const QImage whole = draw(c.base + c.extension);
        const QRect root = ink(base);
        ASSERT_FALSE(root.isEmpty());
        const QRect raised = ink(whole, root.right() + 1);
        ASSERT_FALSE(raised.isEmpty()) << "the extension is drawn after the root";
        const double cap = QRVChordSymbolSetting::capHeightPerSize(kChordFont) * kSize;
        EXPECT_LT(raised.bottom(), root.bottom() - 0.3 * cap) << "the extension's baseline stands above the root's";
        EXPECT_LT(raised.height(), root.height()) << "the extension is smaller than the root";
        EXPECT_GE(raised.top(), 0) << "the raised extension stays inside the layer";
    }

    // A slash bass comes back down to the root's baseline, at full size.
    const QImage before = draw(QStringLiteral("D.7/"));
    const QImage withBass = draw(QStringLiteral("D.7/G"));
    const QRect root = ink(draw(QStringLiteral("D")));
    const QRect bass = ink(withBass, ink(before).right() + 1);
    ASSERT_FALSE(bass.isEmpty());
    EXPECT_NEAR(bass.bottom(), root.bottom(), 0.06 * kSize);
    EXPECT_GT(bass.height(), 0.8 * root.height());
}

TEST_F(DrawnChordSymbol, TheLayerKeepsTheWholeSymbolAsItsText)
{
    plat::TextLayer layer;
    QRVChordSymbolSetting::apply(layer, QStringLiteral("E.7b5/Bb"), kChordFont, 30, 1.5, 1);
    EXPECT_EQ(layer.string(), QStringLiteral("E.7b5/Bb"));
    EXPECT_DOUBLE_EQ(layer.fontSize(), 30);
    // The box covers the drawn runs, the smaller extension included.
    EXPECT_NEAR(layer.bounds().width(), layer.preferredSize().width(), 1e-9);
    EXPECT_NEAR(layer.bounds().height(), 1.5 * layer.preferredSize().height(), 1e-9);
}

} // namespace

namespace {

// The built-in layouts read by their own factors: at any system height the
// factor alone sets chord symbols 1.6 staff spaces tall and functions and
// scale names 1.2 (the floors only help layouts a user made).
class BuiltInLayouts : public SlashStaffFixture {};

TEST_F(BuiltInLayouts, TheirOwnFactorsGiveLegibleTexts)
{
    QRVData::sharedQRVData().removeAllFilesInDataStorageSubDir(QRVStaffPreferencesTemplates::subdir());
    QRVStaffPreferencesTemplates::resetShared();
    auto& store = QRVStaffPreferencesTemplates::sharedStaffPreferencesTemplates();
    ASSERT_GE(store.list.size(), 8u);
    const QString times = QStringLiteral("Times New Roman");
    for (size_t t = 0; t < store.list.size(); ++t) {
        SCOPED_TRACE(store.list[t]->name.toStdString());
        store.selectTemplate(qint64(t));
        const auto& s = settings();
        // The staff space per unit of the rows' height, as a system of the
        // layout draws it (a grand staff keeps a single staff's space).
        const double rows = 200;
        QRVSlashStaffView system(1, QRectF(0, 0, 1000, rows * QRVSlashStaffView::systemHeightRatio()));
        ASSERT_NEAR(system.rowsHeight(), rows, 1e-9);
        const double spacePerHeight = system.lineSpacing() / rows;
        ASSERT_GT(spacePerHeight, 0);
        const double capChord = QRVChordSymbolSetting::capHeightPerSize(kChordFont);
        const double capTimes = QRVChordSymbolSetting::capHeightPerSize(times);
        EXPECT_GE(capChord * s.chordInkPenFactor / spacePerHeight, QRVChordSymbolSetting::chordFloor);
        EXPECT_GE(capChord * s.functionInkPenFactor / spacePerHeight, QRVChordSymbolSetting::textFloor);
        EXPECT_GE(capTimes * s.scaleTimesPenFactor / spacePerHeight, QRVChordSymbolSetting::textFloor);
    }
    QRVStaffPreferencesTemplates::resetShared();
}

} // namespace

namespace {

// A row of chords reads on one baseline: the root of a symbol with raised
// extensions stands where the root of a bare triad stands.
TEST_F(DrawnChordSymbol, RootsWithAndWithoutExtensionsShareTheirBaseline)
{
    const QRect bare = ink(draw(QStringLiteral("F")));
    for (const QString& symbol : {QStringLiteral("F6"), QStringLiteral("F^9#11"), QStringLiteral("F-7(b5)")}) {
        SCOPED_TRACE(symbol.toStdString());
        const QImage whole = draw(symbol);
        // The root's own columns: those of the bare F.
        const QRect root = ink(whole.copy(0, 0, bare.right() + 1, whole.height()));
        EXPECT_EQ(root.bottom(), bare.bottom());
        EXPECT_EQ(root.top(), bare.top());
    }
}

} // namespace
