#include "Brevant/slashstaff/QRVSlashStaffView.h"
#include "Brevant/slashstaff/QRVSlashBarStaff.h"
#include "Brevant/slashstaff/QRVSlashNotaStaff.h"
#include "Brevant/songs/QRVFormElement.h"
#include "Chordwell/notation/QRVGlobalRhythmSettings.h"
#include "Platform/graphics/Layer.h"
#include "Platform/graphics/ShapeLayer.h"
#include "Platform/graphics/TextLayer.h"
#include "SlashStaffTestSupport.h"

#include <set>

namespace {

class SlashStaff : public SlashStaffFixture {
protected:
    void SetUp() override
    {
        SlashStaffFixture::SetUp();
        QRVGlobalRhythmSettings::sharedGlobalRhythmSettings().setTimeSignatureInt(0);
    }

    // Rows of the staff lines, in line spacings from the top line.
    static std::vector<double> lineRows(const QRVSlashStaffView& view)
    {
        std::vector<double> rows;
        const QPainterPath path = view.staffLines.staffLinesLayer->path();
        for (int i = 0; i < path.elementCount(); ++i)
            if (path.elementAt(i).isMoveTo())
                rows.push_back(path.elementAt(i).y / view.lineSpacing());
        return rows;
    }

    // Puts a chord on the listed beats of a bar (others empty).
    void fill(QRVSlashBarStaff& bar, std::initializer_list<int> beats)
    {
        for (const auto& n : bar.slashNotesArray) {
            n->indexOfMyBar = bar.indexInStaff;
            n->functionWI = nullptr;
        }
        for (int b : beats)
            bar.slashNotesArray[size_t(b)]->functionWI = chord();
    }
};

TEST_F(SlashStaff, LineSpacingAndStaffLineRows)
{
    struct Case {
        const char* what;
        bool grand;
        bool tab;
        double height; // the view height giving staffHeight = height x 0.2
        std::vector<double> rows;
    };
    const Case cases[] = {
        {"five lines", false, false, 205, {0, 1, 2, 3, 4}},
        {"grand staff", true, false, 605, {0, 1, 2, 3, 4, 9, 10, 11, 12, 13}},
        {"tab lines", false, true, 205, {0, 1, 2, 3, 4, 5}},
        {"grand staff with tab", true, true, 605, {0, 1, 2, 3, 4, 5, 6, 7, 8, 9}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        settings().isGrand = c.grand;
        settings().isGuitarTab = c.tab;
        settings().staffHeightFactor = 0.2; // exactly (stored factors are single precision)
        QRVSlashStaffView view(4, QRectF(0, 0, 1000, c.height));
        view.layoutStaff(true);
        EXPECT_DOUBLE_EQ(view.staffHeight, c.height * 0.2);
        EXPECT_DOUBLE_EQ(view.lineSpacing(), 10); // 41 / 4.1 and 121 / 12.1
        const auto rows = lineRows(view);
        ASSERT_EQ(rows.size(), c.rows.size());
        for (size_t i = 0; i < rows.size(); ++i)
            EXPECT_NEAR(rows[i], c.rows[i], 1e-9);
        EXPECT_DOUBLE_EQ(settings().curDimension, c.height);
        EXPECT_DOUBLE_EQ(view.staffLines.staffLinesLayer->lineWidth(), c.grand ? 0.9 : std::max(2.0, 41 * 0.01));
    }
}

TEST_F(SlashStaff, RowPositionsFollowTheLayoutFactors)
{
    QRVSlashStaffView view(4, QRectF(0, 0, 1000, 300));
    view.layoutStaff(true);
    EXPECT_DOUBLE_EQ(view.chordsY, 300 * settings().chordsYFactor);
    EXPECT_DOUBLE_EQ(view.staffY, 300 * settings().staffYFactor);
    EXPECT_DOUBLE_EQ(view.functionsY, 300 * settings().functionsYFactor);
    EXPECT_DOUBLE_EQ(view.scalesY, 300 * settings().scalesYFactor);
    EXPECT_DOUBLE_EQ(view.leftMarginWidth, 30);
    // Every bar got the system's rows; the upper structures sit on the chord row.
    EXPECT_DOUBLE_EQ(view.barArray[2]->lastChordsY, view.chordsY);
    EXPECT_DOUBLE_EQ(view.barArray[2]->lastUstsY, view.chordsY);
    EXPECT_DOUBLE_EQ(view.barArray[2]->lastStaffY, view.staffY);
    EXPECT_TRUE(view.barArray.back()->formElement->rightBreaksSystem);
    EXPECT_FALSE(view.barArray.front()->formElement->rightBreaksSystem);
    view.setFrame(QRectF(0, 0, 1000, 5));
    view.computeRowPositions();
    EXPECT_DOUBLE_EQ(settings().curDimension, 10); // never under 10
}

TEST_F(SlashStaff, BarsAreSpreadByTheirChords)
{
    settings().emptyNoteProportion = 0.01;
    QRVSlashStaffView view(2, QRectF(0, 0, 1000, 300));
    fill(*view.barArray[0], {0, 1, 2, 3});
    fill(*view.barArray[1], {0});
    view.barArray[1]->slashNotesArray[0]->functionWI = nullptr; // first beat counts even when empty
    EXPECT_DOUBLE_EQ(QRVSlashStaffView::barWeight(*view.barArray[0]), 4);
    EXPECT_DOUBLE_EQ(QRVSlashStaffView::barWeight(*view.barArray[1]), 1.03);
    const double usable = 1000 * (1 - 0.06);

    struct Case {
        const char* what;
        bool edit;
        bool autoLayout;
        std::initializer_list<int> firstBarChords;
        bool proportional;
    };
    const Case cases[] = {
        {"automatic spacing", false, true, {0, 1, 2, 3}, true},
        {"edit mode: equal", true, true, {0, 1, 2, 3}, false},
        {"neighbouring chords need room", false, false, {0, 1, 2, 3}, true},
        {"chords two beats apart: equal", false, false, {0, 2}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        settings().editModeIsOn = c.edit;
        settings().autoStaffLayout = c.autoLayout;
        fill(*view.barArray[0], c.firstBarChords);
        view.layoutStaff(true);
        const QRectF first = view.barArray[0]->containerLayer->frame();
        const QRectF second = view.barArray[1]->containerLayer->frame();
        const double share = c.proportional
            ? QRVSlashStaffView::barWeight(*view.barArray[0]) / (QRVSlashStaffView::barWeight(*view.barArray[0]) + 1.03)
            : 0.5;
        EXPECT_NEAR(first.width(), usable * share, 1e-9);
        EXPECT_NEAR(first.x(), 30, 1e-9);
        EXPECT_NEAR(second.x(), 30 + first.width(), 1e-9);
        EXPECT_NEAR(first.height(), 300 * 0.98, 1e-9);
    }
    fill(*view.barArray[0], {0, 1, 2, 3});
    settings().autoStaffLayout = true;
    settings().editModeIsOn = false;
    view.layoutStaff(true);
    EXPECT_NEAR(view.barArray[0]->containerLayer->frame().width(), usable * 4 / 5.03, 1e-9);
}

TEST_F(SlashStaff, RemovingBarsAfterAnIndexKeepsThatBar)
{
    QRVSlashStaffView view(4, QRectF(0, 0, 1000, 300));
    std::vector<plat::Layer*> containers;
    for (const auto& bar : view.barArray)
        containers.push_back(bar->containerLayer.get());
    view.removeBars(3); // the last bar
    view.removeBars(9); // beyond it
    EXPECT_EQ(view.barArray.size(), 4u);
    view.removeBars(1);
    ASSERT_EQ(view.barArray.size(), 2u);
    EXPECT_EQ(view.barArray[1]->containerLayer.get(), containers[1]);
    EXPECT_FALSE(view.barArray[1]->containerLayer->superlayer() == nullptr);
    std::set<plat::Layer*> onView;
    for (const auto& l : view.layer()->sublayers())
        onView.insert(l.get());
    EXPECT_EQ(onView.count(containers[2]) + onView.count(containers[3]), 0u);

    // An added bar goes beneath the others and takes the next index.
    auto extra = std::make_shared<QRVSlashBarStaff>();
    view.addBar(extra);
    EXPECT_EQ(extra->indexInStaff, 2);
    EXPECT_EQ(view.layer()->sublayers().front(), extra->containerLayer);
    EXPECT_EQ(extra->containerLayer->value("globalIndex").toLongLong(), 2);

    view.removeAllBars();
    EXPECT_TRUE(view.barArray.empty());
    EXPECT_TRUE(view.layer()->sublayers().empty());
    EXPECT_DOUBLE_EQ(view.equalBarWidth(), 1000 * 0.94);
}

TEST_F(SlashStaff, TapsFindBarlinesAndOuterBeatsOnly)
{
    QRVSlashStaffView view(4, QRectF(0, 0, 1000, 300));
    view.layoutStaff(true);
    for (size_t i = 0; i < view.barArray.size(); ++i)
        view.barArray[i]->globalIndex = qint64(i) + 10;
    const auto& bar = *view.barArray[1];
    const QRectF frame = bar.containerLayer->frame();
    const auto noteCentre = [&](size_t i) {
        return frame.topLeft() + bar.slashNotesArray[i]->containerLayer->frame().center();
    };
    const double y = frame.center().y();
    struct Case {
        const char* what;
        QPointF point;
        std::optional<std::pair<qint64, bool>> expected;
    };
    const Case cases[] = {
        {"left barline", QPointF(frame.x() + 2, y), std::make_pair(qint64(11), true)},
        {"right barline", QPointF(frame.right() - 2, y), std::make_pair(qint64(11), false)},
        {"first beat", noteCentre(0), std::make_pair(qint64(11), true)},
        {"last beat", noteCentre(3), std::make_pair(qint64(11), false)},
        {"second of four", noteCentre(1), std::nullopt},
        {"third of four", noteCentre(2), std::nullopt},
        {"left margin", QPointF(5, y), std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(view.barIndex(c.point), c.expected);
    }
}

TEST_F(SlashStaff, TimeSignatureHiddenOnAGrandStaffWhateverTheFlag)
{
    struct Case {
        bool grand;
        bool flag;
        bool shown;
    };
    const Case cases[] = {{true, true, false}, {true, false, false}, {false, true, true}, {false, false, false}};
    QRVGlobalRhythmSettings::sharedGlobalRhythmSettings().setTimeSignatureInt(1);
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.grand << c.flag);
        settings().isGrand = c.grand;
        settings().staffHeightFactor = 0.2;
        QRVSlashStaffView view(2, QRectF(0, 0, 1000, 205));
        view.layoutStaff(c.flag);
        EXPECT_EQ(!view.timeSignatureContainer.contentLayer->isHidden(), c.shown);
        if (c.shown) {
            const auto& rhythm = QRVGlobalRhythmSettings::sharedGlobalRhythmSettings();
            EXPECT_EQ(view.timeSignatureContainer.nominatorLayer->string(),
                      QString::number(rhythm.timeSignatureNominator()));
            EXPECT_DOUBLE_EQ(view.timeSignatureContainer.nominatorLayer->fontSize(), 10 * 3.1 * 0.9);
            EXPECT_DOUBLE_EQ(view.timeSignatureContainer.denominatorLayer->position().y(), -0.7 * 10);
            EXPECT_EQ(view.barArray[0]->slashNotesArray.size(), 3u); // a three-beat meter
        }
    }
}

} // namespace
