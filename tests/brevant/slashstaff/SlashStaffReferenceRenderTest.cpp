#include "Brevant/slashstaff/QRVSlashBarStaff.h"
#include "Brevant/slashstaff/QRVSlashNotaStaff.h"
#include "Brevant/slashstaff/QRVSlashStaffView.h"
#include "Brevant/songs/QRVFormElement.h"
#include "Chordwell/notation/QRVGlobalRhythmSettings.h"
#include "Platform/graphics/LayerRenderer.h"
#include "Platform/graphics/ShapeLayer.h"
#include "SlashStaffTestSupport.h"
#include "chordwell/notation/ImageCompare.h"

#include <algorithm>

namespace {

// Share of differing pixels a render may show against its reference (font
// rasterisation differs slightly between machines); a missing ledger line or
// staff lines spaced by a quarter of the staff height differ by more.
constexpr double kTolerance = 0.0001;

enum class Kind { grand, targetNotes, tab };

class SlashStaffReferenceRender : public SlashStaffFixture {
protected:
    void SetUp() override
    {
        SlashStaffFixture::SetUp();
        QRVGlobalRhythmSettings::sharedGlobalRhythmSettings().setTimeSignatureInt(0);
    }

    // Four bars: I^ for a bar, ii7 V7 in the second, a held chord, and
    // four chords in the last, with the last bar ending the song.
    std::unique_ptr<QRVSlashStaffView> scene(Kind kind)
    {
        auto& s = settings();
        s.isGrand = kind == Kind::grand;
        s.isGuitarTab = kind == Kind::tab;
        s.targetNoteID = kind == Kind::targetNotes ? 1 : 0;
        s.clefInt = 0;
        auto view = std::make_unique<QRVSlashStaffView>(4, QRectF(0, 0, 1200, 320));
        struct Beat {
            int bar;
            int beat;
            const char* symbol;
            const char* function;
            int step; // target note, 0 being middle C
        };
        const Beat beats[] = {
            {0, 0, "C^", "I^", 4},    {1, 0, "D-7", "ii-7", 3}, {1, 2, "G7", "V7", 14}, {2, 0, "C^", "I^", 2},
            {3, 0, "A-7", "vi-7", 7}, {3, 1, "D-7", "ii-7", 5}, {3, 2, "G7", "V7", -3}, {3, 3, "C6", "I6", 0},
        };
        std::shared_ptr<QRVSlashNotaStaff> previous;
        for (int b = 0; b < 4; ++b) {
            auto& bar = *view->barArray[size_t(b)];
            bar.globalIndex = b;
            for (const auto& note : bar.slashNotesArray) {
                note->indexOfMyBar = b;
                note->globalIndex = b * 4 + note->indexInBar;
                for (const Beat& beat : beats) {
                    if (beat.bar != b || beat.beat != note->indexInBar)
                        continue;
                    auto f = chord(QString::fromLatin1(beat.symbol));
                    f->funcionalChordSymbol = QString::fromLatin1(beat.function);
                    f->curTargetExactNote = naturalAtStep(beat.step);
                    // Each note lasts until the next chord of its bar or the
                    // barline, as the lead sheet writes it.
                    qint64 end = 4;
                    for (const Beat& later : beats)
                        if (later.bar == b && later.beat > beat.beat)
                            end = std::min<qint64>(end, later.beat);
                    f->figuraSymbol = QRVSlashNotaStaff::targetNoteFigure((end - beat.beat) * 960);
                    note->functionWI = f;
                }
                note->previousNonNilNota = previous;
                if (note->functionWI)
                    previous = note;
            }
        }
        view->barArray[3]->formElement->hasFinalBarlineRight = true;
        view->barArray[0]->formElement->sectionLetterID = 0;
        view->layoutStaff(true);
        return view;
    }

    static QImage render(const QRVSlashStaffView& view)
    {
        return plat::LayerRenderer::renderToImage(*view.layer(), view.frame().size().toSize(), 2.0, Qt::white);
    }

    static void matchReference(const QImage& image, const QString& name)
    {
        slashtest::matchReference(image, name, kTolerance);
    }

    static double differingShare(const QImage& a, const QImage& b) { return stafftest::compareImages(a, b).share; }
};

TEST_F(SlashStaffReferenceRender, FourBarsOnAGrandStaffMatchTheReference)
{
    matchReference(render(*scene(Kind::grand)), QStringLiteral("grand-staff-four-bars.png"));
}

TEST_F(SlashStaffReferenceRender, TargetNotesOnASingleStaffMatchTheReference)
{
    matchReference(render(*scene(Kind::targetNotes)), QStringLiteral("target-notes.png"));
}

TEST_F(SlashStaffReferenceRender, TabLinesMatchTheReference)
{
    matchReference(render(*scene(Kind::tab)), QStringLiteral("tab-lines.png"));
}

TEST_F(SlashStaffReferenceRender, ComparisonNoticesAMissingLedgerLineAndWrongSpacing)
{
    auto view = scene(Kind::targetNotes);
    const QImage good = render(*view);
    EXPECT_EQ(differingShare(good, good), 0.0);

    // The V7 of bar 2 has its target note two ledger lines above the staff.
    const auto& high = view->barArray[1]->slashNotesArray[2];
    ASSERT_EQ(high->ledgerLineCount(), 2);
    QPainterPath one;
    one.moveTo(high->ledgerLayer->path().elementAt(0).x, 0);
    one.lineTo(high->ledgerLayer->path().elementAt(1).x, 0);
    high->ledgerLayer->setPath(one);
    EXPECT_GT(differingShare(good, render(*view)), kTolerance);

    // Lines spaced by staffHeight / 4 in place of / 4.1.
    auto spaced = scene(Kind::targetNotes);
    spaced->staffLines.draw(false, false, 1200 * 0.94, spaced->staffHeight, spaced->staffHeight / 4);
    EXPECT_GT(differingShare(good, render(*spaced)), kTolerance);
}

} // namespace
