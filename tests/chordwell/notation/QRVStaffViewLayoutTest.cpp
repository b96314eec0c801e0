/*
 * Checks where QRVStaffView puts notes: each pitch's point and ledger lines, accidentals, glyph
 * strings, barline search and the justification gap that stretches notes to the right edge. Some
 * tests build one note with staffNote and call calculatePointForNote directly. Others draw whole
 * chord lists with drawChords on a trebleStaff, and a few render the view to an image to check
 * where the ink lands. The expected y values are written as the 10-point inset plus multiples of
 * the line spacing L, so a change to any offset shows up as a plain number.
 */
#include "Chordwell/notation/QRVGlobalRhythmSettings.h"
#include "Chordwell/notation/QRVNotaFiguraContainer.h"
#include "Chordwell/notation/QRVOpusTextLayer.h"
#include "Chordwell/notation/QRVStaffSignature.h"
#include "Chordwell/settings/QRVGlobalMMSettings.h"
#include "Platform/graphics/TextLayer.h"
#include "StaffTestScene.h"
#include "common/MusicSettingsGuard.h"

#include <gtest/gtest.h>

using namespace stafftest;

namespace {

QRVRhythmMaster& rm()
{
    // Shorthand for the shared rhythm master, whose duration values the figure builders take.
    return QRVRhythmMaster::sharedRhythmMaster();
}

// Mean row of the dark pixels of a column band of an image.
double inkCentre(const QImage& image, double x0, double x1, double y0, double y1)
{
    // Sums the row numbers of dark pixels so the mean gives the vertical centre of the ink.
    double sum = 0;
    int count = 0;
    // Band bounds are cut to integers; the upper x and y bounds are not included.
    for (int y = int(y0); y < int(y1); ++y)
        for (int x = int(x0); x < int(x1); ++x)
            if (qGray(image.pixel(x, y)) < 100) {
                sum += y;
                ++count;
            }
    // Returns -1 when the band has no ink, a value no row in the image can take.
    return count ? sum / count : -1;
}

} // namespace

TEST(QRVStaffViewLayout, MiddleCOnATrebleStaff)
{
    const testenv::MusicSettingsGuard musicSettings;
    // A 120-high view gives L = (120 - 20) / 10 = 10.
    QRVStaffView view(QRectF(0, 0, 600, 120));
    const double l = view.lineSpacing();
    auto c4 = staffNote({note("C", 60)});
    // The figure's space factors and element x positions must be loaded before the point is
    // computed, because the returned x adds the figure's total space.
    c4->figuraWSL->updateSpacesFactors();
    c4->figuraWSL->loadREsX(50, l);
    const double next = view.calculatePointForNote(50, *c4);
    EXPECT_DOUBLE_EQ(c4->pointForNote.x(), 50);
    // C4 sits half a row below row 8, and the note point is kept 0.9 L above the pitch position.
    EXPECT_DOUBLE_EQ(c4->pointForNote.y(), 10 + 8 * l + 0.5 * l - 0.9 * l);
    // The return value is the x where the next note starts: 50 plus the figure's total width.
    EXPECT_DOUBLE_EQ(next, 50 + c4->figuraWSL->totalXSpace);
    EXPECT_EQ(view.pointForNote(*c4), c4->pointForNote);

    view.isGrand = true;
    // The spacing is read again after switching to grand, because the row count and with it L
    // change.
    const double g = view.lineSpacing();
    auto b3 = staffNote({note("B", 59)});
    view.calculatePointForNote(50, *b3);
    // On the grand staff B3 is placed a full row below row 8, and then 2 more rows down to reach
    // the lower staff.
    EXPECT_DOUBLE_EQ(b3->pointForNote.y(), 10 + 8 * g + g - 0.9 * g + 2 * g);
}

TEST(QRVStaffViewLayout, LowerStaffShiftAppliesOnlyOnGrandStaff)
{
    const testenv::MusicSettingsGuard musicSettings;
    // A single treble staff has no lower staff: B3 lies just below middle C.
    QRVStaffView view(QRectF(0, 0, 600, 120));
    const double l = view.lineSpacing();
    auto b3 = staffNote({note("B", 59)});
    view.calculatePointForNote(50, *b3);
    // Without the 2-row shift, B3 stays one row below row 8.
    EXPECT_DOUBLE_EQ(b3->pointForNote.y(), 10 + 8 * l + l - 0.9 * l);
    // Ledger lines for B3 start at row 8.
    EXPECT_DOUBLE_EQ(view.pointForLedgerLines(*b3).y(), 10 + 8 * l);
    auto chord = staffNote({note("C", 60), note("A", 57)});
    view.calculatePointForNote(50, *chord);
    // Harmony note 0 of the chord is A3, placed 1.5 rows below row 8; its ledger lines also start
    // at row 8.
    EXPECT_DOUBLE_EQ(view.pointForHarmonyNote(*chord, 0).y(), 10 + 8 * l + 1.5 * l - 0.9 * l);
    EXPECT_DOUBLE_EQ(view.pointForHarmonyLedgerLines(*chord, 0).y(), 10 + 8 * l);
}

TEST(QRVStaffViewLayout, NoteheadsAreDrawnOnTheirStaffRows)
{
    const testenv::MusicSettingsGuard musicSettings;
    // trebleStaff(12, ...) gives L = 12, so a notehead's band and tolerance scale with it.
    auto view = trebleStaff(12, 700);
    const double l = view->lineSpacing();
    drawChords(*view, {{{note("E", 64)}, 960}, {{note("B", 71)}, 960}, {{note("F", 77)}, 960}, {{note("A", 81)}, 960}});
    const QImage image = render(*view);
    // E4 bottom line (row 7), B4 middle line (row 5), F5 top line (row 3),
    // A5 on the first ledger line above (row 2).
    const double rows[] = {7, 5, 3, 2};
    for (int i = 0; i < 4; ++i) {
        const auto& nota = *view->notesArray[i];
        const auto& glyph =
            static_cast<const QRVOpusTextLayer&>(*nota.tiedFigurasContainer->figurasLayers[0]->figuraLayer);
        // The note point lies 0.4 L above its row: adding back 3.5 L, minus 3.9 L, lands on the
        // row.
        EXPECT_NEAR(nota.pointForNote.y() - 3.5 * l + 3.9 * l, view->rowY(rows[i]), 1e-9);
        // The glyph's baseline, measured from the top of its bounds and shifted by the same 3.5 L,
        // must also land on the row.
        EXPECT_NEAR(glyph.position().y() - 3.5 * l + (glyph.glyphBaseline() - glyph.bounds().top()),
                    view->rowY(rows[i]), 1e-9);
        // The notehead's ink, left of the stem, is centred on the row.
        const double x = nota.pointForNote.x();
        // The band 1.4 L to 0.7 L left of the note point holds the notehead ink; its centre must
        // be within 0.2 L of the row.
        EXPECT_NEAR(
            inkCentre(image, x - 1.4 * l, x - 0.7 * l, view->rowY(rows[i]) - 0.9 * l, view->rowY(rows[i]) + 0.9 * l),
            view->rowY(rows[i]), 0.2 * l)
            << i;
    }
}

TEST(QRVStaffViewLayout, LedgerLinesOfHighAndLowNotes)
{
    const testenv::MusicSettingsGuard musicSettings;
    // L = 50 on a 520-high view with an inset of 10.
    auto view = trebleStaff(50, 3000);
    const double l = view->lineSpacing();
    ASSERT_DOUBLE_EQ(l, 50);
    // A3 lies two ledger lines below the staff; tied over a barline it shows
    // two figures, each with its ledger lines.
    drawChords(*view, {{{note("C", 72)}, 2880}, {{note("A", 57)}, 1920}});
    const auto& a3 = *view->notesArray[1];
    ASSERT_EQ(a3.activeFigureCount(), 2);
    EXPECT_EQ(a3.ledgerLinesCount(), 2);
    const QPointF b = view->pointForLedgerLines(a3);
    // The first ledger line of A3 is at row 8, just below the staff.
    EXPECT_DOUBLE_EQ(b.y(), view->rowY(8));
    for (int i = 0; i < 2; ++i) {
        const auto& ledger = *a3.tiedFigurasContainer->figurasLayers[i]->ledgerLayer;
        const auto pieces = piecesOf(ledger.path());
        // Two ledger lines, one row apart, each running from 0.3 L left of the layer to 1.7 L
        // right of it.
        ASSERT_EQ(pieces.size(), 2u);
        EXPECT_EQ(pieces[0].start, QPointF(-0.3 * l, 0));
        EXPECT_EQ(pieces[0].end, QPointF(1.7 * l, 0));
        EXPECT_EQ(pieces[1].start, QPointF(-0.3 * l, l));
        // Width 5 with L = 50.
        EXPECT_DOUBLE_EQ(ledger.lineWidth(), 5);
        EXPECT_DOUBLE_EQ(ledger.position().y(), b.y());
    }
    // The tied figure after the bar carries its own ledger layer, placed to the right of the
    // first.
    EXPECT_GT(a3.tiedFigurasContainer->figurasLayers[1]->ledgerLayer->position().x(),
              a3.tiedFigurasContainer->figurasLayers[0]->ledgerLayer->position().x());
    // C5 needs none: its ledger layer stays empty.
    EXPECT_TRUE(view->notesArray[0]->tiedFigurasContainer->figurasLayers[0]->ledgerLayer->path().isEmpty());

    auto c6 = staffNote({note("C", 84)});
    view->calculatePointForNote(100, *c6);
    // C6 needs ledger lines above the staff; the first sits 7 rows above middle C, and its x
    // starts 1.75 L left of the note point.
    EXPECT_DOUBLE_EQ(view->pointForLedgerLines(*c6).y(), 10 + view->middleCY() - 7 * l);
    EXPECT_DOUBLE_EQ(view->pointForLedgerLines(*c6).x(), c6->pointForNote.x() - 1.75 * l);
}

TEST(QRVStaffViewLayout, AccidentalsAcrossABarInGMajor)
{
    const testenv::MusicSettingsGuard musicSettings;
    // Meter 0 is set before the staff is built; the quarters then fall into two bars of four,
    // notes 0 to 3 and 4 to 7.
    QRVGlobalRhythmSettings::sharedGlobalRhythmSettings().setTimeSignatureInt(0);
    auto view = trebleStaff(10, 1200);
    // The key holds F sharp only.
    view->newKeySignature(keyWith({{3, 1}}));
    drawChords(*view,
               {{{note("F#", 66)}, 960},
                {{note("F", 65)}, 960},
                {{note("F", 65)}, 960},
                {{note("F#", 66)}, 960},
                {{note("F#", 66)}, 960},
                {{note("F", 77)}, 960},
                {{note("F", 65)}, 960},
                {{note("C#", 73)}, 960}});
    const QString natural(QChar(0xF06E));
    // F# in the key shows nothing; a plain F needs a natural, which then holds for the bar. The
    // sharp must come back after that natural, but is dropped again in the new bar; F5 and the
    // later F4 each need their own natural.
    const QString expected[] = {"", natural, "", "#", "", natural, natural, "#"};
    for (int i = 0; i < 8; ++i)
        EXPECT_EQ(view->notesArray[i]->tiedFigurasContainer->accLayer->string(), expected[i]) << i;
    // Drawing the notes again shows the same accidentals.
    view->reDrawNotes();
    for (int i = 0; i < 8; ++i)
        EXPECT_EQ(view->notesArray[i]->tiedFigurasContainer->accLayer->string(), expected[i]) << i;
    const auto& acc = *view->notesArray[1]->tiedFigurasContainer->accLayer;
    EXPECT_EQ(acc.position(), view->pointForAcc(*view->notesArray[1]));
    // The accidental stands 1.205 L left of the note point, with L = 10.
    EXPECT_NEAR(acc.position().x(), view->notesArray[1]->pointForNote.x() - 1.205 * 10, 1e-9);
    // Its bounds are 3 L by 6 L.
    EXPECT_EQ(acc.bounds(), QRectF(0, 0, 30, 60));
}

TEST(QRVStaffViewLayout, AccidentalsWithoutKeySignaturesAreThePlainSpelling)
{
    const testenv::MusicSettingsGuard musicSettings;
    auto& settings = *QRVGlobalMMSettings::sharedGlobalMMSettings();
    settings.useKeySignature = false;
    // With simple accidentals also off, the double flat and double sharp get their own glyphs;
    // they are compared by code point.
    settings.simpleAccidentals = false;
    auto view = trebleStaff(10, 1200);
    drawChords(*view,
               {{{note("Ebb", 62)}, 960}, {{note("Fx", 67)}, 960}, {{note("Bb", 70)}, 960}, {{note("B", 71)}, 960}});
    EXPECT_EQ(view->notesArray[0]->tiedFigurasContainer->accLayer->string(), QString(QChar(0xF0BA)));
    EXPECT_EQ(view->notesArray[1]->tiedFigurasContainer->accLayer->string(), QString(QChar(0x00BF)));
    EXPECT_EQ(view->notesArray[2]->tiedFigurasContainer->accLayer->string(), QStringLiteral("b"));
    // B natural without a key signature takes no accidental.
    EXPECT_EQ(view->notesArray[3]->tiedFigurasContainer->accLayer->string(), QString());
}

TEST(QRVStaffViewLayout, AccidentalShiftedLeftByItsFactor)
{
    const testenv::MusicSettingsGuard musicSettings;
    QRVStaffView view(QRectF(0, 0, 600, 120));
    auto nota = staffNote({note("C#", 61)});
    view.calculatePointForNote(80, *nota);
    const double x0 = view.pointForAcc(*nota).x();
    nota->accShiftLeft = 1;
    // Each unit of accShiftLeft moves the accidental one line spacing further left.
    EXPECT_DOUBLE_EQ(view.pointForAcc(*nota).x(), x0 - view.lineSpacing());
}

TEST(QRVStaffViewLayout, GlyphTextsByBeamStemLineAndChord)
{
    const testenv::MusicSettingsGuard musicSettings;
    auto view = trebleStaff(10, 1500);
    // A dotted quarter on a line gets "{", in a space it keeps ".".
    drawChords(*view,
               {{{note("G", 67)}, 1440}, {{note("D", 74)}, 480}, {{note("A", 69)}, 1440}, {{note("C", 72)}, 480}});
    auto glyph = [&](int i, int figure = 0, int harmony = -1) {
        return view->figuraNotationString(*view->notesArray[i], figure, harmony);
    };
    // The dotted quarter on G4, a line, gets the dot form "{"; on A4, in a space, it keeps ".".
    EXPECT_EQ(glyph(0), QStringLiteral("q{"));
    EXPECT_EQ(glyph(2), QStringLiteral("q."));
    EXPECT_EQ(view->notesArray[0]->tiedFigurasContainer->figurasLayers[0]->figuraLayer->string(), QStringLiteral("q{"));

    auto single = trebleStaff(10);
    drawChords(*single, {{{note("D", 74)}, 480}, {{note("C", 60)}, 480}});
    auto& high = *single->notesArray[0];
    // The rhythm master beams the pair; an eighth drawn alone keeps its
    // stem-down form upper-case.
    high.figuraWSL->lRElements.front()->isNextBeamable = false;
    high.isTiedNoteStemUp = false;
    // Stem direction alone picks the case: down gives "E", up gives "e".
    EXPECT_EQ(single->figuraNotationString(high, 0, -1), QStringLiteral("E"));
    high.isTiedNoteStemUp = true;
    EXPECT_EQ(single->figuraNotationString(high, 0, -1), QStringLiteral("e"));

    // A figure-less staff gives "y" whatever the rhythm.
    single->isFigureLess = true;
    EXPECT_EQ(single->figuraNotationString(high, 0, -1), QStringLiteral("y"));
}

TEST(QRVStaffViewLayout, OnlyOneNoteOfAChordCarriesTheStem)
{
    const testenv::MusicSettingsGuard musicSettings;
    auto view = trebleStaff(10);
    drawChords(*view,
               {{{note("G", 67), note("B", 71), note("D", 74)}, 1920},
                {{note("D", 74), note("F#", 78), note("A", 81)}, 1920}});
    const auto& up = *view->notesArray[0];
    ASSERT_TRUE(up.isStemUp());
    // On the stem-up chord the main note and harmony 0 give "i", while harmony 1 gets "h".
    EXPECT_EQ(view->figuraNotationString(up, 0, -1), QStringLiteral("i"));
    EXPECT_EQ(view->figuraNotationString(up, 0, 0), QStringLiteral("i"));
    EXPECT_EQ(view->figuraNotationString(up, 0, 1), QStringLiteral("h"));
    const auto& down = *view->notesArray[1];
    ASSERT_FALSE(down.isStemUp());
    // On the stem-down chord the main note gives "H", and both harmony notes give "I".
    EXPECT_EQ(view->figuraNotationString(down, 0, -1), QStringLiteral("H"));
    // Unbeamed notes with the stem down take the upper-case forms.
    EXPECT_EQ(view->figuraNotationString(down, 0, 0), QStringLiteral("I"));
    EXPECT_EQ(view->figuraNotationString(down, 0, 1), QStringLiteral("I"));
}

TEST(QRVStaffViewLayout, BarlineSearchesAndCounts)
{
    const testenv::MusicSettingsGuard musicSettings;
    QRVGlobalRhythmSettings::sharedGlobalRhythmSettings().setTimeSignatureInt(0);
    auto view = trebleStaff(10, 2000);
    // With no notes, both barline searches return x 0 at index 0, and the last note ends at tick
    // 0.
    EXPECT_EQ(view->findLastXBarlineAndIndex(), std::make_pair(0.0, 0));
    EXPECT_EQ(view->findLFirstXBarlineAndIndex(), std::make_pair(0.0, 0));
    EXPECT_EQ(view->getLastNoteEndInTicks(), 0);
    drawChords(*view, {{{note("C", 72)}, 3840}, {{note("D", 74)}, 1920}, {{note("E", 76)}, 3840}});
    EXPECT_EQ(view->barlinesCount(0), 2);
    // The count is 2 for argument 0 and for 99, so the argument does not change the count here.
    EXPECT_EQ(view->barlinesCount(99), 2);
    const auto first = view->findLFirstXBarlineAndIndex();
    EXPECT_EQ(first.second, 0);
    EXPECT_DOUBLE_EQ(first.first, view->pointXForBarline(*view->notesArray[0]));
    const auto last = view->findLastXBarlineAndIndex();
    EXPECT_EQ(last.second, 2);
    EXPECT_GT(last.first, first.first);
    // The notes end at 3840 + 1920 + 3840 = 9600 ticks.
    EXPECT_EQ(view->getLastNoteEndInTicks(), 9600);
}

TEST(QRVStaffViewLayout, JustificationGapOfAnEmptyStaff)
{
    const testenv::MusicSettingsGuard musicSettings;
    QRVStaffView view(QRectF(0, 0, 500, 120));
    view.fixBarlineXGap();
    // With no barlines the gap is the whole width less the 20-point inset: 500 - 20 = 480.
    EXPECT_DOUBLE_EQ(view.fixingNoteGapForBarlinesOnEndFactor, 480);
}

TEST(QRVStaffViewLayout, JustificationGapSpreadsTheNotesToTheRightEdge)
{
    const testenv::MusicSettingsGuard musicSettings;
    QRVGlobalRhythmSettings::sharedGlobalRhythmSettings().setTimeSignatureInt(0);
    auto view = trebleStaff(10, 900);
    drawChords(*view, {{{note("C", 72)}, 1920}, {{note("D", 74)}, 1920}, {{note("E", 76)}, 3840}});
    const auto [m, n] = view->findLastXBarlineAndIndex();
    ASSERT_EQ(n, 2);
    view->fixBarlineXGap();
    // The room left after the last barline, less the inset, is shared out over n + 1 = 3 parts.
    EXPECT_DOUBLE_EQ(view->fixingNoteGapForBarlinesOnEndFactor, (900 - m - 20) / 3);
    // The points are recomputed so the gap is applied; it does not move notes by itself.
    view->calculatePointsForNotes(false, 0);
    // Each note moved right by the gap of the notes before it.
    EXPECT_NEAR(view->pointXForBarline(*view->notesArray[2]), 900 - 20 - view->fixingNoteGapForBarlinesOnEndFactor,
                1e-6);
    // notasAccumX gives a note's x measured from where the notes start.
    EXPECT_NEAR(view->notasAccumX(*view->notesArray[1]) + view->notesStartMargin(),
                view->notesArray[1]->pointForNote.x(), 1e-6);
}

TEST(QRVStaffViewLayout, NoteIgnoringItsRightPartTakesNoRoom)
{
    const testenv::MusicSettingsGuard musicSettings;
    QRVStaffView view(QRectF(0, 0, 800, 120));
    const double l = view.lineSpacing();
    auto left = staffNote({note("C", 72)}, 0, figure({rm().half}, {rm().half}, 2880));
    left->setIgnoresRight(true);
    left->figuraWSL->updateSpacesFactors();
    left->figuraWSL->loadREsX(40, l);
    // A note that ignores its right part returns the same x it was given, so the next note starts
    // on top of it.
    EXPECT_DOUBLE_EQ(view.calculatePointForNote(40, *left), 40);

    auto carried = staffNote({note("C", 72)}, 0, figure({rm().half}, {rm().quarter}, 2880));
    carried->setIgnoresLeft(true);
    // The note kept at the start ignores its left half, so only its right space comes before the
    // first note in the array.
    view.leftNoteAtBeginning = carried;
    auto next = staffNote({note("D", 74)});
    next->xIndex = 0;
    view.notesArray.push_back(next);
    view.calculatePointsForNotes(false, 0);
    EXPECT_DOUBLE_EQ(next->pointForNote.x(), view.notesStartMargin() + carried->figuraWSL->rightXSpace);
}
