/*
 * Builds valid note names and maps their accidental text to the glyphs of the notation font.
 */
#include "Chordwell/pitch/QRVStoredNoteName.h"

QRVStoredNoteName QRVStoredNoteName::make(const QString& letterSAcc, int midiMod12, int accID, int letterLine,
                                          const QString& simpleLSAcc, int simpleAccID, int simpleLetterLine)
{
    QRVStoredNoteName n;
    n.isValid = true;
    n.midiMod12 = midiMod12;
    n.accID = accID;
    // The accidental is the spelling minus its first character, the letter: "Cbb" gives "bb", "F#"
    // gives "#".
    n.sAcc = letterSAcc.mid(1);
    n.letterSAcc = letterSAcc;
    n.letterLine = letterLine;
    n.simpleSAcc = simpleLSAcc.mid(1);
    n.simpleLSAcc = simpleLSAcc;
    n.simpleLetterLine = simpleLetterLine;
    n.simpleAccID = simpleAccID;
    return n;
}

QString QRVStoredNoteName::opusSAcc() const
{
    if (sAcc == QLatin1String("bb"))
        return QString(QChar(0xF0BA));
    if (sAcc == QLatin1String("x"))
        return QString(QChar(0x00BF));
    return sAcc;
}
