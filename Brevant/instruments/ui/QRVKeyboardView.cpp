/*
 * Builds a piano keyboard as a stack of key layers over a black root layer, lays it out, and turns
 * a tap into a MIDI note for the delegate. configure sets the range and rebuilds keysArray.
 * drawKeys computes every key's rectangle, either creating the layers or reshaping the ones
 * already there, and resizeEvent calls it after each size change. A tap goes through the virtual
 * touchEnded to midiOfKey, which greys the hit key and returns its note.
 */
#include "Brevant/instruments/ui/QRVKeyboardView.h"

#include "Brevant/instruments/QRVKeyboardViewProtocol.h"

#include <QResizeEvent>

QRVKeyboardView::QRVKeyboardView(QWidget* parent)
    : plat::LayerHostView(parent)
    , keysLayer(std::make_shared<plat::Layer>())
{
    rootLayer()->setBackgroundColor(Qt::black);
    keysLayer->setAnchorPoint(QPointF(0, 0));
    rootLayer()->addSublayer(keysLayer);
    // The tap goes through the virtual touchEnded, so subclasses decide what a tap does.
    gestures().onTap = [this](const QPointF& at) { touchEnded(at); };
}

void QRVKeyboardView::configure(qint64 minMidi, qint64 maxMidi, bool complete)
{
    complete8ve = complete;
    // With the range unchanged, the key layers are kept and only their marks are cleared;
    // complete8ve is stored but the keys are not redrawn.
    if (!keysArray.empty()) {
        if (minMidi == realMinMidi && maxMidi == realMaxMidi) {
            for (QRVKeyLayer& key : keysArray)
                key.setMarks(false, false, false, false);
            return;
        }
        // A new range detaches every old layer from the keys layer before the array is rebuilt.
        for (QRVKeyLayer& key : keysArray)
            key.layer->removeFromSuperlayer();
        keysArray.clear();
    }
    // Rounding the low end to a multiple of 12 makes the index i of each key equal its pitch class
    // within the octave, which isBlackPitchClass relies on; configure(62, 84) starts the keys at
    // 60.
    realMinMidi = (minMidi / 12) * 12;
    realMaxMidi = maxMidi;
    drawKeys(true);
}

void QRVKeyboardView::drawKeys(bool create)
{
    // Before configure has built any keys there is nothing to reshape.
    if (!create && keysArray.empty())
        return;
    const double w = width();
    const double h = height();
    qint64 octaves = (realMaxMidi - realMinMidi) / 12;
    if (octaves < 2)
        octaves = 1;
    // One pixel is kept off the width, and complete8ve adds one white key for the closing note: w
    // = 301 over two octaves with complete8ve set gives 300 / 15 = 20 per white key.
    const double whiteWidth = (w - 1) / double(7 * octaves + (complete8ve ? 1 : 0));
    const double blackWidth = whiteWidth * 0.583333;
    double x = 0;
    for (qint64 m = realMinMidi; m <= realMaxMidi; ++m) {
        const qint64 i = m - realMinMidi;
        QRectF rect;
        if (QRVKeyLayer::isBlackPitchClass(i)) {
            // Twelve black-width steps span exactly seven white keys (12 × 0.583333 ≈ 7), so step
            // i puts a black key over its semitone; with white keys of 20, i = 1 sits at about
            // 11.67 and crosses the border at 20.
            rect = QRectF(blackWidth * double(i), 0, blackWidth, 0.65 * h);
        } else {
            rect = QRectF(x, 0, whiteWidth, h);
            x += whiteWidth;
        }
        if (create) {
            keysArray.emplace_back(realMinMidi, i, rect);
            // Black keys are appended on top, and white keys are inserted at the bottom so that
            // they never cover a black key.
            if (QRVKeyLayer::isBlackPitchClass(i))
                keysLayer->addSublayer(keysArray.back().layer);
            else
                keysLayer->insertSublayer(keysArray.back().layer, 0);
        } else if (size_t(i) < keysArray.size()) {
            keysArray[size_t(i)].reshape(rect);
        }
    }
}

qint64 QRVKeyboardView::midiOfKey(const QPointF& at)
{
    // Each key's colour is refreshed first, which removes the grey left by an earlier hit.
    for (QRVKeyLayer& key : keysArray)
        key.refreshColor();
    // Black keys are tested before white ones because they overlap them, so the top key wins.
    for (const bool blackPass : {true, false})
        for (QRVKeyLayer& key : keysArray)
            if (key.isBlack() == blackPass && key.containsPoint(at)) {
                key.layer->setFillColor(QColor::fromRgbF(0.5f, 0.5f, 0.5f));
                return key.midi();
            }
    return 0;
}

void QRVKeyboardView::touchEnded(const QPointF& at)
{
    const qint64 midi = midiOfKey(at);
    // Without a delegate, a tap only greys the key.
    if (delegate)
        delegate->keyboardKeyTouched(midi);
}

void QRVKeyboardView::resizeEvent(QResizeEvent* event)
{
    // The base class handles the resize first, and then the keys are reshaped to the new width and
    // height.
    plat::LayerHostView::resizeEvent(event);
    drawKeys(false);
}
