#include "Chordwell/structures/KUST.h"

const std::vector<QString>& KUST::chordSymbols()
{
    static const std::vector<QString> symbols{
        QString(),
        QStringLiteral("."),
        QStringLiteral("+"),
        QStringLiteral("47"),
        QStringLiteral("^7#4"),
        QStringLiteral("^74"),
    };
    return symbols;
}
