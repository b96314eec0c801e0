#pragma once
#include "Chordwell/notation/QRVPureNote.h"
#include "Chordwell/notation/QRVPureNotesList.h"
#include "Chordwell/notation/QRVRhythmMaster.h"
#include "Chordwell/notation/QRVStaffView.h"
#include "Chordwell/pitch/QRVKeySignature.h"
#include "Platform/graphics/LayerRenderer.h"
#include "StaffTestNotes.h"

#include <QImage>
#include <algorithm>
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

#include "Chordwell/notation/QRVNotaStaff.h"
#include "Chordwell/notation/QRVNotaTiedFigurasContainer.h"
#include "Platform/graphics/ShapeLayer.h"

#include <QPainterPath>

namespace stafftest {

// The pieces of a path: each subpath's start, and whether it holds curves
// (a tie) or only a straight line (a barline stroke).
struct PathPiece {
    QPointF start;
    QPointF end;
    bool curved = false;
};

inline std::vector<PathPiece> piecesOf(const QPainterPath& path)
{
    std::vector<PathPiece> pieces;
    for (int i = 0; i < path.elementCount(); ++i) {
        const auto e = path.elementAt(i);
        if (e.isMoveTo()) {
            pieces.push_back({QPointF(e.x, e.y), QPointF(e.x, e.y), false});
        } else if (!pieces.empty()) {
            if (e.isCurveTo())
                pieces.back().curved = true;
            pieces.back().end = QPointF(e.x, e.y);
        }
    }
    // A lone move (the start of an empty path) is no piece.
    std::erase_if(pieces, [](const PathPiece& p) { return p.start == p.end && !p.curved; });
    return pieces;
}

inline int countCurved(const std::vector<PathPiece>& pieces, bool curved)
{
    return int(std::count_if(pieces.begin(), pieces.end(), [&](const PathPiece& p) { return p.curved == curved; }));
}

inline std::vector<PathPiece> tiesAndBarline(const QRVNotaStaff& nota)
{
    return piecesOf(nota.tiedFigurasContainer->tiesAndBarlineLayer->path());
}

// A single treble staff with t = b = 2 whose line spacing is L: its height is
// 10 L plus the two insets.
inline std::unique_ptr<QRVStaffView> trebleStaff(double l, double width = 800)
{
    auto view = std::make_unique<QRVStaffView>(QRectF(0, 0, width, 10 * l + 20));
    view->createSingleStaffWithLedgerLinesAbove(3, 3, 0, false, false, 0);
    view->topLedgerLinesCount = 2;
    view->bottomLedgerLinesCount = 2;
    view->reDrawDetails();
    return view;
}

} // namespace stafftest
