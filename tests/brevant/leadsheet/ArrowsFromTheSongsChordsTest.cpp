#include "Brevant/leadsheet/QRVArrowsAndBracketsMaster.h"
#include "Brevant/songs/QRVFunctionsList.h"

#include "ArrowsSheet.h"
#include "ArrowsTestSupport.h"

using namespace arrowstest;

namespace {

class ArrowsFromTheSongsChords : public ArrowsSheetFixture { };

// Chords of the map's C major (and its borrowed chords) in a row, their mark
// kinds computed by the song's functions list and drawn by the pass: what a
// player reads between the chord symbols.
TEST_F(ArrowsFromTheSongsChords, ProgressionsGetTheirMarks)
{
    // Map functions: 0 Cmaj7, 1 Dm7, 3 G7, 4 Bm7b5, 5 Cm7, 12 Em7, 13 Am7,
    // 14 Gm7, 15 Db7, 23 C7, 25 D7, 45 Abm7.
    struct Case {
        const char* what;
        std::vector<qint64> functions;
        std::vector<qint64> kinds; // into the second and third chord
        qint64 lastSkip;
        bool skipDrawn;
    };
    const Case cases[] = {
        {"ii V I: bracket, then arrow", {1, 3, 0}, {2, 0}, -1, false},
        {"V/V V I: arrows down two fifths", {25, 3, 0}, {0, 0}, -1, false},
        {"tritone substitute: half-dotted arrow, dotted arrow, skip arrow", {3, 15, 0}, {10, 1}, 0, true},
        {"G7 Dm7 Cmaj7: a skip kind but no mark into Cmaj7, so no skip arrow", {3, 1, 0}, {-1, -1}, 0, false},
        {"iii vi: bracket with circle", {12, 13}, {6}, -1, false},
        {"Abm7 Gm7: dotted bracket with circle", {45, 14}, {7}, -1, false},
        {"G7 Am7: deceptive step", {3, 13}, {9}, -1, false},
        {"Cmaj7 Bm7b5: dotted circled arrow", {0, 4}, {11}, -1, false},
        {"Cmaj7 Cm7: line with tick", {0, 5}, {4}, -1, false},
        {"Cm7 C7: nothing drawn", {5, 23}, {5}, -1, false},
    };
    const QPointF at[] = {{140, 0}, {310, 0}, {540, 0}}; // beats 1 and 3 of bar 1, beat 1 of bar 2
    const std::pair<int, int> beats[] = {{0, 0}, {0, 2}, {1, 0}};
    QRVArrowsAndBracketsMaster expected;
    expected.lineSpacing = 15;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        QRVFunctionsList list;
        for (const qint64 id : c.functions)
            list.list.push_back(mapChord(id));
        list.computeArrowsAndBrackets();
        ArrowsSheet sheet(*this, 1, 2);
        for (size_t i = 0; i < list.list.size(); ++i)
            sheet.note(beats[i].first, beats[i].second)->functionWI = list.list[i];

        QPainterPath wantSolid, wantDotted;
        for (size_t i = 1; i < list.list.size(); ++i) {
            const qint64 kind = list.list[i]->arrowBracketID;
            EXPECT_EQ(kind, c.kinds[i - 1]) << "into chord " << i;
            const bool bracket = kind == 2 || kind == 3 || kind == 6 || kind == 7;
            const QPointF from = at[i - 1] +
                (bracket         ? QPointF(25, 43)
                     : kind == 4 ? QPointF(53, 34)
                                 : QPointF(53, 26));
            const QPointF to = at[i] + (bracket ? QPointF(25, 43) : kind == 4 ? QPointF(-3, 34) : QPointF(-3, 26));
            expected.addMark(kind, wantSolid, wantDotted, from, to);
        }
        EXPECT_EQ(list.list.back()->skipArrowBracketID, c.lastSkip);
        if (c.skipDrawn)
            expected.addCurve(c.lastSkip == 1 ? wantDotted : wantSolid, true, at[0] + QPointF(53, 26),
                              at[2] + QPointF(-3, 26));

        const auto paths = sheet.draw(options());
        ASSERT_TRUE(paths);
        expectSamePath(paths->solidPath, wantSolid);
        expectSamePath(paths->dottedPath, wantDotted);
    }
}

} // namespace
