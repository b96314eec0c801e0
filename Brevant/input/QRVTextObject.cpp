/*
 * Reads one recognised word as a chord candidate: the text and, when it differs, its corrected
 * form are each tried as a chord, and the first that reads becomes finalChord, split into root
 * (letter plus "#" or "b") and the tension text before any "/". unreadDescription names a word not
 * taken, with its refusal and place.
 */
#include "Brevant/input/QRVTextObject.h"

#include "Brevant/input/QRVChartReader.h"
#include "Brevant/input/QRVUtilsMaster.h"
#include "Brevant/input/customChordWordsMaster.h"

QRVTextObject::QRVTextObject(const QString& text, const QRectF& box, std::shared_ptr<customChordWordsMaster> words)
    : cw(std::move(words))
    , boundingRect(box)
    , utils(&QRVUtilsMaster::shared())
{
    textos << text;
    const QString fixed = cw ? cw->corrected(text) : text;
    if (fixed != text)
        textos << fixed;
    bool number = false;
    text.toInt(&number);
    isANumber = number;
    // A slash chord read as one fraction character ("C½" for C1/2...).
    if (cw)
        for (const QString& fraction : cw->fractions)
            isProbablyASlashChordDetectedAsAFraction |= text.contains(fraction);
    // chordCount is at most two, since textos holds only the text and a differing corrected form.
    for (const QString& candidate : textos) {
        const QString chord = QRVChartReader::chordOf(candidate);
        if (chord.isEmpty())
            continue;
        ++chordCount;
        if (finalChord.isEmpty())
            finalChord = chord;
    }
    textoHasAtLeastOneValidChord = chordCount > 0;
    const QString first = text.left(1);
    isAGoodFirstLetterChord = cw && cw->letters.contains(first);
    // A first letter in neither list is terrible; without cw every first letter is.
    isATerribleFirstLetterChord = !isAGoodFirstLetterChord && !(cw && cw->lB.contains(first));
    if (!finalChord.isEmpty()) {
        bestFirstLetter = finalChord.left(1);
        const bool accidental = finalChord.size() > 1 && (finalChord[1] == '#' || finalChord[1] == 'b');
        bestRoot = finalChord.left(accidental ? 2 : 1);
        // "Bb7/D" gives root "Bb" and tension "7".
        bestTensionString = finalChord.mid(bestRoot.size()).section('/', 0, 0);
        textosTensions << bestTensionString;
    }
}

QString QRVTextObject::unreadDescription(int line, int bar) const
{
    QString word = textos.front();
    if (!refusal.isEmpty())
        word += QStringLiteral(" (") + refusal + QLatin1Char(')');
    if (line <= 0)
        return word;
    return bar > 0 ? QStringLiteral("%1 in line %2, bar %3").arg(word).arg(line).arg(bar)
                   : QStringLiteral("%1 in line %2").arg(word).arg(line);
}
