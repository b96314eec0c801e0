/*
 * Checks the rhythm report overlay that a staff view draws for a played note. The Report fixture
 * puts one C quarter at x 200 on a treble staff and attaches an empty report layer. Each test sets
 * the shared early, late and missed tolerances and fills the note's rDeltas with hit offsets in
 * sixteenths, negative meaning early. It then calls addNotaRhythmReport and reads back the
 * judgement fields on the note and the marker layers added to reportLayerContainer.
 */
#include "Chordwell/notation/QRVGlobalRhythmSettings.h"
#include "Chordwell/notation/QRVNotaFiguraContainer.h"
#include "Chordwell/settings/QRVColor.h"
#include "Platform/graphics/TextLayer.h"
#include "StaffTestScene.h"
#include "common/MusicSettingsGuard.h"

#include <gtest/gtest.h>

using namespace stafftest;

namespace {

// Built fresh for every case, so no markers or report fields carry over between judgements.
struct Report {
    std::unique_ptr<QRVStaffView> view = trebleStaff(10, 800);
    std::shared_ptr<QRVNotaStaff> nota;

    explicit Report(std::shared_ptr<QRVNotaFigureWithStartAndLength> fig = nullptr)
    {
        nota = staffNote({note("C", 72)}, 0, fig);
        nota->pointForNote = QPointF(200, 80);
        view->notesArray.push_back(nota);
        // The overlay must exist before any report call, since markers are added to
        // reportLayerContainer.
        view->addReportLayer(false);
    }

    // Marker positions in the order the view added them, one per reported hit.
    std::vector<QPointF> markers() const
    {
        std::vector<QPointF> at;
        for (const auto& layer : view->reportLayerContainer->sublayers())
            at.push_back(layer->position());
        return at;
    }

    QColor markerColor(int i) const
    {
        // Assumes every marker sublayer is a TextLayer; an index past the marker count throws from
        // at().
        return static_cast<const plat::TextLayer&>(*view->reportLayerContainer->sublayers().at(i)).foregroundColor();
    }
};

// Writes the shared singleton, so the values stay in force for every Report built afterwards.
QRVGlobalRhythmSettings& tolerances(double early, double late, double missed)
{
    auto& settings = QRVGlobalRhythmSettings::sharedGlobalRhythmSettings();
    settings.rhythmDeltaForEarlyInSixteenths = early;
    settings.rhythmDeltaForLateInSixteenths = late;
    settings.rhythmDeltaForMissedInSixteenths = missed;
    return settings;
}

QColor theme(const char* name)
{
    return QRVColor::sharedQRVColor().cgcolorByName(QString::fromLatin1(name));
}

} // namespace

// With two hits, the on-time hit (-0.1, within 0.25) is assigned as delta 0 and drawn at the
// note's x, while the extra hit at 0.6 gets its own marker to the right and marks the note missed.
TEST(QRVStaffViewReport, NearestHitOnTimeButAnExtraHitIsMissed)
{
    const testenv::MusicSettingsGuard musicSettings;
    tolerances(0.25, 0.25, 1);
    Report r;
    r.nota->rDeltas = {0.6, -0.1};
    r.view->addNotaRhythmReport(*r.nota, false);
    EXPECT_DOUBLE_EQ(r.nota->assignedRDelta, 0);
    EXPECT_EQ(r.nota->reportStart, 0);
    EXPECT_TRUE(r.nota->reportDidMissed);
    EXPECT_EQ(r.nota->reportColorId, 1);
    const auto at = r.markers();
    ASSERT_EQ(at.size(), 2u);
    EXPECT_DOUBLE_EQ(at[0].x(), 200);
    EXPECT_GT(at[1].x(), 200);
    EXPECT_EQ(r.markerColor(0), theme("missedNoteStaff"));
    EXPECT_EQ(r.markerColor(1), r.nota->reportColor(5));
    EXPECT_EQ(r.nota->tiedFigurasContainer->figurasLayers[0]->figuraLayer->foregroundColor(), theme("missedNoteStaff"));
}

TEST(QRVStaffViewReport, TimingJudgements)
{
    const testenv::MusicSettingsGuard musicSettings;
    struct Case {
        double hit;
        double early;
        int start;
        int id;
    };
    // Each row is hit offset, early tolerance, expected start (-1 early, 0 on time, 1 late) and
    // colour id. A hit of -1.5 is missed with tolerance 0.25 but on time with 2.
    const Case cases[] = {{0.5, 0.25, 1, 4},
                          {-0.5, 0.25, -1, 3},
                          {-1.5, 0.25, -1, 1},
                          {-1.5, 2, 0, 2},
                          {0.1, 0.25, 0, 2}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.hit);
        tolerances(c.early, 0.25, 1);
        Report r;
        r.nota->rDeltas = {c.hit};
        r.view->addNotaRhythmReport(*r.nota, false);
        EXPECT_EQ(r.nota->reportStart, c.start);
        EXPECT_EQ(r.nota->reportColorId, c.id);
        ASSERT_EQ(r.markers().size(), 1u);
    }
    // A late hit's marker sits right of the note.
    tolerances(0.25, 0.25, 1);
    Report late;
    late.nota->rDeltas = {0.5};
    late.view->addNotaRhythmReport(*late.nota, false);
    EXPECT_GT(late.markers()[0].x(), 200);
}

TEST(QRVStaffViewReport, NoteWithoutHitsIsMissedAndRestsAreSkipped)
{
    const testenv::MusicSettingsGuard musicSettings;
    Report r;
    // With no rDeltas the note is missed (id 1) and still gets one marker.
    r.view->addNotaRhythmReport(*r.nota, true);
    EXPECT_EQ(r.nota->reportColorId, 1);
    EXPECT_EQ(r.markers().size(), 1u);

    // A rest gets no marker and reportInt -1.
    Report rest(figure({QRVRhythmMaster::sharedRhythmMaster().rquarter}, {}));
    rest.view->addNotaRhythmReport(*rest.nota, false);
    EXPECT_TRUE(rest.markers().empty());
    EXPECT_EQ(rest.nota->reportInt, -1);
}

TEST(QRVStaffViewReport, PitchComparisonKeepsAWrongKeyMissed)
{
    const testenv::MusicSettingsGuard musicSettings;
    tolerances(0.25, 0.25, 1);
    Report r;
    r.nota->rDeltas = {0.0};
    // A preset missed flag survives only when the second argument is true; with false the on-time
    // hit clears it.
    r.nota->reportDidMissed = true;
    r.view->addNotaRhythmReport(*r.nota, true);
    EXPECT_EQ(r.nota->reportColorId, 1);
    Report fresh;
    fresh.nota->rDeltas = {0.0};
    fresh.nota->reportDidMissed = true;
    fresh.view->addNotaRhythmReport(*fresh.nota, false);
    EXPECT_EQ(fresh.nota->reportColorId, 2);
    EXPECT_FALSE(fresh.nota->reportDidMissed);
}

TEST(QRVStaffViewReport, MarkerShiftIsItsShareOfTheNoteWidth)
{
    const testenv::MusicSettingsGuard musicSettings;
    Report r;
    r.view->addReportSymbol(*r.nota, 1, 9);
    // A quarter (n = 4): (2 + 4) x L x 1.12 x 1 x 0.5 / 4 = 0.84 L.
    EXPECT_NEAR(r.markers()[0].x(), 200 + 0.84 * 10, 1e-9);
    const auto& marker = static_cast<const plat::TextLayer&>(*r.view->reportLayerContainer->sublayers().front());
    EXPECT_EQ(marker.string(), QStringLiteral("t"));
    EXPECT_EQ(marker.bounds(), QRectF(0, 0, 52.5, 70));
    // Delta -2 shifts the marker left by twice the 8.4 share: 200 - 16.8 = 183.2.
    r.nota->assignedRDelta = -2;
    r.view->addNotaRhythmHitReport(*r.nota, true);
    EXPECT_NEAR(r.markers()[1].x(), 200 - 2 * 0.84 * 10, 1e-9);
    EXPECT_EQ(r.markerColor(1), theme("missedNoteStaff"));
}

TEST(QRVStaffViewReport, RemovingTheOverlayClearsOnRequest)
{
    const testenv::MusicSettingsGuard musicSettings;
    Report r;
    r.nota->rDeltas = {0.1};
    r.view->addNotaRhythmReport(*r.nota, false);
    EXPECT_EQ(r.view->reportLayerContainer->superlayer(), r.view->layer());
    // Detaches and empties the overlay but keeps the played hits.
    r.view->removeReportLayer(false);
    EXPECT_EQ(r.view->reportLayerContainer->superlayer(), nullptr);
    EXPECT_TRUE(r.view->reportLayerContainer->sublayers().empty());
    EXPECT_FALSE(r.nota->rDeltas.empty());
    // Passing true also clears rDeltas and resets the colour id to 0.
    r.view->addReportLayer(true);
    EXPECT_TRUE(r.nota->rDeltas.empty());
    EXPECT_EQ(r.nota->reportColorId, 0);
    r.nota->reportColorId = 3;
    // Copies reportColorId into reportInt.
    r.view->colorNoteRhythmReport(*r.nota);
    EXPECT_EQ(r.nota->reportInt, 3);
}
