#pragma once
#include "Brevant/instruments/ui/QRVKeyboardView.h"

#include <QString>
#include <optional>
#include <utility>

// The scale-search keyboard: the user marks the notes of a scale inside one
// octave, the lowest being the root, and after every touch the keyboard
// reports the step pattern of the marked notes ("W W H W W W") with the
// root's pitch class. In closing-octave mode the root's octave is marked with
// it and closes the pattern.
class QRVSearchKeyboard : public QRVKeyboardView {
public:
    bool realCompleteSacle = false;

    explicit QRVSearchKeyboard(QWidget* parent = nullptr)
        : QRVKeyboardView(parent)
    {
    }

    // The key of a note on the keyboard, else the first key.
    virtual QRVKeyLayer* keyForMidi(qint64 midi);
    virtual bool canMark(qint64 midi) const;
    // The pattern text and the root's pitch class; ("", -1) with fewer than
    // three marks.
    virtual std::pair<QString, qint64> stepPattern(bool closingOctave) const;
    virtual void toggleKey(QRVKeyLayer& key);
    void touchEnded(const QPointF& at) override;

private:
    // The lowest marked note, or none.
    std::optional<qint64> lowestMarked() const;
    QRVKeyLayer* keyAt(qint64 midi);
};
