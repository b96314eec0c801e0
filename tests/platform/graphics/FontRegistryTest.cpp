#include "Platform/graphics/FontRegistry.h"
#include "Chordwell/core/ChordwellRegistration.h"
#include "Platform/graphics/LayerRenderer.h"
#include "Platform/graphics/TextLayer.h"
#include "common/ScopedEnvironmentVariable.h"

#include <QCoreApplication>
#include <QFontDatabase>
#include <QFontInfo>
#include <QTemporaryDir>
#include <functional>
#include <gtest/gtest.h>
#include <thread>

using plat::FontRegistry;

namespace {

// The registry is shared by the whole process: a test that registers names
// of its own, or registers the framework's names anew, gives back the
// framework's registrations at its end.
class FrameworkRegistrationsPutBack {
public:
    explicit FrameworkRegistrationsPutBack(QStringList ownNames)
        : names(std::move(ownNames))
    {
    }
    ~FrameworkRegistrationsPutBack()
    {
        for (const QString& name : names)
            FontRegistry::shared().unregisterFont(name);
        ChordwellRegistration::registerWithPlatform();
    }
    FrameworkRegistrationsPutBack(const FrameworkRegistrationsPutBack&) = delete;
    FrameworkRegistrationsPutBack& operator=(const FrameworkRegistrationsPutBack&) = delete;

private:
    QStringList names;
};

QString widened(const QString& text)
{
    return QString(text).replace("i", "W");
}

QString narrowed(const QString& text)
{
    return QString(text).replace("W", "i");
}

} // namespace

// Every name maps to the free font chosen for it, loaded from the bundled
// files (not a fallback the system picked).
TEST(FontRegistry, EveryNameResolvesToItsLoadedSubstitute)
{
    auto& registry = FontRegistry::shared();
    const std::pair<const char*, const char*> expected[] = {
        {"Opus", "Bravura"},
        {"Rhythms", "Bravura"},
        {"FinaleMisc", "Bravura"},
        {"Inkpen2Chords-Normal", "Petaluma Script"},
        {"RepriseTitleStd", "Petaluma Script"},
        {"Times New Roman", "Liberation Serif"},
        {"Petaluma", "Petaluma"},
    };
    EXPECT_EQ(registry.registeredNames().size(), qsizetype(std::size(expected)));
    for (const auto& [name, family] : expected) {
        SCOPED_TRACE(name);
        EXPECT_TRUE(registry.isRegistered(name));
        ASSERT_EQ(registry.family(name).value_or("<not loaded>"), QString(family));
        EXPECT_TRUE(QFontDatabase::families().contains(family));
        auto font = registry.font(name, 24);
        ASSERT_TRUE(font.has_value());
        EXPECT_DOUBLE_EQ(font->pointSizeF(), 24);
        // The font actually matched is the substitute itself.
        EXPECT_EQ(QFontInfo(*font).family(), QString(family));
    }
}

TEST(FontRegistry, UnknownNamesHaveNoFontAndMeasureWithTheSystemFont)
{
    auto& registry = FontRegistry::shared();
    EXPECT_FALSE(registry.isRegistered("Helvetica"));
    EXPECT_FALSE(registry.font("Helvetica", 12).has_value());
    EXPECT_FALSE(registry.family("Helvetica").has_value());
    EXPECT_FALSE(registry.font("", 12).has_value());
    QSizeF unknown = registry.measure("Hello", "Helvetica", 20);
    QSizeF system = FontRegistry::layerMetrics(FontRegistry::systemFont(20)).size(0, "Hello");
    EXPECT_EQ(unknown, system);
    EXPECT_GT(unknown.width(), 0);
    EXPECT_GT(FontRegistry::systemFont(12, true).weight(), FontRegistry::systemFont(12).weight());
}

// Measurement is in layer units, grows with the size and depends on the font.
TEST(FontRegistry, MeasuresTextPerFont)
{
    auto& registry = FontRegistry::shared();
    // The em of a 100 point font is 100 units: "M" in a serif is about 0.9 em.
    QSizeF em = registry.measure("M", "Times New Roman", 100);
    EXPECT_GT(em.width(), 70);
    EXPECT_LT(em.width(), 110);
    EXPECT_GT(em.height(), 90);
    EXPECT_NEAR(registry.measure("M", "Times New Roman", 50).width(), em.width() / 2, 1.0);

    EXPECT_EQ(registry.measure("", "Opus", 20), QSizeF(0, 0));
    EXPECT_EQ(registry.measure("abc", "Opus", 0), QSizeF(0, 0));

    const QString sample = "Cmaj7 ABC";
    QSizeF serif = registry.measure(sample, "Times New Roman", 30);
    QSizeF script = registry.measure(sample, "Inkpen2Chords-Normal", 30);
    QSizeF petaluma = registry.measure(sample, "Petaluma", 30);
    for (QSizeF s : {serif, script, petaluma}) {
        EXPECT_GT(s.width(), 0);
        EXPECT_GT(s.height(), 0);
    }
    EXPECT_NE(serif, script);
    EXPECT_NE(script, petaluma);
    // A SMuFL glyph (G clef) measures in the notation font.
    QSizeF clef = registry.measure(QString(QChar(0xE050)), "Opus", 40);
    EXPECT_GT(clef.width(), 0);
}

// The glyph remap turns the original code points into the substitute's, for
// measuring and for drawing.
TEST(FontRegistry, GlyphRemapAppliesToMeasureAndDrawing)
{
    auto& registry = FontRegistry::shared();
    EXPECT_EQ(registry.remapText("Opus", "x"), "x");
    QSizeF before = registry.measure("WWW", "Times New Roman", 30);
    registry.setGlyphRemap("Times New Roman", [](const QString& text) { return QString(text).replace("W", "i"); });
    EXPECT_EQ(registry.remapText("Times New Roman", "WaW"), "iai");
    EXPECT_EQ(registry.remapText("Opus", "WaW"), "WaW");
    QSizeF after = registry.measure("WWW", "Times New Roman", 30);
    EXPECT_EQ(after, registry.measure("iii", "Times New Roman", 30));
    EXPECT_LT(after.width(), before.width());

    // A text layer draws the remapped text: "WWW" now looks like "iii".
    auto draw = [](const QString& text) {
        auto layer = std::make_shared<plat::TextLayer>();
        layer->setAnchorPoint(QPointF(0, 0));
        layer->setFrame(QRectF(0, 0, 120, 40));
        layer->setFontName("Times New Roman");
        layer->setFontSize(30);
        layer->setForegroundColor(Qt::black);
        layer->setString(text);
        return plat::LayerRenderer::renderToImage(*layer, QSize(120, 40), 1.0, Qt::white);
    };
    EXPECT_EQ(draw("WWW"), draw("iii"));
    registry.setGlyphRemap("Times New Roman", nullptr);
    EXPECT_NE(draw("WWW"), draw("iii"));
}

// Font files come from resources/fonts beside the binaries, or from the
// folder named by BREVANT_RESOURCES; a missing file leaves the name without a
// loaded family but still gives a font (the system's nearest match).
TEST(FontRegistry, MissingFontFilesAreReportedNotFatal)
{
    const FrameworkRegistrationsPutBack putBack({"Missing Sample"});
    EXPECT_EQ(FontRegistry::fontsFolder(), QCoreApplication::applicationDirPath() + "/resources/fonts");
    // A file is loaded once for the whole process: the framework's fonts are
    // loaded from their own folder before the resources point elsewhere.
    auto& registry = FontRegistry::shared();
    ASSERT_EQ(registry.family("Opus").value_or(""), QString("Bravura"));
    QTemporaryDir empty;
    const testenv::ScopedEnvironmentVariable resources("BREVANT_RESOURCES", empty.path().toUtf8());
    EXPECT_EQ(FontRegistry::fontsFolder(), empty.path() + "/fonts");
    registry.registerFont("Missing Sample", {"missing-sample.otf"}, "Bravura");
    EXPECT_FALSE(registry.family("Missing Sample").has_value());
    auto font = registry.font("Missing Sample", 12);
    ASSERT_TRUE(font.has_value());
    EXPECT_EQ(font->family(), QString("Bravura"));
}

// The first use may come from several threads at once: the fonts load once
// and every thread measures the same.
TEST(FontRegistry, LoadsOnceUnderConcurrentFirstUse)
{
    std::vector<QSizeF> sizes(6);
    std::vector<std::thread> threads;
    for (size_t i = 0; i < sizes.size(); ++i)
        threads.emplace_back(
            [&sizes, i] { sizes[i] = FontRegistry::shared().measure("Cmaj7", "Inkpen2Chords-Normal", 20); });
    for (auto& t : threads)
        t.join();
    EXPECT_GT(sizes[0].width(), 0);
    for (const QSizeF& s : sizes)
        EXPECT_EQ(s, sizes[0]);
    EXPECT_EQ(FontRegistry::shared().family("Inkpen2Chords-Normal").value_or(""), QString("Petaluma Script"));
}

// Names registered after the first fonts were loaded load their own files; a
// name registered again takes its new files; the fallback family is the one
// registered (none when cleared).
TEST(FontRegistry, LaterRegistrationsLoadAndReplace)
{
    const FrameworkRegistrationsPutBack putBack({"Sample Notation"});
    auto& registry = FontRegistry::shared();
    ASSERT_EQ(registry.family("Opus").value_or(""), QString("Bravura"));
    const qsizetype before = registry.registeredNames().size();

    registry.registerFont("Sample Notation", {"bravura.otf"}, "Bravura");
    EXPECT_EQ(registry.family("Sample Notation").value_or(""), QString("Bravura"));
    registry.registerFont("Opus", {"petaluma.otf"}, "Petaluma");
    EXPECT_EQ(registry.family("Opus").value_or(""), QString("Petaluma"));
    EXPECT_EQ(registry.registeredNames().size(), before + 1);

    EXPECT_EQ(registry.font("Opus", 12)->families(), QStringList({"Petaluma", "Liberation Serif"}));
    EXPECT_EQ(registry.font("Times New Roman", 12)->families(), QStringList({"Liberation Serif"}));
    registry.setFallbackFamily(QString());
    EXPECT_EQ(registry.font("Opus", 12)->families(), QStringList({"Petaluma"}));
}

TEST(FontRegistry, UnregisteredNameHasNoFontAndTheOthersStay)
{
    const FrameworkRegistrationsPutBack putBack({});
    auto& registry = FontRegistry::shared();
    const qsizetype before = registry.registeredNames().size();
    registry.unregisterFont("Petaluma");
    EXPECT_FALSE(registry.isRegistered("Petaluma"));
    EXPECT_FALSE(registry.font("Petaluma", 12).has_value());
    EXPECT_FALSE(registry.family("Petaluma").has_value());
    EXPECT_EQ(registry.registeredNames().size(), before - 1);
    EXPECT_EQ(registry.family("Opus").value_or(""), QString("Bravura"));
    registry.unregisterFont("No Such Name");
    EXPECT_EQ(registry.registeredNames().size(), before - 1);
}

// Measured sizes are kept, but never outlive what they were measured with: a
// name registered with other files, a changed fallback family, a glyph remap
// installed or removed and an unregistered name each give the size of the
// font and text as they now are, the same as metrics taken afresh.
TEST(FontRegistry, KeptMeasuresFollowEveryChangeTheyDependOn)
{
    const FrameworkRegistrationsPutBack putBack({});
    auto& registry = FontRegistry::shared();
    const QString text = QStringLiteral("Cmaj7 Wii \u0416\u03A9");
    auto fresh = [&](const QString& name) {
        const QFont f = registry.font(name, 24).value_or(FontRegistry::systemFont(24));
        return FontRegistry::layerMetrics(f).size(0, registry.remapText(name, text));
    };
    struct Change {
        const char* what;
        const char* name;
        std::function<void()> apply;
    };
    const Change changes[] = {
        {"registered with other files", "Opus", [&] { registry.registerFont("Opus", {"petaluma.otf"}, "Petaluma"); }},
        {"fallback family cleared", "Opus", [&] { registry.setFallbackFamily(QString()); }},
        {"glyph remap installed", "Times New Roman",
         [&] { registry.setGlyphRemap("Times New Roman", [](const QString& t) { return QString(t).replace("i", "W"); }); }},
        {"glyph remap removed", "Times New Roman", [&] { registry.setGlyphRemap("Times New Roman", nullptr); }},
        {"remap function installed", "Times New Roman", [&] { registry.setGlyphRemap("Times New Roman", &widened); }},
        {"another remap function in its place", "Times New Roman",
         [&] { registry.setGlyphRemap("Times New Roman", &narrowed); }},
        {"remap function removed", "Times New Roman", [&] { registry.setGlyphRemap("Times New Roman", nullptr); }},
        {"unregistered", "Petaluma", [&] { registry.unregisterFont("Petaluma"); }},
    };
    for (const Change& change : changes) {
        SCOPED_TRACE(change.what);
        const QSizeF before = registry.measure(text, change.name, 24);
        ASSERT_EQ(before, fresh(change.name));
        change.apply();
        const QSizeF after = registry.measure(text, change.name, 24);
        EXPECT_EQ(after, fresh(change.name));
        EXPECT_NE(after, before);
        // Asked again, the kept size is the same.
        EXPECT_EQ(registry.measure(text, change.name, 24), after);
    }
}
