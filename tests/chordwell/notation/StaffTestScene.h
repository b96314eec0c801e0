#pragma once
#include "Chordwell/notation/QRVPureNote.h"
#include "Chordwell/notation/QRVPureNotesList.h"
#include "Chordwell/notation/QRVRhythmMaster.h"
#include "Chordwell/notation/QRVStaffView.h"
#include "Chordwell/pitch/QRVKeySignature.h"
#include "Platform/graphics/LayerRenderer.h"
#include "StaffTestNotes.h"

#include <QImage>
#include <memory>
#include <utility>
#include <vector>

namespace stafftest {

// One chord of a test time line: its notes (the first is the main note) and
// its length in ticks.
struct Chord {
    std::vector<QRVStoredExactNote> notes;
    qint64 ticks;
};

// Puts the chords on the staff as the application does: a time line of pure
// notes, the rhythm master's figures, the staff and clef, the staff notes,
// then layout, beams and notes.
inline void drawChords(QRVStaffView& view, const std::vector<Chord>& chords)
{
    view.removeAllNotes();
    auto& list = *view.pureNoteList;
    list.removeAll();
    for (const Chord& chord : chords)
        list.addEnotes(chord.notes, chord.ticks, view.staffStyleInt(), QString(), QString(), QString(), -1);
    const auto figures = QRVRhythmMaster::sharedRhythmMaster().getFiguraWSLArray(list);
    list.setStaff(view.isGrand, view.clefInt);
    list.addFWSLs(figures);
    for (const auto& pn : list.list)
        view.addPureNote(pn);
    view.calculatePointsForNotes(false, 0);
    view.reDrawBeams();
    view.reDrawNotes();
}

// A key with the given accidentals (letter 0-6, accidental id).
inline std::shared_ptr<QRVKeySignature> keyWith(std::initializer_list<std::pair<int, int>> letterAccs)
{
    auto key = std::make_shared<QRVKeySignature>();
    for (auto [letter, acc] : letterAccs)
        key->addAccidental(letter, acc);
    key->createStandardSignature();
    return key;
}

inline QImage render(const QRVStaffView& view, double scale = 1.0)
{
    const QSize size = view.frame().size().toSize();
    return plat::LayerRenderer::renderToImage(*view.layer(), size, scale, Qt::white);
}

} // namespace stafftest
