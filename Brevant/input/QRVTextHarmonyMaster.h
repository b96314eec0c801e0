#pragma once
#include "Brevant/analysis/QRVAnalysisStyleMap.h"
#include "Brevant/analysis/fOidChChScPoints.h"
#include "Brevant/input/QRVChordSymbolCollection.h"
#include "Platform/foundation/XMLParser.h"

#include <QHash>
#include <QString>

#include <functional>
#include <memory>
#include <mutex>
#include <utility>
#include <vector>

class QRVTextNote;

// The chord-symbol dictionary: the chords a chart may name, each with the
// chord-scale symbols it can be read with. Scores how well each symbol fits a
// typed chord (its tensions against the symbol's) and proposes, in a key, the
// map functions and pairs that read the chord, best first: the readings the
// automatic analysis chooses from. Loaded from the resource "chordSymbols.xml".
class QRVTextHarmonyMaster : public plat::XMLParserDelegate {
public:
    struct Scored {
        qint64 chordID = 0;
        qint64 scaleID = 0;
        qint64 points = 0;
    };

    std::vector<QRVChordSymbolCollection> chords;
    QHash<qint64, qsizetype> chordIDToIndexDict;

    static QRVTextHarmonyMaster& sharedTextHarmonyMaster();

    // Loads the bundle's dictionary.
    QRVTextHarmonyMaster();
    // Loads a dictionary text (tests, tools); an unreadable text leaves it
    // empty.
    explicit QRVTextHarmonyMaster(const QByteArray& xml);

    void rebuildIndexes();
    // The dictionary's symbols for the typed chord with their points, best
    // first.
    std::vector<Scored> scoredSymbols(QRVTextNote& note) const;
    // The readings of the typed chord in the key with that root (0-11): map
    // function, pair symbol, chord, scale and points, best first. Works on
    // the analysis's copy of the map functions, so the map on screen keeps
    // its pairs; a fixed-inversion function is offered only when the typed
    // bass is that inversion of the function's own chord.
    std::vector<fOidChChScPoints> candidates(QRVTextNote& note, int keyRoot, qint64 mapInt, bool allowim7,
                                             const QRVAnalysisStyleMap& map) const;
    // The type of a chord id as a chart spells it; empty when unknown.
    QString typeOfChord(qint64 chordID) const;
    // Every symbol of the typed chord's type at one point: the readings of a
    // chord whose tensions clash with each of its type's symbols (C7(9,b9)).
    // Empty for a type the dictionary does not know.
    std::vector<Scored> clashingSymbols(QRVTextNote& note) const;
    // Whether the map writes the typed chord in root position on a scale its
    // tensions allow (scored: the chord's scoredSymbols).
    static bool mapWritesChord(const std::vector<Scored>& scored, const QRVAnalysisStyleMap& map, bool everyPair);
    // scoredSymbols, or clashingSymbols when it is empty, kept by the typed
    // chord's text.
    std::shared_ptr<const std::vector<Scored>> readingSymbols(QRVTextNote& note) const;
    // The chord and scale a chart's chord keeps in its song when the
    // analysis read it with the given pair: that pair when it is the typed
    // chord's, else the typed chord on the same scale, or on its best scale
    // when it has none such. The substitute only finds the function.
    std::pair<qint64, qint64> typedPair(QRVTextNote& note, qint64 chordID, qint64 scaleID) const;

    // The points of one symbol for the typed tensions.
    static qint64 symbolPoints(const QStringList& typed, const QStringList& symbol);

    // Parser events.
    void didStartElement(const QString& name, const QMap<QString, QString>& attributes) override;
    void foundCharacters(const QString& text) override;
    void didEndElement(const QString& name) override;
    void handleEndElement(const QString& name);

private:
    void load(const QByteArray& xml);
    static bool writesTyped(const std::vector<Scored>& scored, const QRVAnalysisStyleMap& map, bool everyPair);
    void substituteReadings(
        QRVTextNote& note, qint64 typedChordID, bool mapWritesTyped, const std::vector<const QRVAnalysisStyleMap::Function*>& onRoot,
        const std::function<bool(const QRVAnalysisStyleMap::Pair&)>& offered,
        const std::function<void(const QRVAnalysisStyleMap::Function&, const QRVAnalysisStyleMap::Pair&, qint64,
                                 qint64)>&
            add) const;

    mutable std::mutex readingsMutex;
    mutable QHash<QString, std::shared_ptr<const std::vector<Scored>>> readingsByText;

    QString currentContent;
    qint64 curChordID = 0;
    QString curSimpleChordString;
    qint64 curCatID = 0;
    qint64 curScaleID = 0;
    QString curScalename;
    QString curChordSymbolWTensions;
    QString curTensions;
    std::unique_ptr<QRVChordSymbolCollection> curChordSymbolCollection;
};
