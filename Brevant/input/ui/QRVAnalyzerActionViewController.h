#pragma once
#include "Brevant/analysis/fNodeCandidatePivotPair.h"
#include "Platform/ui/Screen.h"

#include <QPointer>

#include <memory>
#include <vector>

class QLabel;
class QProgressBar;
class QPushButton;
class QRVAnalysisStyleMap;
class QRVAnalysisWorker;
class QRVChartReadingSource;
class QRVProgressionsDelegate;
class QRVTextHarmonyMaster;
class QRVTextStaff;
class customMapNameParser;
namespace plat {
class Switch;
}

// The screen on which a checked chart is analysed: the map (harmonic
// language) it is read against, allow im7, and Analyse. The analysis runs on
// the background worker; its readings go into the chart's chord tokens, the
// chart becomes the loaded song and the main screen opens it.
class QRVAnalyzerActionViewController : public plat::Screen {
    Q_OBJECT
public:
    explicit QRVAnalyzerActionViewController(QWidget* parent = nullptr);
    ~QRVAnalyzerActionViewController() override;

    customMapNameParser& mapNames;
    QPointer<QPushButton> mapTemplatesPullDownButton;
    QPointer<plat::Switch> allowim7Switch;
    const QRVTextHarmonyMaster& textHarmonyMaster;
    QPointer<QPushButton> analyzeButton, backButton;
    QPointer<QProgressBar> analyzingSpinner;
    QPointer<QWidget> analyzingView;
    QPointer<QLabel> analyzingLabel;
    // One line under the map: why the chosen map was proposed for the
    // chart; empty once the user picks another map.
    QPointer<QLabel> mapReasonLabel;
    // The map proposed for the chart and why ("its triads go round in
    // loops..."), set by the screen that opens this one.
    qint64 proposedMap = 0;
    QString proposedMapReason;
    bool isImporting = false;
    QRVProgressionsDelegate* songOpener = nullptr;

    void buildMapTemplatesMenu();
    void selectMapTemplate(int index);
    void startAnalysis();
    // Writes the result of an analysis on the style map into the chord
    // tokens; false (nothing written) when it does not hold one reading per
    // chord.
    static bool applyAnalysis(const std::vector<fNodeCandidatePivotPair>& result, QRVTextStaff& staff,
                              const QRVAnalysisStyleMap& analysedOn);
    void openAnalysedSong(const QString& id);
    void showAnalysisReadyAlert();
    void returnToMainScreen();
    // The alert names the chords that have no reading on the map, with
    // their bars (the chart's chord tokens and the readings the analysis
    // had); without them it says only that no analysis was found.
    void showNoSolutionsAlert(const QRVTextStaff* staff = nullptr, const QRVChartReadingSource* readings = nullptr);
    bool isAnalysing() const { return analysing; }
    // The title of map number n (from 1); empty for a number outside the
    // maps.
    QString mapTitle(qint64 number) const;
    // The line of mapReasonLabel for the chosen map.
    QString mapReasonLine() const;
    void showMapReason();

protected:
    void viewDidLoad() override;

private:
    void finishAnalysis(const std::shared_ptr<QRVTextStaff>& staff, qint64 mapNumber,
                        const std::shared_ptr<QRVChartReadingSource>& readings,
                        const std::vector<fNodeCandidatePivotPair>& result);
    void stopSpinner();

    bool analysing = false;
    std::unique_ptr<QRVAnalysisWorker> worker;
};
