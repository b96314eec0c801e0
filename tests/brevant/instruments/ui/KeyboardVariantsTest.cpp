// The piano keyboard's geometry, colours and hit test, and its three uses:
// the played-notes keyboard, the scale-search keyboard and the key chooser.
#include "Brevant/instruments/QRVKeyColor.h"
#include "Brevant/instruments/QRVKeyboardViewProtocol.h"
#include "Brevant/instruments/ui/QRVMIDIKeyKeyboard.h"
#include "Brevant/instruments/ui/QRVMapKeyKeyboard.h"
#include "Brevant/instruments/ui/QRVSearchKeyboard.h"
#include "Chordwell/settings/QRVAppColors.h"
#include "Chordwell/settings/QRVColor.h"
#include "Chordwell/settings/QRVColorTheme.h"
#include "Chordwell/settings/QRVColorThemes.h"
#include "Chordwell/structures/QRVStructure.h"
#include "Chordwell/structures/QRVStructures.h"
#include "common/QtPrinters.h"

#include <QCoreApplication>
#include <QMultiHash>
#include <gtest/gtest.h>
#include <set>

namespace {

constexpr int kNormal = 0, kSelected = 1, kTension = 2, kRoot = 4, kAvoid = 5;

QColor colourOf(int kind, bool black)
{
    return QRVKeyColor::shared().color(kind, black);
}

// Sizes the widget before configuring, so the keys are laid out for this width. With the default
// width of 561, the tests below share 560 among the white keys, one less than the width.
template <typename Keyboard>
void configured(Keyboard& keyboard, qint64 low, qint64 high, bool closing, int width = 561)
{
    keyboard.resize(width, 100);
    keyboard.configure(low, high, closing);
}

TEST(KeyboardView, WhiteKeysShareTheWidthAndBlackKeysSitAtEvenSteps)
{
    // One range to lay out, with the number of keys expected and the number of white keys that
    // must appear.
    struct Case {
        qint64 low, high;
        bool closing;
        size_t keys;
        int whiteKeys;
        // The divisor for the white-key width is not always the count of white keys drawn. In {0,
        // 24}, 15 whites share 14 rooms: each is 560/14 = 40 wide, and the C at 24 starts at 560,
        // past the edge. In {60, 65}, 4 whites get 560/7 = 80 each, as a full octave would.
        double whiteRoom; // white keys the width is shared among
    };
    const Case cases[] = {
        {62, 71, false, 12, 7, 7},  // brought down to C: 60-71
        {60, 71, false, 12, 7, 7},  //
        {36, 84, true, 49, 29, 29}, // the closing C fills the last room
        {0, 24, false, 25, 15, 14}, // the closing C lies past the edge
        {60, 65, false, 6, 4, 7},   // less than an octave counts as one
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.low);
        QRVKeyboardView keyboard;
        configured(keyboard, c.low, c.high, c.closing);
        // The first case ends with 12 keys from 60 to 71 rather than 10 from 62, so a low end off
        // C is brought down to the C below.
        ASSERT_EQ(keyboard.keysArray.size(), c.keys);
        const double white = 560.0 / c.whiteRoom;
        int whites = 0;
        for (const QRVKeyLayer& key : keyboard.keysArray) {
            const QRectF box = key.layer->path().boundingRect();
            if (key.isBlack()) {
                // Black keys do not sit between white keys. They step evenly by 0.583333 of a
                // white key from the octave's start. With a white key of 80, each black key is
                // about 46.67 wide and C# (indice 1) starts at about 46.67. They are 65 tall, 0.65
                // of the height of 100.
                EXPECT_NEAR(box.left(), white * 0.583333 * double(key.indice), 1e-9);
                EXPECT_NEAR(box.width(), white * 0.583333, 1e-9);
                EXPECT_NEAR(box.height(), 65, 1e-9);
            } else {
                // White keys are laid end to end from x = 0, so the n-th white key starts at n
                // widths.
                EXPECT_NEAR(box.left(), white * whites, 1e-9) << key.midi();
                ++whites;
            }
        }
        EXPECT_EQ(whites, c.whiteKeys);
    }
}

TEST(KeyboardView, ConfiguringTheSameRangeClearsMarksAnotherRangeRebuilds)
{
    QRVKeyboardView keyboard;
    configured(keyboard, 62, 71, false);
    // The arguments are tension, root, avoid, marked, as the colour cases below pass them. Key 3
    // is D#, 63.
    keyboard.keysArray[3].setMarks(false, true, false, true);
    // The first configure stored 60 as its low end, so asking for 62 again counts as a different
    // range and every key is rebuilt with no marks.
    keyboard.configure(62, 71, false); // 62 is not the stored 60: rebuilt
    EXPECT_FALSE(keyboard.keysArray[3].isMarked);
    keyboard.keysArray[3].setMarks(false, true, false, true);
    const auto* layerBefore = keyboard.keysArray[3].layer.get();
    // This range matches the stored 60-71, so the keys and their layers are kept. Marks are
    // cleared, but wasMarked still records the earlier mark.
    keyboard.configure(60, 71, false);
    EXPECT_EQ(keyboard.keysArray[3].layer.get(), layerBefore);
    EXPECT_FALSE(keyboard.keysArray[3].isMarked);
    EXPECT_TRUE(keyboard.keysArray[3].wasMarked);
}

TEST(KeyboardView, KeyColoursFollowTheMarksAndTheTensionSwitch)
{
    struct Case {
        bool tension, root, avoid, marked, showing;
        int kind;
    };
    // The fields are tension, root, avoid, marked, isShowingTension, then the expected kind. Root
    // wins over everything else. Avoid shows whenever the key is marked. Tension shows only while
    // isShowingTension is on, and otherwise falls back to selected. An unmarked key stays normal
    // whatever its flags.
    const Case cases[] = {
        {false, false, false, false, false, kNormal}, {false, false, false, true, false, kSelected},
        {false, true, false, true, false, kRoot},     {true, false, false, true, false, kSelected},
        {true, false, false, true, true, kTension},   {false, false, true, true, true, kAvoid},
        {true, false, true, true, true, kAvoid},      {true, true, true, true, true, kRoot},
        {true, false, false, false, true, kNormal},
    };
    QRVKeyboardView keyboard;
    configured(keyboard, 60, 71, false);
    // Index 0 is C and index 1 is C#, so each case is checked against both the white and the black
    // colour table.
    for (const qint64 index : {0, 1}) { // a white and a black key
        QRVKeyLayer& key = keyboard.keysArray[size_t(index)];
        for (const Case& c : cases) {
            SCOPED_TRACE(testing::Message() << "key " << index << " kind " << c.kind);
            // The flag is set before setMarks, which is the call that recolours the key here.
            key.isShowingTension = c.showing;
            key.setMarks(c.tension, c.root, c.avoid, c.marked);
            EXPECT_EQ(key.layer->fillColor(), colourOf(c.kind, key.isBlack()));
        }
    }
    // The root colour is its own, on white and black keys alike.
    EXPECT_EQ(colourOf(kRoot, false), QColor::fromRgbF(0.4f, 0.4f, 0.7f, 1.0f));
    // Unlike the other kinds, the root colour has no separate black variant.
    EXPECT_EQ(colourOf(kRoot, true), colourOf(kRoot, false));
    // The selected and tension colours come from the app colours, under the names of their white
    // or black variant.
    EXPECT_EQ(colourOf(kSelected, false), QRVAppColors::sharedAppColors().KselectedWhiteCGColor());
    EXPECT_EQ(colourOf(kTension, true), QRVAppColors::sharedAppColors().KtensionBlackCGColor());
    // A kind without a colour falls back to the normal white.
    EXPECT_EQ(colourOf(9, false), QRVAppColors::sharedAppColors().KnormalWhiteCGColor());
}

// The key colours are read once for each theme: a key coloured after another
// theme is selected takes that theme's colour, and the first theme's again
// once it is back.
TEST(KeyboardView, KeyColoursFollowTheSelectedTheme)
{
    QRVColor& service = QRVColor::sharedQRVColor();
    const qint64 first = service.themeIndex();
    const QColor firstSelected = colourOf(kSelected, false);
    // A copy of the current theme that differs only in the selected-white colour, so any change of
    // fill can come only from the theme switch.
    auto probe = std::make_shared<QRVColorTheme>(*service.theme);
    probe->name = QStringLiteral("Probe");
    const QColor probeSelected = QColor::fromRgbF(0.1f, 0.8f, 0.3f, 1.0f);
    ASSERT_NE(probeSelected, firstSelected);
    probe->colorDict.insert(QStringLiteral("KselectedWhiteCGColor"), probeSelected);
    auto& themes = QRVColorThemes::sharedColorThemes().colorThemes;
    themes.push_back(probe);
    // Selects the probe, which was appended last.
    service.setThemeIndex(qint64(themes.size()) - 1);

    QRVKeyboardView keyboard;
    configured(keyboard, 60, 71, false);
    QRVKeyLayer& white = keyboard.keysArray[0];
    white.setMarks(false, false, false, true);
    EXPECT_EQ(white.layer->fillColor(), probeSelected);

    // The colour service and the theme list are shared across the process, so both are put back
    // for later tests.
    service.setThemeIndex(first);
    themes.pop_back();
    // Marking again recolours the key, and it should now pick up the restored theme's colour.
    white.setMarks(false, false, false, true);
    EXPECT_EQ(white.layer->fillColor(), firstSelected);
}

TEST(KeyboardView, TouchesFindBlackKeysFirstAndMiddleCsCircleIsNoHole)
{
    QRVKeyboardView keyboard;
    configured(keyboard, 60, 71, false);
    // In the range 60-71, index 0 is middle C, the key that carries the circle.
    const QRVKeyLayer& middleC = keyboard.keysArray[0];
    ASSERT_TRUE(middleC.isMiddleC);
    const QRectF box = middleC.layer->path().boundingRect();
    const double white = 560.0 / 7;
    // The circle of middle C: part of its key, not a hole.
    EXPECT_EQ(keyboard.midiOfKey(QPointF(white / 2 + 0.05 * white, 0.9 * 100 + 0.05 * white)), 60);
    // Where C# covers C, the black key answers.
    EXPECT_EQ(keyboard.midiOfKey(QPointF(white * 0.583333 * 1.2, 10)), 61);
    // At (40, 90), below the black keys' 65, only C is hit.
    EXPECT_EQ(keyboard.midiOfKey(QPointF(white * 0.5, 90)), 60);
    // A point below the keyboard's height of 100 hits no key, and the result is 0.
    EXPECT_EQ(keyboard.midiOfKey(QPointF(box.center().x(), 150)), 0); // below the keys
}

TEST(MIDIKeyKeyboard, ShowsAVoicingWithItsFirstNoteAsRootFoldingNotesIntoRange)
{
    struct Case {
        QString midi;
        std::vector<qint64> roots;
        std::vector<qint64> selected;
    };
    // Each note outside 36-84 moves by whole octaves until it fits. 30 goes up to 42. 100 goes
    // down twice, past 88, to 76.
    const Case cases[] = {
        {"48-55-64-70", {48}, {55, 64, 70}},
        {"30-100", {42}, {76}},
        {"48--55", {48}, {55}},     // an empty part names no note
        {"48-x5-60", {48}, {60}},   // nor does one that is no number
        {"48-60-48", {}, {48, 60}}, // a later note on the root key takes its colour
        {"", {}, {}},
    };
    QRVMIDIKeyKeyboard keyboard;
    configured(keyboard, 36, 84, true);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.midi.toStdString());
        // Each call replaces the previous voicing's marks. The expectations would not hold if
        // marks piled up across cases.
        keyboard.showMidiString(c.midi);
        std::vector<qint64> roots, selected;
        for (const QRVKeyLayer& key : keyboard.keysArray) {
            // Keys are walked from low to high, so both lists come out ascending.
            if (key.isMarked && key.isRoot)
                roots.push_back(key.midi());
            else if (key.isMarked)
                selected.push_back(key.midi());
        }
        EXPECT_EQ(roots, c.roots);
        EXPECT_EQ(selected, c.selected);
    }
}

TEST(MIDIKeyKeyboard, ShowsAScaleWithChordTonesTensionsAndAvoidNotes)
{
    QRVMIDIKeyKeyboard keyboard;
    configured(keyboard, 0, 24, false);
    // Read as midi, root, tension, avoid, going by the colours expected below: 0 is the root, 2 a
    // tension, 5 an avoid note.
    const std::vector<QRVKeyboardMidiNote> notes{{0, true, false, false},
                                                 {2, false, true, false},
                                                 {5, false, false, true}};
    for (const bool showing : {false, true}) {
        SCOPED_TRACE(showing);
        // With showing off, the tension and avoid notes both fall back to the selected colour.
        for (QRVKeyLayer& key : keyboard.keysArray)
            key.isShowingTension = showing;
        keyboard.showScaleNotes(notes);
        EXPECT_EQ(keyboard.keysArray[0].layer->fillColor(), colourOf(kRoot, false));
        EXPECT_EQ(keyboard.keysArray[2].layer->fillColor(), colourOf(showing ? kTension : kSelected, false));
        EXPECT_EQ(keyboard.keysArray[5].layer->fillColor(), colourOf(showing ? kAvoid : kSelected, false));
        // 7 is not in the list, so it stays unmarked.
        EXPECT_FALSE(keyboard.keysArray[7].isMarked);
    }
}

class PatternHost : public QRVKeyboardViewProtocol {
public:
    void keyboardKeyTouched(qint64) override { }
    void keyboardStepPatternChanged(const QString& pattern, qint64 root) override
    {
        last = pattern;
        lastRoot = root;
        ++reports;
    }
    QString last;
    // Starts at -2, so a report of -1 (no root) can be told apart from no report at all.
    qint64 lastRoot = -2;
    int reports = 0;
};

struct Search {
    QRVSearchKeyboard keyboard;
    PatternHost host;
    explicit Search(bool closing)
    {
        // The keyboard itself is always laid out without the closing C. Closing-octave behaviour
        // is switched on through realCompleteSacle instead.
        configured(keyboard, 0, 24, false);
        keyboard.realCompleteSacle = closing;
        keyboard.delegate = &host;
    }
    // keyForMidi is dereferenced without a check, so touches must stay within 0-24.
    void touch(qint64 midi) { keyboard.toggleKey(*keyboard.keyForMidi(midi)); }
};

TEST(SearchKeyboard, ReportsTheStepPatternOfTheMarkedNotes)
{
    struct Case {
        bool closing;
        std::vector<qint64> touches;
        QString pattern;
        qint64 root;
    };
    // The pattern names the steps between marked notes from the root up. In closing mode it adds
    // the step from the highest note to the root's octave: 7 to 12 is P4, and 11 to 12 is H. Two
    // notes report an empty pattern with root -1.
    const Case cases[] = {
        {false, {0, 4}, "", -1},
        {false, {0, 4, 7}, "M3 m3", 0},
        {true, {0, 4, 7}, "M3 m3 P4", 0},
        {false, {0, 2, 4, 5, 7, 9, 11}, "W W H W W W", 0},
        {true, {0, 2, 4, 5, 7, 9, 11}, "W W H W W W H", 0},
        {false, {2, 5, 9, 0}, "W m3 M3", 0},  // a lower note becomes the root
        {false, {0, 4, 7, 12}, "M3 m3", 0},   // 12 semitones from the root: refused
        {false, {0, 4, 7, 7, 9}, "M3 P4", 0}, // G taken away again, then A
        {false, {0, 4, 16}, "", -1},          // a tenth above the root: refused
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pattern.toStdString());
        Search s(c.closing);
        for (const qint64 t : c.touches)
            s.touch(t);
        // Every touch reports, including a refused one and one that unmarks a key.
        EXPECT_EQ(s.host.reports, int(c.touches.size()));
        EXPECT_EQ(s.host.last, c.pattern);
        EXPECT_EQ(s.host.lastRoot, c.root);
    }
}

TEST(SearchKeyboard, InClosingOctaveModeTheRootsOctaveGoesWithIt)
{
    Search s(true);
    for (const qint64 t : {0, 4, 7})
        s.touch(t);
    // In closing mode, the root's octave is marked and coloured as a root too.
    EXPECT_TRUE(s.keyboard.keysArray[12].isMarked);
    EXPECT_EQ(s.keyboard.keysArray[12].layer->fillColor(), colourOf(kRoot, false));
    // Touching the upper C takes both Cs away; E becomes the root with its octave.
    s.touch(12);
    EXPECT_FALSE(s.keyboard.keysArray[0].isMarked);
    EXPECT_FALSE(s.keyboard.keysArray[12].isMarked);
    EXPECT_TRUE(s.keyboard.keysArray[4].isRoot);
    EXPECT_TRUE(s.keyboard.keysArray[16].isMarked);
    // E = 4 and G = 7 give m3. The closing step from 7 to E's octave 16 is 9 semitones, M6.
    EXPECT_EQ(s.host.last, "m3 M6");
    EXPECT_EQ(s.host.lastRoot, 4);
}

TEST(SearchKeyboard, EveryStructureMarkedFromCIsFoundByTheReportedPattern)
{
    auto structures = QRVStructures::sharedStructures();
    // The structures are shared, and another test may already have parsed them.
    if (structures->allStructuresArrayByGlobalIndex.empty())
        structures->parseXML();
    const auto& all = structures->allStructuresArrayByGlobalIndex;
    ASSERT_GT(all.size(), 2000u);
    QMultiHash<QString, const QRVStructure*> byPattern;
    // This is a multi-hash because several structures can share one step pattern.
    for (const auto& st : all)
        byPattern.insert(st->halfWholeString, st.get());
    int searched = 0;
    for (const auto& st : all) {
        if (st->notesArrayByMidi.size() < 2)
            continue;
        std::set<qint64> offsets;
        for (const auto& note : st->notesArrayByMidi)
            offsets.insert(((note->midi() - st->notesArrayByMidi.front()->midi()) % 12 + 12) % 12);
        Search s(true);
        // The offsets are touched in ascending order from 0, so C stays the root, as the next line
        // requires.
        for (const qint64 t : offsets)
            s.touch(t);
        ASSERT_EQ(s.host.lastRoot, 0) << st->halfWholeString.toStdString();
        EXPECT_TRUE(byPattern.values(s.host.last).contains(st.get()))
            << "marked " << s.host.last.toStdString() << " for " << st->halfWholeString.toStdString();
        ++searched;
    }
    EXPECT_GT(searched, 2000);
}

} // namespace
