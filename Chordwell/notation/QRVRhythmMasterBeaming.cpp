// Beaming: the beat and neighbour flags of figures and rhythm strings. Beams
// never cross a beat, so the meter alone decides how figures group.
#include "Chordwell/notation/QRVRhythmMaster.h"

#include "Chordwell/notation/QRVGlobalRhythmSettings.h"
#include "Chordwell/notation/QRVNotaFigureWithStartAndLength.h"
#include "Chordwell/notation/QRVRhythmElement.h"

// Not const because it refills curRhythmElementsArray with clones and replaces what a previous
// call left there. The flags are set on those clones, never on the table, and positions count from
// tick 0 with no rhythm shift.
QString QRVRhythmMaster::getFigureStringForRhythmString(const QString& rString)
{
    crearRhythmElementArrayWithRhythmString(rString);
    const Elements& elements = curRhythmElementsArray;
    const qint64 beat = grms_->beatInTicks();
    qint64 position = 0;
    for (std::size_t i = 0; i < elements.size(); ++i) {
        QRVRhythmElement& element = *elements[i];
        if (i > 0) {
            element.isPreviousBeamable = elements[i - 1]->isBeamable;
            element.isPreviousSixteenth = elements[i - 1]->isSixteenth;
        }
        if (i + 1 < elements.size()) {
            element.isNextBeamable = elements[i + 1]->isBeamable;
            element.isNextSixteenth = elements[i + 1]->isSixteenth;
        }
        // In 4/4, "e e" makes the first eighth first in its beat (it starts at 0) but not last (it
        // ends at 480), and makes the second last in the beat (it ends at 960).
        element.isFirstInBeat = position % beat == 0;
        position += element.durationInTicks;
        element.isLastInBeat = position % beat == 0;
    }
    QString glyphs;
    for (std::size_t i = 0; i < elements.size(); ++i) {
        const QString glyph = elements[i]->symbol();
        // Figures drawn alone stand apart; the pieces of a beam join.
        if (i > 0 && glyph == elements[i]->soloSymbol)
            glyphs += QLatin1Char(' ');
        glyphs += glyph;
    }
    return glyphs;
}

void QRVRhythmMaster::loadBeaming(const Figures& curFWSLArray) const
{
    const qint64 beat = grms_->beatInTicks();
    for (std::size_t i = 0; i < curFWSLArray.size(); ++i) {
        const QRVNotaFigureWithStartAndLength& figure = *curFWSLArray[i];
        const Element first = figure.leftRE();
        const Element last = figure.rightRE();
        // A figure without elements (a note of no length) takes no beam.
        if (!first || !last)
            continue;
        // Clears the neighbour beam flags of every tied element in both lists first, so flags from
        // an earlier call do not survive; only the first and last elements get new values below.
        for (const auto* list : {&figure.lRElements, &figure.rRElements})
            for (const Element& element : *list) {
                element->isPreviousBeamable = false;
                element->isNextBeamable = false;
            }
        const qint64 start = figure.startInTicks;
        const qint64 length = figure.lengthInTicks();
        first->isFirstInBeat = start % beat == 0;
        // The last element begins its own length before the figure's end; when first and last are
        // one element, these writes to last override the two writes to first.
        last->isFirstInBeat = (start + length - last->durationInTicks) % beat == 0;
        first->isLastInBeat = (start + first->durationInTicks) % beat == 0;
        last->isLastInBeat = (start + length) % beat == 0;

        // Links only across figure boundaries, the previous figure's last element to this figure's
        // first, and skips a neighbour that has no elements.
        if (i > 0) {
            if (const Element previous = curFWSLArray[i - 1]->rightRE()) {
                first->isPreviousBeamable = previous->isBeamable;
                first->isPreviousSixteenth = previous->isSixteenth;
            }
        }
        if (i + 1 < curFWSLArray.size()) {
            if (const Element next = curFWSLArray[i + 1]->leftRE()) {
                last->isNextBeamable = next->isBeamable;
                last->isNextSixteenth = next->isSixteenth;
            }
        }
        // The elements of one tied chain are never beamed to each other.
        if (!figure.rRElements.empty() || figure.lRElements.size() > 1)
            last->isPreviousBeamable = false;
    }
}
