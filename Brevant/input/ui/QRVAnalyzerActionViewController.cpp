/*
 * Drives the analysis screen. The constructor lays out the map pull-down, the ALLOW m7 switch, the
 * Analyze button and a progress view that stays hidden; viewDidLoad fills the map menu.
 * startAnalysis builds a request from the shared status (the chart staff and the current map
 * number), submits it to a worker made on first use and marks the screen busy; the callback
 * reaches finishAnalysis only while the screen still exists. finishAnalysis writes the readings
 * into the chart, saves it as a song, lists its header in the catalogue and opens it through
 * songOpener, or shows an alert. Map numbers in status.curAnalyzerMapaInt count from 1 and index
 * mapNames.mapTitles from 0.
 */
#include "Brevant/input/ui/QRVAnalyzerActionViewController.h"
#include "Brevant/settings/QRVSlashStaffViewSettigs.h"
#include "Brevant/songs/QRVProgressionPerformanceHeader.h"
#include "Chordwell/notation/QRVGlobalRhythmSettings.h"

#include "Brevant/analysis/QRVAnalysisStyleMap.h"
#include "Brevant/analysis/QRVAnalysisWorker.h"
#include "Brevant/input/QRVChartReadingSource.h"
#include "Brevant/input/QRVMapSuggestion.h"
#include "Brevant/input/QRVTextHarmonyMaster.h"
#include "Brevant/input/QRVTextStaff.h"
#include "Brevant/input/ui/QRVBRVInputKeyboardViewController.h"
#include "Brevant/map/QRVMapaDataMaster.h"
#include "Brevant/map/customMapNameParser.h"
#include "Brevant/songs/QRVFunctionsList.h"
#include "Brevant/songs/QRVProgression.h"
#include "Brevant/songs/QRVProgressionHeader.h"
#include "Brevant/songs/QRVProgressions.h"
#include "Brevant/songs/QRVProgressionsCatalogue.h"
#include "Brevant/songs/QRVProgressionsDelegate.h"
#include "Brevant/songs/QRVStatusMaster.h"
#include "Platform/foundation/UserDefaults.h"
#include "Platform/ui/Alert.h"
#include "Platform/ui/AlertPresenter.h"
#include "Platform/ui/Switch.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>

#include <algorithm>
#include <tuple>

// mapNames and textHarmonyMaster are references to shared instances, so they can only be bound
// here.
QRVAnalyzerActionViewController::QRVAnalyzerActionViewController(QWidget* parent)
    : plat::Screen(parent)
    , mapNames(customMapNameParser::shared())
    , textHarmonyMaster(QRVTextHarmonyMaster::sharedTextHarmonyMaster())
{
    setObjectName(QStringLiteral("QRVAnalyzerActionViewController"));
    QRVBRVInputKeyboardViewController::darken(this);
    auto* column = new QVBoxLayout(this);
    auto* top = new QHBoxLayout;
    backButton = new QPushButton(QStringLiteral("Back"), this);
    backButton->setToolTip(QStringLiteral("Back to the chart"));
    auto* title = QRVBRVInputKeyboardViewController::titleLabel(QStringLiteral("Analysis"), this);
    top->addWidget(backButton);
    top->addSpacing(12);
    top->addWidget(title);
    top->addStretch(1);
    column->addLayout(top);
    column->addStretch(1);

    auto* row = new QHBoxLayout;
    auto* mapLabel = new QLabel(QStringLiteral("Map"), this);
    mapLabel->setStyleSheet(QStringLiteral("color: #cccccc;"));
    mapTemplatesPullDownButton = new QPushButton(this);
    mapTemplatesPullDownButton->setObjectName(QStringLiteral("mapTemplatesPullDownButton"));
    mapTemplatesPullDownButton->setToolTip(QStringLiteral("The map (harmonic language) the chart is read against"));
    mapTemplatesPullDownButton->setMinimumWidth(220);
    allowim7Switch = new plat::Switch(QStringLiteral("ALLOW m7"), this);
    allowim7Switch->setToolTip(QStringLiteral("Allow a minor seventh chord as the tonic of a minor key"));
    allowim7Switch->setStyleSheet(QStringLiteral("color: #cccccc;"));
    analyzeButton = new QPushButton(QStringLiteral("Analyze"), this);
    analyzeButton->setObjectName(QStringLiteral("analyzeButton"));
    analyzeButton->setToolTip(QStringLiteral("Analyse the chart and open it as a song"));
    row->addStretch(1);
    row->addWidget(mapLabel);
    row->addWidget(mapTemplatesPullDownButton);
    row->addSpacing(16);
    row->addWidget(allowim7Switch);
    row->addSpacing(16);
    row->addWidget(analyzeButton);
    row->addStretch(1);
    column->addLayout(row);
    mapReasonLabel = new QLabel(this);
    mapReasonLabel->setObjectName(QStringLiteral("mapReasonLabel"));
    mapReasonLabel->setStyleSheet(QStringLiteral("color: #cccccc;"));
    mapReasonLabel->setAlignment(Qt::AlignCenter);
    column->addWidget(mapReasonLabel);
    // Stays hidden until showMapReason finds a line to show.
    mapReasonLabel->hide();

    analyzingView = new QWidget(this);
    auto* progress = new QVBoxLayout(analyzingView);
    analyzingSpinner = new QProgressBar(analyzingView);
    // A range of 0 to 0 makes the bar an indeterminate busy indicator.
    analyzingSpinner->setRange(0, 0);
    analyzingSpinner->setMaximumWidth(240);
    analyzingLabel = new QLabel(analyzingView);
    analyzingLabel->setStyleSheet(QStringLiteral("color: #cccccc;"));
    analyzingLabel->setAlignment(Qt::AlignCenter);
    progress->addWidget(analyzingSpinner, 0, Qt::AlignHCenter);
    progress->addWidget(analyzingLabel);
    column->addSpacing(24);
    column->addWidget(analyzingView);
    column->addStretch(2);

    connect(analyzeButton, &QPushButton::clicked, this, [this] { startAnalysis(); });
    // Back does nothing while an analysis is pending, so the user stays on this screen until its
    // result or alert arrives.
    connect(backButton, &QPushButton::clicked, this, [this] {
        if (!analysing)
            dismiss(true);
    });
}

QRVAnalyzerActionViewController::~QRVAnalyzerActionViewController() = default;

void QRVAnalyzerActionViewController::viewDidLoad()
{
    buildMapTemplatesMenu();
    analyzingView->hide();
}

QString QRVAnalyzerActionViewController::mapTitle(qint64 number) const
{
    // With three titles, numbers 1–3 give a title, while 0 and 4 give an empty string. Callers
    // read the empty string as "no such map".
    if (number < 1 || number > qint64(mapNames.mapTitles.size()))
        return QString();
    return mapNames.mapTitles[size_t(number - 1)].title;
}

void QRVAnalyzerActionViewController::showMapReason()
{
    // Hidden without a reason, so that the screen keeps its layout.
    const QString line = mapReasonLine();
    mapReasonLabel->setText(line);
    mapReasonLabel->setVisible(!line.isEmpty());
}

QString QRVAnalyzerActionViewController::mapReasonLine() const
{
    const qint64 map = QRVStatusMaster::sharedStatusMaster().curAnalyzerMapaInt;
    // The reason shows only while the current map is the proposed one. With proposedMap left at 0,
    // no map number from 1 up matches, so the line is empty.
    if (proposedMap != map)
        return QString();
    return QRVMapSuggestion::reasonLine(mapTitle(map), proposedMapReason);
}

void QRVAnalyzerActionViewController::buildMapTemplatesMenu()
{
    QRVStatusMaster& status = QRVStatusMaster::sharedStatusMaster();
    // A map number outside the maps starts from the first map.
    if (mapTitle(status.curAnalyzerMapaInt).isEmpty())
        status.curAnalyzerMapaInt = 1;
    mapTemplatesPullDownButton->setText(mapTitle(status.curAnalyzerMapaInt));
    showMapReason();
    auto* menu = new QMenu(mapTemplatesPullDownButton);
    for (size_t i = 0; i < mapNames.mapTitles.size(); ++i) {
        QAction* action = menu->addAction(mapNames.mapTitles[i].title);
        // i is captured by value, so menu entry i selects map number i + 1.
        connect(action, &QAction::triggered, this, [this, i] { selectMapTemplate(int(i)); });
    }
    mapTemplatesPullDownButton->setMenu(menu);
}

void QRVAnalyzerActionViewController::selectMapTemplate(int index)
{
    if (index < 0 || size_t(index) >= mapNames.mapTitles.size())
        return;
    // Stored from 1. Choosing a map other than the proposed one hides the reason line through
    // showMapReason.
    QRVStatusMaster::sharedStatusMaster().curAnalyzerMapaInt = index + 1;
    mapTemplatesPullDownButton->setText(mapNames.mapTitles[size_t(index)].title);
    showMapReason();
}

void QRVAnalyzerActionViewController::startAnalysis()
{
    QRVStatusMaster& status = QRVStatusMaster::sharedStatusMaster();
    const std::shared_ptr<QRVTextStaff> staff = status.ts;
    // Nothing happens without a chart in the shared status or while a run is pending.
    if (!staff || analysing)
        return;
    const qint64 mapNumber = status.curAnalyzerMapaInt;
    // The map is checked before any busy state is set, so the alert leaves the screen usable.
    if (mapTitle(mapNumber).isEmpty()) {
        plat::Alert alert(QStringLiteral("NO SUCH MAP"),
                          QStringLiteral("Map %1 does not exist. Please choose a map from the list.").arg(mapNumber));
        alert.addAction(QStringLiteral("OK"), plat::AlertAction::Style::Default);
        plat::AlertPresenter::present(alert, this);
        return;
    }
    // The switch is read once; flipping it during the run does not affect this request.
    const bool allowim7 = allowim7Switch->isChecked();
    analysing = true;
    analyzeButton->setEnabled(false);
    analyzingView->show();
    analyzingLabel->setText(QStringLiteral("Exploring Harmonic Paths..."));

    // The analysis reads its own copy of the map and of the chord tokens:
    // the map on screen keeps its pairs, the chart its text.
    QRVAnalysisRunner::Request request;
    request.mapNumber = mapNumber;
    request.allowim7 = allowim7;
    request.logs = false;
    request.styleMap = QRVAnalysisStyleMap::loadStyleMap(mapNumber);
    // The readings are also captured by the callback, so finishAnalysis can ask them which chords
    // had no reading on the map.
    const auto readings = std::make_shared<QRVChartReadingSource>(staff->chordNotes(), request.styleMap, mapNumber,
                                                                  allowim7, textHarmonyMaster);
    request.readings = readings;
    // Kept across runs, so later analyses reuse the same worker.
    if (!worker)
        worker = std::make_unique<QRVAnalysisWorker>();
    // The QPointer becomes null if the screen is deleted, and the result is then dropped. staff is
    // held by shared_ptr, so the chart outlives a change to status.ts while the worker runs.
    QPointer<QRVAnalyzerActionViewController> self(this);
    worker->submit(std::move(request), [self, staff, mapNumber, readings](std::vector<fNodeCandidatePivotPair> result) {
        if (self)
            self->finishAnalysis(staff, mapNumber, readings, result);
    });
}

void QRVAnalyzerActionViewController::finishAnalysis(const std::shared_ptr<QRVTextStaff>& staff, qint64 mapNumber,
                                                     const std::shared_ptr<QRVChartReadingSource>& readings,
                                                     const std::vector<fNodeCandidatePivotPair>& result)
{
    // The busy state is cleared first, so every exit below, alerts included, leaves Analyze usable
    // again.
    analysing = false;
    isImporting = false;
    analyzeButton->setEnabled(true);
    // Three failures share one alert: an empty result, a missing style map, or applyAnalysis
    // refusing. Short-circuiting means the staff is written to only when the first two pass.
    if (result.empty() || !readings->styleMap() || !applyAnalysis(result, *staff, *readings->styleMap())) {
        stopSpinner();
        showNoSolutionsAlert(staff.get(), readings.get());
        return;
    }
    QRVProgressions& songs = QRVProgressions::sharedProgressions();
    if (!songs.loadedProgression)
        songs.newProgression();
    // The analysed song's key comes from the chart's first text token.
    const QRVMapKeySharpsMinor key = staff->textNotes.front()->mapKeySM();
    // The song the chart was typed over, when it holds no chord (a new song
    // begun for this chart): the analysed song takes its place on the list.
    const auto source = songs.loadedProgression;
    // Read before the header is replaced below, so sourceID is the id of the song the chart was
    // typed over.
    const QString sourceID = source->progHeader ? source->progHeader->progID : QString();
    const bool sourceIsEmpty = !source->functionsList || source->functionsList->list.empty();
    // The analysed song gets a header of its own: the song list holds the
    // current song's header itself, and a rename in place would take the
    // song the chart came from off the list under the new song's id.
    if (songs.loadedProgression->progHeader)
        songs.loadedProgression->progHeader =
            std::make_shared<QRVProgressionHeader>(*songs.loadedProgression->progHeader);
    bool written = false;
    // The style is named from the map number ("mapa3" for map 3). written reports success and id
    // is the saved song's id.
    const QString id = staff->saveAsAnalysedSong(*songs.loadedProgression, *QRVMapaDataMaster::sharedMapaDataMaster(),
                                                 QStringLiteral("mapa%1").arg(mapNumber), key.rootMod12, key.accID,
                                                 key.mapIsInMinor, &written);
    // On failure the catalogue and the source song are untouched, though the loaded song keeps the
    // header copy made above.
    if (!written) {
        stopSpinner();
        plat::Alert alert(QStringLiteral("SONG NOT SAVED"),
                          QStringLiteral("The analysed song could not be written. Your chart is still here."));
        alert.addAction(QStringLiteral("OK"), plat::AlertAction::Style::Default);
        plat::AlertPresenter::present(alert, this);
        return;
    }
    // The analysed song joins the song list under its id, with a header of
    // the list's own: the lead sheet still showing the song before hands its
    // title back to the current song's header when it is cleared.
    QRVProgressionsCatalogue& catalogue = QRVProgressionsCatalogue::sharedProgressionsCatalogue();
    // A second copy, so the catalogue's entry is not the same object as the loaded song's header.
    const auto header = std::make_shared<QRVProgressionHeader>(*songs.loadedProgression->progHeader);
    // An id not yet on the list is appended; an id already there has its entry replaced through
    // updateHeader.
    if (std::none_of(catalogue.songsList.begin(), catalogue.songsList.end(),
                     [&id](const auto& h) { return h && h->progID == id; }))
        catalogue.songsList.push_back(header);
    else
        catalogue.updateHeader(header);
    // For example, a chart typed over an empty new song "X" and saved as "Y" removes "X". When it
    // is saved under the same id, nothing is deleted.
    if (sourceIsEmpty && !sourceID.isEmpty() && sourceID != id)
        songs.deleteProgression(sourceID);
    // The chart's song is written whole: an edit of the song it was typed
    // from ("Edit current song" turns edit mode on) ends here, so that the
    // sheet it leaves is not written over the analysed song.
    QRVSlashStaffViewSettigs& sss = QRVSlashStaffViewSettigs::sharedSlashStaffViewSettigs();
    sss.editModeIsOn = false;
    sss.progressionIsSaved = true;
    openAnalysedSong(id);
}

bool QRVAnalyzerActionViewController::applyAnalysis(const std::vector<fNodeCandidatePivotPair>& result,
                                                    QRVTextStaff& staff, const QRVAnalysisStyleMap& analysedOn)
{
    return staff.applyAnalysis(result, analysedOn);
}

void QRVAnalyzerActionViewController::openAnalysedSong(const QString& id)
{
    QRVStatusMaster& status = QRVStatusMaster::sharedStatusMaster();
    // curMapaInt counts from 0: analyser map 3 becomes 2.
    status.curMapaInt = status.curAnalyzerMapaInt - 1;
    // A song never played yet (a new or imported chart) plays at its own
    // tempo: it is set before the lead sheet hands the sheet over, so that
    // the tempo the song keeps for its playback and the one it shows agree.
    const auto song = QRVProgressions::sharedProgressions().loadedProgression;
    // A performance tempo of -1 marks the song as never played. The tempo is set only when the
    // loaded song is the one just saved and its header gives a positive tempo.
    if (song && song->progHeader && song->progHeader->progID == id && song->performanceHeader &&
        song->performanceHeader->tempo == -1 && song->progHeader->tempo > 0)
        QRVGlobalRhythmSettings::sharedGlobalRhythmSettings().setTempo(double(song->progHeader->tempo));
    // Without songOpener the song is saved but not opened; the spinner still stops and the alert
    // still shows.
    if (songOpener)
        songOpener->loadProgression(id);
    stopSpinner();
    // The flag is set by DO NOT SHOW AGAIN; while unset, it reads false and the alert shows.
    if (!plat::UserDefaults::standard().boolForKey(QStringLiteral("analysisreadyalert")))
        showAnalysisReadyAlert();
}

void QRVAnalyzerActionViewController::showAnalysisReadyAlert()
{
    // The reason is added only while the chosen map is still the proposed one.
    const QString why = mapReasonLine();
    const QString message = QStringLiteral("Analysis based on the ") +
        mapTitle(QRVStatusMaster::sharedStatusMaster().curAnalyzerMapaInt) + QStringLiteral(" map.") +
        (why.isEmpty() ? QString() : QStringLiteral("\n") + why) +
        QStringLiteral("\n\nYou can use the pop-up button next to the Analyze button to choose other maps.\n\n"
                       "A different map (harmonic language) will produce very different harmonic analyses of the "
                       "same chord changes.\nAlso turn on ALLOW m7 if your song makes use of the im7.");
    plat::Alert alert(QStringLiteral("Analysis Ready"), message);
    QPointer<QRVAnalyzerActionViewController> self(this);
    alert.addAction(QStringLiteral("OK"), plat::AlertAction::Style::Default, [self] {
        if (self)
            self->returnToMainScreen();
    });
    // The flag is stored even if the screen is already gone; both buttons then leave for the main
    // screen.
    alert.addAction(QStringLiteral("DO NOT SHOW AGAIN"), plat::AlertAction::Style::Cancel, [self] {
        plat::UserDefaults::standard().setBool(QStringLiteral("analysisreadyalert"), true);
        if (self)
            self->returnToMainScreen();
    });
    plat::AlertPresenter::present(alert, this);
}

void QRVAnalyzerActionViewController::returnToMainScreen()
{
    // Back to the screen that opened the chart input: everything above it
    // goes.
    plat::Screen* root = this;
    // Follows presentingScreen to the top and dismisses from there, which closes every screen
    // above it.
    while (root->presentingScreen())
        root = root->presentingScreen();
    root->dismiss(true);
}

void QRVAnalyzerActionViewController::showNoSolutionsAlert(const QRVTextStaff* staff,
                                                           const QRVChartReadingSource* readings)
{
    QString message = QStringLiteral("Check your progression. There are no analyses that make sense. Sorry!");
    if (staff && readings) {
        const std::vector<std::shared_ptr<QRVTextNote>> chords = staff->chordNotes();
        const QString map = mapTitle(QRVStatusMaster::sharedStatusMaster().curAnalyzerMapaInt);
        QStringList unread;
        // Indices the readings report are checked against the chord count, and any outside it are
        // skipped. Bars are shown counting from 1.
        for (size_t c : readings->chordsWithoutReadings())
            if (c < chords.size())
                unread << QStringLiteral("Bar %1: %2 has no reading on the %3 map.")
                              .arg(chords[c]->indexOfMyBar + 1)
                              .arg(chords[c]->originalString, map);
        // With no unread chord, every chord had readings but none joined into keys, so the message
        // suggests another map.
        message += QStringLiteral("\n\n") +
            (unread.isEmpty() ? QStringLiteral("Every chord has readings on the %1 map, but none of them join into "
                                               "keys. Try another map.")
                                    .arg(map)
                              : unread.join(QLatin1Char('\n')));
    }
    plat::Alert alert(QStringLiteral("NO SOLUTIONS FOUND"), message);
    alert.addAction(QStringLiteral("OK"), plat::AlertAction::Style::Default);
    plat::AlertPresenter::present(alert, this);
}

void QRVAnalyzerActionViewController::stopSpinner()
{
    // Only hides the view; the busy flag and the Analyze button are reset in finishAnalysis.
    analyzingView->hide();
}
