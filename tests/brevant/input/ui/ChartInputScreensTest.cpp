// The chart input and analysis screens driven through the main screen, as a
// user types a chart on the chord keyboard and analyses it.
#include "Brevant/analysis/QRVAnalysisStyleMap.h"
#include "Brevant/input/QRVChartReadingSource.h"
#include "Brevant/input/QRVInputKeyboardViewDelegate.h"
#include "Brevant/input/QRVMapSuggestion.h"
#include "Brevant/input/QRVTextHarmonyMaster.h"
#include "Brevant/input/QRVTextStaff.h"
#include "Brevant/input/ui/QRVAnalyzerActionViewController.h"
#include "Brevant/input/ui/QRVBRVInputKeyboardViewController.h"
#include "Brevant/input/ui/QRVKeyboardInputView.h"
#include "Brevant/map/customMapNameParser.h"
#include "Brevant/songs/QRVForm.h"
#include "Brevant/songs/QRVFormElement.h"
#include "Brevant/songs/QRVFunctionsList.h"
#include "Brevant/songs/QRVProgression.h"
#include "Brevant/songs/QRVProgressionHeader.h"
#include "Brevant/songs/QRVProgressions.h"
#include "Brevant/songs/QRVStatusMaster.h"
#include "Brevant/songs/QRVStoredFunction.h"
#include "brevant/import/MusicXmlScore.h"
#include "brevant/shell/ui/LaunchedProgram.h"

#include "Brevant/songs/QRVMusicXMLDetector.h"

#include "Platform/ui/AlertPresenter.h"
#include "Platform/ui/Switch.h"

#include <QFile>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTextBlock>
#include <QTextEdit>
#include <QTextLayout>

namespace {

using launched::LaunchedProgram;
using launched::pumpUntil;

// Touches the keys whose texts spell the list, in order.
void typeKeys(QRVKeyboardInputView& keyboard, const QStringList& keys)
{
    for (const QString& key : keys) {
        const qsizetype index = keyboard.bStrings.indexOf(key);
        ASSERT_GE(index, 0) << key.toStdString();
        keyboard.buttonsArray[size_t(index)]->click();
    }
}

// One bar of one chord on the keyboard: "| " root, type keys, then " ".
QStringList bar(const QString& root, const QStringList& type)
{
    return QStringList{"|", " ", root} + type + QStringList{" "};
}

class ChartInputScreens : public LaunchedProgram {
protected:
    // Opens the chart input on a new 4/4 song, as the user starts one.
    QRVBRVInputKeyboardViewController* openInput(QRVMasterViewController* main)
    {
        QRVProgressions::sharedProgressions().newProgression();
        main->openInputKeyboard();
        auto* input = qobject_cast<QRVBRVInputKeyboardViewController*>(main->presentedScreen());
        if (input)
            pumpUntil([input] { return input->appearanceState() == plat::Screen::AppearanceState::Appeared; });
        return input;
    }
    QRVAnalyzerActionViewController* analysisOf(QRVBRVInputKeyboardViewController* input)
    {
        auto* analysis = qobject_cast<QRVAnalyzerActionViewController*>(input->presentedScreen());
        if (analysis)
            pumpUntil([analysis] { return analysis->appearanceState() == plat::Screen::AppearanceState::Appeared; });
        return analysis;
    }
};

TEST_F(ChartInputScreens, ABluesTypedOnTheKeyboardBecomesASongInItsKeyWithItsForm)
{
    QRVMasterViewController* main = launch();
    ASSERT_NE(main, nullptr);
    QRVBRVInputKeyboardViewController* input = openInput(main);
    ASSERT_NE(input, nullptr);
    QRVProgressions::sharedProgressions().loadedProgression->progHeader->songName = QStringLiteral("Keyboard Blues");
    input->clearText();
    QRVKeyboardInputView& keys = *input->inputKeyboardView;
    // A twelve-bar blues in C with a repeat, a segno, To Coda, D.S. al Coda
    // and a coda; the braces come from the computer keyboard.
    const QStringList c7{"7"};
    const QStringList m7{"m", "7"};
    typeKeys(keys,
             QStringList{"|", ":", " ", "C", "7", " "} + bar("F", c7) + bar("C", c7) + bar("C", c7) +
                 QStringList{"|", "\n"});
    QTest::keyClicks(input->chordsTextView, QStringLiteral("| {segno} "));
    typeKeys(keys,
             QStringList{"F", "7", " "} + bar("F", c7) + bar("C", c7) + bar("C", c7) + QStringList{"|", "\n"} +
                 bar("D", m7) + QStringList{"G", "7", " -", " "});
    QTest::keyClicks(input->chordsTextView, QStringLiteral("{tocoda} "));
    typeKeys(keys, bar("C", c7) + QStringList{"A", "7", " "} + bar("D", m7) + QStringList{"G", "7", " "});
    QTest::keyClicks(input->chordsTextView, QStringLiteral("{ds-coda} "));
    typeKeys(keys, QStringList{":", "|", "\n"});
    QTest::keyClicks(input->chordsTextView, QStringLiteral("| {coda} C7 - - - |"));
    EXPECT_EQ(input->chordsTextView->toPlainText(),
              QStringLiteral("|: C7 | F7 | C7 | C7 |\n| {segno} F7 | F7 | C7 | C7 |\n| Dm7 G7 - {tocoda} | C7 A7 | "
                             "Dm7 G7 {ds-coda} :|\n| {coda} C7 - - - |"));

    input->analyseChart();
    QRVAnalyzerActionViewController* analysis = analysisOf(input);
    ASSERT_NE(analysis, nullptr) << input->chordsTextView->toPlainText().toStdString();
    EXPECT_FALSE(input->chordsTextView->toPlainText().contains(QStringLiteral("ERROR")));
    // The Blues map is map 2.
    analysis->selectMapTemplate(1);
    EXPECT_EQ(QRVStatusMaster::sharedStatusMaster().curAnalyzerMapaInt, 2);
    EXPECT_EQ(analysis->mapTemplatesPullDownButton->text(), customMapNameParser::shared().mapTitles[1].title);
    analysis->analyzeButton->click();
    // A second press while the analysis runs does nothing.
    EXPECT_TRUE(analysis->isAnalysing());
    EXPECT_FALSE(analysis->analyzeButton->isEnabled());
    EXPECT_TRUE(analysis->analyzingView->isVisibleTo(analysis));
    EXPECT_EQ(analysis->analyzingLabel->text(), QStringLiteral("Exploring Harmonic Paths..."));
    analysis->startAnalysis();

    ASSERT_TRUE(pumpUntil([this] { return !alerts.empty(); }));
    EXPECT_EQ(alerts.back(), QStringLiteral("Analysis Ready"));
    ASSERT_TRUE(pumpUntil([main] { return main->presentedScreen() == nullptr; }));
    const auto song = QRVProgressions::sharedProgressions().loadedProgression;
    ASSERT_TRUE(song);
    EXPECT_EQ(song->progHeader->songName, QStringLiteral("Keyboard Blues (A)"));
    EXPECT_EQ(song->progHeader->mapXMLName, QStringLiteral("mapa2"));
    EXPECT_EQ(song->progHeader->originalMapKSM.rootMod12, 0);
    EXPECT_FALSE(song->progHeader->originalMapKSM.mapIsInMinor);
    EXPECT_EQ(QRVStatusMaster::sharedStatusMaster().curMapaInt, 1);

    // The song file holds the form and the readings: every chord in C major,
    // C7 on the tonic, G7 the dominant.
    QRVProgression stored;
    ASSERT_TRUE(stored.load(song->progHeader->progID));
    const auto& form = stored.form->list;
    ASSERT_EQ(form.size(), 12u);
    EXPECT_TRUE(form[0]->hasStartRepeatLeft);
    EXPECT_TRUE(form[4]->hasSegnoLeft);
    EXPECT_TRUE(form[3]->rightBreaksSystem);
    EXPECT_TRUE(form[8]->hasToCodaRight);
    EXPECT_TRUE(form[10]->hasDSalCodaRight);
    EXPECT_EQ(form[10]->endRepeatCount, 1);
    EXPECT_TRUE(form[11]->hasCodaLeft);
    EXPECT_TRUE(form[11]->hasFinalBarlineRight);
    const auto& chords = stored.functionsList->list;
    ASSERT_FALSE(chords.empty());
    for (const auto& chord : chords) {
        EXPECT_FALSE(chord->isMapInMinor);
        EXPECT_EQ(chord->intervalIDToStartingMapRoot, 2) << chord->noteIndexFromProgressionXML;
    }
    EXPECT_EQ(chords.front()->realf->storedFunction->sMFunction.originalID, 33); // the blues map's own I7
    EXPECT_EQ(chords.front()->durationInTicks, 3840);
}

TEST_F(ChartInputScreens, AFaultyChartIsMarkedAndGoesNoFurther)
{
    QRVMasterViewController* main = launch();
    ASSERT_NE(main, nullptr);
    QRVBRVInputKeyboardViewController* input = openInput(main);
    ASSERT_NE(input, nullptr);
    input->chordsTextView->setPlainText(QStringLiteral("| C7 | H7 | C7 D7 E7 F7 G7 |"));
    // Hide puts the chord keyboard away; the text view's focus brings it back.
    input->inputKeyboardView->hideButton->click();
    EXPECT_FALSE(input->inputKeyboardView->isVisibleTo(input));
    QFocusEvent focus(QEvent::FocusIn);
    QCoreApplication::sendEvent(input->chordsTextView, &focus);
    EXPECT_TRUE(input->inputKeyboardView->isVisibleTo(input));
    input->analyseChart();
    ASSERT_FALSE(alerts.empty());
    EXPECT_EQ(alerts.back(), QStringLiteral("ERRORS FOUND"));
    // The text stays as typed; the faulty bars are marked where they stand.
    EXPECT_EQ(input->chordsTextView->toPlainText(), QStringLiteral("| C7 | H7 | C7 D7 E7 F7 G7 |"));
    const QList<QTextEdit::ExtraSelection> marks = input->chordsTextView->extraSelections();
    ASSERT_EQ(marks.size(), 2);
    EXPECT_EQ(marks[0].cursor.selectedText().trimmed(), QStringLiteral("H7"));
    EXPECT_EQ(marks[1].cursor.selectedText().trimmed(), QStringLiteral("C7 D7 E7 F7 G7"));
    EXPECT_EQ(input->presentedScreen(), nullptr);
    // An empty chart does nothing.
    alerts.clear();
    input->clearText();
    input->analyseChart();
    EXPECT_TRUE(alerts.empty());
    EXPECT_EQ(input->presentedScreen(), nullptr);
}

// A chord type the dictionary does not know has no reading on any map: the
// chart check stops the chart in its bar before any analysis, and nothing is
// saved.
TEST_F(ChartInputScreens, AChartWithAnUnknownChordTypeStopsBeforeTheAnalysisAndSavesNothing)
{
    QRVMasterViewController* main = launch();
    ASSERT_NE(main, nullptr);
    QRVBRVInputKeyboardViewController* input = openInput(main);
    ASSERT_NE(input, nullptr);
    const auto before = QRVProgressions::sharedProgressions().loadedProgression;
    const QString beforeID = before && before->progHeader ? before->progHeader->progID : QString();
    input->chordsTextView->setPlainText(QStringLiteral("| C7 | Fxyz |"));
    input->analyseChart();
    ASSERT_FALSE(alerts.empty());
    EXPECT_EQ(alerts.back(), QStringLiteral("ERRORS FOUND"));
    EXPECT_EQ(input->presentedScreen(), nullptr);
    const auto last = plat::AlertPresenter::lastAlert();
    ASSERT_TRUE(last);
    EXPECT_TRUE(last->message.contains(QStringLiteral("Bar 2"))) << last->message.toStdString();
    EXPECT_TRUE(last->message.contains(QStringLiteral("Fxyz"))) << last->message.toStdString();
    const auto after = QRVProgressions::sharedProgressions().loadedProgression;
    EXPECT_EQ(after, before);
    if (after && after->progHeader)
        EXPECT_EQ(after->progHeader->progID, beforeID);
}

// The alerts that stop a chart say which bar and which chord stopped it:
// a chord the program cannot read, before the analysis; a chord the map has
// no reading of, after it. They once said only that something failed.
TEST_F(ChartInputScreens, RegressionAnAlertThatStopsAChartNamesTheBarAndTheChord)
{
    QRVMasterViewController* main = launch();
    ASSERT_NE(main, nullptr);
    QRVBRVInputKeyboardViewController* input = openInput(main);
    ASSERT_NE(input, nullptr);

    input->chordsTextView->setPlainText(QStringLiteral("| C7 | F7 | G7(b14) | C7 |"));
    input->analyseChart();
    ASSERT_FALSE(alerts.empty());
    EXPECT_EQ(alerts.back(), QStringLiteral("ERRORS FOUND"));
    EXPECT_EQ(input->presentedScreen(), nullptr);
    auto last = plat::AlertPresenter::lastAlert();
    ASSERT_TRUE(last);
    EXPECT_TRUE(last->message.contains(QStringLiteral("Bar 3"))) << last->message.toStdString();
    EXPECT_TRUE(last->message.contains(QStringLiteral("G7(b14)"))) << last->message.toStdString();
    EXPECT_FALSE(last->message.contains(QStringLiteral("Bar 1"))) << last->message.toStdString();
    // The chart stays as typed, its third bar marked.
    EXPECT_EQ(input->chordsTextView->toPlainText(), QStringLiteral("| C7 | F7 | G7(b14) | C7 |"));
    const QList<QTextEdit::ExtraSelection> marks = input->chordsTextView->extraSelections();
    ASSERT_EQ(marks.size(), 1);
    EXPECT_EQ(marks[0].cursor.selectedText().trimmed(), QStringLiteral("G7(b14)"));

    // After the analysis: every chord the chart check passes has a reading
    // on every map, so a chord with none reaches the alert only from a
    // reading source built past the check.
    alerts.clear();
    input->chordsTextView->setPlainText(QStringLiteral("| C7 | F7 |"));
    input->analyseChart();
    QRVAnalyzerActionViewController* analysis = analysisOf(input);
    ASSERT_NE(analysis, nullptr);
    QString error;
    const auto map = QRVAnalysisStyleMap::loadStyleMap(1, &error);
    ASSERT_TRUE(map) << error.toStdString();
    QRVTextStaff unread(QStringLiteral("| C7 | Fmaj7b13sus(xyz) |"), 4);
    const QRVChartReadingSource readings(unread.chordNotes(), map, 1, false,
                                         QRVTextHarmonyMaster::sharedTextHarmonyMaster());
    ASSERT_FALSE(readings.chordsWithoutReadings().empty());
    analysis->showNoSolutionsAlert(&unread, &readings);
    ASSERT_FALSE(alerts.empty());
    EXPECT_EQ(alerts.back(), QStringLiteral("NO SOLUTIONS FOUND"));
    last = plat::AlertPresenter::lastAlert();
    ASSERT_TRUE(last);
    EXPECT_TRUE(last->message.contains(QStringLiteral("Bar 2: Fmaj7b13sus(xyz)"))) << last->message.toStdString();
    EXPECT_FALSE(last->message.contains(QStringLiteral("C7"))) << last->message.toStdString();
}

// The box once rewrote the chart after the check ("C7(#5)" as "Caug7",
// "C6/9" as "C6(9)"), and Clear emptied it without a question. The chart
// stays as typed, and Clear asks first; an empty box clears at once.
TEST_F(ChartInputScreens, RegressionTheBoxKeepsTheChartAsTypedAndClearAsksFirst)
{
    QRVMasterViewController* main = launch();
    ASSERT_NE(main, nullptr);
    QRVBRVInputKeyboardViewController* input = openInput(main);
    ASSERT_NE(input, nullptr);
    const QString typed = QStringLiteral("| Dm7 G7(#5) | C6/9 | B\u266D7 | E\u266Dmaj7 |\n");
    input->chordsTextView->setPlainText(typed);
    input->analyseChart();
    QRVAnalyzerActionViewController* analysis = analysisOf(input);
    ASSERT_NE(analysis, nullptr) << plat::AlertPresenter::lastAlert().value_or(plat::Alert()).message.toStdString();
    EXPECT_EQ(input->chordsTextView->toPlainText(), typed);
    EXPECT_TRUE(input->chordsTextView->extraSelections().isEmpty());
    EXPECT_EQ(QRVStatusMaster::sharedStatusMaster().finalDecodedText, typed);
    analysis->dismiss(false);
    pumpUntil([input] { return input->presentedScreen() == nullptr; });

    // Cancel keeps the chart; Clear clears it.
    int answer = 1;
    QStringList asked;
    plat::AlertPresenter::setTestResponder([&](const plat::Alert& alert) {
        asked << alert.title;
        for (size_t i = 0; i < alert.actions.size(); ++i)
            if ((answer == 1) == (alert.actions[i].style == plat::AlertAction::Style::Cancel))
                return int(i);
        return -1;
    });
    input->clearButton->click();
    QCoreApplication::processEvents();
    EXPECT_EQ(asked, QStringList{QStringLiteral("Clear the chart?")});
    EXPECT_EQ(input->chordsTextView->toPlainText(), typed);
    answer = 0;
    input->clearButton->click();
    ASSERT_TRUE(pumpUntil([input] { return input->chordsTextView->toPlainText().isEmpty(); }));
    EXPECT_EQ(asked.size(), 2);
    input->clearButton->click();
    QCoreApplication::processEvents();
    EXPECT_EQ(asked.size(), 2);
}

// Long chart lines are never wrapped inside a chord: the box does not
// wrap them at all, every typed line stays one line.
TEST_F(ChartInputScreens, RegressionALongLineIsNeverSplitInsideAChord)
{
    QRVMasterViewController* main = launch();
    ASSERT_NE(main, nullptr);
    QRVBRVInputKeyboardViewController* input = openInput(main);
    ASSERT_NE(input, nullptr);
    const QString line = QStringLiteral("| Dm7/G - C-7 - | F#m7(b5) B7(b9,#11) | Ebmaj7/Bb Ab-7 | E\u266D-\u03947 |");
    input->chordsTextView->setPlainText(line.repeated(6) + QLatin1Char('\n') + line.repeated(3));
    input->chordsTextView->resize(240, 300);
    pumpUntil([] { return true; });
    for (QTextBlock block = input->chordsTextView->document()->firstBlock(); block.isValid(); block = block.next()) {
        ASSERT_NE(block.layout(), nullptr);
        EXPECT_LE(block.layout()->lineCount(), 1) << block.text().toStdString();
    }
}

TEST(QRVAnalyzerActionViewController, AShortResultIsNotAppliedOntoTheWrongChords)
{
    QRVTextStaff staff(QStringLiteral("| C7 | F7 | G7 |"), 4);
    const auto map = QRVAnalysisStyleMap::loadStyleMap(1);
    ASSERT_TRUE(map);
    std::vector<fNodeCandidatePivotPair> result(2);
    for (auto& pair : result)
        pair.fn = std::make_shared<fNodeCandidate>(3, 5, 77, 1, 30, 0, false);
    EXPECT_FALSE(QRVAnalyzerActionViewController::applyAnalysis(result, staff, *map));
    for (const auto& n : staff.chordNotes())
        EXPECT_EQ(n->originalID, 0);
    result.resize(3);
    result[2].fn = std::make_shared<fNodeCandidate>(0, 17, 77, 1, 30, 2, true);
    EXPECT_TRUE(QRVAnalyzerActionViewController::applyAnalysis(result, staff, *map));
    EXPECT_EQ(staff.chordNotes()[2]->mapKey, 5);
    EXPECT_TRUE(staff.chordNotes()[2]->isInMinor);
}

struct RecordingDelegate : QRVInputKeyboardViewDelegate {
    QStringList keys;
    int hides = 0;
    void keyPressed(const QString& key) override { keys << key; }
    void hideKeyboard() override { ++hides; }
};

TEST(QRVKeyboardInputView, KeysHandTheirTextsToTheDelegate)
{
    QRVKeyboardInputView keyboard;
    ASSERT_EQ(keyboard.buttonsArray.size(), 34u);
    // A key touched without a delegate does nothing.
    keyboard.buttonC->click();
    RecordingDelegate delegate;
    keyboard.delegate = &delegate;
    const std::pair<QPushButton*, const char*> cases[] = {
        {keyboard.button1, "1"},      {keyboard.button9, "9"},       {keyboard.buttonDEL, "DEL"},
        {keyboard.buttonA, "A"},      {keyboard.buttonG, "G"},       {keyboard.buttonSlash, "/"},
        {keyboard.buttonFlat, "b"},   {keyboard.buttonSharp, "#"},   {keyboard.buttonm, "m"},
        {keyboard.buttonMaj, "maj7"}, {keyboard.buttono, "o"},       {keyboard.buttonAug, "aug"},
        {keyboard.buttonSus, "sus"},  {keyboard.buttonAdd, "add"},   {keyboard.buttonOpenP, "("},
        {keyboard.buttonComma, ","},  {keyboard.buttonCloseP, ") "}, {keyboard.buttonR, "R"},
        {keyboard.buttonSpace, " "},  {keyboard.buttonDash, " -"},   {keyboard.buttonBarLine, "|"},
        {keyboard.buttonRepeat, ":"}, {keyboard.buttonEnter, "\n"},
    };
    for (const auto& [button, text] : cases) {
        delegate.keys.clear();
        button->click();
        EXPECT_EQ(delegate.keys, QStringList{QString::fromUtf8(text)}) << text;
        EXPECT_EQ(keyboard.buttonsArray[size_t(button->property("tag").toInt())], button);
    }
    EXPECT_EQ(keyboard.bStrings.indexOf(QStringLiteral("8")), -1);
    keyboard.hideButton->click();
    EXPECT_EQ(delegate.hides, 1);
}

TEST(QRVKeyboardInputView, TheInsertionRule)
{
    QPlainTextEdit text;
    for (const char* key : {"C", "m", "7", " -", "|"})
        QRVKeyboardInputView::insertKeyText(QString::fromUtf8(key), &text);
    EXPECT_EQ(text.toPlainText(), QStringLiteral("Cm7 -|"));
    text.clear();
    for (const char* key : {"C", " ", " -"})
        QRVKeyboardInputView::insertKeyText(QString::fromUtf8(key), &text);
    EXPECT_EQ(text.toPlainText(), QStringLiteral("C  -"));

    text.setPlainText(QStringLiteral("Cmaj7 F"));
    QTextCursor cursor = text.textCursor();
    cursor.setPosition(0);
    text.setTextCursor(cursor);
    QRVKeyboardInputView::insertKeyText(QStringLiteral("DEL"), &text);
    EXPECT_EQ(text.toPlainText(), QStringLiteral("Cmaj7 F")); // nothing before the cursor
    cursor.setPosition(1);
    cursor.setPosition(4, QTextCursor::KeepAnchor);
    text.setTextCursor(cursor);
    QRVKeyboardInputView::insertKeyText(QStringLiteral("DEL"), &text);
    EXPECT_EQ(text.toPlainText(), QStringLiteral("C7 F"));
    cursor = text.textCursor();
    cursor.setPosition(2);
    text.setTextCursor(cursor);
    QRVKeyboardInputView::insertKeyText(QStringLiteral("DEL"), &text);
    EXPECT_EQ(text.toPlainText(), QStringLiteral("C F"));
    QRVKeyboardInputView::insertKeyText(QStringLiteral("\n"), &text);
    EXPECT_EQ(text.toPlainText(), QStringLiteral("C\n F"));
    EXPECT_EQ(text.textCursor().position(), 2);
}

} // namespace

namespace {

// A file of the given bytes in a fresh folder.
QString writeFile(const QTemporaryDir& dir, const QString& name, const QByteArray& bytes)
{
    const QString path = dir.filePath(name);
    QFile file(path);
    EXPECT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
    return path;
}

TEST_F(ChartInputScreens, AChartTextNamedOnTheCommandLineOpensAsANewSongInItsMeter)
{
    QTemporaryDir dir;
    const QString path = writeFile(dir, QStringLiteral("Bar Waltz.txt"),
                                   "| C - - | Am7 - - | Dm7 - - | G7 - - |\n| C - - | A7 - - | Dm7 G7 - | C - - |");
    EXPECT_EQ(AppDelegate::kindOfFile(path), AppDelegate::OutsideFile::chartText);
    QRVMasterViewController* main = launch();
    ASSERT_NE(main, nullptr);
    delegate->applicationOpen(path);
    ASSERT_TRUE(
        pumpUntil([main] { return qobject_cast<QRVBRVInputKeyboardViewController*>(main->presentedScreen()); }));
    auto* input = qobject_cast<QRVBRVInputKeyboardViewController*>(main->presentedScreen());
    pumpUntil([input] { return input->appearanceState() == plat::Screen::AppearanceState::Appeared; });
    EXPECT_TRUE(input->chordsTextView->toPlainText().startsWith(QStringLiteral("| C - - | Am7")));
    const auto song = QRVProgressions::sharedProgressions().loadedProgression;
    ASSERT_TRUE(song);
    EXPECT_EQ(song->progHeader->songName, QStringLiteral("Bar Waltz (A)"));
    EXPECT_EQ(song->progHeader->timeSignature, 2);
    EXPECT_EQ(song->progHeader->tempo, 140);
    EXPECT_FALSE(QRVBRVInputKeyboardViewController::loadedSongIsSaved());
    EXPECT_FALSE(QRVMusicXMLDetector::sharedMusicXMLDetector().urlToImport);
    // Read in 3/4: no bar is faulty, and the analysis screen opens.
    input->analyseChart();
    EXPECT_EQ(QRVStatusMaster::sharedStatusMaster().ts->notesPerBar, 3);
    EXPECT_FALSE(QRVStatusMaster::sharedStatusMaster().ts->hasErrors());
    EXPECT_NE(qobject_cast<QRVAnalyzerActionViewController*>(input->presentedScreen()), nullptr);
}

// A MusicXML score named on the command line no longer waits: the chart
// input reads it into a chart and a new song; a broken score says why.
TEST_F(ChartInputScreens, AMusicXmlScoreNamedOnTheCommandLineOpensAsAChart)
{
    QTemporaryDir dir;
    const QString bars = mxl::bar(1,
                                  mxl::attributes() + mxl::harmony("D", "minor-seventh") + mxl::note(2) +
                                      mxl::harmony("G", "dominant") + mxl::note(2)) +
        mxl::bar(2, mxl::harmony("C", "major-seventh") + mxl::note(4));
    const QString path = writeFile(dir, QStringLiteral("Two Five.musicxml"),
                                   mxl::score(bars, QStringLiteral("<work><work-title>Two Five</work-title></work>")));
    QRVMasterViewController* main = launch();
    ASSERT_NE(main, nullptr);
    delegate->applicationOpen(path);
    ASSERT_TRUE(
        pumpUntil([main] { return qobject_cast<QRVBRVInputKeyboardViewController*>(main->presentedScreen()); }));
    auto* input = qobject_cast<QRVBRVInputKeyboardViewController*>(main->presentedScreen());
    pumpUntil([input] { return input->appearanceState() == plat::Screen::AppearanceState::Appeared; });
    const QString chart = input->chordsTextView->toPlainText();
    EXPECT_TRUE(chart.contains(QStringLiteral("Dm7"))) << chart.toStdString();
    EXPECT_TRUE(chart.contains(QStringLiteral("G7"))) << chart.toStdString();
    EXPECT_FALSE(QRVMusicXMLDetector::sharedMusicXMLDetector().urlToImport);

    alerts.clear();
    EXPECT_FALSE(input->importChartFile(writeFile(dir, QStringLiteral("broken.musicxml"), "<score-partwise><part>")));
    shelltest::drainMainQueue();
    ASSERT_EQ(alerts.size(), 1u);
    EXPECT_EQ(alerts.back(), QStringLiteral("Error in MUSICXML"));
    EXPECT_EQ(input->chordsTextView->toPlainText(), chart);
}

TEST_F(ChartInputScreens, AFileThatIsNoChartSaysSoAndMakesNoSong)
{
    QRVMasterViewController* main = launch();
    ASSERT_NE(main, nullptr);
    QRVBRVInputKeyboardViewController* input = openInput(main);
    ASSERT_NE(input, nullptr);
    input->chordsTextView->setPlainText(QStringLiteral("| C |"));
    QTemporaryDir dir;
    QByteArray manyBars;
    for (int i = 0; i < 2100; ++i)
        manyBars += "| C ";
    const struct {
        QByteArray bytes;
        const char* title;
    } cases[] = {
        {QByteArray("| C \xff\xfe |"), "Error reading"},
        {QByteArray(1024 * 1024 + 10, 'C'), "Error reading"},
        {manyBars, "Error reading"},
        {QByteArray(), "Error reading"},
        {QByteArray("| | |  |"), "Error in MUSICXML"},
    };
    for (const auto& c : cases) {
        alerts.clear();
        const QString before = QRVProgressions::sharedProgressions().loadedProgression->progHeader->progID;
        EXPECT_FALSE(input->importChartFile(writeFile(dir, QStringLiteral("chart.txt"), c.bytes)));
        shelltest::drainMainQueue();
        ASSERT_EQ(alerts.size(), 1u) << c.title;
        EXPECT_EQ(alerts.back(), QString::fromUtf8(c.title));
        EXPECT_EQ(input->chordsTextView->toPlainText(), QStringLiteral("| C |"));
        EXPECT_EQ(QRVProgressions::sharedProgressions().loadedProgression->progHeader->progID, before);
    }
    const auto last = plat::AlertPresenter::lastAlert();
    ASSERT_TRUE(last);
    EXPECT_FALSE(last->message.contains(QStringLiteral("BRV")));
}

// The imported chart is offered the map that reads it best, not the first
// map whatever its chords: a pop song of triads a map that writes triads, a
// two-five chart the jazz map; a typed chart opens the analysis on its map.
TEST_F(ChartInputScreens, RegressionTheImportAndTheChartInputSuggestTheMapByAnalysis)
{
    QRVMasterViewController* main = launch();
    ASSERT_NE(main, nullptr);
    QRVBRVInputKeyboardViewController* input = openInput(main);
    ASSERT_NE(input, nullptr);
    QRVStatusMaster& status = QRVStatusMaster::sharedStatusMaster();
    QTemporaryDir dir;

    ASSERT_TRUE(input->importChartFile(
        writeFile(dir, QStringLiteral("Loop.txt"), "| C | G | Am | F |\n| C | G | F | C |"), QString()));
    ASSERT_TRUE(input->textProg);
    const qint64 pop = input->textProg->suggestedMapInt1;
    EXPECT_TRUE(pop >= 3 && pop <= 6) << pop;
    EXPECT_EQ(status.curAnalyzerMapaInt, pop);
    EXPECT_EQ(QRVProgressions::sharedProgressions().loadedProgression->progHeader->mapXMLName,
              QStringLiteral("mapa%1").arg(pop));

    const QString bars = mxl::bar(1,
                                  mxl::attributes() + mxl::harmony("D", "minor-seventh") + mxl::note(2) +
                                      mxl::harmony("G", "dominant") + mxl::note(2)) +
        mxl::bar(2, mxl::harmony("C", "major-seventh") + mxl::note(4));
    ASSERT_TRUE(input->importChartFile(writeFile(dir, QStringLiteral("Two Five.musicxml"), mxl::score(bars))));
    EXPECT_EQ(input->textProg->suggestedMapInt1, 1);
    EXPECT_EQ(status.curAnalyzerMapaInt, 1);

    // A typed blues of dominant sevenths opens the analysis on the blues map.
    input->chordsTextView->setPlainText(
        QStringLiteral("| C7 | F7 | C7 | C7 |\n| F7 | F7 | C7 | A7 |\n| Dm7 | G7 | C7 A7 | Dm7 G7 |"));
    input->analyseChart();
    QRVAnalyzerActionViewController* analysis = analysisOf(input);
    ASSERT_NE(analysis, nullptr);
    EXPECT_EQ(status.curAnalyzerMapaInt, 2);
    EXPECT_EQ(analysis->mapTemplatesPullDownButton->text(), customMapNameParser::shared().mapTitles[1].title);
}

// A typed chart is proposed the map that reads it as the analysis screen
// first reads it, with "ALLOW m7" off: a minor chart whose tonic is a minor
// seventh is read on another map when that chord may be the tonic.
TEST_F(ChartInputScreens, ATypedChartIsProposedTheMapThatReadsItWithoutAMinorSeventhTonic)
{
    QRVMasterViewController* main = launch();
    ASSERT_NE(main, nullptr);
    QRVBRVInputKeyboardViewController* input = openInput(main);
    ASSERT_NE(input, nullptr);
    QRVStatusMaster& status = QRVStatusMaster::sharedStatusMaster();
    const QString chart = QStringLiteral("| Am7 | Dm7 | E7 | Am7 |");
    const qint64 before = status.curAnalyzerMapaInt;
    const QRVTextHarmonyMaster& dictionary = QRVTextHarmonyMaster::sharedTextHarmonyMaster();
    const qint64 withoutM7 = QRVMapSuggestion::suggestForChart(chart, 4, before, false, dictionary);
    // The chart tells the two readings apart.
    ASSERT_NE(withoutM7, QRVMapSuggestion::suggestForChart(chart, 4, before, true, dictionary));

    input->chordsTextView->setPlainText(chart);
    input->analyseChart();
    QRVAnalyzerActionViewController* analysis = analysisOf(input);
    ASSERT_NE(analysis, nullptr);
    EXPECT_FALSE(analysis->allowim7Switch->isChecked());
    EXPECT_EQ(status.curAnalyzerMapaInt, withoutM7);
    EXPECT_EQ(analysis->mapTemplatesPullDownButton->text(),
              customMapNameParser::shared().mapTitles[size_t(withoutM7 - 1)].title);
}

// A chart whose map is already chosen keeps it: Analyse on an imported
// chart as it came opens on the map picked for it.
TEST_F(ChartInputScreens, AChartWhoseMapIsChosenKeepsItsMap)
{
    QRVMasterViewController* main = launch();
    ASSERT_NE(main, nullptr);
    QRVBRVInputKeyboardViewController* input = openInput(main);
    ASSERT_NE(input, nullptr);
    QTemporaryDir dir;
    ASSERT_TRUE(input->importChartFile(
        writeFile(dir, QStringLiteral("Loop.txt"), "| C | G | Am | F |\n| C | G | F | C |"), QString()));
    QRVStatusMaster& status = QRVStatusMaster::sharedStatusMaster();
    status.curAnalyzerMapaInt = 7; // picked on the analysis screen before
    input->analyseChart();
    QRVAnalyzerActionViewController* analysis = analysisOf(input);
    ASSERT_NE(analysis, nullptr);
    EXPECT_EQ(status.curAnalyzerMapaInt, 7);
    EXPECT_EQ(analysis->mapTemplatesPullDownButton->text(), customMapNameParser::shared().mapTitles[6].title);
}

} // namespace
