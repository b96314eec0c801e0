#pragma once
#include <array>

// One note of a chord or scale structure: the pitch class of the structure's
// root, the note's node (its position on the circle of fifths above that root)
// and an octave number (its circle). Node n lies 7 * n mod 12 semitones above
// the root. The note holds no spelling.
class QRVCNode {
public:
    // Semitones above the root of each node; the same table, read the other
    // way, gives the node of a semitone distance.
    static constexpr std::array<int, 12> nodesMidiMod12{0, 7, 2, 9, 4, 11, 6, 1, 8, 3, 10, 5};

    QRVCNode() = default;
    // root: a pitch class or a whole MIDI number (its octave goes into the
    // circle); node is reduced mod 12; circle is added to the root's octave.
    QRVCNode(int root, int node, int circle = 0);
    virtual ~QRVCNode() = default;

    // Reading gives the root's pitch class; writing splits a MIDI number into
    // pitch class and circle (the earlier circle is replaced).
    int root() const { return rootMod12; }
    void setRoot(int value);

    int node() const { return nodeValue; }
    void setNode(int value) { nodeValue = value; }

    int circle() const { return circleValue; }
    void setCircle(int value) { circleValue = value; }

    // rootMod12 + semitones of the node + 12 * circle.
    int midi() const;
    // Re-expresses a MIDI number against the note's own root: node from the
    // semitone distance, circle from the octave (0 below the root's lowest
    // occurrence). The root does not change.
    void setMidi(int value);

private:
    int rootMod12 = 0;
    int nodeValue = 0;
    int circleValue = 0;
};
