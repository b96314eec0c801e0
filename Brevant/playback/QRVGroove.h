#pragma once
#include "Brevant/playback/QRVGrooveForm.h"

#include <QString>
#include <memory>
#include <vector>

class QRVMidiPart;

// Tempo range of a groove variant, both ends included (beats per minute).
struct QRVTempoRange {
    qint64 minTempo = 38;
    qint64 maxTempo = 300;
};

// One tempo variant of a groove: its parts in start-bar order.
struct QRVMidiParts {
    std::vector<std::shared_ptr<QRVMidiPart>> parts;
    QRVTempoRange tempoRange;
    bool usesBrushes = false;
    // The level the drum kit plays this variant at, in decibels against the
    // kit's own level (drums only): a ride-cymbal swing or a brushed ballad
    // is lifted, a busy Latin groove lowered, so that the drums sit with the
    // piano and bass whatever the groove.
    qint64 drumsLevelDb = 0;
};

// Where one part begins in a groove's MIDI files: the bar written in the
// groove list (from 1) and the part type.
struct startBarWithPartID {
    qint64 bar0 = 0;
    qint64 partID = 0;
};

// One accompaniment style of one family (piano, bass or drums): MIDI files,
// one per tempo range, cut into parts (intro, mains, fills, variations,
// ending), and the form laid over the song being played.
class QRVGroove {
public:
    explicit QRVGroove(bool isDrums);
    virtual ~QRVGroove() = default;

    std::vector<QRVMidiParts> parts;
    qint64 timeSignatureInt = 0;
    qint64 styleid = -99;
    qint64 styleid2 = -99;
    qint64 grooveID = 0;
    QString descripcion;
    QString name;
    std::vector<QString> filenames;
    std::vector<QRVTempoRange> tempoRanges;
    std::vector<bool> usesBrushes;
    // Each record's drum level (decibels, within +-maxDrumsLevelDb).
    std::vector<qint64> drumsLevelsDb;
    static constexpr qint64 maxDrumsLevelDb = 12;
    qint64 scaleGlobalID = 0;
    qint64 chordGlobalID = 0;
    qint64 root = 0;
    bool isOneNote = true;
    bool isDrums = false;
    bool useChordPerBar = false;
    qint64 indexInGroovesArray = 0;
    std::shared_ptr<QRVGrooveForm> grooveForm;

    // The longest groove file read, in bars: the cutter keeps one entry per
    // bar up to the last note, so a note far out would ask for a huge list.
    static constexpr qint64 maxGrooveBars = 1000;

    // Cuts the MIDI resource into parts at the splits and appends them as one
    // variant. A resource that is missing, holds no notes or has notes beyond
    // maxGrooveBars adds no variant (a console line says so); false then.
    virtual bool addMidiParts(const QString& fileName, qint64 minTempo, qint64 maxTempo, bool usesBrushes,
                              const std::vector<startBarWithPartID>& splits);
    // A part of that type from that variant (the first variant when the index
    // is outside), chosen at random among equals. A type the variant lacks
    // falls back to main A, then to the variant's first part; null only for a
    // groove without parts.
    virtual std::shared_ptr<QRVMidiPart> randomPart(qint64 partType, qint64 variantIndex);
    // A new section: 0 bars or fewer make a 2-bar intro; a type outside 0 to
    // 17 becomes main A.
    virtual std::shared_ptr<QRVGrooveFormSection> formSection(qint64 partType, qint64 barCount, qint64 index);
};
