#pragma once
#include <QRectF>
#include <QSizeF>
#include <QString>

class QLabel;
class QWidget;
namespace plat {
class Button;
}

// What the instrument panels share: the dark panel look, their row of
// controls (previous, voicing number, next, play, chord-scale name) and the
// fitting of an instrument of fixed proportions into its container.
struct QRVInstrumentPanelParts {
    QWidget* container = nullptr;
    QLabel* chordscaleLabel = nullptr;
    plat::Button* prevVButton = nullptr;
    QLabel* voicingIndexLabel = nullptr;
    plat::Button* nextVButton = nullptr;
    plat::Button* playButton = nullptr;

    // Builds the controls' row above the container in `panel`; `stepping`
    // adds the previous and next buttons and the voicing number.
    static QRVInstrumentPanelParts build(QWidget* panel, bool stepping, const QString& playTip);
    // The largest box of width : height = ratio that fits the container,
    // centred in it.
    static QRectF fittedBox(const QSizeF& container, double ratio);
};
