/*
 * Looks up the staff's two graphics fonts once each through K::graphicsFontNamed, keeping even an
 * absent result in a function-local static.
 */
#include "Chordwell/core/KStaff.h"

#include "Chordwell/core/K.h"

const std::optional<QString>& KStaff::opusCGFont()
{
    static const std::optional<QString> font = K::graphicsFontNamed(QStringLiteral("Opus"));
    return font;
}

const std::optional<QString>& KStaff::inkPenCGFont()
{
    static const std::optional<QString> font = K::graphicsFontNamed(QStringLiteral("Inkpen2Chords-Normal"));
    return font;
}
