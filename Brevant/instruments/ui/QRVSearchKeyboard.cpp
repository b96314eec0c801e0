/*
 * Lets the user mark a scale inside one octave on the inherited keys and reports its step pattern
 * to the delegate after every tap. touchEnded finds the key and toggleKey adds or removes marks.
 * The lowest marked key is always the root, joined by its octave key when realCompleteSacle is
 * set. canMark keeps new marks within an octave, and stepPattern reads the marked keys in
 * ascending order as interval names plus the root's pitch class.
 */
#include "Brevant/instruments/ui/QRVSearchKeyboard.h"

#include "Brevant/instruments/QRVKeyboardViewProtocol.h"
#include "Chordwell/pitch/QRVMusicMaster.h"

#include <QStringList>
#include <cstdlib>

QRVKeyLayer* QRVSearchKeyboard::keyAt(qint64 midi)
{
    // This relies on key i being note realMinMidi + i, as drawKeys builds them.
    const qint64 index = midi - realMinMidi;
    if (index < 0 || index >= qint64(keysArray.size()))
        return nullptr;
    return &keysArray[size_t(index)];
}

QRVKeyLayer* QRVSearchKeyboard::keyForMidi(qint64 midi)
{
    if (QRVKeyLayer* key = keyAt(midi))
        return key;
    // midiOfKey gives 0 for a tap on no key, which lands on the first key whether realMinMidi is 0
    // or higher.
    return keysArray.empty() ? nullptr : &keysArray.front();
}

std::optional<qint64> QRVSearchKeyboard::lowestMarked() const
{
    // keysArray is ascending by note, so the first marked key is the lowest.
    for (const QRVKeyLayer& key : keysArray)
        if (key.isMarked)
            return key.midi();
    return std::nullopt;
}

bool QRVSearchKeyboard::canMark(qint64 m) const
{
    const std::optional<qint64> lowest = lowestMarked();
    const qint64 low = lowest.value_or(realMinMidi);
    // Example: with marks on 62 and 67, m must be within 11 of 62 (51–73) and less than 12 from 67
    // (56–78), so 56–73 is allowed; with no marks and realMinMidi 60, only 60–71.
    if (std::llabs(m - low) > 11)
        return false;
    qint64 high = realMinMidi + 11;
    if (lowest) {
        high = low;
        // The last marked key in ascending order, skipping the root's octave partner, is the
        // highest mark.
        for (const QRVKeyLayer& key : keysArray)
            if (key.isMarked && key.midi() != low + 12)
                high = key.midi();
    }
    return std::llabs(high - m) < 12;
}

std::pair<QString, qint64> QRVSearchKeyboard::stepPattern(bool closingOctave) const
{
    qint64 marked = 0;
    for (const QRVKeyLayer& key : keysArray)
        marked += key.isMarked ? 1 : 0;
    // Fewer than three marks make no pattern.
    if (marked < 3)
        return {QString(), -1};
    // Three or more marks guarantee that a lowest mark exists.
    const qint64 low = *lowestMarked();
    const auto& names = QRVMusicMaster::sharedMusicMaster()->halfWholeArray;
    QString text;
    qint64 previous = low;
    for (const QRVKeyLayer& key : keysArray) {
        const qint64 k = key.midi();
        // The root and its octave partner give no step of their own; the closing step is added
        // after the loop.
        if (!key.isMarked || k == low + 12 || k == low)
            continue;
        if (!text.isEmpty())
            text += QLatin1Char(' ');
        // Each step indexes halfWholeArray by its size in semitones: marks on 60, 62, 64 and 65
        // use indices 2, 2, 1, and a closing octave adds (72 − 65) % 12 = 7.
        text += names[size_t((k - previous) % 12)];
        previous = k;
    }
    if (closingOctave)
        text += QLatin1Char(' ') + names[size_t((low + 12 - previous) % 12)];
    return {text, low % 12};
}

void QRVSearchKeyboard::toggleKey(QRVKeyLayer& key)
{
    const qint64 t = key.midi();
    const std::optional<qint64> lowest = lowestMarked();
    const qint64 low = lowest.value_or(realMinMidi);
    if (key.isMarked) {
        // In closing mode the root's octave partner also counts as the root.
        const bool wasRoot = t == low || (realCompleteSacle && t == low + 12);
        key.setMarks(false, false, false, false);
        // Removing either half of the root pair unmarks the other half too; keyAt gives null when
        // the partner lies beyond the keyboard.
        if (realCompleteSacle) {
            if (t == low) {
                if (QRVKeyLayer* partner = keyAt(low + 12))
                    partner->setMarks(false, false, false, false);
            } else if (t == low + 12) {
                if (QRVKeyLayer* partner = keyAt(low))
                    partner->setMarks(false, false, false, false);
            }
        }
        // When marks remain, the new lowest mark becomes the root. If it lies an octave or more
        // above realMinMidi, every mark is cleared and the root restarts at realMinMidi's key.
        if (wasRoot && lowestMarked()) {
            qint64 newLow = *lowestMarked();
            if (newLow >= realMinMidi + 12) {
                for (QRVKeyLayer& each : keysArray)
                    each.setMarks(false, false, false, false);
                newLow = realMinMidi;
            }
            if (QRVKeyLayer* root = keyAt(newLow))
                root->setMarks(false, realCompleteSacle, false, true);
            if (QRVKeyLayer* octave = keyAt(newLow + 12))
                octave->setMarks(false, true, false, realCompleteSacle);
        }
    } else if (canMark(t)) {
        // A first mark, or one below the root, takes over the root; the old root is re-marked with
        // the second flag off.
        if (!lowest || t < low) {
            if (lowest)
                if (QRVKeyLayer* old = keyAt(low))
                    old->setMarks(false, false, false, true);
            key.setMarks(false, realCompleteSacle, false, true);
            if (realCompleteSacle)
                if (QRVKeyLayer* octave = keyAt(t + 12))
                    octave->setMarks(false, true, false, true);
        } else {
            key.setMarks(false, false, false, true);
        }
    }
    // The delegate hears the pattern after every tap, including one that changed nothing because
    // canMark refused it.
    if (delegate) {
        const auto [text, root] = stepPattern(realCompleteSacle);
        delegate->keyboardStepPatternChanged(text, root);
    }
}

void QRVSearchKeyboard::touchEnded(const QPointF& at)
{
    if (QRVKeyLayer* key = keyForMidi(midiOfKey(at)))
        toggleKey(*key);
}
