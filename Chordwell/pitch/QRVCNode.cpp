#include "Chordwell/pitch/QRVCNode.h"

#include "Chordwell/core/PitchClass.h"

namespace {

// Floor division, so that negative values (which the system does not pass)
// still give the octave below, matching their pitch class 0 to 11.
int floorDiv12(int v)
{
    return v >= 0 ? v / 12 : -((-v + 11) / 12);
}

} // namespace

QRVCNode::QRVCNode(int root, int node, int circle)
    : rootMod12(midiPitchClass(root))
    , nodeValue(midiPitchClass(node))
    , circleValue(floorDiv12(root) + circle)
{
}

void QRVCNode::setRoot(int value)
{
    rootMod12 = midiPitchClass(value);
    circleValue = floorDiv12(value);
}

int QRVCNode::midi() const
{
    return rootMod12 + nodesMidiMod12[midiPitchClass(nodeValue)] + 12 * circleValue;
}

void QRVCNode::setMidi(int value)
{
    const int d = value - rootMod12;
    const int s = midiPitchClass(d);
    nodeValue = (s % 2 == 0) ? s : (s + 6) % 12;
    circleValue = d >= 0 ? d / 12 : 0;
}
