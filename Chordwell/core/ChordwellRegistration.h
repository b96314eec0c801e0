#pragma once
#include "Platform/foundation/Bundle.h"
#include "Platform/graphics/FontRegistry.h"

// What the framework tells the platform at start-up: the folder and
// identifier of its resource bundle, and which free font stands in for each
// font name it draws with. Notation glyphs come from Bravura (SMuFL), the
// handwritten chord symbols and the title font from Petaluma Script, the serif
// text from Liberation Serif (metric-compatible with Times New Roman), which
// also draws the characters the others lack. Petaluma itself (the handwritten
// music font) is kept under its own name.
//
// The framework registers when it is loaded (ChordwellRegistration.cpp).
// Defined here so that tests of the platform alone can register the same.
struct ChordwellRegistration {
    ChordwellRegistration() = delete;

    static void registerWithPlatform()
    {
        registerBundle();
        registerFonts();
    }

    // The bundle alone: enough for a program that reads the framework's
    // resources and draws nothing (the font registry is Qt Gui's).
    static void registerBundle()
    {
        plat::Bundle::registerFramework(QStringLiteral("Chordwell"), QStringLiteral("org.brevant.Chordwell"));
    }

    static void registerFonts()
    {
        const QStringList bravura{QStringLiteral("bravura.otf")};
        const QStringList script{QStringLiteral("petalumascript.otf")};
        const QStringList serif{QStringLiteral("LiberationSerif-Regular.ttf"),
                                QStringLiteral("LiberationSerif-Bold.ttf"),
                                QStringLiteral("LiberationSerif-Italic.ttf")};
        auto& fonts = plat::FontRegistry::shared();
        fonts.registerFont(QStringLiteral("Opus"), bravura, QStringLiteral("Bravura"));
        fonts.registerFont(QStringLiteral("Rhythms"), bravura, QStringLiteral("Bravura"));
        fonts.registerFont(QStringLiteral("FinaleMisc"), bravura, QStringLiteral("Bravura"));
        fonts.registerFont(QStringLiteral("Inkpen2Chords-Normal"), script, QStringLiteral("Petaluma Script"));
        fonts.registerFont(QStringLiteral("RepriseTitleStd"), script, QStringLiteral("Petaluma Script"));
        fonts.registerFont(QStringLiteral("Times New Roman"), serif, QStringLiteral("Liberation Serif"));
        fonts.registerFont(QStringLiteral("Petaluma"), {QStringLiteral("petaluma.otf")}, QStringLiteral("Petaluma"));
        fonts.setFallbackFamily(QStringLiteral("Liberation Serif"));
    }
};
