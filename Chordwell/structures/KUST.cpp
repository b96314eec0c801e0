#include "Chordwell/structures/KUST.h"

const std::vector<QString>& KUST::chordSymbols()
{
    static const std::vector<QString> symbols{
        QString(),
        QStringLiteral("."),
        QStringLiteral("+"),
        // A quartal triad (root, fourth, seventh) is written as musicians
        // write it, 7sus4, in the chord font's notation ("\u201C" is "sus").
        QStringLiteral("7\u201C4"),
        QStringLiteral("^7#4"),
        QStringLiteral("^74"),
    };
    return symbols;
}
