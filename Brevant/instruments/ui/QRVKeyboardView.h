#pragma once
#include "Brevant/instruments/QRVKeyLayer.h"
#include "Platform/ui/LayerHostView.h"

#include <memory>
#include <vector>

class QRVKeyboardViewProtocol;

// The on-screen piano keyboard: one key layer per MIDI note of its range,
// coloured by what each key stands for; a touch gives the key's MIDI note.
class QRVKeyboardView : public plat::LayerHostView {
public:
    QRVKeyboardViewProtocol* delegate = nullptr;
    std::shared_ptr<plat::Layer> keysLayer;
    qint64 realMinMidi = 60;
    qint64 realMaxMidi = 84;
    std::vector<QRVKeyLayer> keysArray;
    bool complete8ve = false;

    explicit QRVKeyboardView(QWidget* parent = nullptr);

    void configure(qint64 minMidi, qint64 maxMidi, bool complete8ve);
    // MIDI note of the key under a point of the view; 0 when none.
    virtual qint64 midiOfKey(const QPointF& at);
    virtual void drawKeys(bool create);
    // A touch ended at a point of the view.
    virtual void touchEnded(const QPointF& at);

protected:
    void resizeEvent(QResizeEvent* event) override;
};
