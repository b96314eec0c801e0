/*
 * Builds one fretboard position: it binds the shared settings, music master and dot colour, gets
 * the MIDI note of the string and fret from the music master, and creates the position's dot.
 */
#include "Brevant/instruments/QRVGuitarNote.h"

#include "Brevant/instruments/QRVDotColor.h"
#include "Chordwell/pitch/QRVMusicMaster.h"
#include "Chordwell/settings/QRVGlobalStructuresSettings.h"
#include "Platform/graphics/ShapeLayer.h"

// midiNote reads mm, which is declared before it and so is already set when midiNote is
// initialised.
QRVGuitarNote::QRVGuitarNote(qint64 stringNum, qint64 fretNum)
    : gStructuresS(QRVGlobalStructuresSettings::sharedGStructuresS())
    , mm(QRVMusicMaster::sharedMusicMaster())
    , mDotColor(QRVDotColor::sharedDotColor())
    , stringNum(stringNum)
    , fretNum(fretNum)
    , midiNote(mm->getMidiGuitarNoteByString(int(stringNum), int(fretNum)))
    , dot(std::make_shared<plat::ShapeLayer>())
{
    // A new position shows no dot until it is made visible.
    dot->setHidden(true);
}
