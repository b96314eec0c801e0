/*
 * Runs the chord-chart screen: a top bar, a plain-text box holding the chart, and the chord
 * keyboard, which reports keys back through keyPressed and hideKeyboard. When the screen appears,
 * it fills the box from a file waiting in the shared MusicXML detector, else from the shared
 * status's finalDecodedText, else from the loaded song. An imported file becomes a new stored
 * song; its id and the song it displaced are kept so that leave can delete it if it was never
 * analysed. Analyse builds a QRVTextStaff on the shared status, marks faulty bars in place, and
 * proposes a map once per distinct chart text before presenting the analysis screen.
 */
#include "Brevant/input/ui/QRVBRVInputKeyboardViewController.h"
#include "Brevant/controls/ui/QRVControllerManagerAccess.h"
#include "Brevant/input/QRVMusicXmlParser.h"

#include "Brevant/input/QRVMapSuggestion.h"
#include "Brevant/input/QRVTextHarmonyMaster.h"
#include "Brevant/input/QRVTextStaff.h"
#include "Brevant/input/ui/QRVAnalyzerActionViewController.h"
#include "Brevant/input/ui/QRVKeyboardInputView.h"
#include "Brevant/input/ui/QRVScannerViewController.h"
#include "Brevant/settings/QRVSlashStaffViewSettigs.h"
#include "Brevant/songs/QRVMusicXMLDetector.h"
#include "Brevant/songs/QRVProgression.h"
#include "Brevant/songs/QRVProgressionHeader.h"
#include "Brevant/songs/QRVProgressionSaveDelegate.h"
#include "Brevant/songs/QRVProgressions.h"
#include "Brevant/songs/QRVProgressionsDelegate.h"
#include "Brevant/songs/QRVStatusMaster.h"
#include "Chordwell/core/QRVData.h"
#include "Platform/foundation/Console.h"
#include "Platform/foundation/Dispatch.h"
#include "Platform/foundation/FileManager.h"
#include "Platform/ui/Alert.h"
#include "Platform/ui/AlertPresenter.h"

#include <QEvent>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSlider>
#include <QStringDecoder>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextEdit>
#include <QVBoxLayout>

#include <utility>

QPushButton* QRVBRVInputKeyboardViewController::toolButton(const QString& text, const QString& tip, QWidget* parent)
{
    // Each button is parented to the given widget, which then owns and deletes it; the object name
    // repeats the visible text, so two buttons with the same text share a name.
    auto* button = new QPushButton(text, parent);
    button->setToolTip(tip);
    button->setObjectName(text);
    return button;
}

void QRVBRVInputKeyboardViewController::darken(QWidget* screen)
{
    // Without autoFillBackground the palette's Window colour is not painted behind the widget, so
    // the colour set below would not show.
    screen->setAutoFillBackground(true);
    QPalette palette = screen->palette();
    palette.setColor(QPalette::Window, QColor(30, 30, 30));
    screen->setPalette(palette);
}

QLabel* QRVBRVInputKeyboardViewController::titleLabel(const QString& text, QWidget* parent)
{
    auto* title = new QLabel(text, parent);
    title->setStyleSheet(QStringLiteral("color: #eeeeee; font-size: 18px; font-weight: 600;"));
    return title;
}

QRVBRVInputKeyboardViewController::QRVBRVInputKeyboardViewController(QWidget* parent)
    : plat::Screen(parent)
{
    setObjectName(QStringLiteral("QRVBRVInputKeyboardViewController"));
    darken(this);
    auto* column = new QVBoxLayout(this);
    auto* bar = new QHBoxLayout;
    // The widgets are created first and the bar only orders them, left to right: Done, the title,
    // a stretch that pushes the rest right, the size label and slider, then the four action
    // buttons.
    doneButton = toolButton(QStringLiteral("Done"), QStringLiteral("Back to the map (Escape)"), this);
    auto* title = titleLabel(QStringLiteral("Chord chart"), this);
    textSizeSlider = new QSlider(Qt::Horizontal, this);
    // The slider's value is used directly as the font's point size by applyTextSize, so the text
    // ranges from 10 to 48 points.
    textSizeSlider->setRange(10, 48);
    textSizeSlider->setToolTip(QStringLiteral("Text size"));
    textSizeSlider->setMaximumWidth(160);
    clearButton = toolButton(QStringLiteral("Clear"), QStringLiteral("Clear the chart"), this);
    reloadButton = toolButton(QStringLiteral("Reload"), QStringLiteral("The chart of the current song again"), this);
    scanButton = toolButton(QStringLiteral("Scan"), QStringLiteral("Scan a printed chart"), this);
    analyseButton = toolButton(QStringLiteral("Analyse"), QStringLiteral("Check the chart and analyse it"), this);
    bar->addWidget(doneButton);
    bar->addSpacing(12);
    bar->addWidget(title);
    bar->addStretch(1);
    auto* sizeLabel = new QLabel(QStringLiteral("Size"), this);
    sizeLabel->setStyleSheet(QStringLiteral("color: #aaaaaa;"));
    bar->addWidget(sizeLabel);
    bar->addWidget(textSizeSlider);
    for (QPushButton* b : {clearButton.data(), reloadButton.data(), scanButton.data(), analyseButton.data()})
        bar->addWidget(b);
    column->addLayout(bar);
    chordsTextView = new QPlainTextEdit(this);
    chordsTextView->setObjectName(QStringLiteral("chordsTextView"));
    chordsTextView->setPlaceholderText(QStringLiteral("| Cmaj7 - Am7 - | Dm7 - G7 - |"));
    chordsTextView->setStyleSheet(QStringLiteral("QPlainTextEdit { background: #fbfaf5; color: #111111; }"));
    QFont font = chordsTextView->font();
    // Starting size 18; viewDidLoad later moves the slider to this value without firing
    // applyTextSize.
    font.setPointSizeF(18);
    chordsTextView->setFont(font);
    // A chart's lines are the lines typed: the text's own line breaking
    // would split chord symbols after "/" or "-" ("Dm7/" and "G", "Eb-" and
    // "maj7"), so long lines scroll sideways instead of wrapping.
    chordsTextView->setLineWrapMode(QPlainTextEdit::NoWrap);
    // Stretch factor 1 gives the text box all the height left over after the bar and the keyboard.
    column->addWidget(chordsTextView, 1);
    inputKeyboardView = new QRVKeyboardInputView(this);
    column->addWidget(inputKeyboardView);

    connect(textSizeSlider, &QSlider::valueChanged, this, [this] { applyTextSize(); });
    connect(clearButton, &QPushButton::clicked, this, [this] { askToClearText(); });
    // The marks of a check belong to the text checked.
    connect(chordsTextView, &QPlainTextEdit::textChanged, this, [this] { chordsTextView->setExtraSelections({}); });
    // Reload passes true so the current map number is kept instead of the song's suggested one.
    connect(reloadButton, &QPushButton::clicked, this, [this] { loadCurrentSongChart(true); });
    connect(scanButton, &QPushButton::clicked, this, [this] { openScanner(); });
    connect(analyseButton, &QPushButton::clicked, this, [this] { analyseChart(); });
    connect(doneButton, &QPushButton::clicked, this, [this] { leave(); });
}

void QRVBRVInputKeyboardViewController::viewDidLoad()
{
    // 250 replaces the keyboard's default height; invalidateIntrinsicContentSize turns it into a
    // minimum height and asks the layout to recompute.
    inputKeyboardView->intrinsicHeight = 250;
    inputKeyboardView->invalidateIntrinsicContentSize();
    // Key presses reach keyPressed and hideKeyboard only from here on; before this line a key does
    // nothing.
    inputKeyboardView->delegate = this;
    // The filter is how focus returning to the text box brings a hidden keyboard back.
    chordsTextView->installEventFilter(this);
    const qreal size = chordsTextView->font().pointSizeF();
    // The blocker keeps valueChanged from calling applyTextSize while the slider is only
    // synchronised with the font; pointSizeF is -1 for a pixel-sized font, hence the fallback 18,
    // and a size like 18.5 truncates to 18.
    const QSignalBlocker quiet(textSizeSlider);
    textSizeSlider->setValue(size > 0 ? int(size) : 18);
}

bool QRVBRVInputKeyboardViewController::eventFilter(QObject* watched, QEvent* event)
{
    // Only the text box's FocusIn is acted on, and every event is still passed on to the base
    // filter, so nothing is swallowed.
    if (watched == chordsTextView && event->type() == QEvent::FocusIn)
        inputKeyboardView->setVisible(true);
    return plat::Screen::eventFilter(watched, event);
}

void QRVBRVInputKeyboardViewController::viewWillAppear(bool)
{
    QRVStatusMaster& status = QRVStatusMaster::sharedStatusMaster();
    QRVMusicXMLDetector& detector = QRVMusicXMLDetector::sharedMusicXMLDetector();
    // A handed-over chart text or MusicXML score is read now, unless this
    // screen was opened to edit the current song.
    const bool currentSong = std::exchange(detector.chartInputShowsCurrentSong, false);
    if (!currentSong && takeWaitingFile())
        return;
    // Without a waiting file, text kept in finalDecodedText (set by Analyse or the scanner) wins;
    // an empty one means the loaded song's chart is shown with its suggested map.
    if (status.finalDecodedText.isEmpty())
        loadCurrentSongChart(false);
    else
        chordsTextView->setPlainText(status.finalDecodedText);
}

bool QRVBRVInputKeyboardViewController::takeWaitingFile()
{
    QRVMusicXMLDetector& detector = QRVMusicXMLDetector::sharedMusicXMLDetector();
    // Nothing pending: viewWillAppear falls back to the kept text or the song's chart.
    if (!detector.urlToImport)
        return false;
    const QString name = detector.nameToImport;
    // The name is copied before the URL is taken from the detector; an empty optional from the
    // take counts as no file.
    const std::optional<QString> url = detector.takeURLToImport();
    if (!url)
        return false;
    importChartFile(*url, name);
    // The handed-over copy is discarded whether or not the import succeeded, and true is returned
    // either way, so a failed import leaves its alert instead of falling back to the kept text or
    // the song's chart.
    QRVMusicXMLDetector::discardImportedFile(*url);
    return true;
}

bool QRVBRVInputKeyboardViewController::unanalysedImportIsLoaded() const
{
    const auto loaded = QRVProgressions::sharedProgressions().loadedProgression;
    // True only while the song made by the last import is still the loaded one and still has no
    // chord functions; an analysed import, or a switch to another song, makes it false and keeps
    // that song from deletion.
    return !importedSongID.isEmpty() && loaded && loaded->progHeader && loaded->progHeader->progID == importedSongID &&
        loaded->functionsList && loaded->functionsList->list.empty();
}

void QRVBRVInputKeyboardViewController::leave()
{
    QRVProgressions& songs = QRVProgressions::sharedProgressions();
    QString reopen;
    if (unanalysedImportIsLoaded()) {
        // The imported song is removed by its id, and the song category id saved before the import
        // is restored.
        songs.deleteProgression(importedSongID);
        QRVSlashStaffViewSettigs& sss = QRVSlashStaffViewSettigs::sharedSlashStaffViewSettigs();
        sss.curProgressionCatID = songIDBeforeImport;
        if (songBeforeImport) {
            // The lead sheet still shows the song before the import: that
            // song is the current one again, with its own saved mark.
            songs.loadedProgression = songBeforeImport;
            updateSavedState(songBeforeImportWasSaved);
        } else {
            // A file handed over at start came before any song was opened:
            // the current song opens now.
            songs.loadedProgression.reset();
            // With no song to return to, the mark is set to saved and the id from before the
            // import is loaded once the screen has closed.
            updateSavedState(true);
            reopen = songIDBeforeImport;
        }
    }
    // Cleared whether or not anything was undone, so a later Done never deletes a song imported on
    // an earlier visit.
    importedSongID.clear();
    songBeforeImport.reset();
    // The opener and id are copied into the completion, so it reads no member of this screen after
    // dismissal; a null opener or an empty id loads nothing.
    QRVProgressionsDelegate* opener = songOpener;
    dismiss(true, [opener, reopen] {
        if (opener && !reopen.isEmpty())
            opener->loadProgression(reopen);
    });
}

void QRVBRVInputKeyboardViewController::applyTextSize()
{
    QFont font = chordsTextView->font();
    font.setPointSizeF(textSizeSlider->value());
    chordsTextView->setFont(font);
}

void QRVBRVInputKeyboardViewController::clearText()
{
    // Clearing finalDecodedText too means the next viewWillAppear shows the loaded song's chart
    // again (empty if the song has no chords) instead of an empty box.
    chordsTextView->clear();
    chordsTextView->setExtraSelections({});
    QRVStatusMaster::sharedStatusMaster().finalDecodedText.clear();
}

void QRVBRVInputKeyboardViewController::askToClearText()
{
    // Nothing to lose: no question.
    if (chordsTextView->toPlainText().trimmed().isEmpty()) {
        clearText();
        return;
    }
    // The alert may outlive the screen, so the Clear action goes through a guarded pointer and
    // does nothing once the screen is destroyed.
    QPointer<QRVBRVInputKeyboardViewController> self(this);
    plat::Alert alert(QStringLiteral("Clear the chart?"),
                      QStringLiteral("The whole chart is removed from the text box."));
    alert.addAction(QStringLiteral("Clear"), plat::AlertAction::Style::Destructive, [self] {
        if (self)
            self->clearText();
    });
    // Cancel has no handler: the text stays as it is.
    alert.addAction(QStringLiteral("Cancel"), plat::AlertAction::Style::Cancel);
    plat::AlertPresenter::present(alert, this);
}

void QRVBRVInputKeyboardViewController::markFaultyBars(const QRVTextStaff& staff)
{
    // The staff's bars are the typed text's segments between barlines that
    // hold more than blanks, in order: each faulty one is marked where it
    // was typed, and the text stays as it is.
    QList<QTextEdit::ExtraSelection> marks;
    const QString text = chordsTextView->toPlainText();
    qsizetype start = 0;
    size_t bar = 0;
    // start may equal text.size() so that a segment after the last barline still counts. Example:
    // "| C - | | G |" splits into "", " C - ", " ", " G " and "", so bar 0 covers positions 1 to 6
    // and bar 1 covers 9 to 12, and the blank segment between them is skipped.
    while (start <= text.size() && bar < staff.textBars.size()) {
        qsizetype end = text.indexOf(QLatin1Char('|'), start);
        // No barline left: the segment runs to the end of the text.
        if (end < 0)
            end = text.size();
        if (!QStringView(text).mid(start, end - start).trimmed().isEmpty()) {
            if (staff.textBars[bar]->hasError()) {
                QTextEdit::ExtraSelection mark;
                mark.cursor = QTextCursor(chordsTextView->document());
                // The mark covers the bar's text only, from just after one barline up to the next,
                // without the barlines themselves.
                mark.cursor.setPosition(int(start));
                mark.cursor.setPosition(int(end), QTextCursor::KeepAnchor);
                mark.format.setBackground(QColor(0xf6, 0xc9, 0xc4));
                mark.format.setProperty(QTextFormat::UserProperty, QStringLiteral("faulty bar"));
                marks << mark;
            }
            ++bar;
        }
        // Steps past the barline; after the final segment this puts start beyond the text's size
        // and ends the loop.
        start = end + 1;
    }
    // Replaces any earlier marks, so a chart without faults clears the old ones; the textChanged
    // connection clears them again at the next edit.
    chordsTextView->setExtraSelections(marks);
}

void QRVBRVInputKeyboardViewController::loadCurrentSongChart(bool reload)
{
    // The box and finalDecodedText are emptied first, so a song without analysed chords leaves an
    // empty box and the next viewWillAppear tries the song again.
    chordsTextView->clear();
    QRVStatusMaster& status = QRVStatusMaster::sharedStatusMaster();
    status.finalDecodedText.clear();
    const std::shared_ptr<QRVProgression> song = QRVProgressions::sharedProgressions().loadedProgression;
    if (!song || !song->functionsList || song->functionsList->list.empty())
        return;
    // The song's chart data is kept in textProg, which also supplies the suggested map below.
    textProg = song->textProgressionData();
    QString text = textProg->texto;
    // The chord suffix 7b5(b9,#9,b13) is shown as alt.
    text.replace(QStringLiteral("7b5(b9,#9,b13)"), QStringLiteral("alt"));
    chordsTextView->setPlainText(text);
    // Read back from the box rather than taken from text, so analyseChart, which also reads the
    // box, finds the chart unchanged and proposes no new map for it.
    chartOfChosenMap = chordsTextView->toPlainText();
    // The analysis map is a number from 1; the current map an index from 0.
    status.curAnalyzerMapaInt = status.curMapaInt + 1;
    // Example: with curMapaInt 2 a reload analyses on map 3; a first load uses the song's
    // suggestedMapInt1 instead.
    if (!reload)
        status.curAnalyzerMapaInt = textProg->suggestedMapInt1;
}

void QRVBRVInputKeyboardViewController::openScanner()
{
    auto* scanner = new QRVScannerViewController;
    // The whole window: the page needs the room.
    scanner->setModalPresentationStyle(plat::Screen::PresentationStyle::FullScreen);
    // The chart read from the page replaces the text here, ready to check.
    QPointer<QRVBRVInputKeyboardViewController> self(this);
    scanner->chartReceiver = [self](const QString& chart) {
        if (!self)
            return;
        // Kept as the screen's text, which it shows again when the scanner
        // that covered it goes.
        QRVStatusMaster::sharedStatusMaster().finalDecodedText = chart;
        self->chordsTextView->setPlainText(chart);
    };
    // The scanner reads the box's text through this callback; once the screen is gone it gets an
    // empty string.
    scanner->currentChart = [self] { return self ? self->chordsTextView->toPlainText() : QString(); };
    present(scanner, true);
}

void QRVBRVInputKeyboardViewController::analyseChart()
{
    const QString text = chordsTextView->toPlainText();
    // Only a truly empty box is ignored; text of blanks alone is still checked.
    if (text.isEmpty())
        return;
    QRVStatusMaster& status = QRVStatusMaster::sharedStatusMaster();
    status.ts.reset();
    const std::shared_ptr<QRVProgression> song = QRVProgressions::sharedProgressions().loadedProgression;
    // A timeSignature of 2 means three beats a bar and any other value four; saveImportedSong
    // stores the same code the other way round.
    const qint64 beats = song && song->progHeader && song->progHeader->timeSignature == 2 ? 3 : 4;
    status.ts = std::make_shared<QRVTextStaff>(text, beats);
    // The box keeps the chart as typed: the check marks the faulty bars in
    // place and names them in its message, and rewrites nothing.
    status.finalDecodedText = text;
    // Marks are set before the error check, so a failing chart shows its faulty bars alongside the
    // alert.
    markFaultyBars(*status.ts);
    if (status.ts->hasErrors()) {
        // The message names every faulty bar and the chord at fault, not
        // only that something is wrong.
        showAlert(QStringLiteral("ERRORS FOUND"),
                  QStringLiteral("Errors found have been annotated. Please check your progression.\n\n") +
                      status.ts->faultDescriptions().join(QLatin1Char('\n')));
        return;
    }
    // A chart of its own opens the analysis screen on the map the chart
    // suits best (the map chosen before wins a tie); the song's own chart,
    // an imported one and a chart analysed before keep their map.
    if (text != chartOfChosenMap) {
        // The current analysis map is passed in as the tie-breaker and replaced by the result;
        // proposedMapReason receives the explanation.
        status.curAnalyzerMapaInt =
            QRVMapSuggestion::suggestForChords(status.ts->chordNotes(), status.curAnalyzerMapaInt, false,
                                               QRVTextHarmonyMaster::sharedTextHarmonyMaster(), &proposedMapReason);
        proposedMap = status.curAnalyzerMapaInt;
    }
    // Recorded even when no map was proposed, so Analyse on the same text keeps whatever map is
    // chosen now, while proposedMap and its reason still hold the last proposal.
    chartOfChosenMap = text;
    auto* analysis = new QRVAnalyzerActionViewController;
    analysis->songOpener = songOpener;
    analysis->proposedMap = proposedMap;
    analysis->proposedMapReason = proposedMapReason;
    analysis->setModalPresentationStyle(plat::Screen::PresentationStyle::PageSheet);
    present(analysis, true);
}

bool QRVBRVInputKeyboardViewController::importChartFile(const QString& url, const QString& songName)
{
    QPointer<QRVBRVInputKeyboardViewController> self(this);
    // Alerts are posted to the main queue instead of being shown at once, and are dropped if the
    // screen is destroyed before they run.
    auto alertLater = [self](const QString& title, const QString& message) {
        plat::Dispatch::mainAsync([self, title, message] {
            if (self)
                self->showAlert(title, message);
        });
    };
    // Cleared first so that the checks below can read textProg as whether a chart has been read by
    // this call.
    textProg.reset();
    const QString suffix = QFileInfo(url).suffix().toLower();
    // A lower-cased suffix that contains xml (xml, musicxml) or equals mxl goes to the MusicXML
    // parser; any other file is read as text.
    if (suffix.contains(QLatin1String("xml")) || suffix == QLatin1String("mxl")) {
        // A MusicXML score becomes a chart; what it could not keep is listed
        // for the user.
        QRVMusicXmlParser& parser = QRVMusicXmlParser::shared();
        textProg = parser.parse(url);
        if (!textProg) {
            alertLater(QStringLiteral("Error in MUSICXML"),
                       QStringLiteral("The MUSIC-XML file has errors") + QStringLiteral(": ") + parser.failureReason());
            return false;
        }
        // The handed-over name only fills in for a score that names no song.
        if (!songName.isEmpty() && textProg->songname.isEmpty())
            textProg->songname = songName;
        const QStringList report = parser.report();
        if (!report.isEmpty())
            alertLater(QStringLiteral("MusicXML import"), report.join(QLatin1Char('\n')));
    }
    QByteArray bytes;
    QStringDecoder utf8(QStringDecoder::Utf8);
    QString text;
    // Asking for one byte beyond the limit tells an oversized file apart from one exactly at the
    // limit: anything that comes back longer than maxChartBytes is refused.
    if (!textProg && plat::FileManager::readBytes(url, &bytes, maxChartBytes + 1) && bytes.size() <= maxChartBytes) {
        text = utf8.decode(bytes);
        // Invalid UTF-8, or more than maxChartBars + 1 barlines (2000 closed bars need 2001),
        // leaves text empty and the file refused.
        if (utf8.hasError() || text.count(QLatin1Char('|')) > maxChartBars + 1)
            text.clear();
    }
    if (!textProg && !text.isEmpty()) {
        QRVTextProgressionData data;
        data.texto = text;
        // A plain text file names no map or style, so map 1, style 0 and four beats are defaults,
        // and guessBeatsPerMeasure may change the beats from the text.
        data.suggestedMapInt1 = 1;
        data.songname = songName.isEmpty() ? QFileInfo(url).completeBaseName() : songName;
        data.styleID = 0;
        data.beatsPerMeasure = 4;
        data.guessBeatsPerMeasure();
        textProg = data;
    }
    // Also reached by a score that parsed but yielded no chart text.
    if (!textProg || textProg->texto.isEmpty()) {
        textProg.reset();
        alertLater(QStringLiteral("Error reading"),
                   QStringLiteral("The file is not in a format that Brevant can understand."));
        return false;
    }
    plat::Console::log(textProg->texto);
    QString bare = textProg->texto;
    bare.remove(QLatin1Char('|'));
    bare.remove(QLatin1Char(' '));
    // A chart of only barlines, spaces and line breaks holds no chord and is refused with the
    // MusicXML message, whatever the file's kind.
    if (bare.trimmed().isEmpty()) {
        textProg.reset();
        alertLater(QStringLiteral("Error in MUSICXML"), QStringLiteral("The MUSIC-XML file has errors"));
        return false;
    }
    // The map is proposed by analysing the chart on the maps its chords
    // suit; the style the file names wins a tie.
    textProg->suggestedMapInt1 =
        QRVMapSuggestion::suggestForChart(textProg->texto, textProg->beatsPerMeasure, textProg->suggestedMapInt1,
                                          false, QRVTextHarmonyMaster::sharedTextHarmonyMaster(), &proposedMapReason);
    proposedMap = textProg->suggestedMapInt1;
    chordsTextView->setPlainText(textProg->texto);
    // Read back from the box so that an Analyse of the untouched chart keeps this proposal rather
    // than proposing again.
    chartOfChosenMap = chordsTextView->toPlainText();
    // The song is stored before any analysis, which is why leave may have to delete it.
    saveImportedSong();
    return true;
}

void QRVBRVInputKeyboardViewController::saveImportedSong()
{
    if (!textProg)
        return;
    QRVProgressions& songs = QRVProgressions::sharedProgressions();
    // Kept until the chart is analysed: Done without analysing goes back
    // to it.
    if (importedSongID.isEmpty()) {
        // Recorded on the first import only; later imports in the same visit keep this first song
        // as the one Done returns to.
        songBeforeImport = songs.loadedProgression;
        songBeforeImportWasSaved = loadedSongIsSaved();
        songIDBeforeImport = QRVSlashStaffViewSettigs::sharedSlashStaffViewSettigs().curProgressionCatID;
    } else if (unanalysedImportIsLoaded()) {
        // A second chart replaces the first one that was never analysed.
        songs.deleteProgression(importedSongID);
    }
    // An earlier import that was analysed is kept. The lines below rely on newProgression leaving
    // a fresh song with a header in loadedProgression, which becomes the imported song.
    songs.newProgression();
    QRVProgression& song = *songs.loadedProgression;
    importedSongID = song.progHeader->progID;
    QRVProgressionHeader& header = *song.progHeader;
    QRVSlashStaffViewSettigs::sharedSlashStaffViewSettigs().curProgressionCatID = header.progID;
    // Four beats is stored as 0 and anything else as 2; analyseChart reads 2 back as three beats.
    header.timeSignature = textProg->beatsPerMeasure == 4 ? 0 : 2;
    header.songName = textProg->songname + QStringLiteral(" (A)");
    header.composerName = textProg->composer;
    header.styleID = textProg->styleID;
    // Example: suggested map 3 gives mapXMLName mapa3, analysis map 3 and current map index 2.
    header.mapXMLName = QStringLiteral("mapa%1").arg(textProg->suggestedMapInt1);
    header.tempo = 140;
    QRVStatusMaster& status = QRVStatusMaster::sharedStatusMaster();
    status.curAnalyzerMapaInt = textProg->suggestedMapInt1;
    status.curMapaInt = textProg->suggestedMapInt1 - 1;
    // The song's XML goes to progID.xml in the songs folder; the saved mark is then set to not
    // saved for the new song.
    QRVData::sharedQRVData().saveXMLToDataStorage(
        song.xmlString(false).xmlString, header.progID + QStringLiteral(".xml"), QRVProgression::songsFolder());
    updateSavedState(false);
}

void QRVBRVInputKeyboardViewController::showAlert(const QString& title, const QString& message)
{
    plat::Alert alert(title, message);
    // One OK action, which only closes the alert.
    alert.addAction(QStringLiteral("OK"), plat::AlertAction::Style::Default);
    plat::AlertPresenter::present(alert, this);
}

void QRVBRVInputKeyboardViewController::keyPressed(const QString& key)
{
    // Insertion, DEL and selection handling are all done by insertKeyText on the chart box.
    QRVKeyboardInputView::insertKeyText(key, chordsTextView);
}

void QRVBRVInputKeyboardViewController::hideKeyboard()
{
    // Dropping the focus means a later click in the box sends a fresh FocusIn, which the event
    // filter turns into showing the keyboard again.
    chordsTextView->clearFocus();
    inputKeyboardView->setVisible(false);
}

void QRVBRVInputKeyboardViewController::updateSavedState(bool saved)
{
    // The song editor keeps the one saved mark of the song.
    if (QRVControllerManagerAccess* manager = QRVControllerManagerAccess::shared())
        manager->songSaving().updateSavedState(saved);
}

bool QRVBRVInputKeyboardViewController::loadedSongIsSaved()
{
    // Read from the shared staff-view settings, not from the loaded song.
    return QRVSlashStaffViewSettigs::sharedSlashStaffViewSettigs().progressionIsSaved;
}
