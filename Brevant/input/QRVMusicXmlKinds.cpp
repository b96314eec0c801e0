/*
 * Turns a MusicXML harmony kind value into the chart's spelling of the chord type by a linear scan
 * of one static table, kRows, that pairs each accepted value with its chart suffix and, where the
 * chart drops part of the meaning, a report line. spelling() looks up one value and knownValues()
 * lists the same table's kind strings in order, so both follow any row that is added or removed.
 */
#include "Brevant/input/QRVMusicXmlKinds.h"

#include <QStringList>

namespace {

// One table entry: kind is compared with the trimmed kind text, chart is the suffix written after
// the root, and loss is a report line, or nullptr when the chart keeps everything the kind says.
struct Row {
    const char* kind;
    const char* chart;
    const char* loss;
};

// Standard kinds first, then what real files carry besides them.
const Row kRows[] = {
    {"major", "", nullptr},
    {"minor", "m", nullptr},
    {"augmented", "aug", nullptr},
    {"diminished", "o", nullptr},
    {"dominant", "7", nullptr},
    {"major-seventh", "maj7", nullptr},
    {"minor-seventh", "m7", nullptr},
    {"diminished-seventh", "o7", nullptr},
    {"augmented-seventh", "aug7", nullptr},
    {"half-diminished", "m7b5", nullptr},
    {"major-minor", "mmaj7", nullptr},
    {"major-sixth", "6", nullptr},
    {"minor-sixth", "m6", nullptr},
    {"dominant-ninth", "7(9)", nullptr},
    {"major-ninth", "maj7(9)", nullptr},
    {"minor-ninth", "m7(9)", nullptr},
    // An eleventh chord as jazz charts use it: the third gives way to the
    // eleventh.
    {"dominant-11th", "7sus4(9)", nullptr},
    {"major-11th", "maj7(9,11)", nullptr},
    {"minor-11th", "m7(9,11)", nullptr},
    {"dominant-13th", "7(9,13)", nullptr},
    {"major-13th", "maj7(9,13)", nullptr},
    {"minor-13th", "m7(9,13)", nullptr},
    {"suspended-second", "sus2", nullptr},
    {"suspended-fourth", "sus4", nullptr},
    {"Neapolitan", "", nullptr},
    // Augmented sixths sound as their enharmonic dominant-type chords.
    {"Italian", "7no5", nullptr},
    {"French", "7b5", nullptr},
    {"German", "7", nullptr},
    {"pedal", "", "a pedal point is read as a major triad"},
    {"power", "", "a power chord (root and fifth) is read as a major triad"},
    {"Tristan", "m7b5", nullptr},
    {"other", "", "a chord of kind \"other\" is read as a major triad"},
    {"none", "", "no chord (N.C.) is not kept: the chord before it goes on"},
    // Non-standard values.
    {"maj69", "6(9)", nullptr},
    {"min69", "m6(9)", nullptr},
    {"min", "m", nullptr},
    {"maj", "", nullptr},
    {"dim", "o", nullptr},
    {"dim7", "o7", nullptr},
    {"aug", "aug", nullptr},
    {"7sus", "7sus4", nullptr},
    {"sus47", "7sus4", nullptr},
    {"sus", "sus4", nullptr},
    {"min7", "m7", nullptr},
    {"maj7", "maj7", nullptr},
    {"min6", "m6", nullptr},
    {"m7b5", "m7b5", nullptr},
    {"minor-major", "mmaj7", nullptr},
    {"dominant-seventh", "7", nullptr},
    // A ninth chord with a raised fifth ("9+", "9#5").
    {"augmented-ninth", "aug7(9)", nullptr},
    {"", "", nullptr},
};

} // namespace

// Matching is exact and case-sensitive after trimming, and the first matching row wins: " minor "
// gives "m", while "Minor" finds no row and falls through to the unknown case. Only the kind
// "none" sets noChord; its row also carries a loss.
QRVMusicXmlKinds::Spelling QRVMusicXmlKinds::spelling(const QString& kindValue)
{
    const QString value = kindValue.trimmed();
    for (const Row& row : kRows) {
        if (value == QLatin1String(row.kind)) {
            Spelling s;
            s.chart = QString::fromUtf8(row.chart);
            if (row.loss)
                s.loss = QString::fromUtf8(row.loss);
            s.noChord = value == QLatin1String("none");
            return s;
        }
    }
    // No row matched, so chart stays empty and reads like "major". The report line quotes at most
    // 40 characters of the value, so a long attribute cannot flood the report.
    Spelling s;
    s.loss = QStringLiteral("the chord kind \"%1\" is unknown and read as a major triad").arg(value.left(40));
    return s;
}

QStringList QRVMusicXmlKinds::knownValues()
{
    QStringList values;
    for (const Row& row : kRows)
        values << QString::fromUtf8(row.kind);
    return values;
}
