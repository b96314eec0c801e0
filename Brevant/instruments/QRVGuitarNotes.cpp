/*
 * Indexes every fretboard position by pitch class: fillNotes puts one note for each string 1-6 and
 * fret 0-21 into one of twelve buckets, and note finds a position again by searching only its
 * bucket.
 */
#include "Brevant/instruments/QRVGuitarNotes.h"

#include "Brevant/instruments/QRVDotColor.h"
#include "Brevant/instruments/QRVGuitarChordData.h"

QRVGuitarNotes::QRVGuitarNotes()
    : mDotColor(QRVDotColor::sharedDotColor())
    , guitarNotesArray(12)
{
}

void QRVGuitarNotes::fillNotes()
{
    // Bucket is (open pitch class + fret) mod 12; e.g. an open pitch class of 4 at fret 3 goes to
    // bucket 7.
    for (qint64 string = 1; string <= 6; ++string)
        for (qint64 fret = 0; fret <= kLastFret; ++fret)
            guitarNotesArray[size_t((QRVGuitarChordData::openPitchClass(string) + fret) % 12)].nameNotesArray.push_back(
                std::make_shared<QRVGuitarNote>(string, fret));
}

std::shared_ptr<QRVGuitarNote> QRVGuitarNotes::note(qint64 string, qint64 fret) const
{
    // Frets outside 0-21 are rejected before the bucket is computed.
    if (fret < 0 || fret > kLastFret)
        return nullptr;
    for (const auto& n :
         guitarNotesArray[size_t((QRVGuitarChordData::openPitchClass(string) + fret) % 12)].nameNotesArray)
        if (n->stringNum == string && n->fretNum == fret)
            return n;
    return nullptr;
}
