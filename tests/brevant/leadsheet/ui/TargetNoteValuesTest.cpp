// Target notes on the lead sheet read as a melody: each bar's note values add
// up to the bar whatever its chords last, and every system starts with the
// clef the notes are written in. Measured on the drawn layers: the figure
// glyphs shown in each bar, and the clef glyphs at the systems' starts.
#include "LeadSheetTestSupport.h"

#include "Brevant/slashstaff/QRVSlashStaffView.h"
#include "Chordwell/notation/QRVRhythmElement.h"
#include "Chordwell/notation/QRVRhythmMaster.h"
#include "Chordwell/notation/QRVSmuflGlyphLayer.h"
#include "Platform/graphics/ShapeLayer.h"
#include "Platform/graphics/TextLayer.h"

#include "brevant/songs/SongFiles.h"

namespace {

// The length in quarters of a figure as drawn (a note glyph, upper case for
// stems down, with its dots), read from the rhythm vocabulary; -1 for a text
// that is no single note.
double drawnQuarters(const QString& drawn)
{
    const QRVRhythmMaster& rhythm = QRVRhythmMaster::sharedRhythmMaster();
    for (const auto& element : rhythm.allElements()) {
        if (element->name.startsWith(QLatin1Char('r')) || element->name.contains(QStringLiteral("Triplet")))
            continue;
        if (element->opusSoloSymbol.compare(drawn, Qt::CaseInsensitive) == 0)
            return double(element->durationInTicks) / 960.0;
    }
    return -1;
}

struct BarsCase {
    const char* name;
    qint64 timeSignature;                          // the song's id: 0 is 4/4, 2 is 3/4, 3 is 6/8
    std::vector<std::pair<qint64, qint64>> chords; // length in ticks, first position in the sheet
    qint64 bars;
};

// The quarters of a bar of the lead sheet in a song of that id: four beats
// in 4/4, three in every other meter.
double meterQuarters(qint64 timeSignature)
{
    return timeSignature == 0 ? 4 : 3;
}

class TargetNoteValues : public LeadSheetFixture {
protected:
    void SetUp() override
    {
        LeadSheetFixture::SetUp();
        settings().isGrand = false;
        settings().targetNoteID = 2; // the third of each chord
        settings().isTargetNotesStemless = false;
        settings().clefInt = 0;
    }

    void load(const BarsCase& c)
    {
        QStringList bars;
        for (qint64 b = 0; b < c.bars; ++b)
            bars << (b + 1 == c.bars ? QStringLiteral("0,0,0,0,0,0,0,0,0,0,0,-1,1") : songfiles::plainBar());
        QStringList chords;
        qint64 function = 1;
        for (const auto& [ticks, first] : c.chords)
            chords << songfiles::chord(function++ % 7, ticks, first);
        ASSERT_NE(
            loadSong(songfiles::song(QStringLiteral("TargetValues00000001"), QStringLiteral("Values"), bars, chords,
                                     QStringLiteral("0,1,1,1,84,40,player1,0,100,2,1.00,0.80,0.80,0.80,0.50,0,0,0,0,"),
                                     false, c.timeSignature)),
            nullptr);
        view->redrawScore(false, true, true);
    }

    // The quarters drawn in each bar: the figures of the bar's positions that
    // are shown. A shown text that is no note counts as a fault.
    std::vector<double> drawnBarLengths(QStringList& faults) const
    {
        std::vector<double> lengths;
        for (const auto& bar : view->barsArray) {
            double sum = 0;
            for (const auto& note : bar->slashNotesArray) {
                if (note->figuraLayer->isHidden() || note->figuraLayer->string().trimmed().isEmpty())
                    continue;
                const double q = drawnQuarters(note->figuraLayer->string());
                if (q < 0)
                    faults << QStringLiteral("bar %1 beat %2 draws \"%3\"")
                                  .arg(bar->globalIndex)
                                  .arg(note->indexInBar)
                                  .arg(note->figuraLayer->string());
                else
                    sum += q;
            }
            lengths.push_back(sum);
        }
        return lengths;
    }
};

} // namespace

TEST_F(TargetNoteValues, EveryBarAddsUpToItsMeter)
{
    const BarsCase cases[] = {
        {"3/4, one chord a bar", 2, {{2880, 0}, {2880, 3}}, 2},
        {"4/4, three beats and one", 0, {{2880, 0}, {960, 3}}, 1},
        {"4/4, two and two", 0, {{1920, 0}, {1920, 2}}, 1},
        {"4/4, one and three", 0, {{960, 0}, {2880, 1}}, 1},
        {"3/4, two beats and one", 2, {{1920, 0}, {960, 2}, {2880, 3}}, 2},
        {"3/4, a chord held over two bars", 2, {{5760, 0}, {2880, 6}}, 3},
        {"6/8, one chord a bar", 3, {{2880, 0}, {2880, 3}}, 2},
    };
    for (const BarsCase& c : cases) {
        SCOPED_TRACE(c.name);
        load(c);
        ASSERT_EQ(qint64(view->barsArray.size()), c.bars);
        QStringList faults;
        const std::vector<double> lengths = drawnBarLengths(faults);
        EXPECT_TRUE(faults.isEmpty()) << faults.join(QStringLiteral("; ")).toStdString();
        for (size_t b = 0; b < lengths.size(); ++b)
            EXPECT_DOUBLE_EQ(lengths[b], meterQuarters(c.timeSignature)) << "bar " << b;
    }
}

// A chord that starts on the third beat and lasts four took a whole note
// there: six beats in a bar of four. Its note lasts what is left of the
// bar, and the next bar writes the rest of it before the next chord.
TEST_F(TargetNoteValues, AChordHeldOverTheBarlineNoLongerOverfillsItsBar)
{
    load({"held", 0, {{1920, 0}, {3840, 2}, {1920, 6}}, 2});
    QStringList faults;
    EXPECT_EQ(drawnBarLengths(faults), (std::vector<double>{4, 4}));
    EXPECT_TRUE(faults.isEmpty()) << faults.join(QStringLiteral("; ")).toStdString();
    const auto& held = view->notesArray[2];
    const auto& nextBar = view->notesArray[4];
    ASSERT_TRUE(held->functionWI);
    ASSERT_FALSE(nextBar->functionWI);
    EXPECT_DOUBLE_EQ(drawnQuarters(held->figuraLayer->string()), 2);
    EXPECT_FALSE(nextBar->figuraLayer->isHidden()) << "the held chord's note starts the next bar";
    EXPECT_DOUBLE_EQ(drawnQuarters(nextBar->figuraLayer->string()), 2);
    EXPECT_EQ(nextBar->effectiveTargetNote(), held->functionWI->curTargetExactNote);
}

// A song may store a chord shorter than the beats it holds on the sheet
// (the chords after it are where the sheet places them): a three-beat bar of
// 3/4 whose chord says two beats drew a half note, and the bar did not add
// up. The note lasts until the next chord or the barline.
TEST_F(TargetNoteValues, AChordStoredShorterThanItsBeatsStillFillsThem)
{
    load({"3/4", 2, {{1920, 0}, {1920, 3}}, 2});
    QStringList faults;
    EXPECT_EQ(drawnBarLengths(faults), (std::vector<double>{3, 3}));
    EXPECT_TRUE(faults.isEmpty()) << faults.join(QStringLiteral("; ")).toStdString();
}

// Stemless target notes are plain heads; the positions between chords show
// slashes, as before.
TEST_F(TargetNoteValues, StemlessNotesStayHeadsWithSlashesBetween)
{
    settings().isTargetNotesStemless = true;
    load({"stemless", 0, {{2880, 0}, {960, 3}}, 1});
    const auto& notes = view->barsArray[0]->slashNotesArray;
    EXPECT_EQ(notes[0]->functionWI->figuraSymbol, QStringLiteral("y"));
    EXPECT_EQ(notes[3]->functionWI->figuraSymbol, QStringLiteral("y"));
    EXPECT_TRUE(notes[1]->showSlash);
    EXPECT_TRUE(notes[2]->showSlash);
}

// Target notes are written in a clef: every system starts with the clef of
// the settings (treble, or bass), left of the system's first note and over
// its staff; without target notes the slashes need none.
TEST_F(TargetNoteValues, EverySystemStartsWithTheClefOfTheNotes)
{
    struct ClefCase {
        const char* name;
        qint64 targetNoteID;
        qint64 clefInt;
        bool treble;
        bool bass;
    };
    const ClefCase cases[] = {
        {"treble", 2, 0, true, false},
        {"bass", 2, 1, false, true},
        {"slashes", 0, 0, false, false},
    };
    for (const ClefCase& c : cases) {
        SCOPED_TRACE(c.name);
        settings().targetNoteID = c.targetNoteID;
        settings().clefInt = c.clefInt;
        scroll->resize(1000, 800);
        ASSERT_NE(loadFixture(QStringLiteral("LeadSheetJazzBlues01")), nullptr);
        view->redrawScore(false, true, true);
        ASSERT_GT(view->staffsArray.size(), 1u);
        for (size_t i = 0; i < view->staffsArray.size(); ++i) {
            const auto& system = *view->staffsArray[i];
            if (system.barArray.empty())
                continue;
            SCOPED_TRACE(i);
            const plat::Layer& root = *view->rootLayer();
            const auto firstNote = system.barArray.front()->slashNotesArray.front();
            const auto& lines = *system.staffLines.staffLinesLayer;
            const QRectF staff = lines.convertRectTo(lines.path().boundingRect(), &root);
            const QRectF note = firstNote->figuraLayer->convertRectTo(firstNote->figuraLayer->bounds(), &root);
            for (const auto& [clef, expected] :
                 {std::pair{system.trebleClefLayer, c.treble}, std::pair{system.bassClefLayer, c.bass}}) {
                EXPECT_EQ(!clef->isHidden(), expected) << clef->glyphName().toStdString();
                if (clef->isHidden())
                    continue;
                const QRectF box = clef->convertRectTo(clef->bounds(), &root);
                EXPECT_GT(box.height(), 0);
                EXPECT_LT(box.right(), note.left()) << "the clef stands before the first note";
                EXPECT_TRUE(box.intersects(staff)) << "the clef sits on the staff";
            }
        }
    }
}
