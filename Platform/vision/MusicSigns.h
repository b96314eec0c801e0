#pragma once
#include "Platform/vision/InkComponents.h"

#include <optional>
#include <utility>

namespace plat {

// Tells the signs a music font draws in chord names from their shape: the
// flat, the sharp and the triangle of a major seventh. Text recognition
// trained on letters misreads them; their geometry is plain: a flat is a
// tall stem with a bowl at its foot, a sharp two tall stems round a middle
// counter, a triangle an outline narrow at the top on a full-width base, the
// half-diminished sign a ring cut by a slash into two counters side by side.
class MusicSigns {
public:
    enum class Sign { None, Flat, Sharp, Triangle, HalfDiminished };

    static Sign classify(const InkComponents::Component& glyph);
    // A flat or sharp whose counter a blurred copy filled in (classify finds
    // no counter and tells nothing), told by where its ink lies: a flat's
    // upper half is its thin stem at the left, its bowl fills the lower
    // half; a sharp is as inked above as below. Only for a glyph known to
    // stand where a sign goes; None when it is neither shape or keeps a
    // counter (an o, a 0).
    static Sign blurredAccidental(const InkComponents::Component& glyph);
    // A flat or sharp printed touching the figure or the major seventh's
    // triangle after it ("#9" as one glyph) cut off it: the sign and the
    // rest, left to right; none when the glyph does not begin with one.
    static std::optional<std::pair<InkComponents::Component, InkComponents::Component>>
    signRunIntoFigure(const InkComponents::Component& glyph);
    // The columns from..to (box-relative, to excluded) of a glyph as a glyph
    // of their own, its box shrunk to its ink.
    static InkComponents::Component columns(const InkComponents::Component& glyph, int from, int to);
    // How a chord symbol writes the sign: "b", "#", "^", "ø"; empty for None.
    static QString text(Sign sign);
};

} // namespace plat
