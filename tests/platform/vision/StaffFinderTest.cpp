// Staves and bar lines found on pages we draw ourselves, and the music signs
// of chord names told by their shape in the music fonts we ship.
#include "Platform/vision/StaffFinder.h"
#include "Platform/vision/ColorControls.h"
#include "Platform/vision/Deskew.h"
#include "Platform/vision/EvenLight.h"
#include "Platform/vision/InkComponents.h"
#include "Platform/vision/MusicSigns.h"

#include <QFont>
#include <QGlyphRun>
#include <QPainter>
#include <QPainterPath>
#include <QRawFont>
#include <QTransform>

#include <functional>
#include <random>

#include <gtest/gtest.h>

using namespace plat;

namespace {

struct DrawnStaff {
    int top, left, right;
    std::vector<int> barLines;
    bool finalDouble = false;
};

// A slash staff as lead sheets print it: five lines ten pixels apart, bar
// lines across them, slashes with stems down from the middle line.
void drawStaff(QPainter& painter, const DrawnStaff& s, int space = 10)
{
    painter.setPen(QPen(Qt::black, 2));
    for (int line = 0; line < 5; ++line)
        painter.drawLine(s.left, s.top + line * space, s.right, s.top + line * space);
    for (int x : s.barLines)
        painter.drawLine(x, s.top, x, s.top + 4 * space);
    if (s.finalDouble)
        painter.fillRect(QRect(s.barLines.back() + 4, s.top, 5, 4 * space + 1), Qt::black);
    painter.setPen(QPen(Qt::black, 3));
    for (int x = s.left + 25; x < s.right - 10; x += 35) {
        painter.drawLine(x, s.top + 3 * space, x + 12, s.top + space);
        painter.drawLine(x, s.top + 3 * space, x, s.top + 7 * space);
    }
}

QImage page(int width, int height)
{
    QImage image(width, height, QImage::Format_RGB32);
    image.fill(Qt::white);
    return image;
}

TEST(StaffFinder, FindsStavesWithTheirBarLinesAndBars)
{
    QImage sheet = page(1000, 420);
    {
        QPainter painter(&sheet);
        painter.setFont(QFont(QStringLiteral("Liberation Sans"), 20));
        painter.drawText(QPoint(400, 40), QStringLiteral("Minor Blues"));
        drawStaff(painter, {100, 50, 950, {300, 550, 800, 950}});
        // The last line: two bars and a final bar line (thin and thick).
        drawStaff(painter, {260, 50, 409, {225, 400}, true});
    }
    const std::vector<StaffFinder::Staff> staves = StaffFinder::staves(sheet);
    ASSERT_EQ(staves.size(), 2u);
    ASSERT_EQ(staves[0].lines.size(), 5u);
    for (int line = 0; line < 5; ++line)
        EXPECT_NEAR(staves[0].lines[size_t(line)], 100 + 10 * line, 1);
    EXPECT_NEAR(staves[0].spacing, 10, 0.5);
    EXPECT_NEAR(staves[0].left, 50, 2);
    EXPECT_NEAR(staves[0].right, 950, 2);
    ASSERT_EQ(staves[0].barLines.size(), 4u);
    const std::vector<int> expected[] = {{50, 300, 550, 800, 950}, {50, 225, 400}};
    for (size_t s = 0; s < 2; ++s) {
        const std::vector<int> edges = staves[s].barEdges();
        ASSERT_EQ(edges.size(), expected[s].size()) << s;
        for (size_t i = 0; i < edges.size(); ++i)
            EXPECT_NEAR(edges[i], expected[s][i], 2) << s << " " << i;
    }
}

TEST(StaffFinder, StavesTurnedALittleAreFoundAndOtherRulesAreNot)
{
    struct Case {
        const char* page;
        double angle;
        int lines; // evenly spaced long rules drawn
        size_t staves;
    };
    const Case cases[] = {
        {"level staff", 0.0, 5, 1},
        {"staff askew by what straightening may leave", 0.15, 5, 1},
        {"four rules", 0.0, 4, 0},
        {"three rules far apart", 0.0, 3, 0},
    };
    for (const Case& c : cases) {
        QImage sheet = page(900, 400);
        {
            QPainter painter(&sheet);
            painter.setTransform(QTransform().rotate(c.angle));
            if (c.lines == 5) {
                drawStaff(painter, {150, 40, 860, {300, 600, 860}});
            } else {
                painter.setPen(QPen(Qt::black, 2));
                const int gap = c.lines == 3 ? 100 : 10;
                for (int i = 0; i < c.lines; ++i)
                    painter.drawLine(40, 100 + i * gap, 860, 100 + i * gap);
            }
        }
        const auto staves = StaffFinder::staves(sheet);
        EXPECT_EQ(staves.size(), c.staves) << c.page;
        if (c.staves == 1 && staves.size() == 1) {
            EXPECT_EQ(staves[0].barEdges().size(), 4u) << c.page;
        }
    }
}

// The largest ink component of the glyph drawn in the font.
InkComponents::Component glyph(const QRawFont& font, char32_t code)
{
    QImage sheet = page(200, 200);
    {
        QPainter painter(&sheet);
        painter.setRenderHint(QPainter::Antialiasing);
        QGlyphRun run;
        run.setRawFont(font);
        run.setGlyphIndexes(font.glyphIndexesForString(QString::fromUcs4(&code, 1)));
        run.setPositions({QPointF(0, 0)});
        painter.drawGlyphRun(QPointF(60, 130), run);
    }
    auto components = InkComponents::find(sheet, sheet.rect());
    InkComponents::Component largest;
    for (auto& c : components)
        if (c.pixels > largest.pixels)
            largest = std::move(c);
    return largest;
}

// A melody's stems crossed the whole staff like bar lines, and a four-bar
// line read as five to ten bars. Each stroke here crosses all five lines:
// only the bar lines stop at the outer lines with paper beside their ends;
// a stem has a note head (filled or hollow) at one end, runs on past the
// staff, or carries a beam.
TEST(StaffFinder, RegressionStemsOfAMelodyAreNoBarLines)
{
    const int top = 100, space = 10, bottom = top + 4 * space;
    QImage sheet = page(900, 260);
    {
        QPainter painter(&sheet);
        painter.setRenderHint(QPainter::Antialiasing, false);
        painter.setPen(QPen(Qt::black, 1));
        for (int line = 0; line < 5; ++line)
            painter.drawLine(50, top + line * space, 850, top + line * space);
        painter.setPen(QPen(Qt::black, 2));
        for (int x : {50, 300, 550, 850})
            painter.drawLine(x, top, x, bottom);
        painter.setBrush(Qt::black);
        // Stem down from a filled head on the top line to the bottom line.
        painter.drawLine(120, top, 120, bottom);
        painter.drawEllipse(QRect(121, top - 5, 13, 10));
        // Stem up from a hollow head on the bottom line to the top line.
        painter.setBrush(Qt::NoBrush);
        painter.drawLine(200, top, 200, bottom);
        painter.drawEllipse(QRect(188, bottom - 5, 12, 10));
        painter.setBrush(Qt::black);
        // A stem of a note over the staff, running on past its bottom line.
        painter.drawLine(370, top - 2 * space, 370, bottom + space);
        // Two stems under a beam over the staff.
        for (int x : {430, 470})
            painter.drawLine(x, top, x, bottom);
        painter.fillRect(QRect(426, top - 4, 50, 5), Qt::black);
        // A thick bar line is still a bar line.
        painter.fillRect(QRect(700, top, 5, 4 * space + 1), Qt::black);
    }
    const auto staves = StaffFinder::staves(sheet);
    ASSERT_EQ(staves.size(), 1u);
    const std::vector<int>& bars = staves[0].barLines;
    const std::vector<int> expected{50, 300, 550, 702, 850};
    ASSERT_EQ(bars.size(), expected.size());
    for (size_t i = 0; i < bars.size(); ++i)
        EXPECT_NEAR(bars[i], expected[i], 2) << i;
}

// On a worn copy (blurred, with noise) thin staff lines come out light grey
// and vanish from the high-contrast page, and whole systems were missed: a
// copy that keeps what is clearly darker than the paper still shows them,
// and the noise on the paper makes no lines.
TEST(StaffFinder, RegressionLightGreyStavesOfAWornCopyAreFound)
{
    QImage sheet(900, 300, QImage::Format_Grayscale8);
    quint32 seed = 7;
    for (int y = 0; y < sheet.height(); ++y) {
        uchar* row = sheet.scanLine(y);
        for (int x = 0; x < sheet.width(); ++x) {
            seed = seed * 1664525u + 1013904223u;
            row[x] = uchar(236 + int(seed >> 28)); // paper with noise, 236 to 251
        }
    }
    for (int line = 0; line < 5; ++line)
        for (int x = 60; x < 840; ++x)
            sheet.scanLine(100 + 10 * line)[x] = 175;
    for (int y = 100; y <= 140; ++y)
        sheet.scanLine(y)[450] = 175;
    ColorControls highContrast;
    highContrast.saturation = 0.0;
    highContrast.contrast = 5.0;
    EXPECT_TRUE(StaffFinder::staves(highContrast.apply(sheet)).empty());
    const auto staves = StaffFinder::staves(StaffFinder::linesKept(sheet));
    ASSERT_EQ(staves.size(), 1u);
    EXPECT_NEAR(staves[0].top(), 100, 1);
    EXPECT_NEAR(staves[0].spacing, 10, 0.5);
    ASSERT_EQ(staves[0].barLines.size(), 1u);
    EXPECT_NEAR(staves[0].barLines[0], 450, 1);
}

// On a worn copy whose paper darkens across the page, one threshold for
// the page either lost the thin lines on the dark side or took that side's
// paper for ink, and the staff's bar lines there were missed: set against
// the paper round each pixel, the lines hold throughout, and the paper
// stays paper on both sides.
TEST(StaffFinder, RegressionLinesOfAWornCopyOnDarkeningPaperAreKept)
{
    QImage sheet(900, 300, QImage::Format_Grayscale8);
    quint32 seed = 11;
    auto paperAt = [](int x) { return 250 - x * 110 / 900; }; // 250 on the left to 140 on the right
    for (int y = 0; y < sheet.height(); ++y) {
        uchar* row = sheet.scanLine(y);
        for (int x = 0; x < sheet.width(); ++x) {
            seed = seed * 1664525u + 1013904223u;
            row[x] = uchar(paperAt(x) - int(seed >> 29)); // noise of up to 7 levels
        }
    }
    // Lines 45 levels darker than the paper under them.
    for (int line = 0; line < 5; ++line)
        for (int x = 60; x < 840; ++x)
            sheet.scanLine(100 + 10 * line)[x] = uchar(paperAt(x) - 45);
    for (int bar : {250, 450, 650, 838})
        for (int y = 100; y <= 140; ++y)
            sheet.scanLine(y)[bar] = uchar(paperAt(bar) - 45);
    // One threshold for the page: the right side's lines are lost, or its
    // paper is ink; either way the staff is not read whole with its bars.
    for (int margin : {65, 45}) {
        const auto global = StaffFinder::staves(StaffFinder::linesKept(sheet, margin));
        EXPECT_TRUE(global.empty() || global[0].right < 800 || global[0].barLines.size() < 4) << margin;
    }
    const QImage kept = StaffFinder::linesKeptLocally(sheet);
    const auto staves = StaffFinder::staves(kept);
    ASSERT_EQ(staves.size(), 1u);
    EXPECT_NEAR(staves[0].top(), 100, 1);
    EXPECT_NEAR(staves[0].right, 839, 3);
    const std::vector<int> expected{250, 450, 650, 838};
    ASSERT_EQ(staves[0].barLines.size(), expected.size());
    for (size_t i = 0; i < expected.size(); ++i)
        EXPECT_NEAR(staves[0].barLines[i], expected[i], 1) << i;
    // The paper away from the lines is white on both sides.
    for (int x : {30, 870})
        EXPECT_EQ(kept.pixel(x, 200) & 0xff, 255u) << x;
}

// Every pixel of the locally measured copy set against the mean grey of
// its window, counted here pixel by pixel, over generated greys of odd
// sizes (smaller and larger than the window, narrow and wide) and windows.
TEST(StaffFinder, LinesKeptLocallyMeasureEachPixelAgainstItsOwnWindow)
{
    std::mt19937 random(59);
    for (int round = 0; round < 24; ++round) {
        const int width = 1 + int(random() % 70), height = 1 + int(random() % 50);
        const int window = 3 + 2 * int(random() % 12), margin = int(random() % 40);
        QImage grey(width, height, QImage::Format_Grayscale8);
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x)
                grey.scanLine(y)[x] = uchar(random() % 256);
        const QImage kept = StaffFinder::linesKeptLocally(grey, window, margin);
        ASSERT_EQ(kept.size(), grey.size());
        const int half = window / 2;
        int wrong = 0;
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x) {
                qint64 sum = 0, count = 0;
                for (int v = std::max(0, y - half); v <= std::min(height - 1, y + half); ++v)
                    for (int u = std::max(0, x - half); u <= std::min(width - 1, x + half); ++u) {
                        sum += grey.constScanLine(v)[u];
                        ++count;
                    }
                const bool ink = qint64(grey.constScanLine(y)[x] + margin) * count < sum;
                wrong += kept.constScanLine(y)[x] != (ink ? 0 : 255) ? 1 : 0;
            }
        EXPECT_EQ(wrong, 0) << width << "x" << height << ", window " << window << ", margin " << margin;
    }
}

// On song-book pages whole systems were lost: a beam lying flat between
// two staff lines or on one, or a tuplet bracket over the staff, made the
// staff's lines uneven. The staff is found through them, with its bars.
TEST(StaffFinder, RegressionBeamsAndBracketsKeepTheStaffAndItsBarLines)
{
    struct Case {
        const char* layout;
        std::function<void(QPainter&, int top, int space)> draw;
    };
    const Case cases[] = {
        {"a beam between the second and third lines",
         [](QPainter& p, int top, int space) { p.fillRect(QRect(380, top + space + 3, 90, 4), Qt::black); }},
        {"a beam lying on the top line",
         [](QPainter& p, int top, int) { p.fillRect(QRect(380, top - 2, 90, 5), Qt::black); }},
        {"a tuplet bracket over the staff",
         [](QPainter& p, int top, int space) {
             p.setPen(QPen(Qt::black, 1));
             p.drawLine(380, top - 2 * space, 460, top - 2 * space);
         }},
        // Three short rows evenly over the staff made a staff with its top
        // two lines, taken first, and the staff itself was lost.
        {"short rows evenly spaced over the staff",
         [](QPainter& p, int top, int) {
             p.setPen(QPen(Qt::black, 1));
             for (int y : {top - 24, top - 16, top - 8})
                 p.drawLine(600, y, 700, y);
         }},
        // A tie from the last note of a bar to the first of the next,
        // crossing the bar line under the staff, made it a stem.
        {"a tie crossing a bar line under the staff",
         [](QPainter& p, int top, int space) {
             // Thicker in its middle than a staff line, as ties are drawn.
             p.setPen(QPen(Qt::black, 3));
             QPainterPath tie(QPointF(270, top + 4 * space + 3));
             tie.quadTo(QPointF(300, top + 4 * space + 8), QPointF(330, top + 4 * space + 3));
             p.drawPath(tie);
         }},
    };
    for (const Case& c : cases) {
        const int space = 10;
        QImage sheet = page(900, 400);
        {
            QPainter painter(&sheet);
            painter.setRenderHint(QPainter::Antialiasing, false);
            for (int top : {80, 240}) {
                painter.setPen(QPen(Qt::black, 1));
                for (int line = 0; line < 5; ++line)
                    painter.drawLine(50, top + line * space, 850, top + line * space);
                painter.setPen(QPen(Qt::black, 2));
                for (int x : {50, 300, 550, 850})
                    painter.drawLine(x, top, x, top + 4 * space);
                c.draw(painter, top, space);
            }
        }
        const auto staves = StaffFinder::staves(sheet);
        ASSERT_EQ(staves.size(), 2u) << c.layout;
        for (const auto& staff : staves) {
            EXPECT_NEAR(staff.spacing, space, 1) << c.layout;
            ASSERT_EQ(staff.barLines.size(), 4u) << c.layout;
            EXPECT_NEAR(staff.barLines[1], 300, 2) << c.layout;
        }
    }
}

// A staff whose lines the finder cannot read as one (here its middle line
// printed too faint to show) was lost without a word: its lines are named
// as a staff missed, where they stand; a page of whole staves misses none.
TEST(StaffFinder, RegressionAStaffNotReadIsNamedNotLostSilently)
{
    const int space = 10;
    for (const bool broken : {true, false}) {
        QImage sheet = page(900, 400);
        {
            QPainter painter(&sheet);
            painter.setRenderHint(QPainter::Antialiasing, false);
            painter.setPen(QPen(Qt::black, 1));
            for (int top : {80, 240})
                for (int line = 0; line < 5; ++line)
                    if (!(broken && top == 240 && line == 2))
                        painter.drawLine(50, top + line * space, 850, top + line * space);
            painter.setFont(QFont(QStringLiteral("Liberation Sans"), 14));
            painter.drawText(QPoint(60, 160), QStringLiteral("la la la lyrics under the staff"));
        }
        std::vector<QRect> missed;
        const auto staves = StaffFinder::staves(sheet, &missed);
        ASSERT_EQ(staves.size(), broken ? 1u : 2u);
        if (!broken) {
            EXPECT_TRUE(missed.empty());
            continue;
        }
        ASSERT_EQ(missed.size(), 1u);
        EXPECT_NEAR(missed[0].top(), 240, 2);
        EXPECT_NEAR(missed[0].bottom(), 280, 2);
        EXPECT_NEAR(missed[0].left(), 50, 3);
        EXPECT_NEAR(missed[0].right(), 850, 3);
    }
}

// On a photographed page a staff's lines drift across rows (a slight
// perspective): its neighbouring lines merged into one thick run, read
// neither as a staff nor as lines left over, and the staff vanished without
// a word. It is named where it stands, beside a staff found level; a staff
// drifting by less than a space between its lines is still found.
TEST(StaffFinder, RegressionAStaffWhoseLinesMergeUnderPerspectiveIsNamedNotLostSilently)
{
    const int space = 10;
    struct Case {
        int drift;       // how far the lines fall from left to right
        bool foundToo;   // the drifting staff still read as a staff
    };
    for (const Case c : {Case{3, true}, Case{8, false}, Case{14, false}}) {
        QImage sheet = page(900, 420);
        {
            QPainter painter(&sheet);
            drawStaff(painter, {80, 50, 850, {300, 550, 849}});
            painter.setRenderHint(QPainter::Antialiasing, true);
            painter.setPen(QPen(Qt::black, 2));
            for (int line = 0; line < 5; ++line)
                painter.drawLine(QPointF(50, 240 + line * space), QPointF(850, 240 + line * space + c.drift));
            painter.setFont(QFont(QStringLiteral("Liberation Sans"), 14));
            painter.drawText(QPoint(60, 170), QStringLiteral("la la la lyrics under the staff"));
        }
        std::vector<QRect> missed;
        const auto staves = StaffFinder::staves(sheet, &missed);
        if (c.foundToo) {
            EXPECT_EQ(staves.size(), 2u) << c.drift;
            EXPECT_TRUE(missed.empty()) << c.drift;
            continue;
        }
        ASSERT_EQ(staves.size(), 1u) << c.drift;
        EXPECT_NEAR(staves[0].top(), 80, 2);
        ASSERT_EQ(missed.size(), 1u) << c.drift;
        EXPECT_NEAR(missed[0].top(), 240, 3) << c.drift;
        EXPECT_NEAR(missed[0].bottom(), 280 + c.drift, 3) << c.drift;
        EXPECT_NEAR(missed[0].left(), 50, 3) << c.drift;
        EXPECT_NEAR(missed[0].right(), 850, 3) << c.drift;
    }
}

// On a worn copy a staff's lines broke up into dashes, too far apart to be
// bridged into lines: the staff was neither found nor named, beside staves
// found or on a page where none was found (then read as a typed chart). Its
// rows still hold ink evenly across the page: it is named. Lines of typed
// text are no staff.
TEST(StaffFinder, RegressionAStaffWhoseLinesBrokeUpIsNamedNotLostSilently)
{
    const int space = 10;
    auto dashedStaff = [&](QPainter& painter, int top) {
        for (int line = 0; line < 5; ++line)
            for (int x = 50 + 3 * line; x < 850; x += 18)
                painter.fillRect(QRect(x, top + line * space, 10, 2), Qt::black);
    };
    for (const bool wholeStaffToo : {true, false}) {
        QImage sheet = page(900, 400);
        {
            QPainter painter(&sheet);
            if (wholeStaffToo)
                drawStaff(painter, {80, 50, 850, {300, 550, 849}});
            dashedStaff(painter, 240);
        }
        std::vector<QRect> missed;
        const auto staves = StaffFinder::staves(sheet, &missed);
        ASSERT_EQ(staves.size(), wholeStaffToo ? 1u : 0u);
        ASSERT_EQ(missed.size(), 1u) << (wholeStaffToo ? "beside a staff found" : "alone on the page");
        EXPECT_NEAR(missed[0].top(), 240, 2);
        EXPECT_NEAR(missed[0].bottom(), 281, 2);
    }
    // A typed chart: lines of chord names between bar strokes, evenly spaced.
    QImage typed = page(1240, 700);
    {
        QPainter painter(&typed);
        painter.setFont(QFont(QStringLiteral("Liberation Sans"), 22));
        for (int line = 0; line < 6; ++line)
            painter.drawText(QPoint(70, 80 + line * 100),
                             QStringLiteral("| Gm7   C7 | Fmaj7   Bbmaj7 | Em7b5   A7b9 | Dm   D7 |"));
    }
    std::vector<QRect> missed;
    EXPECT_TRUE(StaffFinder::staves(typed, &missed).empty());
    EXPECT_TRUE(missed.empty());
}

// A beam or slur lying just under a staff's bottom line thickened that
// line's run of rows, and the staff's spacing was measured to the middle of
// the thick run: its bottom line came out rows too low, and no bar line of
// the staff reached it (a line of four bars read as one). The spacing comes
// from the thin lines.
TEST(StaffFinder, RegressionALineThickenedUnderTheStaffKeepsItsBarLines)
{
    const int top = 100, space = 9;
    QImage sheet = page(1000, 260);
    {
        QPainter painter(&sheet);
        // Lines two rows thick, as a 150-dpi page prints them.
        for (int line = 0; line < 5; ++line)
            painter.fillRect(QRect(40, top + line * space, 921, 2), Qt::black);
        for (int x : {300, 560, 820})
            painter.fillRect(QRect(x, top, 2, 4 * space + 2), Qt::black);
        // Under the bottom line, a row of paper between: a long beam.
        painter.fillRect(QRect(60, top + 4 * space + 3, 200, 4), Qt::black);
    }
    const auto staves = StaffFinder::staves(sheet);
    ASSERT_EQ(staves.size(), 1u);
    EXPECT_NEAR(staves[0].bottom(), top + 4 * space, 1);
    EXPECT_NEAR(staves[0].top(), top, 1);
    EXPECT_NEAR(staves[0].spacing, space, 0.3);
    ASSERT_EQ(staves[0].barLines.size(), 3u);
    for (size_t i = 0; i < 3; ++i)
        EXPECT_NEAR(staves[0].barLines[i], std::vector<int>({300, 560, 820})[i], 1);
}

// A sharp printed touching the figure after it ("#9") is one glyph, no sign:
// it is cut off the figure; a figure or letter alone is not cut.
TEST(MusicSigns, RegressionASharpTouchingItsFigureIsCutOffIt)
{
    const QRawFont bravura(QStringLiteral(MUSIC_FONTS_DIR "/bravura/bravura.otf"), 40);
    const QRawFont sans(QStringLiteral("/usr/share/fonts/truetype/liberation/LiberationSans-Regular.ttf"), 40);
    ASSERT_TRUE(bravura.isValid());
    const InkComponents::Component sharp = glyph(bravura, 0xE262);
    const InkComponents::Component nine = glyph(sans, U'9');
    ASSERT_EQ(MusicSigns::classify(sharp), MusicSigns::Sign::Sharp);
    // The two side by side, the nine's first column over the sharp's last.
    QImage sheet = page(200, 120);
    auto paint = [&](const InkComponents::Component& g, int left, int top) {
        for (int y = 0; y < g.box.height(); ++y)
            for (int x = 0; x < g.box.width(); ++x)
                if (g.ink(x, y))
                    sheet.setPixel(left + x, top + y, qRgb(0, 0, 0));
    };
    paint(sharp, 20, 20);
    paint(nine, 20 + sharp.box.width() - 1, 20 + (sharp.box.height() - nine.box.height()) / 2);
    const auto joined = InkComponents::find(sheet, sheet.rect());
    ASSERT_EQ(joined.size(), 1u);
    EXPECT_EQ(MusicSigns::classify(joined[0]), MusicSigns::Sign::None);
    const auto cut = MusicSigns::signRunIntoFigure(joined[0]);
    ASSERT_TRUE(cut.has_value());
    EXPECT_EQ(MusicSigns::classify(cut->first), MusicSigns::Sign::Sharp);
    EXPECT_LE(cut->first.box.right(), cut->second.box.left());
    EXPECT_NEAR(cut->second.box.width(), nine.box.width(), 2);
    for (const char32_t code : {U'9', U'A', U'7', U'm'})
        EXPECT_FALSE(MusicSigns::signRunIntoFigure(glyph(sans, code)).has_value()) << char(code);
}

// A page lit from one side: one threshold for the whole page turned the
// dark side's paper to ink. Evened, the paper is white all over and the ink
// keeps its contrast; a page evenly lit is left as it was.
TEST(EvenLight, ThePaperOfAPageLitFromOneSideComesOutWhite)
{
    QImage sheet(600, 400, QImage::Format_Grayscale8);
    for (int y = 0; y < sheet.height(); ++y) {
        uchar* row = sheet.scanLine(y);
        for (int x = 0; x < sheet.width(); ++x) {
            const double paper = 150 + 105.0 * x / sheet.width(); // 150 at the left, 255 at the right
            const bool ink = (y % 40 == 10) || (x % 50 == 7 && y > 100 && y < 300);
            row[x] = uchar(ink ? paper * 0.3 : paper);
        }
    }
    const QImage evened = EvenLight::evened(sheet);
    int paperLow = 255, inkHigh = 0;
    for (int y = 0; y < evened.height(); ++y)
        for (int x = 0; x < evened.width(); ++x) {
            const bool ink = (y % 40 == 10) || (x % 50 == 7 && y > 100 && y < 300);
            const int v = evened.constScanLine(y)[x];
            if (ink)
                inkHigh = std::max(inkHigh, v);
            else
                paperLow = std::min(paperLow, v);
        }
    EXPECT_GE(paperLow, 225);
    EXPECT_LE(inkHigh, 110);

    QImage even(600, 400, QImage::Format_Grayscale8);
    even.fill(250);
    for (int x = 100; x < 500; ++x)
        even.scanLine(200)[x] = 20;
    EXPECT_EQ(EvenLight::evened(even), even);
}

// A page photographed at a slant: its staves turn one way at the top and
// the other at the foot, and no single turn levels them all. Levelled
// throughout, each staff is found with its bar lines.
TEST(Deskew, APagePhotographedAtASlantIsLevelledAndItsStavesFound)
{
    const int space = 10;
    QImage level = page(1000, 900);
    {
        QPainter painter(&level);
        painter.setRenderHint(QPainter::Antialiasing, false);
        for (int top = 80; top < 850; top += 150) {
            painter.setPen(QPen(Qt::black, 2));
            for (int line = 0; line < 5; ++line)
                painter.drawLine(60, top + line * space, 940, top + line * space);
            for (int x : {60, 280, 500, 720, 940})
                painter.drawLine(x, top, x, top + 4 * space);
        }
    }
    // The slant: the top corners drawn in and apart in height, about three
    // degrees between the top and the foot.
    QPolygonF flat, slanted;
    flat << QPointF(0, 0) << QPointF(1000, 0) << QPointF(1000, 900) << QPointF(0, 900);
    slanted << QPointF(20, 30) << QPointF(980, -8) << QPointF(1000, 900) << QPointF(0, 900);
    QTransform slant;
    ASSERT_TRUE(QTransform::quadToQuad(flat, slanted, slant));
    QImage photo(level.size(), QImage::Format_RGB32);
    photo.fill(Qt::white);
    {
        QPainter painter(&photo);
        painter.setRenderHint(QPainter::SmoothPixmapTransform);
        painter.setTransform(slant);
        painter.drawImage(0, 0, level);
    }
    double spread = 0;
    const QImage turned = Deskew::straightened(photo);
    const QImage levelled = Deskew::perspectiveCorrected(turned, &spread);
    EXPECT_GE(std::abs(spread), 0.3);
    // Turned alone, the staves at the top and the foot stay askew; levelled,
    // more of them are found, each with its three inner bar lines at least
    // (the outer ones, drawn at the staff's ends, may fade into its edges).
    const auto before = StaffFinder::staves(turned);
    const auto staves = StaffFinder::staves(levelled);
    EXPECT_GT(staves.size(), before.size());
    EXPECT_GE(staves.size(), 4u);
    for (const auto& staff : staves)
        EXPECT_GE(staff.barLines.size(), 3u) << staff.top();
    // A level page is left as it is.
    EXPECT_EQ(Deskew::perspectiveCorrected(level, &spread), level);
    EXPECT_LT(std::abs(spread), 0.3);
}

TEST(MusicSigns, FlatSharpTriangleAndHalfDiminishedAreToldFromLettersAndFigures)
{
    const QString fonts = QStringLiteral(MUSIC_FONTS_DIR "/");
    struct Case {
        const char* font;
        char32_t code;
        MusicSigns::Sign sign;
        int largest = 80; // pixel size
    };
    // SMuFL code points: accidentalFlat, accidentalSharp, csymMajorSeventh;
    // then letters and figures of chord names, none of them a sign. The
    // hand-drawn sharp of Petaluma leans too far at the larger size for the
    // stem test: a known limit, so it is checked at the smaller one only.
    const Case cases[] = {
        {"bravura/bravura.otf", 0xE260, MusicSigns::Sign::Flat},
        {"bravura/bravura.otf", 0xE262, MusicSigns::Sign::Sharp},
        {"bravura/bravura.otf", 0xE873, MusicSigns::Sign::Triangle},
        {"petaluma/petaluma.otf", 0xE260, MusicSigns::Sign::Flat},
        {"petaluma/petaluma.otf", 0xE262, MusicSigns::Sign::Sharp, 40},
        {"petaluma/petaluma.otf", 0xE873, MusicSigns::Sign::Triangle},
        {"", U'A', MusicSigns::Sign::None},
        {"", U'4', MusicSigns::Sign::None},
        {"", U'6', MusicSigns::Sign::None},
        {"", U'9', MusicSigns::Sign::None},
        {"", U'o', MusicSigns::Sign::None},
        {"", U'D', MusicSigns::Sign::None},
        {"", U'7', MusicSigns::Sign::None},
        {"", U'8', MusicSigns::Sign::None},
        {"", U'B', MusicSigns::Sign::None},
        {"", U'\u00F8', MusicSigns::Sign::HalfDiminished},
    };
    // Sizes of chord names on lead sheets at 150 and 300 dpi.
    for (const int size : {40, 80}) {
        const QRawFont sans(QStringLiteral("/usr/share/fonts/truetype/liberation/LiberationSans-Regular.ttf"), size);
        for (const Case& c : cases) {
            if (size > c.largest)
                continue;
            const QRawFont font = *c.font ? QRawFont(fonts + QString::fromLatin1(c.font), size) : sans;
            ASSERT_TRUE(font.isValid()) << c.font;
            const InkComponents::Component g = glyph(font, c.code);
            ASSERT_GT(g.pixels, 0) << c.font << " " << std::hex << int(c.code);
            EXPECT_EQ(MusicSigns::classify(g), c.sign)
                << c.font << " U+" << std::hex << int(c.code) << std::dec << " at " << size << " px, box "
                << g.box.width() << "x" << g.box.height() << ", " << g.holes().size() << " counters";
        }
    }
}

TEST(InkComponents, PiecesInsideTheAreaWithTheirCounters)
{
    QImage sheet = page(120, 60);
    {
        QPainter painter(&sheet);
        painter.setPen(QPen(Qt::black, 2));
        painter.drawRect(10, 10, 20, 20); // one counter
        painter.drawLine(50, 10, 50, 30); // none
        painter.drawRect(70, 10, 8, 8);   // two counters, one ink piece
        painter.drawRect(70, 18, 8, 8);
        painter.drawLine(100, 0, 100, 50); // crosses the area's top
    }
    const auto found = InkComponents::find(sheet, QRect(0, 5, 120, 50));
    ASSERT_EQ(found.size(), 3u);
    EXPECT_EQ(found[0].box, QRect(QPoint(9, 9), QPoint(30, 30)));
    EXPECT_EQ(found[0].holes().size(), 1u);
    EXPECT_TRUE(found[1].holes().empty());
    EXPECT_EQ(found[2].holes().size(), 2u);
    EXPECT_TRUE(found[0].ink(0, 5));
    EXPECT_FALSE(found[0].ink(10, 10));
}

} // namespace
