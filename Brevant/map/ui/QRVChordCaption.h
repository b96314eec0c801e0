#pragma once
#include <QLabel>
#include <QRectF>
#include <QTimer>
#include <vector>

// The name and notes of a chord touched on the map, shown beside the playing
// sprite while the chord sounds ("G7" over "G2 B3 D4 F4"), then hidden.
class QRVChordCaption : public QLabel {
    Q_OBJECT
public:
    // How long the caption stays: the sprite's fade.
    static constexpr int showMilliseconds = 2000;

    explicit QRVChordCaption(QWidget* parent);

    // Shows the chord's label text and its notes next to the label's frame
    // (in the parent's coordinates), inside the parent.
    void showChord(const QString& name, const std::vector<quint8>& midis, const QRectF& labelFrame, bool sharps);
    // "C4", "Eb3": a MIDI note with middle C (60) as C4.
    static QString noteName(int midi, bool sharps);

private:
    QTimer hideTimer;
};
