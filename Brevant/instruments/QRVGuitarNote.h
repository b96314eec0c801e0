#pragma once
#include <QtGlobal>
#include <memory>

namespace plat {
class ShapeLayer;
}
class QRVGlobalStructuresSettings;
class QRVMusicMaster;
class QRVDotColor;

// One position of the fretboard (a string and a fret) with its dot and what
// it shows of the chord.
class QRVGuitarNote {
public:
    QRVGuitarNote(qint64 stringNum, qint64 fretNum);

    QRVGlobalStructuresSettings& gStructuresS;
    std::shared_ptr<QRVMusicMaster> mm;
    QRVDotColor& mDotColor;
    bool isInStructure = false;
    qint64 stringNum = 1;
    qint64 fretNum = 0;
    qint64 midiNote = 0;
    std::shared_ptr<plat::ShapeLayer> dot;
    bool isTension = false;
    bool isOptional = false;
    qint64 realRoot = 0;
};
