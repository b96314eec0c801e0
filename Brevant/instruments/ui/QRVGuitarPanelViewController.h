#pragma once
#include "Brevant/instruments/QRVGuitarChordData.h"
#include "Brevant/instruments/ui/QRVSteppingPanelScreen.h"

#include <QPointer>
#include <QRectF>
#include <memory>
#include <optional>

class QLabel;
class QRVGuitarChordsMaster;
class QRVGuitarView;
class QRVPairsGuitarChordsMaster;
namespace plat {
class Button;
}

// The guitar panel (panel 7): while on screen it hears the chords played on
// the function map, shows a shape of each chord's chord-scale pair close to
// the last shape played on a 14-fret neck under the chord-scale name, plays
// it on request and steps through the pair's other shapes that fit the root
// above the nut. A chord whose pair has no such shape shows its name and
// noShapeText() over an empty neck, without buttons.
class QRVGuitarPanelViewController : public QRVSteppingPanelScreen {
    Q_OBJECT
public:
    explicit QRVGuitarPanelViewController(QWidget* parent = nullptr);

    QRVGuitarChordsMaster& guitarChordsMaster;
    QRVPairsGuitarChordsMaster& pairGMaster;
    QPointer<QRVGuitarView> guitarView;
    std::optional<QRVGuitarChordData> curChordData;
    qint64 curRootMidi = 0;
    qint64 curPairCatMID = 0;
    QString curPairString;
    qint64 curGPairIndex = 0;

    void showPlayedChord(const QRVEnhanceVoicingInfo& voicingInfo, const QString& chordScaleName) override;
    void resetPanel() override;
    virtual void layoutGuitarView();
    virtual void showGuitarChord(const QRVGuitarChordData& shape, qint64 rootMidi, const QString& pairString,
                                 qint64 pairCatID);
    virtual void playCurrentGuitarChord();
    virtual void previousVoicing();
    virtual void nextVoicing();
    // The line under the name of a chord no shape serves.
    static QString noShapeText();

protected:
    void viewDidLayoutSubviews() override;

private:
    void stepVoicing(bool forward);
    void setButtonsVisible(bool visible);
};
