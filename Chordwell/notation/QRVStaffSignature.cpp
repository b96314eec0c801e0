/*
 * Keeps a table of the accidentals in force for each note column, octave and letter, filled from
 * the key signature and reset at bar starts, so a note's accidental is drawn only when it changes
 * what is in force. It also builds the key signature's glyph layers. Columns are added by copying
 * the last one, and a column marked resetsToKeySignature stops an accidental from carrying
 * forward. accumSAcc grows the table as columns are reached and, on a bar's last note, marks the
 * next column as a bar start.
 */
#include "Chordwell/notation/QRVStaffSignature.h"

#include "Chordwell/core/KStaff.h"
#include "Chordwell/core/iOSX.h"
#include "Chordwell/notation/QRVOpusTextLayer.h"
#include "Chordwell/pitch/QRVMusicMaster.h"
#include "Chordwell/pitch/QRVStoredExactNote.h"
#include "Chordwell/settings/QRVAppColors.h"
#include "Chordwell/settings/QRVColor.h"
#include "Chordwell/settings/QRVGlobalMMSettings.h"

#include <algorithm>

namespace {

// The notation font's accidentals, as the spelling service and the key
// signature write them.
const QString kNaturalGlyph = QString(QChar(0xF06E));
const QString kDoubleFlatGlyph = QString(QChar(0xF0BA));
const QString kDoubleSharpGlyph = QString(QChar(0x00BF));

} // namespace

void QRVStaffSignature::QRVAccumAccArray::setAllCirclesAccumAcc(int noteIndex, int to)
{
    // Letters outside 0 to 6 are ignored.
    if (noteIndex < 0 || noteIndex > 6)
        return;
    for (QRVCircleAccumArray& circle : accCirclesArray)
        circle.accCircleArray[noteIndex] = to;
}

QRVStaffSignature::QRVStaffSignature(bool asGrand)
    : mColor(&QRVColor::sharedQRVColor())
    , appColors(&QRVAppColors::sharedAppColors())
    , mm(QRVMusicMaster::sharedMusicMaster())
    , keySignature(std::make_shared<QRVKeySignature>())
    , accsLayer(std::make_shared<plat::Layer>())
    , isGrand(asGrand)
{
    // The first column is filled from the key but, unlike after removeAllAndBackToKeySignature, is
    // not marked as a bar start.
    accumAccArray.push_back(QRVAccumAccArray{});
    fillFromKeySignature(0);
}

void QRVStaffSignature::fillFromKeySignature(int column)
{
    QRVAccumAccArray& entry = accumAccArray[column];
    for (int letter = 0; letter < 7; ++letter)
        entry.setAllCirclesAccumAcc(letter, int(keySignature->getUsedKeySignatureAcc(letter)));
}

void QRVStaffSignature::extendTo(int count)
{
    while (int(accumAccArray.size()) < count) {
        // Copies carry the accidentals in force forward; only the bar-start mark is cleared.
        QRVAccumAccArray copy = accumAccArray.back();
        copy.resetsToKeySignature = false;
        accumAccArray.push_back(copy);
    }
}

void QRVStaffSignature::removeAllAndBackToKeySignature()
{
    accumAccArray.clear();
    QRVAccumAccArray first;
    first.resetsToKeySignature = true;
    accumAccArray.push_back(first);
    fillFromKeySignature(0);
}

void QRVStaffSignature::resetBackToKeySignatureAccidentals(int at)
{
    if (at < 0)
        return;
    // Column 0 is only refilled; its bar-start mark is left as it is.
    if (at == 0) {
        fillFromKeySignature(0);
        return;
    }
    extendTo(at + 1);
    accumAccArray[at].resetsToKeySignature = true;
    fillFromKeySignature(at);
}

void QRVStaffSignature::loadKeySignature(const std::shared_ptr<QRVKeySignature>& newKeySignature, int at)
{
    // A null key keeps the current one. Only column `at` is filled from the key: for at > 0 the
    // columns before it are default copies, and for at < 0 none is filled.
    if (newKeySignature)
        keySignature = newKeySignature;
    accumAccArray.clear();
    QRVAccumAccArray first;
    first.resetsToKeySignature = true;
    accumAccArray.push_back(first);
    resetBackToKeySignatureAccidentals(at);
}

QString QRVStaffSignature::accumSAcc(int xIndex, const QRVStoredExactNote& eNote, bool lastInMeasure, bool isOpus)
{
    const int c = xIndex;
    if (c < 0)
        return QString();
    const bool simple = QRVGlobalMMSettings::sharedGlobalMMSettings()->simpleAccidentals;
    const int letterLine = simple ? eNote.snn.simpleLetterLine : eNote.snn.letterLine;
    // Wraps negative lines into 0 to 6, so line −1 gives letter 6.
    const int letter = ((letterLine % 7) + 7) % 7;
    const int acc = simple ? eNote.snn.simpleAccID : eNote.snn.accID;
    // The octave is the MIDI number / 12, clamped to the table's 12 entries.
    const int octave = std::clamp(eNote.midi / 12, 0, 11);

    // Makes sure column c + 1 exists before it is marked or written.
    if (c >= int(accumAccArray.size()) - 1)
        extendTo(c + 2);
    if (lastInMeasure)
        resetBackToKeySignatureAccidentals(c + 1);

    // An accidental already in force for this letter and octave draws nothing and records nothing.
    if (accumAccArray[c].accCirclesArray[octave].accCircleArray[letter] == acc)
        return QString();

    QString text;
    if (simple) {
        text = eNote.snn.simpleSAcc;
    } else {
        text = eNote.snn.sAcc;
        if (text == QLatin1String("bb"))
            text = kDoubleFlatGlyph;
        else if (text == QLatin1String("x"))
            text = kDoubleSharpGlyph;
    }
    // An empty accidental text is drawn as the natural glyph.
    if (text.isEmpty())
        text = kNaturalGlyph;

    accumAccArray[c].accCirclesArray[octave].accCircleArray[letter] = acc;
    // The accidental stays in force up to the next bar start.
    for (int k = c + 1; k < int(accumAccArray.size()); ++k) {
        accumAccArray[k].accCirclesArray[octave].accCircleArray[letter] = acc;
        if (k + 1 >= int(accumAccArray.size()) || accumAccArray[k + 1].resetsToKeySignature)
            break;
    }
    // Restores column c + 1, which the carry loop has just written.
    if (lastInMeasure)
        resetBackToKeySignatureAccidentals(c + 1);
    return text;
}

QString QRVStaffSignature::keySignatureGlyph(int accIndex)
{
    switch (accIndex) {
    case -2:
        return kDoubleFlatGlyph;
    case -1:
        return QString(QChar(0xF062));
    case 1:
        return QString(QChar(0xF023));
    case 2:
        return QString(QChar(0xF0C0));
    default:
        return QString();
    }
}

void QRVStaffSignature::addAccLayer(int accIndex, double lineSpacing, bool isLowGrand)
{
    auto layer = std::make_shared<QRVOpusTextLayer>(QRVOpusTextLayer::Role::accidental);
    layer->setContentsScale(iOSX().screenContentScale());
    layer->setFontName(KStaff::opusCGFont().value_or(QStringLiteral("Opus")));
    // The key-signature glyph table is keyed by the long accidental word.
    const QString word = mm->indexToLAcc(accIndex);
    QString glyph;
    if (word == QLatin1String("doblebemol"))
        glyph = keySignatureGlyph(-2);
    else if (word == QLatin1String("bemol"))
        glyph = keySignatureGlyph(-1);
    else if (word == QLatin1String("sostenido"))
        glyph = keySignatureGlyph(1);
    else if (word == QLatin1String("doblesostenido"))
        glyph = keySignatureGlyph(2);
    layer->setString(glyph);
    layer->setBackgroundColor(Qt::transparent);
    layer->setForegroundColor(mColor->cgcolorByName(QStringLiteral("normalNoteStaff")));
    // The layer is three line spacings wide and six tall, with a font size of three spacings.
    layer->setBounds(QRectF(0, 0, 3 * lineSpacing, 6 * lineSpacing));
    layer->setFontSize(3 * lineSpacing);
    if (isLowGrand)
        accLayersGrandLowArray.push_back(layer);
    else
        accLayersArray.push_back(layer);
    accsLayer->insertSublayer(layer, 0);
}

void QRVStaffSignature::refreshAccLayers(double lineSpacing)
{
    // Everything is cleared first; with key signatures off, no layers are built.
    accsLayer->removeAllSublayers();
    accLayersArray.clear();
    accLayersGrandLowArray.clear();
    accLetterIndexesArray.clear();
    if (!QRVGlobalMMSettings::sharedGlobalMMSettings()->useKeySignature)
        return;
    struct Pass {
        int acc;
        const std::vector<qint64>* order;
    };
    // The order is double sharps, sharps, double flats, then flats, each taking letters in its key
    // order. A grand staff gets a second layer for each accidental, while the letter is recorded
    // once.
    const Pass passes[] = {{2, &keySignature->sharpIndexToNote},
                           {1, &keySignature->sharpIndexToNote},
                           {-2, &keySignature->flatIndexToNote},
                           {-1, &keySignature->flatIndexToNote}};
    for (const Pass& pass : passes) {
        for (qint64 letter : *pass.order) {
            if (keySignature->getUsedKeySignatureAcc(letter) != pass.acc)
                continue;
            addAccLayer(pass.acc, lineSpacing, false);
            if (isGrand)
                addAccLayer(pass.acc, lineSpacing, true);
            accLetterIndexesArray.push_back(int(letter));
        }
    }
}
