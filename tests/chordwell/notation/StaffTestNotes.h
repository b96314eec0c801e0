#pragma once
#include "Chordwell/pitch/QRVStoredExactNote.h"

#include <QString>

namespace stafftest {

// A spelled note from its name ("F#", "Bb", "Cx") and MIDI number, spelled
// the same in the plain and the simplified form.
inline QRVStoredExactNote note(const QString& letterSAcc, int midi)
{
    static const QString letters = QStringLiteral("CDEFGAB");
    const int letter = int(letters.indexOf(letterSAcc.at(0)));
    const QString acc = letterSAcc.mid(1);
    int accID = 0;
    if (acc == QLatin1String("bb"))
        accID = -2;
    else if (acc == QLatin1String("b"))
        accID = -1;
    else if (acc == QLatin1String("#"))
        accID = 1;
    else if (acc == QLatin1String("x"))
        accID = 2;
    return QRVStoredExactNote(
        QRVStoredNoteName::make(letterSAcc, ((midi % 12) + 12) % 12, accID, letter, letterSAcc, accID, letter), midi);
}

} // namespace stafftest
