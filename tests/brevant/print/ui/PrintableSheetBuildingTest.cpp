// The printable lead sheet built from a song: systems from the form's
// breaks, the title, modulation labels, second endings, target-note figures,
// a chordless song, and the copy of the screen's choices only from a screen
// that shows the same song.
#include "Brevant/slashstaff/QRVBarlineLayer.h"
#include "Chordwell/core/KStaff.h"
#include "Chordwell/pitch/QRVStoredExactNote.h"
#include "common/QtPrinters.h"

#include "PrintTestSupport.h"

namespace {

class PrintableBuilding : public PrintableSheetFixture {
protected:
    // The form marks drawn at the start of a bar of the sheet.
    // The number over the ending that starts on the bar.
    QString printedEndingNumber(size_t bar) const
    {
        const auto& segment = sheet->barsArray[bar]->endingBracket;
        return segment.shown && segment.startsHere ? segment.number : QString();
    }
};

std::vector<size_t> systemSizes(const QRVPrintableSlashMultiStaffView& sheet)
{
    std::vector<size_t> sizes;
    for (const auto& system : sheet.staffsArray)
        sizes.push_back(system->barArray.size());
    return sizes;
}

TEST_F(PrintableBuilding, SystemsFollowTheFormsBreaksAndIndexesAgree)
{
    auto song = printtest::fixtureSong(printtest::pagination);
    ASSERT_NE(song, nullptr);
    // Two breaks on inner bars only: three lines. A line whose bars need
    // more than the page's width goes on over systems of its own, each
    // holding what fits (or one bar).
    for (const auto& element : song->form->list)
        element->rightBreaksSystem = false;
    song->form->list[5]->rightBreaksSystem = true;
    song->form->list[20]->rightBreaksSystem = true;
    ASSERT_TRUE(build(song));
    std::vector<size_t> lines;
    for (const auto& system : sheet->staffsArray) {
        if (system->continuesLine && !lines.empty())
            lines.back() += system->barArray.size();
        else
            lines.push_back(system->barArray.size());
        double needed = 0;
        for (const auto& bar : system->barArray)
            needed += system->neededBarWidth(*bar, system->lineSpacing());
        EXPECT_TRUE(system->barArray.size() == 1 || needed <= system->barsWidth() + 1e-6)
            << "a system of " << system->barArray.size() << " bars needs " << needed << " of " << system->barsWidth();
    }
    EXPECT_EQ(lines, (std::vector<size_t>{6, 15, 15}));
    EXPECT_GT(sheet->staffsArray.size(), 3u) << "the fifteen-bar lines go on over more systems";
    ASSERT_EQ(sheet->barsArray.size(), 36u);
    ASSERT_EQ(sheet->notesArray.size(), 144u);
    for (size_t b = 0; b < sheet->barsArray.size(); ++b) {
        EXPECT_EQ(sheet->barsArray[b]->globalIndex, qint64(b));
        EXPECT_EQ(sheet->fl->list[b], sheet->barsArray[b]->formElement);
    }
    for (size_t n = 0; n < sheet->notesArray.size(); ++n) {
        const auto& note = *sheet->notesArray[n];
        EXPECT_EQ(note.globalIndex, qint64(n));
        EXPECT_EQ(note.indexInBar, qint64(n % 4));
        EXPECT_EQ(note.indexOfMyBar, qint64(n / 4) + 1);
    }
    // Every chord of the song is on the sheet at its beat, as a copy.
    for (const auto& chord : song->functionsList->list) {
        const auto& f = sheet->notesArray[size_t(chord->noteIndexFromProgressionXML)]->functionWI;
        ASSERT_NE(f, nullptr);
        EXPECT_NE(f, chord);
        EXPECT_EQ(f->realPair.catMID, chord->realPair.catMID);
        EXPECT_EQ(f->intervalIDToStartingMapRoot, chord->intervalIDToStartingMapRoot);
    }
}

TEST_F(PrintableBuilding, ASongWithoutANamePrintsUntitled)
{
    auto song = printtest::fixtureSong(printtest::pagination);
    ASSERT_NE(song, nullptr);
    song->progHeader->songName.clear();
    ASSERT_TRUE(build(song));
    EXPECT_EQ(sheet->titleLayer->string(), QStringLiteral("Untitled"));
    EXPECT_EQ(sheet->pageLabel(1), QStringLiteral("Untitled PAGE 2"));
}

TEST_F(PrintableBuilding, ModulationLabelsNameEachKeyChangeFromTheKeyBefore)
{
    const std::pair<qint64, const char*> table[] = {{0, ""},    {1, "↑H"},  {2, "↑W"},  {3, "↑m3"}, {4, "↑M3"},
                                                    {5, "↓P5"}, {6, "↕TT"}, {7, "↑P5"}, {8, "↓M3"}, {9, "↓m3"},
                                                    {10, "↓W"}, {11, "↓H"}, {13, "↑H"}, {-5, "↑P5"}};
    for (const auto& [rise, label] : table)
        EXPECT_EQ(QRVPrintableSlashMultiStaffView::modulationIntervalLabel(rise), QString::fromUtf8(label)) << rise;

    // The study turns up a fifth (to G), up a tritone (to C#) and up a
    // fourth (to F#), each through a pivot chord.
    ASSERT_TRUE(buildFixture(printtest::sixtyFourBars));
    QStringList labels;
    for (const auto& note : sheet->notesArray)
        if (!note->modulationIntervalString.isEmpty())
            labels << note->modulationIntervalString;
    EXPECT_EQ(labels, (QStringList{QStringLiteral("↑P5"), QStringLiteral("↕TT"), QStringLiteral("↓P5")}));

    // A pivot in the first key gets an empty label.
    const auto first = std::find_if(sheet->notesArray.begin(), sheet->notesArray.end(),
                                    [](const auto& note) { return note->functionWI != nullptr; });
    ASSERT_NE(first, sheet->notesArray.end());
    (*first)->functionWI->isModulation = true;
    sheet->updateModulationLabels();
    EXPECT_TRUE((*first)->modulationIntervalString.isEmpty());
}

TEST_F(PrintableBuilding, TheBarAfterTheEndRepeatIsTheOneSecondEnding)
{
    ASSERT_TRUE(buildFixture(printtest::sixtyFourBars));
    // Bar 8 holds the first ending and the end repeat; bar 9 is the second.
    const auto& firstEnding = *sheet->barsArray[7]->formElement;
    ASSERT_TRUE(firstEnding.hasFirstEndingLeft);
    ASSERT_EQ(firstEnding.endRepeatCount, 1);
    for (size_t b = 0; b < sheet->barsArray.size(); ++b) {
        const auto& bar = *sheet->barsArray[b];
        EXPECT_EQ(bar.formElement->needsSecondEndingLeft, b == 8) << b;
        for (const auto& note : bar.slashNotesArray) {
            EXPECT_EQ(note->isInsideSecondEnding, b == 8) << b;
            EXPECT_FALSE(note->isInsideFirstEnding) << b;
        }
    }
    EXPECT_EQ(sheet->barsArray[8]->formElement->secondEndingNumber, 1);
    EXPECT_EQ(printedEndingNumber(7), QStringLiteral("1."));
    EXPECT_EQ(printedEndingNumber(8), QStringLiteral("2."));
}

// The first ending over bars 8 and 9, closed by a repeat played three times
// on bar 9: the print reads "1.-2." over bar 8 and "3." over bar 10.
TEST_F(PrintableBuilding, AFirstEndingOverTwoBarsIsNumberedByTheRepeatThatClosesIt)
{
    auto song = printtest::fixtureSong(printtest::sixtyFourBars);
    ASSERT_NE(song, nullptr);
    ASSERT_TRUE(song->form->list[7]->hasFirstEndingLeft);
    song->form->list[7]->endRepeatCount = 0;
    song->form->list[8]->endRepeatCount = 2;
    ASSERT_TRUE(build(song));
    for (size_t b = 0; b < sheet->barsArray.size(); ++b)
        EXPECT_EQ(sheet->barsArray[b]->formElement->needsSecondEndingLeft, b == 9) << b;
    EXPECT_EQ(sheet->barsArray[9]->formElement->secondEndingNumber, 2);
    EXPECT_EQ(printedEndingNumber(7), QStringLiteral("1.-2."));
    EXPECT_EQ(printedEndingNumber(8), QString());
    EXPECT_EQ(printedEndingNumber(9), QStringLiteral("3."));
}

TEST_F(PrintableBuilding, FirstEndingNeverClosedOrOnTheFirstBarMarksNothing)
{
    ASSERT_TRUE(buildFixture(printtest::pagination));
    struct Case {
        const char* name;
        size_t firstEnding;
        std::optional<size_t> endRepeat;
    };
    const Case cases[] = {{"never closed", 4, std::nullopt},
                          {"on the first bar", 0, 2},
                          {"closing on the last bar", 30, 35}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        for (const auto& bar : sheet->barsArray) {
            bar->formElement->hasFirstEndingLeft = false;
            bar->formElement->endRepeatCount = 0;
        }
        sheet->barsArray[c.firstEnding]->formElement->hasFirstEndingLeft = true;
        if (c.endRepeat)
            sheet->barsArray[*c.endRepeat]->formElement->endRepeatCount = 2;
        sheet->markEndings();
        for (const auto& bar : sheet->barsArray)
            EXPECT_FALSE(bar->formElement->needsSecondEndingLeft);
    }
}

// The figures of target-note mode: each note lasts until the next chord or
// the barline, whatever length the song stores for its chord.
TEST_F(PrintableBuilding, TargetNoteFiguresFollowTheChordLengthsAndTheMeter)
{
    settings().targetNoteID = 1;
    struct Case {
        const char* name;
        qint64 timeSignature;
        bool stemless;
        qint64 ticks;
        const char* figure;
        const char* barStartFigure;
        const char* laterFigure;
    };
    // The sheet: a chord on beat 1 of bar 1, nothing until a chord five
    // beats after the second bar's first beat.
    const Case cases[] = {
        {"a chord stored as a half note holds its bar in 4/4", 0, false, 1920, "w", "w", "h."},
        {"a whole bar in 4/4", 0, false, 7680, "w", "w", "h."},
        {"two bars in 3/4 stop at the bar end", 2, false, 7680, "h.", "h.", "q"},
        {"stemless", 0, true, 1920, "y", "", "y"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        settings().isTargetNotesStemless = c.stemless;
        auto song = printtest::fixtureSong(printtest::pagination);
        ASSERT_NE(song, nullptr);
        song->progHeader->timeSignature = c.timeSignature;
        ASSERT_TRUE(build(song));
        const qint64 beats = c.timeSignature == 0 ? 4 : 3;
        ASSERT_EQ(sheet->notesArray.size(), size_t(36 * beats));
        for (const auto& note : sheet->notesArray) {
            note->functionWI.reset();
            note->overrideSymbol.clear();
        }
        auto chord = printtest::fixtureSong(printtest::pagination)->functionsList->list.front()->copy();
        chord->durationInTicks = c.ticks;
        sheet->notesArray[0]->functionWI = chord;
        auto later = chord->copy();
        later->durationInTicks = 960;
        sheet->notesArray[size_t(beats + 5)]->functionWI = later;
        sheet->updateNoteLinksAndTargetNotes(true);
        EXPECT_EQ(chord->figuraSymbol, QString::fromLatin1(c.figure));
        EXPECT_TRUE(chord->curTargetExactNote.has_value());
        EXPECT_EQ(sheet->notesArray[size_t(beats)]->overrideSymbol, QString::fromLatin1(c.barStartFigure));
        EXPECT_EQ(later->figuraSymbol, QString::fromLatin1(c.laterFigure));
        EXPECT_EQ(sheet->notesArray[size_t(beats + 5)]->previousNonNilNota.lock(), sheet->notesArray[0]);
        EXPECT_EQ(sheet->notesArray[0]->nextNonNilNota.lock(), sheet->notesArray[size_t(beats + 5)]);
    }
}

TEST_F(PrintableBuilding, ASongWithoutChordsPrintsItsEmptyFormAndGetsReady)
{
    auto song = printtest::fixtureSong(printtest::noChords);
    ASSERT_NE(song, nullptr);
    ASSERT_TRUE(song->functionsList->list.empty());
    ASSERT_TRUE(build(song)) << "a chordless song never got ready";
    EXPECT_EQ(systemSizes(*sheet), (std::vector<size_t>{4, 4}));
    EXPECT_EQ(sheet->titleLayer->string(), QStringLiteral("Empty Form"));
    EXPECT_EQ(sheet->printPageCount(), 1);
    EXPECT_EQ(sheet->leftFooterLayers.front()->string(), QStringLiteral("Created using Brevant by Vantor Music"));
}

// The screen's choices come along only from a sheet of the same song.
TEST_F(PrintableBuilding, TargetNotesComeFromTheScreenOnlyWhenItShowsTheSameSong)
{
    settings().targetNoteID = 1;
    // The "screen": another sheet of the same song, whose targets are marked.
    QRVPrintableSlashMultiStaffView screen;
    screen.screenNotes = [] { return std::vector<std::shared_ptr<QRVSlashNotaStaff>>(); };
    screen.loadProgression(printtest::fixtureSong(printtest::pagination));
    ASSERT_TRUE(printtest::pumpUntil([&] { return screen.isReady(); }));
    const QRVStoredExactNote marked = naturalAtStep(11);
    for (const auto& note : screen.notesArray)
        if (note->functionWI)
            note->functionWI->curTargetExactNote = marked;
    std::vector<std::shared_ptr<QRVSlashNotaStaff>> screenNotes = screen.notesArray;
    sheet->screenNotes = [&] { return screenNotes; };

    ASSERT_TRUE(buildFixture(printtest::pagination));
    EXPECT_TRUE(sheet->copiesScreenChoices());
    for (const auto& note : sheet->notesArray)
        if (note->functionWI)
            EXPECT_EQ(note->functionWI->curTargetExactNote->midi, marked.midi);

    // A screen of another song (another note count) is read out of range
    // by an index copy: the sheet makes its own targets instead.
    ASSERT_TRUE(buildFixture(printtest::sixtyFourBars));
    EXPECT_FALSE(sheet->copiesScreenChoices());
    qint64 chords = 0;
    for (const auto& note : sheet->notesArray)
        if (note->functionWI) {
            ++chords;
            EXPECT_TRUE(note->functionWI->curTargetExactNote.has_value());
        }
    EXPECT_GT(chords, 40);

    // The same number of notes with other chords is another song too.
    screenNotes.resize(sheet->notesArray.size());
    for (auto& note : screenNotes)
        if (!note)
            note = screen.notesArray.front();
    ASSERT_TRUE(buildFixture(printtest::sixtyFourBars));
    EXPECT_FALSE(sheet->copiesScreenChoices());
}

} // namespace
