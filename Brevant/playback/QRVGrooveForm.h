#pragma once
#include "Brevant/playback/QRVMIDINoteData.h"

#include <memory>
#include <vector>

class QRVMidiPart;

// One section of a groove form: a part played for barCount bars (its bars
// repeat or are cut to fill them).
class QRVGrooveFormSection {
public:
    QRVGrooveFormSection(std::shared_ptr<QRVMidiPart> part, qint64 barCount)
        : part(std::move(part))
        , barCount(barCount)
    {
    }
    std::shared_ptr<QRVMidiPart> part;
    qint64 barCount = 0;
};

// The sections a groove plays over the current song, in playing order.
class QRVGrooveForm {
public:
    virtual ~QRVGrooveForm() = default;

    std::vector<std::shared_ptr<QRVGrooveFormSection>> formSections;

    // The notes of every section, each placed from its starting bar on.
    virtual std::vector<std::shared_ptr<QRVMIDINoteData>> allFormNotes() const;
    // The notes of the sections that begin at bar 2 or later (the lead-in
    // bars give none).
    virtual std::vector<std::shared_ptr<QRVMIDINoteData>> formNotes() const;

private:
    std::vector<std::shared_ptr<QRVMIDINoteData>> notesFrom(qint64 firstBar) const;
};
