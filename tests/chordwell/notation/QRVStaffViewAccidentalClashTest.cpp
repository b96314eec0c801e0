/*
 * Tests how a staff view places and marks the accidentals of a chord. chordOf draws one chord onto
 * a fresh treble staff and returns the view together with its first note. acc picks the accidental
 * text layer of the tied container or of a harmony container. Tests compare layer x positions with
 * pointForHarmonyAcc, run colorClashingAccidentals on layers placed by hand, and capture
 * printPositions output through the console sink.
 */
#include "Chordwell/notation/QRVGlobalRhythmSettings.h"
#include "Chordwell/notation/QRVNotaFiguraContainer.h"
#include "Platform/foundation/Console.h"
#include "Platform/graphics/TextLayer.h"
#include "StaffTestScene.h"
#include "common/MusicSettingsGuard.h"

#include <QStringList>
#include <gtest/gtest.h>

using namespace stafftest;

namespace {

struct Chordal {
    std::unique_ptr<QRVStaffView> view;
    std::shared_ptr<QRVNotaStaff> chord;
};

Chordal chordOf(const std::vector<QRVStoredExactNote>& notes)
{
    // The time signature is reset to 0 before every draw. The view is returned together with the
    // chord so both stay alive while the test reads the chord's layers.
    QRVGlobalRhythmSettings::sharedGlobalRhythmSettings().setTimeSignatureInt(0);
    Chordal c{trebleStaff(10), nullptr};
    drawChords(*c.view, {{notes, 960}});
    c.chord = c.view->notesArray.front();
    return c;
}

std::shared_ptr<plat::TextLayer> acc(const QRVNotaStaff& chord, int h)
{
    // A negative h selects the tied container's accidental. Otherwise h must be a valid index into
    // harmonyFigurasContainers.
    return h < 0 ? chord.tiedFigurasContainer->accLayer : chord.harmonyFigurasContainers[h]->accLayer;
}

} // namespace

TEST(QRVStaffViewAccidentalClash, CloseAccidentalsOfAThreeNoteChordMoveApart)
{
    const testenv::MusicSettingsGuard musicSettings;
    auto c = chordOf({note("C", 60), note("F#", 66), note("A#", 70)});
    const double l = c.view->lineSpacing();
    // F# and A# lie one line spacing apart in one column: the lower one moves.
    EXPECT_EQ(acc(*c.chord, 0)->string(), QStringLiteral("#"));
    EXPECT_EQ(acc(*c.chord, 1)->string(), QStringLiteral("#"));
    // Worked with L from the view: harmony 0 is expected at its default x minus L, and harmony 1
    // exactly at its default x.
    EXPECT_NEAR(acc(*c.chord, 0)->position().x(), c.view->pointForHarmonyAcc(*c.chord, 0).x() - l, 1e-9);
    EXPECT_NEAR(acc(*c.chord, 1)->position().x(), c.view->pointForHarmonyAcc(*c.chord, 1).x(), 1e-9);

    // With only F# and A#, the lower accidental stays at its default point, so the one-L shift
    // above appears only in the three-note chord.
    auto pair = chordOf({note("F#", 66), note("A#", 70)});
    EXPECT_NEAR(acc(*pair.chord, 0)->position().x(), pair.view->pointForHarmonyAcc(*pair.chord, 0).x(), 1e-9);
}

TEST(QRVStaffViewAccidentalClash, PairRuleMovesOrMarks)
{
    const testenv::MusicSettingsGuard musicSettings;
    auto c = chordOf({note("C", 60), note("E", 64), note("G", 67)});
    const double l = c.view->lineSpacing();
    auto upper = acc(*c.chord, 1);
    auto lower = acc(*c.chord, 0);
    // Two accidentals 1.5 L apart vertically and 0.2 L horizontally.
    upper->setString(QStringLiteral("#"));
    lower->setString(QStringLiteral("b"));
    upper->setPosition(QPointF(100, 100));
    lower->setPosition(QPointF(100 + 0.2 * l, 100 + 1.5 * l));
    // Emptying the tied accidental leaves just the two hand-placed layers for the clash check.
    acc(*c.chord, -1)->setString(QString());
    c.view->colorClashingAccidentals(*c.chord);
    // The lower flat moves exactly one L left, to 100 + 0.2 L - L, and the upper sharp keeps x
    // 100.
    EXPECT_DOUBLE_EQ(lower->position().x(), 100 + 0.2 * l - l);
    EXPECT_DOUBLE_EQ(upper->position().x(), 100);

    // An accidental over a lower notehead without accidental turns blue.
    lower->setString(QString());
    // The notehead of figura (0, 0) is moved to half an L right of and one L below the sharp, so
    // it sits under it. The expected colour is RGB (0, 122, 255).
    const auto head = c.chord->activeFiguraLayer(0, 0)->figuraLayer;
    head->setPosition(QPointF(100 + 0.5 * l, 100 + l));
    c.view->colorClashingAccidentals(*c.chord);
    EXPECT_EQ(upper->foregroundColor(), QColor(0, 122, 255));
}

TEST(QRVStaffViewAccidentalClash, PositionsPrintedForChords)
{
    const testenv::MusicSettingsGuard musicSettings;
    QStringList lines;
    // Both chords print into the same captured list, and only four lines are expected in total.
    // The String: suffix reports whether an accidental layer holds text. The sink is reset to
    // nullptr afterwards to stop capturing.
    plat::Console::setSink([&](const QString& line) { lines << line; });
    auto c = chordOf({note("C", 60), note("E", 64), note("G#", 68)});
    c.view->printPositions(*c.chord);
    auto single = chordOf({note("C", 60)});
    single.view->printPositions(*single.chord);
    plat::Console::setSink(nullptr);
    ASSERT_EQ(lines.size(), 4);
    EXPECT_TRUE(lines[0].startsWith(QStringLiteral("HarmonyLayer[0]:")));
    EXPECT_TRUE(lines[0].contains(QStringLiteral(" HarmonyBounds:")));
    EXPECT_TRUE(lines[1].startsWith(QStringLiteral("HarmonyAcciLayer[0]:")));
    EXPECT_TRUE(lines[1].endsWith(QStringLiteral(" String:true")));
    EXPECT_TRUE(lines[3].endsWith(QStringLiteral(" String:false")));
}
