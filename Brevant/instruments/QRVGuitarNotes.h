#pragma once
#include "Brevant/instruments/QRVGuitarNote.h"

#include <memory>
#include <vector>

class QRVDotColor;

// Every position of strings 1-6 and frets 0-21, grouped by pitch class.
class QRVGuitarNotes {
public:
    static constexpr qint64 kLastFret = 21;

    struct QRVGuitarNameNotes {
        std::vector<std::shared_ptr<QRVGuitarNote>> nameNotesArray;
    };

    QRVGuitarNotes();
    virtual ~QRVGuitarNotes() = default;

    QRVDotColor& mDotColor;
    std::vector<QRVGuitarNameNotes> guitarNotesArray; // index: pitch class

    virtual void fillNotes();
    // The position of a string and fret; null past fret 21.
    std::shared_ptr<QRVGuitarNote> note(qint64 string, qint64 fret) const;
};
