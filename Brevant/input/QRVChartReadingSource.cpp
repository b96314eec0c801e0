/*
 * Reads a chart's chord tokens against the chord-symbol dictionary on a style map, for the
 * analysis. The constructor copies the non-null tokens and links each to the first token with the
 * same chord, bass, type with tensions and reading fault. sameReadingsAs and chordsWithoutReadings
 * then read each distinct spelling once. fromChords spells root, id and bass chords as tokens and
 * builds a source from them; candidates is empty without a map.
 */
#include "Brevant/input/QRVChartReadingSource.h"

#include "Brevant/analysis/QRVAnalysisStyleMap.h"
#include "Brevant/input/QRVTextHarmonyMaster.h"

#include <QHash>

QRVChartReadingSource::QRVChartReadingSource(const std::vector<std::shared_ptr<QRVTextNote>>& tokens,
                                             std::shared_ptr<const QRVAnalysisStyleMap> map, qint64 mapNumber,
                                             bool allowim7, const QRVTextHarmonyMaster& dictionary)
    : map(std::move(map))
    , mapNumber(mapNumber)
    , allowim7(allowim7)
    , dictionary(dictionary)
{
    // Null tokens are skipped, so chord indices count only the tokens present.
    for (const auto& token : tokens)
        if (token)
            chords.push_back(*token);
    // Everything of a token that its readings depend on: the written chord,
    // the type as the dictionary reads it (with why it refuses it) and the
    // bass.
    QHash<QString, size_t> firstOf;
    firstWritten.resize(chords.size());
    for (size_t c = 0; c < chords.size(); ++c) {
        QRVTextNote& chord = chords[c];
        // The 0x1f separator keeps fields apart, so "C" with "7" and "C7" with nothing never make
        // the same key.
        const QString written = chord.chordString + QChar(0x1f) + chord.bassString + QChar(0x1f) +
            chord.chordTypeWithTensions() + QChar(0x1f) + chord.readingFault();
        // value returns c for a new key, so a first occurrence maps to itself; for chords "G7",
        // "C", "G7" this gives 0, 1, 0.
        firstWritten[c] = firstOf.value(written, c);
        firstOf.insert(written, firstWritten[c]);
    }
}

size_t QRVChartReadingSource::sameReadingsAs(size_t chordIndex) const
{
    // An index past the chords maps to itself.
    return chordIndex < firstWritten.size() ? firstWritten[chordIndex] : chordIndex;
}

QString QRVChartReadingSource::chordText(const Chord& chord, const QRVTextHarmonyMaster& dictionary)
{
    static const char* const names[12] = {"C", "Db", "D", "Eb", "E", "F", "F#", "G", "Ab", "A", "Bb", "B"};
    // A chord id the dictionary does not know stays unreadable, not a major
    // triad (whose type is empty).
    const QString type = dictionary.chordIDToIndexDict.contains(chord.structure) ? dictionary.typeOfChord(chord.structure)
                                                                                 : QStringLiteral("?");
    // The double modulo folds a negative root into 0 to 11: root -1 gives 11, "B".
    QString text = QString::fromLatin1(names[((chord.root % 12) + 12) % 12]) + type;
    if (chord.bass >= 0)
        text += QLatin1Char('/') + QString::fromLatin1(names[chord.bass % 12]);
    return text;
}

std::shared_ptr<QRVChartReadingSource> QRVChartReadingSource::fromChords(const std::vector<Chord>& chords,
                                                                         std::shared_ptr<const QRVAnalysisStyleMap> map,
                                                                         qint64 mapNumber, bool allowim7,
                                                                         const QRVTextHarmonyMaster& dictionary)
{
    std::vector<std::shared_ptr<QRVTextNote>> tokens;
    for (const Chord& chord : chords)
        tokens.push_back(std::make_shared<QRVTextNote>(chordText(chord, dictionary)));
    return std::make_shared<QRVChartReadingSource>(tokens, std::move(map), mapNumber, allowim7, dictionary);
}

std::vector<fOidChChScPoints> QRVChartReadingSource::candidates(size_t chordIndex, int keyRoot) const
{
    if (!map || chordIndex >= chords.size())
        return {};
    return dictionary.candidates(chords[chordIndex], keyRoot, mapNumber, allowim7, *map);
}

std::vector<size_t> QRVChartReadingSource::chordsWithoutReadings() const
{
    std::vector<size_t> unread;
    std::vector<bool> read(chords.size(), false);
    for (size_t c = 0; c < chords.size(); ++c) {
        // firstWritten[c] is never above c, so the first's result is already set.
        if (firstWritten[c] != c) {
            read[c] = read[firstWritten[c]];
        } else {
            // A chord counts as read once any of the 12 key roots yields a candidate; the loop
            // stops at the first.
            for (int root = 0; root < 12 && !read[c]; ++root)
                read[c] = !candidates(c, root).empty();
        }
        if (!read[c])
            unread.push_back(c);
    }
    return unread;
}
