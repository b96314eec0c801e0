// Chord names over the staves of an engraved lead sheet: cut into words and
// pieces (raised extensions, music signs, bar numbers left out), spelled as
// chord symbols, and placed in the bars of their staff.
#include "Brevant/input/QRVLeadSheetReader.h"
#include "Brevant/input/QRVTextObjectListMaster.h"
#include "Platform/vision/BarStrokes.h"

#include <QFont>
#include <QGlyphRun>
#include <QPainter>
#include <QRawFont>

#include <cstring>
#include <string>

#include <gtest/gtest.h>

using plat::MusicSigns;

namespace {

using Sign = MusicSigns::Sign;

struct Part {
    Sign sign;
    const char* text;
};

// The chord symbol of a word whose pieces read as the parts: what follows
// the root and its sign is raised, as LilyPond prints it.
QString spelled(const std::vector<Part>& parts)
{
    QRVLeadSheetReader::Word word;
    std::vector<QString> texts;
    for (const Part& part : parts) {
        QRVLeadSheetReader::Piece piece;
        piece.sign = part.sign;
        piece.raised = !word.pieces.empty() && part.sign == Sign::None;
        word.pieces.push_back(piece);
        texts.push_back(QString::fromLatin1(part.text));
    }
    return QRVLeadSheetReader::chordText(word, texts);
}

// The chord names a page's staves read as, one space between them, through
// the recognition's letters, digits and chord signs.
std::string chordsReadFrom(const QImage& page, const std::vector<plat::StaffFinder::Staff>& staves)
{
    plat::TextRecognizer recognizer;
    recognizer.characterWhitelist =
        QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789#-/");
    QString error;
    const auto read = QRVLeadSheetReader::read(page, staves, recognizer, &error);
    if (!read)
        return "(not read: " + error.toStdString() + ")";
    QStringList chords;
    for (const auto& word : *read)
        chords << word.text;
    return chords.join(' ').toStdString();
}

TEST(QRVLeadSheetReader, PiecesSpellAChordSymbol)
{
    struct Case {
        std::vector<Part> parts;
        const char* chord;
    };
    const Case cases[] = {
        {{{Sign::None, "Gm"}, {Sign::None, "7"}}, "Gm7"},
        {{{Sign::None, "E"}, {Sign::Flat, ""}, {Sign::Triangle, ""}}, "Ebmaj7"},
        {{{Sign::None, "F"}, {Sign::Triangle, ""}, {Sign::None, "9"}}, "Fmaj9"},
        {{{Sign::None, "D"}, {Sign::None, "7"}, {Sign::Sharp, ""}, {Sign::None, "5"}}, "D7#5"},
        {{{Sign::None, "A"}, {Sign::Flat, ""}, {Sign::None, "7"}, {Sign::Sharp, ""}, {Sign::None, "11"}}, "Ab7#11"},
        // A bar number read together with the root goes; a number alone stays
        // (it is no chord, and is reported as not read).
        {{{Sign::None, "5Cm"}, {Sign::None, "7"}}, "Cm7"},
        {{{Sign::None, "13"}}, "13"},
        {{{Sign::None, "B m"}, {Sign::None, "7"}, {Sign::Flat, ""}, {Sign::None, "5"}}, "Bm7b5"},
        // LilyPond's small raised words and signs as recognition misreads
        // them: "sus" with figures for its s, a diminished circle as O or
        // 0, a triangle run into its figure, the ninth it lists before a
        // thirteenth or an eleventh.
        {{{Sign::None, "F"}, {Sign::None, "5us4"}}, "Fsus4"},
        {{{Sign::None, "C"}, {Sign::None, "75u84"}}, "C7sus4"},
        {{{Sign::None, "E"}, {Sign::Flat, ""}, {Sign::None, "Pus4"}}, "Ebsus4"},
        {{{Sign::None, "B"}, {Sign::None, "O7"}}, "Bo7"},
        {{{Sign::None, "F"}, {Sign::Sharp, ""}, {Sign::None, "07"}}, "F#o7"},
        {{{Sign::None, "F"}, {Sign::None, "P9"}}, "Fmaj9"},
        {{{Sign::None, "B"}, {Sign::Flat, ""}, {Sign::None, "9 13"}}, "Bb13"},
        {{{Sign::None, "C"}, {Sign::None, "m9 11"}}, "Cm11"},
        {{{Sign::None, "G"}, {Sign::None, "aug7"}}, "Gaug7"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(spelled(c.parts).toStdString(), c.chord);
}

// A raised 5 after a sharp read as the s of its shape ("G7#s"), and a
// triangle standing beside the root read as a P ("FP" "9"), were refused.
TEST(QRVLeadSheetReader, RegressionAFiveAfterASharpAndATriangleBesideTheRootAreSpelledRight)
{
    const struct {
        std::vector<Part> parts;
        const char* chord;
    } cases[] = {
        {{{Sign::None, "G"}, {Sign::None, "7#s"}}, "G7#5"},
        {{{Sign::None, "B"}, {Sign::None, "7bs"}}, "B7b5"},
        {{{Sign::None, "FP"}, {Sign::None, "9"}}, "Fmaj9"},
        {{{Sign::None, "F#P"}, {Sign::None, "7"}}, "F#maj7"},
        // Not a figure after a sign, and no P beside a root: left alone.
        {{{Sign::None, "A"}, {Sign::None, "bsus4"}}, "Absus4"},
        {{{Sign::None, "E"}, {Sign::None, "7sus4"}}, "E7sus4"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(spelled(c.parts).toStdString(), c.chord);
}

// Names MuseScore prints on one level were listed as no chord: "F#m7" read
// as "Fim7", "A/D" as "AWD" (the slash run into the root), "A7/Bb" as
// "A7VBb", "E7#9" as "E749", "Ab7" as "Abl". Where no name could hold the letter, it is
// the sign of its shape; where a name could, it stays.
TEST(QRVLeadSheetReader, RegressionSignsOfNamesPrintedOnOneLevelReadAsLetters)
{
    const struct {
        const char* read;
        const char* chord;
    } cases[] = {
        {"Fim7", "F#m7"},       {"Dim7b5", "D#m7b5"}, {"AWD", "A/D"},     {"A7VBb", "A7/Bb"},
        {"FUF#", "F/F#"},       {"E749", "E7#9"},     {"Db749", "Db7#9"}, {"Abl", "Ab7"},
        {"Abl#9", "Ab7#9"},     {"Cl", "C7"},
        // A diminished name, a "sus" and a bass after a real slash stay.
        {"Bdim7", "Bdim7"},     {"Gsus4", "Gsus4"},   {"Am7/G", "Am7/G"}, {"C7sus4", "C7sus4"},
        {"C7alt", "C7alt"},
    };
    for (const auto& c : cases) {
        QRVLeadSheetReader::Word word;
        word.pieces.emplace_back();
        EXPECT_EQ(QRVLeadSheetReader::chordText(word, {QString::fromLatin1(c.read)}).toStdString(), c.chord)
            << c.read;
    }
}

// Two names printed close together ("C7sus4" then "Co7" at the start of a
// bar) made one word, "C7sus4CO7", listed as no chord. A run standing on
// the line after raised figures, reading as a root letter, begins a new
// name; a bass after a slash, a letter after the root and a raised run
// after a sign do not.
TEST(QRVLeadSheetReader, RegressionTwoNamesPrintedCloseAreReadAsTwo)
{
    struct Raised {
        bool raised;
        Sign sign;
        const char* text;
    };
    const struct {
        std::vector<Raised> parts;
        std::vector<size_t> starts;
    } cases[] = {
        {{{false, Sign::None, "C"}, {true, Sign::None, "7sus4"}, {false, Sign::None, "C"}, {true, Sign::None, "O7"}},
         {0, 2}},
        {{{false, Sign::None, "A"}, {true, Sign::None, "7"}, {true, Sign::Sharp, ""}, {true, Sign::None, "9"},
          {false, Sign::None, "B"}, {false, Sign::Flat, ""}, {false, Sign::None, "m"}, {true, Sign::None, "7"}},
         {0, 4}},
        {{{false, Sign::None, "A"}, {true, Sign::None, "7"}, {false, Sign::None, "/D"}}, {0}},
        {{{false, Sign::None, "B"}, {false, Sign::Flat, ""}, {false, Sign::None, "m"}, {true, Sign::None, "7"}}, {0}},
        {{{false, Sign::None, "Cmaj7"}, {false, Sign::None, "D"}}, {0}},
    };
    for (const auto& c : cases) {
        QRVLeadSheetReader::Word word;
        std::vector<QString> texts;
        for (const Raised& part : c.parts) {
            QRVLeadSheetReader::Piece piece;
            piece.raised = part.raised;
            piece.sign = part.sign;
            word.pieces.push_back(piece);
            texts.push_back(QString::fromLatin1(part.text));
        }
        EXPECT_EQ(QRVLeadSheetReader::nameStarts(word, texts), c.starts) << c.parts.size() << " pieces";
    }
}

// A raised run holding a flat or sharp ("7#9", the sharp touching the 9) was
// read right but with no confidence, and listed as unsure. The sign is told
// by its shape and the run read again without it: where the figures with
// the sign put back spell the first reading, the two agree.
TEST(QRVLeadSheetReader, RegressionARunWithASharpAgreesWithItsFiguresReadAlone)
{
    auto character = [](Sign sign) {
        QRVLeadSheetReader::Piece piece;
        piece.sign = sign;
        return piece;
    };
    const std::vector<QRVLeadSheetReader::Piece> run{character(Sign::None), character(Sign::Sharp),
                                                     character(Sign::None)};
    EXPECT_EQ(QRVLeadSheetReader::withSignsPutBack(run, QStringLiteral("79")), QStringLiteral("7#9"));
    // Letters that do not match the characters one for one spell nothing.
    EXPECT_TRUE(QRVLeadSheetReader::withSignsPutBack(run, QStringLiteral("7")).isEmpty());
    EXPECT_TRUE(QRVLeadSheetReader::withSignsPutBack(run, QStringLiteral("719")).isEmpty());
    EXPECT_TRUE(QRVLeadSheetReader::agrees(QStringLiteral("7#9"), QStringLiteral("7 #9")));
    EXPECT_TRUE(QRVLeadSheetReader::agrees(QStringLiteral("7sus4"), QStringLiteral("75u84")));
    EXPECT_FALSE(QRVLeadSheetReader::agrees(QStringLiteral("7#9"), QStringLiteral("7#5")));
    EXPECT_FALSE(QRVLeadSheetReader::agrees(QString(), QString()));
}

void drawGlyph(QPainter& painter, const QRawFont& font, char32_t code, QPointF at)
{
    QGlyphRun run;
    run.setRawFont(font);
    run.setGlyphIndexes(font.glyphIndexesForString(QString::fromUcs4(&code, 1)));
    run.setPositions({QPointF(0, 0)});
    painter.drawGlyphRun(at, run);
}

// A white page 320 pixels high with a staff at rows 200 to 240 (lines 10
// pixels apart, pen wide) from column left to right, and bar lines across
// it at the columns given.
QImage pageWithStaff(int width, int left, int right, const std::vector<int>& barLines, int pen)
{
    QImage page(width, 320, QImage::Format_RGB32);
    page.fill(Qt::white);
    QPainter painter(&page);
    painter.setPen(QPen(Qt::black, pen));
    for (int line = 0; line < 5; ++line)
        painter.drawLine(left, 200 + line * 10, right, 200 + line * 10);
    for (int x : barLines)
        painter.drawLine(x, 200, x, 240);
    return page;
}

// A staff at rows 200 to 240 (lines 10 pixels apart) from column 100 to 900,
// a title far above it, the bar number "5" left of it, and over it "Gm" with
// a raised "7" and "E" with a flat and a raised triangle of the music font.
QImage leadSheetLine()
{
    QImage page = pageWithStaff(1000, 100, 900, {500, 900}, 2);
    QPainter painter(&page);
    painter.setPen(Qt::black);
    QFont sans(QStringLiteral("Liberation Sans"));
    sans.setPixelSize(30);
    painter.setFont(sans);
    painter.drawText(QPoint(300, 60), QStringLiteral("Minor Blues in G"));
    sans.setPixelSize(18);
    painter.setFont(sans);
    painter.drawText(QPoint(110, 185), QStringLiteral("Gm"));
    painter.drawText(QPoint(520, 185), QStringLiteral("E"));
    sans.setPixelSize(12);
    painter.setFont(sans);
    painter.drawText(QPoint(70, 198), QStringLiteral("5"));
    painter.drawText(QPoint(140, 176), QStringLiteral("7"));
    const QRawFont bravura(QStringLiteral(MUSIC_FONTS_DIR "/bravura/bravura.otf"), 32);
    drawGlyph(painter, bravura, 0xE260, QPointF(534, 183));
    drawGlyph(painter, bravura, 0xE873, QPointF(545, 175));
    return page;
}

TEST(QRVLeadSheetReader, TheLineOverAStaffIsCutIntoWordsAndPieces)
{
    const QImage page = leadSheetLine();
    const auto staves = plat::StaffFinder::staves(page);
    ASSERT_EQ(staves.size(), 1u);
    const auto words = QRVLeadSheetReader::words(page, staves[0], 0);
    ASSERT_EQ(words.size(), 2u);
    // "Gm" on the line, "7" raised; the bar number and the title are left out.
    ASSERT_EQ(words[0].pieces.size(), 2u);
    EXPECT_FALSE(words[0].pieces[0].raised);
    EXPECT_EQ(words[0].pieces[0].glyphs.size(), 2u);
    EXPECT_TRUE(words[0].pieces[1].raised);
    EXPECT_GT(words[0].box.left(), 100);
    EXPECT_GT(words[0].box.top(), 150);
    // "E", its flat, the triangle.
    ASSERT_EQ(words[1].pieces.size(), 3u);
    EXPECT_EQ(words[1].pieces[1].sign, Sign::Flat);
    EXPECT_EQ(words[1].pieces[2].sign, Sign::Triangle);
    EXPECT_TRUE(words[1].pieces[2].raised);
    // A piece is drawn alone for recognition, grown to about 36 pixels.
    const QImage piece = QRVLeadSheetReader::pieceImage(words[0].pieces[0]);
    EXPECT_NEAR(piece.height(), 36 + 32, 2);

    plat::TextRecognizer recognizer;
    QString error;
    const auto chords = QRVLeadSheetReader::read(page, staves, recognizer, &error);
    ASSERT_TRUE(chords.has_value()) << error.toStdString();
    ASSERT_EQ(chords->size(), 2u);
    EXPECT_EQ((*chords)[0].text.toStdString(), "Gm7");
    EXPECT_EQ((*chords)[1].text.toStdString(), "Ebmaj7");
}

// A glyph of the page as a component: its box at (left, top), the columns
// before inkColumns inked on every row.
plat::InkComponents::Component glyphAt(int left, int top, int width, int height, int inkColumns)
{
    plat::InkComponents::Component c;
    c.box = QRect(left, top, width, height);
    c.mask.assign(size_t(width * height), 0);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < inkColumns; ++x)
            c.mask[size_t(y * width + x)] = 1;
    c.pixels = inkColumns * height;
    return c;
}

// The small letters of a blurred, noisy copy cut at one grey lost their
// shape (a worn MuseScore page read a third of its names): a run is drawn
// for the recognition in the greys the page prints it in, its ink and the
// pixels touching it, stretched from the darkest to white; paper further
// off stays white whatever lies there, and a root set before the run takes
// its greys from where the page prints it.
TEST(QRVLeadSheetReader, RegressionARunIsDrawnInTheGreysThePagePrintsItIn)
{
    QImage grey(60, 30, QImage::Format_Grayscale8);
    grey.fill(255);
    auto set = [&](int x, int y, int value) { grey.scanLine(y)[x] = uchar(value); };
    for (int y = 10; y < 16; ++y) {
        for (int x = 20; x < 23; ++x)
            set(x, y, 120);
        set(23, y, 200); // the glyph's blurred edge
        set(24, y, 0);   // a speck two columns off its ink
        for (int x = 2; x < 5; ++x)
            set(x, y, 40); // the root, printed far left
    }
    set(21, 12, 60);
    QRVLeadSheetReader::Piece run;
    run.glyphs.push_back(glyphAt(20, 10, 5, 6, 3));
    const int margin = 16; // the paper round a drawn piece
    // At its own size (height 6): pixel (x, y) of the box is drawn at
    // margin + (x, y).
    const QImage cut = QRVLeadSheetReader::pieceImage(run, 6);
    const QImage shaded = QRVLeadSheetReader::pieceImage(run, 6, grey);
    auto at = [&](const QImage& image, int x, int y) { return int(image.pixelColor(margin + x, margin + y).value()); };
    struct Case {
        int x, y, cutGrey, shadedGrey;
    };
    const Case cases[] = {
        {1, 2, 0, 0},                          // the darkest ink
        {0, 0, 0, 255 * (120 - 60) / 195},     // ink
        {3, 0, 255, 255 * (200 - 60) / 195},   // the edge touching the ink
        {4, 0, 255, 255},                      // the speck beyond it
    };
    for (const Case& c : cases) {
        EXPECT_NEAR(at(cut, c.x, c.y), c.cutGrey, 2) << c.x << "," << c.y;
        EXPECT_NEAR(at(shaded, c.x, c.y), c.shadedGrey, 2) << c.x << "," << c.y;
    }

    QRVLeadSheetReader::Piece root;
    root.glyphs.push_back(glyphAt(2, 10, 3, 6, 3));
    const QRVLeadSheetReader::Piece joined = QRVLeadSheetReader::withRoot(run, root);
    ASSERT_EQ(joined.glyphs.size(), 2u);
    const int rootColumn = joined.glyphs.front().box.left() - joined.box().left();
    const QImage withRoot = QRVLeadSheetReader::pieceImage(joined, 6, grey);
    EXPECT_NEAR(at(withRoot, rootColumn + 1, 3), 0, 2);
    EXPECT_NEAR(at(withRoot, joined.glyphs.back().box.left() - joined.box().left(), 0), 255 * (120 - 40) / 215, 2);
}

// A glyph drawn as rows of text ('#' ink), its box's top left at (left, 0).
plat::InkComponents::Component drawnGlyph(int left, const std::vector<const char*>& rows)
{
    plat::InkComponents::Component c;
    const int width = int(std::strlen(rows.front()));
    c.box = QRect(left, 0, width, int(rows.size()));
    c.mask.assign(size_t(width) * rows.size(), 0);
    for (size_t y = 0; y < rows.size(); ++y)
        for (int x = 0; x < width && rows[y][x]; ++x)
            if (rows[y][x] == '#') {
                c.mask[y * size_t(width) + size_t(x)] = 1;
                ++c.pixels;
            }
    return c;
}

// On a blurred copy the flat of "m7b5" or "7b9" fills in (no counter left to
// tell it by) and the recognition passes over it: "Dm75", "C79" were listed
// on every worn MuseScore page. The sign standing before the last figure,
// alone or run into the 7, is told by where its ink lies and put back.
TEST(QRVLeadSheetReader, RegressionASignABlurredCopyFilledInIsPutBack)
{
    const std::vector<const char*> seven{"#######", "#######", "     ##", "     ##", "    ## ", "    ## ", "   ##  ",
                                         "   ##  ", "  ##   ", "  ##   ", "  ##   ", " ##    ", " ##    ", " ##    "};
    const std::vector<const char*> flat{"#    ", "#    ", "#    ", "#    ", "#    ", "#    ", "#    ",
                                        "###  ", "#####", "#####", "#####", "#### ", "###  ", "##   "};
    const std::vector<const char*> sharp{" #  # ", " #  # ", " #  # ", " #  # ", "######", "######", " #  # ",
                                         " #  # ", "######", "######", " #  # ", " #  # ", " #  # ", " #  # "};
    const std::vector<const char*> ring{" #### ", "######", "##  ##", "##  ##", "##  ##", "##  ##", "##  ##",
                                        "##  ##", "##  ##", "##  ##", "##  ##", "##  ##", "######", " #### "};
    const std::vector<const char*> figure(14, "######");
    std::vector<const char*> sevenWithFlat;
    std::vector<std::string> joined;
    for (size_t y = 0; y < seven.size(); ++y)
        joined.push_back(std::string(seven[y]) + flat[y]);
    for (const std::string& row : joined)
        sevenWithFlat.push_back(row.c_str());
    auto run = [](std::vector<plat::InkComponents::Component> glyphs) {
        QRVLeadSheetReader::Piece piece;
        piece.glyphs = std::move(glyphs);
        return piece;
    };
    struct Case {
        const char* name;
        QRVLeadSheetReader::Piece run;
        const char* read;
        const char* spelled;
    };
    const Case cases[] = {
        {"a flat alone", run({drawnGlyph(0, seven), drawnGlyph(10, flat), drawnGlyph(18, figure)}), "75", "7b5"},
        {"a sharp alone", run({drawnGlyph(0, seven), drawnGlyph(10, sharp), drawnGlyph(19, figure)}), "7 9", "7#9"},
        {"a flat run into the 7", run({drawnGlyph(0, sevenWithFlat), drawnGlyph(15, figure)}), "75", "7b5"},
        // What stands there is no sign, or nothing was passed over.
        {"a ring", run({drawnGlyph(0, seven), drawnGlyph(10, ring), drawnGlyph(19, figure)}), "75", "75"},
        {"no character more", run({drawnGlyph(0, seven), drawnGlyph(10, figure)}), "79", "79"},
        {"no 7 before the figure", run({drawnGlyph(0, figure), drawnGlyph(10, flat), drawnGlyph(18, figure)}), "65",
         "65"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(QRVLeadSheetReader::withLostSignPutBack(c.run, QString::fromLatin1(c.read)).remove(' '),
                  QString::fromLatin1(c.spelled))
            << c.name;
}

TEST(QRVTextObjectListMaster, ChordNamesOverStavesFillTheStaffBarsAndBeats)
{
    plat::StaffFinder::Staff first, second;
    first.lines = {200, 210, 220, 230, 240};
    first.left = 100;
    first.right = 900;
    first.spacing = 10;
    first.barLines = {300, 500, 700, 900};
    second = first;
    second.lines = {400, 410, 420, 430, 440};
    second.right = 500;
    second.barLines = {300, 500};
    const std::vector<QRVChartReader::Word> words{
        {"Gm7", QRect(110, 170, 40, 20)}, {"C7", QRect(205, 170, 30, 20)},    {"Ebmaj7", QRect(310, 172, 50, 20)},
        {"13", QRect(60, 380, 20, 15)},   {"Fmaj7", QRect(310, 370, 50, 20)}, {"D7", QRect(120, 500, 30, 20)},
    };
    QStringList notRead;
    QRVTextObjectListMaster& master = QRVTextObjectListMaster::shared();
    // The first bar holds two chords (beats 1 and 3); bars without a chord
    // stay in the chart; what lies under the last staff is no chord name.
    EXPECT_EQ(master.read(words, 4, &notRead, QImage(), {first, second}).toStdString(),
              "| Gm7 - C7 - | Ebmaj7 - - - | - - - - | - - - - |\n| - - - - | Fmaj7 - - - |");
    EXPECT_EQ(notRead, (QStringList{"D7 in line 2", "13 in line 2, bar 1"}));
    ASSERT_EQ(master.systems.sysLista.size(), 2u);
    EXPECT_EQ(master.systems.sysLista[0]->tLista.size(), 3u);
    EXPECT_EQ(master.systems.sysLista[0]->rightBarlinesCount, 4);
    EXPECT_EQ(master.stavesRects.size(), 2u);
}

// A small raised 6 or 5 after a triad ("C6", "Bb5") whose bowl ran shut
// was taken for a sharp or a flat, giving "C#" and "Bbb": a raised sign
// that ends a name alters nothing, so it is read as the figure it is.
TEST(QRVLeadSheetReader, RegressionARaisedSignEndingANameIsReadAsAFigure)
{
    const QRawFont bravura(QStringLiteral(MUSIC_FONTS_DIR "/bravura/bravura.otf"), 22);
    struct Case {
        const char* name;
        std::vector<char32_t> raised; // music-font signs after the root
        std::vector<Sign> signs;      // of the pieces after the root
    };
    const Case cases[] = {
        {"a raised sharp last", {0xE262}, {Sign::None}},
        {"a raised flat last", {0xE260}, {Sign::None}},
        {"a raised triangle last stays a sign", {0xE873}, {Sign::Triangle}},
    };
    for (const Case& c : cases) {
        QImage page = pageWithStaff(600, 100, 500, {500}, 2);
        {
            QPainter painter(&page);
            painter.setPen(Qt::black);
            QFont sans(QStringLiteral("Liberation Sans"));
            sans.setPixelSize(18);
            painter.setFont(sans);
            painter.drawText(QPoint(120, 185), QStringLiteral("C"));
            double x = 136;
            for (char32_t sign : c.raised) {
                // Its foot well above the letter's, as a raised figure's.
                const quint32 index = bravura.glyphIndexesForString(QString::fromUcs4(&sign, 1)).value(0);
                const QRectF shape = bravura.boundingRect(index);
                drawGlyph(painter, bravura, sign, QPointF(x, 177 - shape.bottom()));
                x += 12;
            }
        }
        const auto staves = plat::StaffFinder::staves(page);
        ASSERT_EQ(staves.size(), 1u) << c.name;
        const auto words = QRVLeadSheetReader::words(page, staves[0], 0);
        ASSERT_EQ(words.size(), 1u) << c.name;
        ASSERT_EQ(words[0].pieces.size(), c.signs.size() + 1) << c.name;
        for (size_t i = 0; i < c.signs.size(); ++i)
            EXPECT_EQ(words[0].pieces[i + 1].sign, c.signs[i]) << c.name;
    }
}

// On a song-book page the lowest glyphs over a staff are often no text:
// triplet brackets with their figures between the names and the staff made
// the line's baseline, and the names were cut up or lost. The names stand
// on their own line; a bracket (far wider than high) stands on none, and a
// triplet's lone figure under the names is no part of them.
TEST(QRVLeadSheetReader, RegressionTripletBracketsUnderTheNamesAreNoTextLine)
{
    QImage page = pageWithStaff(800, 60, 740, {740}, 1);
    {
        QPainter painter(&page);
        painter.setPen(QPen(Qt::black, 1));
        QFont serif(QStringLiteral("Liberation Serif"));
        serif.setPixelSize(18);
        painter.setFont(serif);
        painter.drawText(QPoint(100, 168), QStringLiteral("Fm7"));
        painter.drawText(QPoint(300, 168), QStringLiteral("Co7"));
        painter.drawText(QPoint(500, 168), QStringLiteral("Am6"));
        // Two triplet brackets, each a "3" between two short hooks.
        serif.setPixelSize(12);
        serif.setItalic(true);
        painter.setFont(serif);
        for (int x : {200, 380}) {
            painter.drawLine(x, 183, x + 30, 183);
            painter.drawLine(x, 183, x, 187);
            painter.drawText(QPoint(x + 34, 188), QStringLiteral("3"));
            painter.drawLine(x + 44, 183, x + 74, 183);
            painter.drawLine(x + 74, 183, x + 74, 187);
        }
    }
    const auto staves = plat::StaffFinder::staves(page);
    ASSERT_EQ(staves.size(), 1u);
    const auto words = QRVLeadSheetReader::words(page, staves[0], 0);
    ASSERT_EQ(words.size(), 3u);
    for (const auto& word : words) {
        EXPECT_LT(word.box.bottom(), 172);
        for (size_t p = 1; p < word.pieces.size(); ++p)
            EXPECT_EQ(word.pieces[p].sign, Sign::None) << word.box.left();
    }
}

// LilyPond prints a triplet's "3" with no bracket over beamed notes, just
// under the names: a row of three of them, nearer the staff than the names,
// was taken for the text line and the whole line of chords read as one "A".
TEST(QRVLeadSheetReader, RegressionLoneTripletFiguresUnderTheNamesAreNoTextLine)
{
    const QImage page(
        QStringLiteral(BREVANT_TEST_FIXTURES "/scans/regression-lone-triplet-figures-under-the-names.png"));
    ASSERT_FALSE(page.isNull());
    const auto staves = plat::StaffFinder::staves(page);
    ASSERT_EQ(staves.size(), 1u);
    const auto words = QRVLeadSheetReader::words(page, staves[0], 0);
    ASSERT_GE(words.size(), 8u);
    // The names stand at rows 28-43, the figures at 47-59.
    for (const auto& word : words)
        EXPECT_LT(word.box.top(), 40) << word.box.left();
    // This page alone reads "sus" in capitals; the letters are not what is tested.
    EXPECT_EQ(QString::fromStdString(chordsReadFrom(page, staves)).toLower().toStdString(),
              "em a am f7b9 asus4 db dm ebsus4 fm");
}

// MuseScore sets a triplet bracket over high notes at the names' own
// height: a bracket ending close before a name joined it, with its figure,
// into one word ("3-Cm7/A"), and the name was lost; a tie reaching up there
// did the same. Brackets and ties are no part of any word, nor is the
// bracket's figure; a minor name's dash stays.
TEST(QRVLeadSheetReader, RegressionBracketsAndTiesAtTheNamesHeightJoinNoWord)
{
    QImage page = pageWithStaff(800, 60, 740, {740}, 1);
    {
        QPainter painter(&page);
        painter.setPen(QPen(Qt::black, 1));
        QFont serif(QStringLiteral("Liberation Serif"));
        serif.setPixelSize(18);
        painter.setFont(serif);
        painter.drawText(QPoint(100, 175), QStringLiteral("Eb"));
        painter.drawText(QPoint(262, 175), QStringLiteral("Cm7/A"));
        painter.drawText(QPoint(420, 175), QStringLiteral("D-7"));
        painter.drawText(QPoint(560, 175), QStringLiteral("G7"));
        // A bracket from 150 to 254 with its "3" in the middle, its hooks
        // down to the names' feet, ending 8 pixels before "Cm7/A"; its
        // halves are short beside their hooks, as over a quick triplet.
        painter.setPen(QPen(Qt::black, 2));
        painter.drawLine(150, 163, 190, 163);
        painter.drawLine(150, 163, 150, 176);
        painter.drawLine(218, 163, 254, 163);
        painter.drawLine(254, 163, 254, 176);
        painter.setPen(QPen(Qt::black, 1));
        serif.setPixelSize(12);
        serif.setItalic(true);
        painter.setFont(serif);
        painter.drawText(QPoint(202, 168), QStringLiteral("3"));
        // A tie's arc ending just before the "G7".
        painter.drawArc(QRect(486, 166, 70, 8), 0, 180 * 16);
    }
    const auto staves = plat::StaffFinder::staves(page);
    ASSERT_EQ(staves.size(), 1u);
    const auto words = QRVLeadSheetReader::words(page, staves[0], 0);
    ASSERT_EQ(words.size(), 4u);
    EXPECT_LT(words[0].box.right(), 140);
    EXPECT_GE(words[1].box.left(), 260);
    EXPECT_LT(words[1].box.right(), 400);
    // "D-7" whole, its dash no stroke of a bracket.
    EXPECT_GE(words[2].box.left(), 418);
    EXPECT_GE(words[2].box.width(), 25);
    EXPECT_GE(words[3].box.left(), 558);
}

// Two names in the last slot of a bar overwrote each other and the first
// was lost without being listed: each name takes a beat of its own, in
// order; names beyond the bar's beats are listed with their bar.
TEST(QRVTextObjectListMaster, RegressionNamesSharingTheLastSlotOfABarAreAllKept)
{
    plat::StaffFinder::Staff staff;
    staff.lines = {200, 210, 220, 230, 240};
    staff.left = 100;
    staff.right = 500;
    staff.spacing = 10;
    struct Case {
        const char* layout;
        std::vector<std::pair<const char*, int>> names; // text, left edge
        const char* chart;
        QStringList notRead;
    };
    const Case cases[] = {
        {"four names, two in the last quarter", {{"C", 110}, {"F", 210}, {"Dm", 405}, {"G7", 450}},
         "| C F Dm G7 |", {}},
        {"two names on the bar's halves", {{"C", 110}, {"G7", 330}}, "| C - G7 - |", {}},
        {"two names close together late in the bar", {{"C", 110}, {"Dm", 440}, {"G7", 470}},
         "| C - Dm G7 |", {}},
        {"more names than beats", {{"C", 110}, {"F", 200}, {"Dm", 300}, {"G7", 400}, {"E7", 460}},
         "| C F Dm G7 |", {"E7 in line 1, bar 1 (no beat left)"}},
    };
    QRVTextObjectListMaster& master = QRVTextObjectListMaster::shared();
    for (const Case& c : cases) {
        std::vector<QRVChartReader::Word> words;
        for (const auto& [text, left] : c.names)
            words.push_back({text, QRect(left, 170, 24, 20)});
        QStringList notRead;
        EXPECT_EQ(master.read(words, 4, &notRead, QImage(), {staff}).toStdString(), c.chart) << c.layout;
        EXPECT_EQ(notRead, c.notRead) << c.layout;
    }
    master.reset();
}

// A typed chart's "|" were read as "1" and the names on either side run
// together: the strokes are found as bar lines (letters and figures are
// not) and give the bars of their line.
// A staff whose bar lines were all missed held every chord of its line in
// one bar: four names took its beats and the rest were dropped as "no beat
// left". It gets bars as wide as the other staves' bars instead.
TEST(QRVTextObjectListMaster, RegressionAStaffWithoutBarLinesFoundGetsBarsAsWideAsTheOthers)
{
    auto staff = [](int top, std::vector<int> barLines) {
        plat::StaffFinder::Staff s;
        s.lines = {top, top + 8, top + 16, top + 24, top + 32};
        s.left = 100;
        s.right = 1100;
        s.spacing = 8;
        s.barLines = std::move(barLines);
        return s;
    };
    const std::vector<plat::StaffFinder::Staff> staves{staff(100, {350, 600, 850, 1100}), staff(300, {}),
                                                       staff(500, {340, 590, 840, 1100})};
    EXPECT_EQ(QRVTextObjectListMaster::estimatedBarEdges(staves, 1), (std::vector<int>{100, 350, 600, 850, 1100}));
    // Nothing to measure by: the staff keeps its own edges.
    EXPECT_EQ(QRVTextObjectListMaster::estimatedBarEdges({staff(300, {})}, 0), (std::vector<int>{100, 1100}));

    // Read over the staves: eight names over the middle staff, two a bar.
    std::vector<QRVChartReader::Word> words;
    const QStringList names{"C", "Am", "F", "G7", "Em", "A7", "Dm7", "G7"};
    for (int i = 0; i < 8; ++i)
        words.push_back({names[i], QRect(110 + i * 125, 270, 40, 14), 90});
    QRVTextObjectListMaster master;
    QStringList notRead;
    const QString chart = master.read(words, 4, &notRead, QImage(), staves);
    const QStringList lines = chart.split('\n');
    ASSERT_EQ(lines.size(), 3);
    EXPECT_EQ(lines[1], QStringLiteral("| C - Am - | F - G7 - | Em - A7 - | Dm7 - G7 - |"));
    EXPECT_EQ(notRead, QStringList{QStringLiteral("line 2: no bar lines found, its bars are as wide as the others")});
}

TEST(QRVTextObjectListMaster, RegressionTypedBarStrokesAreBarLines)
{
    QImage page(700, 120, QImage::Format_RGB32);
    page.fill(Qt::white);
    {
        QPainter painter(&page);
        QFont font(QStringLiteral("DejaVu Sans"));
        font.setPixelSize(30);
        painter.setFont(font);
        painter.drawText(QPoint(20, 70), QStringLiteral("| Cmaj7 | Bb7  F#m7 | E11 |"));
    }
    const std::vector<QRect> strokes = plat::BarStrokes::find(page);
    ASSERT_EQ(strokes.size(), 4u);
    for (size_t i = 1; i < strokes.size(); ++i)
        EXPECT_GT(strokes[i].left(), strokes[i - 1].right());
    // Taken off the page, they leave the names alone.
    const QImage erased = plat::BarStrokes::erased(page, strokes);
    EXPECT_TRUE(plat::BarStrokes::find(erased).empty());
    const std::vector<QRect> pageWords = plat::BarStrokes::words(erased);
    EXPECT_GE(pageWords.size(), 4u);
    for (const QRect& word : pageWords)
        for (const QRect& stroke : strokes)
            EXPECT_FALSE(word.contains(stroke.center())) << word.left();

    // The strokes make the bars of the line the names stand in.
    const int y = strokes.front().top() + 4;
    auto between = [&](size_t bar, int offset) { return strokes[bar].right() + offset; };
    const std::vector<QRVChartReader::Word> words{
        {"Cmaj7", QRect(between(0, 10), y, 60, 22)},
        {"Bb7", QRect(between(1, 10), y, 40, 22)},
        {"F#m7", QRect(strokes[2].left() - 70, y, 55, 22)},
        {"E11", QRect(between(2, 10), y, 40, 22)},
    };
    QRVTextObjectListMaster& master = QRVTextObjectListMaster::shared();
    EXPECT_EQ(master.read(words, 4, nullptr, QImage(), {}, strokes).toStdString(),
              "| Cmaj7 - - - | Bb7 - F#m7 - | E11 - - - |");
    master.reset();
}

} // namespace

// LilyPond sets the major seventh's triangle close after a sharp root: the
// sharp and the triangle touched, made one glyph, and "F#maj7" read "Fb"
// (seven names of the song-book set, and their major ninths). The glyph is
// cut into the sharp on the line and the raised triangle; the names beside
// it read as before.
TEST(QRVLeadSheetReader, RegressionASharpTouchingTheTriangleAfterItIsTwoSigns)
{
    const QImage page(QStringLiteral(BREVANT_TEST_FIXTURES "/scans/regression-sharp-touching-triangle.png"));
    ASSERT_FALSE(page.isNull());
    const auto staves = plat::StaffFinder::staves(page);
    ASSERT_EQ(staves.size(), 1u);
    const auto words = QRVLeadSheetReader::words(page, staves[0], 0);
    ASSERT_GE(words.size(), 3u);
    const auto& pieces = words[0].pieces;
    ASSERT_EQ(pieces.size(), 3u);
    EXPECT_EQ(pieces[1].sign, Sign::Sharp);
    EXPECT_FALSE(pieces[1].raised);
    EXPECT_EQ(pieces[2].sign, Sign::Triangle);
    EXPECT_TRUE(pieces[2].raised);
    EXPECT_EQ(chordsReadFrom(page, staves), "F#maj7 D7b9 Gm7/B");
}
