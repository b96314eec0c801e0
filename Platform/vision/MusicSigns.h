#pragma once
#include "Platform/vision/InkComponents.h"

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
    // How a chord symbol writes the sign: "b", "#", "^", "ø"; empty for None.
    static QString text(Sign sign);
};

} // namespace plat
