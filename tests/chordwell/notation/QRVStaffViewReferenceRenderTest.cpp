#include "Chordwell/notation/QRVGlobalRhythmSettings.h"
#include "Chordwell/notation/QRVNotaStaff.h"
#include "Chordwell/notation/QRVNotaTiedFigurasContainer.h"
#include "Chordwell/notation/QRVStaffView.h"
#include "ImageCompare.h"
#include "Platform/graphics/Layer.h"
#include "StaffTestScene.h"
#include "common/MusicSettingsGuard.h"
#include "common/TestEnvironment.h"

#include <QDir>
#include <QFileInfo>
#include <algorithm>
#include <cstdlib>
#include <gtest/gtest.h>

using stafftest::Chord;
using stafftest::note;

namespace {

// The reference scene: a grand staff in G major and 4/4 with a bar of
// beamed eighths carrying accidentals, a triplet, a chord tied over the
// barline and the final barline.
std::unique_ptr<QRVStaffView> referenceStaff()
{
    QRVGlobalRhythmSettings::sharedGlobalRhythmSettings().setTimeSignatureInt(0);
    auto view = std::make_unique<QRVStaffView>(QRectF(0, 0, 1200, 240));
    view->createGrandStaffWithLedgerLinesAbove(3, 3, true, false, 0);
    view->isLastStaff = true;
    view->newKeySignature(stafftest::keyWith({{3, 1}}));
    view->reDrawDetails();
    const std::vector<Chord> chords = {
        {{note("E", 76)}, 480},
        {{note("D", 74)}, 480},
        {{note("C#", 73)}, 480},
        {{note("D", 74)}, 480},
        {{note("F", 77)}, 480},
        {{note("A", 81)}, 480},
        {{note("D", 74)}, 480},
        {{note("C", 72)}, 480},
        {{note("G", 67)}, 320},
        {{note("A", 69)}, 320},
        {{note("B", 71)}, 320},
        {{note("C", 72)}, 960},
        {{note("G", 67), note("B", 71), note("D", 74)}, 2880},
        {{note("A", 69)}, 960},
        {{note("E", 40), note("B", 47), note("E", 52)}, 1920},
    };
    stafftest::drawChords(*view, chords);
    // Spread the notes so that the final barline ends near the right edge.
    view->fixBarlineXGap();
    view->calculatePointsForNotes(false, 0);
    view->reDrawBeams();
    view->reDrawNotes();
    return view;
}

// Share of pixels whose colour differs noticeably.
double differingShare(const QImage& a, const QImage& b)
{
    return stafftest::compareImages(a, b).share;
}

const char* const kReferenceName = "grand-staff.png";
// Share of differing pixels a render may show against the reference (font
// rasterisation may differ slightly between machines); two noteheads and
// a tie already differ by more.
constexpr double kTolerance = 0.0005;

} // namespace

// The scene is compared as a picture with the committed reference, so that a
// change to the drawing is reviewed as a picture: run
// scripts/update-reference-images.sh to write a new reference on purpose.
TEST(QRVStaffViewReferenceRender, GrandStaffSceneMatchesTheReference)
{
    const testenv::MusicSettingsGuard musicSettings;
    auto view = referenceStaff();
    const QImage image = stafftest::render(*view, 2.0);
    const QByteArray update = qgetenv("BREVANT_UPDATE_REFERENCE_IMAGES");
    if (!update.isEmpty()) {
        const QDir folder(QString::fromLocal8Bit(update));
        QDir().mkpath(folder.path());
        ASSERT_TRUE(image.save(folder.filePath(kReferenceName)));
        return;
    }
    const QImage reference(testenv::fixturePath(QStringLiteral("staff/") + kReferenceName));
    ASSERT_FALSE(reference.isNull()) << "missing reference; run scripts/update-reference-images.sh";
    const QString actualPath = QDir(testenv::storageRoot()).filePath(kReferenceName);
    image.save(actualPath);
    EXPECT_LT(differingShare(image, reference), kTolerance)
        << "the render differs from the reference; see " << actualPath.toStdString();
}

TEST(QRVStaffViewReferenceRender, ComparisonNoticesAMissingNote)
{
    const testenv::MusicSettingsGuard musicSettings;
    auto view = referenceStaff();
    const QImage full = stafftest::render(*view, 2.0);
    // The tied chord's three noteheads and ties.
    const auto& chord = view->notesArray.at(12);
    ASSERT_EQ(chord->harmonyENotes.size(), 2u);
    for (const auto& container : chord->harmonyFigurasContainers)
        container->containerLayer->setHidden(true);
    const QImage without = stafftest::render(*view, 2.0);
    EXPECT_GT(differingShare(full, without), kTolerance);
    EXPECT_EQ(differingShare(full, full), 0.0);
}
