#pragma once
#include "GrooveTables.h"

#include "Platform/audio/MidiNoteData.h"

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <map>
#include <vector>

namespace grooves {

// Turns the pattern tables into the groove lists ("pianosplits",
// "basssplits", "drumssplits"), their standard MIDI files and the song styles
// ("songstyles"). Everything it writes depends on the tables alone, so the
// same tables always give the same bytes.
class GrooveWriter {
public:
    enum class Family { piano, bass, drums };
    static constexpr int pianoChannel = 1, bassChannel = 2, drumsChannel = 9;

    // Where a bar of a part comes from in a family's bars.
    enum class BarKind { intro, a, b, fill, ending };
    struct BarRef {
        BarKind kind;
        int index;
        bool crash = false; // the drums open the part with a cymbal
    };
    struct PartLayout {
        int partID;
        std::vector<BarRef> bars;
    };

    struct SongStyleRow {
        int styleID;
        QString name;
        int tempo;
        int timeSignature;
        int bestMapInt;
    };

    // The parts every variant holds, in file order; the last part is one bar.
    static std::vector<PartLayout> layout(const GrooveTable& groove);
    // The file's start bar (from 1) of each part of the layout.
    static std::vector<int> startBars(const std::vector<PartLayout>& parts);
    static QString partElement(int partID);
    static QString resourceName(Family family);
    static QString midiName(Family family, const GrooveTable& groove, int variant);

    // The notes of one variant of one family, positions in beats from the
    // file's start; an error text for a malformed grid.
    static std::vector<plat::MidiNoteData> variantNotes(Family family, const GrooveTable& groove, int variant,
                                                        QString* error);
    static QByteArray midiFile(const GrooveTable& groove, const std::vector<plat::MidiNoteData>& notes,
                               const QString& trackName);
    static QByteArray splitsFile(Family family, const std::vector<GrooveTable>& grooves);

    static std::vector<SongStyleRow> readStyles(const QString& tsvPath, QString* error);
    static QByteArray songStylesFile(const std::vector<SongStyleRow>& styles);

    // Every file by name ("pianosplits.xml", "grv_drums_bossa_1.mid"...); an
    // error text when the tables are inconsistent.
    static std::map<QString, QByteArray> allFiles(const QString& tablesDir, QString* error);

    static int beatsPerBar(const GrooveTable& groove) { return groove.timeSignatureInt == 2 ? 3 : 4; }
    // The position inside the bar of a grid step, swing applied to the
    // off-beat of two-step beats.
    static double stepPosition(int step, int stepsPerBeat, double swing);
};

} // namespace grooves
