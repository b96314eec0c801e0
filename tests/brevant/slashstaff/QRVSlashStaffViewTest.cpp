#include "Brevant/slashstaff/QRVSlashStaffView.h"
#include "Brevant/slashstaff/QRVSlashBarStaff.h"
#include "Brevant/slashstaff/QRVSlashNotaStaff.h"
#include "Brevant/songs/QRVFormElement.h"
#include "Chordwell/notation/QRVGlobalRhythmSettings.h"
#include "Platform/graphics/Layer.h"
#include "Platform/graphics/ShapeLayer.h"
#include "Platform/graphics/TextLayer.h"
#include "Brevant/slashstaff/QRVScaleNameForms.h"
#include "Platform/graphics/FontRegistry.h"
#include "SlashStaffTestSupport.h"

#include <QFile>
#include <QFontMetricsF>
#include <QRegularExpression>
#include <QSet>
#include <numeric>
#include <random>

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
    // A grand staff holds two full staves at the staff space of one: its
    // system is taller by the second staff and the gap (nine spaces), so a
    // system of 205 x the ratio has the rows of a one-staff system of 205.
    struct Case {
        const char* what;
        bool grand;
        bool tab;
        double staffHeight;
        double extraSpaces; // the system's growth, in staff spaces
        std::vector<double> rows;
    };
    const Case cases[] = {
        {"five lines", false, false, 41, 0, {0, 1, 2, 3, 4}},
        {"grand staff", true, false, 121, 9, {0, 1, 2, 3, 4, 9, 10, 11, 12, 13}},
        {"tab lines", false, true, 41, 0, {0, 1, 2, 3, 4, 5}},
        {"grand staff with tab", true, true, 121, 5, {0, 1, 2, 3, 4, 5, 6, 7, 8, 9}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        settings().isGrand = c.grand;
        settings().isGuitarTab = c.tab;
        settings().staffHeightFactor = 0.2; // exactly (stored factors are single precision)
        const double ratio = QRVSlashStaffView::systemHeightRatio();
        EXPECT_DOUBLE_EQ(ratio, 1 + c.extraSpaces * 0.2 / 4.1);
        QRVSlashStaffView view(4, QRectF(0, 0, 1000, 205 * ratio));
        view.layoutStaff(true);
        EXPECT_NEAR(view.staffHeight, c.staffHeight, 1e-9);
        EXPECT_NEAR(view.lineSpacing(), 10, 1e-9); // 41 / 4.1 and 121 / 12.1
        const auto rows = lineRows(view);
        ASSERT_EQ(rows.size(), c.rows.size());
        for (size_t i = 0; i < rows.size(); ++i)
            EXPECT_NEAR(rows[i], c.rows[i], 1e-9);
        // Texts keep the size of a one-staff system.
        EXPECT_NEAR(settings().curDimension, 205, 1e-9);
        // The lowest line stays inside the system.
        EXPECT_LT(view.staffY + c.rows.back() * view.lineSpacing(), view.frame().height());
    }
}

TEST_F(SlashStaff, RowPositionsFollowTheLayoutFactors)
{
    settings().isGrand = false;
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

TEST_F(SlashStaff, OnAGrandStaffTheRowsBelowTheStaffMoveDownByTheSecondStaff)
{
    // The same rows height on both layouts: rows above the staff stay where
    // they are, rows below it move down by the lower staff and the gap.
    // (A system's line spacing follows the current settings: read each
    // while its layout is in force.)
    settings().isGrand = false;
    QRVSlashStaffView single(4, QRectF(0, 0, 1000, 300));
    single.layoutStaff(false);
    const double L = single.lineSpacing();
    settings().isGrand = true;
    QRVSlashStaffView grand(4, QRectF(0, 0, 1000, 300 * QRVSlashStaffView::systemHeightRatio()));
    grand.layoutStaff(false);
    EXPECT_NEAR(grand.lineSpacing(), L, 1e-9);
    const double growth = 9 * L;
    EXPECT_NEAR(grand.frame().height() - single.frame().height(), growth, 1e-9);
    EXPECT_NEAR(grand.chordsY, single.chordsY, 1e-9);
    EXPECT_NEAR(grand.scalesY, single.scalesY, 1e-9);
    EXPECT_NEAR(grand.staffY, single.staffY, 1e-9);
    EXPECT_NEAR(grand.functionsY, single.functionsY + growth, 1e-9);
    EXPECT_NEAR(grand.barNumbersY, single.barNumbersY + growth, 1e-9);
    // The function row stays below the lower staff, as it stays below the
    // single staff.
    EXPECT_GT(grand.functionsY, grand.staffY + 13 * L);
}

TEST_F(SlashStaff, BarsAreSpreadByTheirChords)
{
    settings().isGrand = false;
    settings().emptyNoteProportion = 0.01;
    settings().showScales = false;
    QRVSlashStaffView view(2, QRectF(0, 0, 1000, 300));
    fill(*view.barArray[0], {0, 1, 2, 3});
    fill(*view.barArray[1], {0});
    view.barArray[1]->slashNotesArray[0]->functionWI = nullptr; // first beat counts even when empty
    EXPECT_DOUBLE_EQ(QRVSlashStaffView::barWeight(*view.barArray[0]), 4);
    EXPECT_DOUBLE_EQ(QRVSlashStaffView::barWeight(*view.barArray[1]), 1.03);
    const double usable = 1000 * (1 - 0.06);
    // The widths spread by weight over `line`, the lighter bar raised to its
    // beats' minimum (each beat 3.5 staff spaces inside the bar's insets) and
    // the heavier one taking what is left.
    const auto expectedFirst = [&](double line, double share) {
        const auto& bar = *view.barArray[1];
        const double floor = 4 * QRVSlashStaffView::minimumBeatSpaces * view.lineSpacing() /
            (1 - bar.leftInsetFactor - bar.rightInsetFactor);
        return std::min(line * share, line - floor);
    };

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
        // A system without clef and time signature: the bars share the whole
        // staff.
        view.layoutStaff(false);
        const QRectF first = view.barArray[0]->containerLayer->frame();
        const QRectF second = view.barArray[1]->containerLayer->frame();
        const double share = c.proportional
            ? QRVSlashStaffView::barWeight(*view.barArray[0]) / (QRVSlashStaffView::barWeight(*view.barArray[0]) + 1.03)
            : 0.5;
        EXPECT_NEAR(first.width(), expectedFirst(usable, share), 1e-6);
        EXPECT_NEAR(first.x(), 30, 1e-9);
        EXPECT_NEAR(second.x(), 30 + first.width(), 1e-9);
        EXPECT_NEAR(second.right(), 30 + usable, 1e-6);
        EXPECT_NEAR(first.height(), 300 * 0.98, 1e-9);
    }
    fill(*view.barArray[0], {0, 1, 2, 3});
    settings().autoStaffLayout = true;
    settings().editModeIsOn = false;
    // With the time signature the bars share what it leaves, and the first
    // starts after it.
    view.layoutStaff(true);
    ASSERT_GT(view.startWidth, 0);
    EXPECT_NEAR(view.barArray[0]->containerLayer->frame().width(), expectedFirst(usable - view.startWidth, 4 / 5.03),
                1e-6);
    EXPECT_NEAR(view.barArray[0]->containerLayer->frame().x(), 30 + view.startWidth, 1e-9);
    EXPECT_NEAR(view.barArray[1]->containerLayer->frame().right(), 30 + usable, 1e-6);
}

// The longest chord symbols' extensions and the longest scale names of the
// shipped chord catalogue.
std::pair<QStringList, QStringList> longestOfTheCatalogue(qsizetype count)
{
    QFile file(QStringLiteral(BREVANT_SOURCE_DIR "/Brevant/resources/chordSymbols.xml"));
    if (!file.open(QIODevice::ReadOnly))
        return {};
    const QString text = QString::fromUtf8(file.readAll());
    const auto longest = [&](const QString& tag) {
        QSet<QString> found;
        const QRegularExpression element(QStringLiteral("<%1>([^<]+)</%1>").arg(tag));
        for (auto it = element.globalMatch(text); it.hasNext();)
            found.insert(it.next().captured(1));
        QStringList list(found.begin(), found.end());
        std::sort(list.begin(), list.end(), [](const QString& a, const QString& b) {
            return a.size() != b.size() ? a.size() > b.size() : a < b;
        });
        return list.mid(0, count);
    };
    return {longest(QStringLiteral("chordSymbolWithTensions")), longest(QStringLiteral("scaleName"))};
}

// Generated systems (fixed seed) of four bars in 4/4 or 3/4, each bar of one
// chord a beat or fewer, with the catalogue's longest chord symbols and scale
// names on roots of every key, in lines of several widths. Where the line
// holds what its bars need, every bar keeps its beats' minimum, each
// chord's symbol ends before the next chord or the bar's end, and each scale
// name's glyphs end a word space before the next name's;
// in any line the names of a system are all in one form, and a name runs on
// only in the shortest form.
TEST_F(SlashStaff, ABarIsAsWideAsWhatItHolds)
{
    settings().isGrand = false;
    settings().showScales = true;
    settings().emptyNoteProportion = 0.01;
    const auto [suffixes, scales] = longestOfTheCatalogue(8);
    ASSERT_EQ(suffixes.size(), 8);
    ASSERT_EQ(scales.size(), 8);
    const QStringList roots = {"C", "G", "D", "A", "E", "B", "F#", "C#", "F", "Bb", "Eb", "Ab", "Db", "Gb", "Cb"};
    std::mt19937 random(57);
    const auto pick = [&](const QStringList& list) { return list[qsizetype(random() % quint32(list.size()))]; };
    int fitting = 0;
    for (int chart = 0; chart < 24; ++chart) {
        const qint64 meter = chart % 3; // 0: 4/4, else 3/4
        QRVGlobalRhythmSettings::sharedGlobalRhythmSettings().setTimeSignatureInt(meter);
        const double width = 2000 + 800 * (chart % 4);
        SCOPED_TRACE("chart " + std::to_string(chart) + ", meter " + std::to_string(meter) + ", width " +
                     std::to_string(int(width)));
        QRVSlashStaffView view(4, QRectF(0, 0, width, 150));
        for (size_t b = 0; b < view.barArray.size(); ++b) {
            auto& bar = *view.barArray[b];
            const size_t beats = bar.slashNotesArray.size();
            ASSERT_EQ(beats, meter == 0 ? 4u : 3u);
            // One to four chords (no more than the beats), the first beat
            // always one of them.
            const size_t chords = 1 + random() % beats;
            std::vector<size_t> order(beats - 1);
            std::iota(order.begin(), order.end(), 1);
            std::shuffle(order.begin(), order.end(), random);
            std::set<size_t> held = {0};
            held.insert(order.begin(), order.begin() + qsizetype(chords - 1));
            for (size_t beat = 0; beat < beats; ++beat) {
                auto& note = *bar.slashNotesArray[beat];
                note.indexOfMyBar = qint64(b) + 1;
                note.functionWI = nullptr;
                if (!held.count(beat))
                    continue;
                auto f = chord(pick(roots) + pick(suffixes));
                f->scaleName = pick(scales);
                note.functionWI = f;
            }
        }
        view.layoutStaff(chart % 2 == 0);
        const double L = view.lineSpacing();
        double needed = 0;
        for (const auto& bar : view.barArray)
            needed += view.neededBarWidth(*bar, L);
        std::set<int> levels;
        for (const auto& bar : view.barArray)
            for (const auto& note : bar->slashNotesArray)
                if (note->functionWI)
                    levels.insert(note->scaleNameLevel);
        EXPECT_EQ(levels.size(), 1u) << "one form of the scale names in a system";
        const bool fits = needed <= view.barsWidth();
        fitting += fits;
        for (const auto& bar : view.barArray) {
            const double w = bar->containerLayer->frame().width();
            const double inside = w * (1 - bar->leftInsetFactor - bar->rightInsetFactor);
            if (fits)
                EXPECT_GE(inside + 1e-6, double(bar->slashNotesArray.size()) * QRVSlashStaffView::minimumBeatSpaces * L)
                    << "bar " << bar->indexInStaff;
            const double end = w * (1 - bar->rightInsetFactor);
            for (size_t i = 0; i < bar->slashNotesArray.size(); ++i) {
                const auto& note = *bar->slashNotesArray[i];
                if (!note.functionWI)
                    continue;
                const QRVSlashNotaStaff* following = nullptr;
                for (size_t j = i + 1; j < bar->slashNotesArray.size() && !following; ++j)
                    if (bar->slashNotesArray[j]->functionWI)
                        following = bar->slashNotesArray[j].get();
                const double next = following ? following->containerLayer->frame().left() : end;
                const double left = note.containerLayer->frame().left();
                // The scale names' glyphs, measured apart from the layout.
                const auto inkOf = [](const QRVSlashNotaStaff& n) {
                    const QFontMetricsF metrics = plat::FontRegistry::layerMetrics(
                        plat::FontRegistry::shared().font(n.scaleLayer->fontName(), n.scaleLayer->fontSize()).value_or(QFont()));
                    return metrics.tightBoundingRect(n.scaleLayer->string());
                };
                if (fits)
                    EXPECT_LE(left + note.chordLayer->frame().right(), next + 1e-6)
                        << "chord \"" << note.functionWI->chordSymbol.toStdString() << "\" of bar "
                        << bar->indexInStaff << " beat " << i;
                // A name runs on only where even the shortest form does not
                // fit; otherwise a word space (a quarter of the size) stands
                // between its glyphs and the next name's.
                if (!fits && note.scaleNameLevel == QRVScaleNameForms::shortest)
                    continue;
                const double right = left + inkOf(note).right();
                if (following)
                    EXPECT_LE(right + note.scaleLayer->fontSize() / 4, next + inkOf(*following).left() + 1e-6)
                        << "scale names \"" << note.scaleLayer->string().toStdString() << "\" and \""
                        << following->scaleLayer->string().toStdString() << "\" of bar " << bar->indexInStaff
                        << " beat " << i;
                else
                    EXPECT_LE(right, end + 1e-6) << "scale name \"" << note.scaleLayer->string().toStdString()
                                                 << "\" of bar " << bar->indexInStaff << " beat " << i;
            }
        }
    }
    EXPECT_GT(fitting, 12) << "most generated systems fit their line";
    QRVGlobalRhythmSettings::sharedGlobalRhythmSettings().setTimeSignatureInt(0);
}

TEST_F(SlashStaff, AShortLastSystemIsNotStretched)
{
    settings().isGrand = false;
    QRVSlashStaffView view(1, QRectF(0, 0, 2000, 300));
    fill(*view.barArray[0], {0});
    view.fullBarCount = 4;
    view.layoutStaff(false);
    const double usable = 2000 * (1 - 0.06);
    const QRectF bar = view.barArray[0]->containerLayer->frame();
    EXPECT_NEAR(bar.width(), usable / 4, 1e-6) << "the width of a bar in a system of four";
    // The staff ends with the bar.
    EXPECT_NEAR(view.staffLines.staffLinesLayer->path().boundingRect().right(), bar.width(), 1);
    // A full line again when the system is not the short last one.
    view.fullBarCount = 0;
    view.layoutStaff(false);
    EXPECT_NEAR(view.barArray[0]->containerLayer->frame().width(), usable, 1e-6);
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
        QRVSlashStaffView view(2, QRectF(0, 0, 1000, 205 * QRVSlashStaffView::systemHeightRatio()));
        view.layoutStaff(c.flag);
        EXPECT_EQ(!view.timeSignatureContainer.contentLayer->isHidden(), c.shown);
        if (c.shown) {
            const auto& rhythm = QRVGlobalRhythmSettings::sharedGlobalRhythmSettings();
            EXPECT_EQ(view.timeSignatureContainer.nominatorLayer->string(),
                      QString::number(rhythm.timeSignatureNominator()));
            EXPECT_EQ(view.timeSignatureContainer.denominatorLayer->string(),
                      QString::number(rhythm.timeSignatureDenominator()));
            EXPECT_EQ(view.barArray[0]->slashNotesArray.size(), 3u); // a three-beat meter
        }
    }
}

} // namespace

namespace {

// Every layer of a system, depth first: its kind of content, frame, position,
// visibility, text and drawn outline.
void describeLayers(const plat::Layer& layer, QString& out)
{
    const QRectF f = layer.frame();
    out += QStringLiteral("[%1 %2 %3 %4 | %5 %6 | %7")
               .arg(f.x(), 0, 'g', 17)
               .arg(f.y(), 0, 'g', 17)
               .arg(f.width(), 0, 'g', 17)
               .arg(f.height(), 0, 'g', 17)
               .arg(layer.position().x(), 0, 'g', 17)
               .arg(layer.position().y(), 0, 'g', 17)
               .arg(layer.isHidden() ? 1 : 0);
    if (const auto* text = dynamic_cast<const plat::TextLayer*>(&layer))
        out += QStringLiteral(" text ") + text->string();
    if (const auto* shape = dynamic_cast<const plat::ShapeLayer*>(&layer)) {
        const QRectF b = shape->path().boundingRect();
        out += QStringLiteral(" path %1 %2 %3 %4 %5")
                   .arg(b.x(), 0, 'g', 17)
                   .arg(b.y(), 0, 'g', 17)
                   .arg(b.width(), 0, 'g', 17)
                   .arg(b.height(), 0, 'g', 17)
                   .arg(shape->path().elementCount());
    }
    for (const auto& sub : layer.sublayers())
        describeLayers(*sub, out);
    out += QLatin1Char(']');
}

} // namespace

// Bars added together lay their system out once; added one by one, the
// system was laid out again for every bar (for a lead sheet's first drawing,
// 465 bar layouts for 12 bars). Generated systems (fixed seed) of both meters,
// one- and two-staff, proportional and equal spacing, empty or holding bars
// already, with one to six bars of random chords and symbols: the layers of
// the system after addBars equal those after the same bars added one by one,
// and a system made with its bars holds them as one they were appended to.
TEST_F(SlashStaff, BarsAddedTogetherAreLaidOutAsBarsAddedOneByOne)
{
    settings().emptyNoteProportion = 0.01;
    const QStringList symbols = {"C^", "Dm7", "G7(b9,#11)", "Fmaj7(#11)", "Bb13sus", "E7alt", "Am7b5", "C"};
    std::mt19937 random(61);
    int compared = 0;
    for (int round = 0; round < 40; ++round) {
        const qint64 meter = round % 3 == 2 ? 2 : 0;
        QRVGlobalRhythmSettings::sharedGlobalRhythmSettings().setTimeSignatureInt(meter);
        settings().isGrand = round % 4 == 1;
        settings().showScales = round % 2 == 0;
        settings().autoStaffLayout = round % 5 != 3;
        const double width = 900 + 300 * double(random() % 5);
        const int existing = int(random() % 3);
        const int added = 1 + int(random() % 6);
        const bool timeSignature = random() % 2 == 0;
        SCOPED_TRACE("round " + std::to_string(round) + ": " + std::to_string(existing) + " bars, " +
                     std::to_string(added) + " added");
        // What each bar holds: a chord symbol (or none) per beat, a start
        // repeat.
        std::vector<std::vector<int>> content;
        std::vector<bool> repeats;
        for (int b = 0; b < existing + added; ++b) {
            std::vector<int> beats;
            for (int beat = 0; beat < (meter == 0 ? 4 : 3); ++beat)
                beats.push_back(beat == 0 || random() % 3 == 0 ? int(random() % quint32(symbols.size())) : -1);
            content.push_back(beats);
            repeats.push_back(random() % 6 == 0);
        }
        const auto fillBar = [&](QRVSlashBarStaff& bar, size_t index) {
            bar.formElement->hasStartRepeatLeft = repeats[index];
            for (size_t beat = 0; beat < bar.slashNotesArray.size(); ++beat) {
                const int symbol = content[index][beat];
                bar.slashNotesArray[beat]->functionWI = symbol < 0 ? nullptr : chord(symbols[symbol]);
            }
        };
        const auto makeSystem = [&] {
            auto view = std::make_unique<QRVSlashStaffView>(existing, QRectF(0, 0, width, 220));
            for (size_t b = 0; b < view->barArray.size(); ++b)
                fillBar(*view->barArray[b], b);
            view->layoutStaff(timeSignature);
            std::vector<std::shared_ptr<QRVSlashBarStaff>> bars;
            for (int b = 0; b < added; ++b) {
                bars.push_back(std::make_shared<QRVSlashBarStaff>());
                fillBar(*bars.back(), size_t(existing + b));
            }
            return std::make_pair(std::move(view), bars);
        };
        auto [oneByOne, barsA] = makeSystem();
        for (const auto& bar : barsA)
            oneByOne->addBar(bar);
        auto [together, barsB] = makeSystem();
        together->addBars(barsB);
        ASSERT_EQ(together->barArray.size(), oneByOne->barArray.size());
        for (size_t b = 0; b < together->barArray.size(); ++b)
            EXPECT_EQ(together->barArray[b]->indexInStaff, qint64(b));
        QString a, b;
        describeLayers(*oneByOne->layer(), a);
        describeLayers(*together->layer(), b);
        EXPECT_EQ(b.toStdString(), a.toStdString());

        // A system made with its bars lays them out as bars appended to an
        // empty system one by one.
        QRVSlashStaffView made(existing + added, QRectF(0, 0, width, 220));
        QRVSlashStaffView appended(0, QRectF(0, 0, width, 220));
        for (int n = 0; n < existing + added; ++n)
            appended.appendNewBar();
        appended.barArray.back()->formElement->rightBreaksSystem = true;
        ASSERT_EQ(made.barArray.size(), appended.barArray.size());
        for (size_t n = 0; n < made.barArray.size(); ++n) {
            QString madeBar, appendedBar;
            describeLayers(*made.barArray[n]->containerLayer, madeBar);
            describeLayers(*appended.barArray[n]->containerLayer, appendedBar);
            EXPECT_EQ(madeBar.toStdString(), appendedBar.toStdString()) << "bar " << n;
        }
        ++compared;
    }
    EXPECT_EQ(compared, 40);
}
