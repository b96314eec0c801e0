#pragma once
#include "Brevant/analysis/QRVReharmSubstitution.h"

#include <QString>
#include <QStringList>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

class QRVFunctionsList;
class QRVStoredFunction;

// Rewrites the chords of a song with harmonic substitution techniques: related
// ii chords, secondary dominants and diminished sevenths, tritone
// substitutes, modal interchange, line clichés and sus4 chords. Each technique
// acts on a chord by chance, with odds set by its level (-1 never, 0 19 in
// 100, 1 49 in 100, 2 79 in 100, 3 always). The substitute functions come from
// seven tables of map function ids; the clichés from rhythm templates in the
// song file's chord record format. Nothing is saved: the caller stores the
// returned list in the song.
class QRVReharmMaster {
public:
    using Chord = std::shared_ptr<QRVStoredFunction>;
    using Chords = std::vector<Chord>;
    // A generator's answer: the chords that replace the one it was given, or
    // nothing when it does not apply.
    using Generated = std::optional<Chords>;
    using Generator = std::function<Generated(const QRVStoredFunction&)>;
    // A worker's answer: a chord and whether it is new.
    struct WorkerResult {
        Chord chord;
        bool isNew = false;
    };
    using Worker = std::function<WorkerResult(const Chord&, const Chord&)>;

    enum Tipo {
        subVTipo = 0,
        interpolationIITipo = 1,
        secondaryVTipo = 2,
        modalInterchangeTipo = 3,
        secondaryVIIDimTipo = 4,
        interpolationSus4Tipo = 5,
        interpolationMinorSus4Tipo = 6,
    };

    QString subvArray;
    QString interpolationIIArray;
    QString interpolationSus4Array;
    QString interpolationMinorSus4Array;
    QString secondaryVNormalArray;
    QString secondaryVIIDimNormalArray;
    QString modalInterchangeArray;
    std::vector<QRVReharmSubstitution> subVSubstitutes;
    std::vector<QRVReharmSubstitution> interpolationIISubstitues;
    std::vector<QRVReharmSubstitution> interpolationSus4Substitues;
    std::vector<QRVReharmSubstitution> interpolationMinorSus4Substitues;
    std::vector<QRVReharmSubstitution> secondaryVNormalSubstitutes;
    std::vector<QRVReharmSubstitution> secondaryVIIDimNormalSubstitutes;
    std::vector<QRVReharmSubstitution> modalInterchangeSubstitutes;

    // The engine on the map's tables (QRVReharmTables).
    static QRVReharmMaster& sharedReharmMaster();
    QRVReharmMaster();

    // Rows "o1-o2,s" separated by ":". An entry without a comma, or with a
    // piece that is not a decimal integer, gives no row and a line in
    // `problems` (when given): an unknown id would read as the map's first
    // function.
    static std::vector<QRVReharmSubstitution> parseSubstitutions(const QString& text, qint64 tipo,
                                                                 QStringList* problems = nullptr);
    // The substitute of the first row for the id; the id itself when none.
    static qint64 lookup(qint64 functionID, const std::vector<QRVReharmSubstitution>& table);

    std::shared_ptr<QRVFunctionsList> reharmonize(const QRVFunctionsList& functions, int iiLevel, int secondaryVLevel,
                                                  int secondaryVIIDimLevel, int subVLevel, int modalInterchangeLevel,
                                                  int lineClichesLevel, int bassLineClichesLevel,
                                                  int domLineClichesLevel, bool randomizeOrder) const;

    // Whether a technique of that level is tried on one chord (one fresh draw).
    static bool levelAllows(int level);
    // 0...count-1 shuffled by 5 x count + 1 swaps of two uniformly drawn positions.
    static std::vector<int> shuffledOrder(int count);

    // The fifteen steps (step 14 does nothing).
    std::shared_ptr<QRVFunctionsList> applyIIInterpolation(const QRVFunctionsList& fl, int level) const;
    std::shared_ptr<QRVFunctionsList> applySecondaryV(const QRVFunctionsList& fl, int level) const;
    std::shared_ptr<QRVFunctionsList> applySecondaryVIIDim(const QRVFunctionsList& fl, int level) const;
    std::shared_ptr<QRVFunctionsList> applySubV(const QRVFunctionsList& fl, int level) const;
    std::shared_ptr<QRVFunctionsList> applyModalInterchange(const QRVFunctionsList& fl, int level) const;
    std::shared_ptr<QRVFunctionsList> applyCliche(const QRVFunctionsList& fl, int level,
                                                  const Generator& generator) const;
    std::shared_ptr<QRVFunctionsList> applyScaleCliche(const QRVFunctionsList& fl, int level) const;
    std::shared_ptr<QRVFunctionsList> applyBassCliche(const QRVFunctionsList& fl, int level) const;
    std::shared_ptr<QRVFunctionsList> applyBassClicheFourBars(const QRVFunctionsList& fl, int level) const;
    std::shared_ptr<QRVFunctionsList> applyDominantCliche(const QRVFunctionsList& fl, int level, int variant) const;
    std::shared_ptr<QRVFunctionsList> applySus4Interpolation(const QRVFunctionsList& fl, int level) const;
    std::shared_ptr<QRVFunctionsList> applyMinorSus4Interpolation(const QRVFunctionsList& fl, int level) const;
    std::shared_ptr<QRVFunctionsList> applyScale101(const QRVFunctionsList& fl, int level) const;

    // Drivers.
    std::shared_ptr<QRVFunctionsList> applyInterpolation(const QRVFunctionsList& fl, int level,
                                                         const Worker& worker) const;
    std::shared_ptr<QRVFunctionsList> applySecondary(const QRVFunctionsList& fl, int level, bool diminished) const;

    // Workers: a chord and the chord before it in the step's input.
    WorkerResult iiInterpolation(const Chord& chord, const Chord& previous) const;
    WorkerResult sus4Interpolation(const Chord& chord, const Chord& previous) const;
    WorkerResult minorSus4Interpolation(const Chord& chord, const Chord& previous) const;
    WorkerResult secondaryChord(const Chord& chord, const Chord& previous, bool diminished) const;
    WorkerResult subVSubstitute(const Chord& chord, const Chord& previous) const;
    WorkerResult modalInterchangeSubstitute(const Chord& chord, const Chord& previous) const;
    WorkerResult scale101Substitute(const Chord& chord, const Chord& previous) const;

    // Neighbours with the same function, key and pair (the second without
    // pivot) become one chord of their summed length.
    static std::shared_ptr<QRVFunctionsList> mergeRepeatedChords(const QRVFunctionsList& fl);
    // Drops a diminished seventh that is not followed by the chord it leads
    // to; the chord before it takes its time. The first and last chords stay.
    static std::shared_ptr<QRVFunctionsList> removeUnresolvedLeadingChords(const QRVFunctionsList& fl);

    // Rhythm templates and their generators (QRVReharmMasterTemplates.cpp).
    static Chords expandTemplates(const QStringList& templates, const QRVStoredFunction& chord, qint64 beatStep);
    static Generated lineClicheTwoBars(const QRVStoredFunction& chord);
    static Generated lineClicheFourBars(const QRVStoredFunction& chord);
    static Generated lineClicheTripleMeter(const QRVStoredFunction& chord);
    static Generated scale2Cliche(const QRVStoredFunction& chord);
    static Generated scale2ClicheFourBars(const QRVStoredFunction& chord);
    static Generated scale2ClicheTripleMeter(const QRVStoredFunction& chord, const QString& second,
                                             const QString& third, const QString& fourth);
    static Generated scale3Cliche(const QRVStoredFunction& chord, const QString& first, const QString& second);
    static Generated scale4Cliche(const QRVStoredFunction& chord);
    static Generated bassClicheTwoBars(const QRVStoredFunction& chord);
    static Generated bassClicheFourBars(const QRVStoredFunction& chord);
    static Generated dominantCliche(const QRVStoredFunction& chord);
    // Every template text of every set, for checks of the catalogue pairs.
    static QStringList allTemplates();

    // A chord's function id, and that of its pivot function when it has one.
    static qint64 functionID(const QRVStoredFunction& chord);
    static qint64 referenceID(const QRVStoredFunction& chord);
    // A new chord of the map function (on its default pair unless a scale and
    // chord are given) in the key of `from`, root position, no pedal.
    static Chord makeChord(qint64 functionID, const QRVStoredFunction& from, qint64 durationInTicks, qint64 start,
                           std::optional<std::pair<qint64, qint64>> scaleAndChord = std::nullopt);

    // The fixed pair of the minor-key sus4 chord: Phrygian with a 7sus4.
    static constexpr qint64 minorSus4ScaleID = 4;
    static constexpr qint64 minorSus4ChordID = 124;

private:
    static std::shared_ptr<QRVFunctionsList> newList(Chords chords);
    std::shared_ptr<QRVFunctionsList> applyReplacement(const QRVFunctionsList& fl, int level, const Worker& worker,
                                                       bool keepWhenPreviousHasIt) const;
    WorkerResult interpolate(const Chord& chord, const Chord& previous, const std::vector<QRVReharmSubstitution>& table,
                             const std::vector<qint64>& durations, std::optional<std::pair<qint64, qint64>> pair) const;
    WorkerResult replace(const Chord& chord, const Chord& previous,
                         const std::vector<QRVReharmSubstitution>& table) const;
};
