#include "Chordwell/pitch/QRVCNode.h"

namespace {

// Floor division and non-negative remainder, so that negative values (which
// the system does not pass) still give a pitch class 0 to 11.
int floorDiv12(int v)
{
    return v >= 0 ? v / 12 : -((-v + 11) / 12);
}
int mod12(int v)
{
    return ((v % 12) + 12) % 12;
}

} // namespace

QRVCNode::QRVCNode(int root, int node, int circle)
    : rootMod12(mod12(root))
    , nodeValue(mod12(node))
    , circleValue(floorDiv12(root) + circle)
{
}

void QRVCNode::setRoot(int value)
{
    rootMod12 = mod12(value);
    circleValue = floorDiv12(value);
}

int QRVCNode::midi() const
{
    return rootMod12 + nodesMidiMod12[mod12(nodeValue)] + 12 * circleValue;
}

void QRVCNode::setMidi(int value)
{
    const int d = value - rootMod12;
    const int s = mod12(d);
    nodeValue = (s % 2 == 0) ? s : (s + 6) % 12;
    circleValue = d >= 0 ? d / 12 : 0;
}
