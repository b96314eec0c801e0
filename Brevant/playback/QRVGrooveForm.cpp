/*
 * Lays the form's sections end to end in bars and collects the notes each section's part plays
 * over its own bars. The two public calls differ only in the bar a section must start at to
 * contribute.
 */
#include "Brevant/playback/QRVGrooveForm.h"

#include "Brevant/playback/QRVMidiPart.h"

std::vector<std::shared_ptr<QRVMIDINoteData>> QRVGrooveForm::notesFrom(qint64 firstBar) const
{
    std::vector<std::shared_ptr<QRVMIDINoteData>> notes;
    qint64 startBar = 0;
    for (const auto& section : formSections) {
        if (!section)
            continue;
        // A section of no bars (or without a part) gives no notes.
        if (startBar >= firstBar && section->part && section->barCount > 0) {
            const auto bars = section->part->randomizedBars(section->barCount, startBar);
            notes.insert(notes.end(), bars.begin(), bars.end());
        }
        // This advances even for skipped sections, so each later section keeps its true starting
        // bar. For example, sections of 2 and 4 bars start at 0 and 2, and formNotes keeps only
        // the second.
        startBar += section->barCount;
    }
    return notes;
}

std::vector<std::shared_ptr<QRVMIDINoteData>> QRVGrooveForm::allFormNotes() const
{
    return notesFrom(0);
}

std::vector<std::shared_ptr<QRVMIDINoteData>> QRVGrooveForm::formNotes() const
{
    return notesFrom(2);
}
