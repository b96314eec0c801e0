#pragma once
#include <memory>
#include <vector>

class QRVGuitarTabNote;

// Every place on the guitar neck where one written pitch can be played, as
// (string, fret) positions, highest string first.
class QRVGuitarTabNotesArray {
public:
    QRVGuitarTabNotesArray() = default;
    explicit QRVGuitarTabNotesArray(int cualMidi);

    std::vector<std::shared_ptr<QRVGuitarTabNote>> tabNotesArray;
    int midi = 0;
};
