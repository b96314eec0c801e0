#include "Brevant/analysis/QRVNearestChordType.h"

#include <QHash>

namespace {

using Third = QRVNearestChordType::Third;
using Fifth = QRVNearestChordType::Fifth;
using Seventh = QRVNearestChordType::Seventh;
using Shape = QRVNearestChordType::Shape;

constexpr int never = -1;

// Every chord type of the chord-symbol dictionary, by its intervals above
// the root.
const QHash<QString, Shape>& shapes()
{
    static const QHash<QString, Shape> table{
        {QString(), {Third::Major, Fifth::Perfect, Seventh::None, false}},
        {QStringLiteral("m"), {Third::Minor, Fifth::Perfect, Seventh::None, false}},
        {QStringLiteral("o"), {Third::Minor, Fifth::Flat, Seventh::None, false}},
        {QStringLiteral("aug"), {Third::Major, Fifth::Sharp, Seventh::None, false}},
        {QStringLiteral("sus2"), {Third::Sus2, Fifth::Perfect, Seventh::None, true}},
        {QStringLiteral("sus4"), {Third::Sus4, Fifth::Perfect, Seventh::None, false}},
        {QStringLiteral("add9"), {Third::Major, Fifth::Perfect, Seventh::None, true}},
        {QStringLiteral("madd9"), {Third::Minor, Fifth::Perfect, Seventh::None, true}},
        {QStringLiteral("6"), {Third::Major, Fifth::Perfect, Seventh::Sixth, false}},
        {QStringLiteral("m6"), {Third::Minor, Fifth::Perfect, Seventh::Sixth, false}},
        {QStringLiteral("maj7"), {Third::Major, Fifth::Perfect, Seventh::Major, false}},
        {QStringLiteral("maj7no5"), {Third::Major, Fifth::Omitted, Seventh::Major, false}},
        {QStringLiteral("maj7b5"), {Third::Major, Fifth::Flat, Seventh::Major, false}},
        {QStringLiteral("augmaj7"), {Third::Major, Fifth::Sharp, Seventh::Major, false}},
        {QStringLiteral("maj7sus4"), {Third::Sus4, Fifth::Perfect, Seventh::Major, false}},
        {QStringLiteral("7"), {Third::Major, Fifth::Perfect, Seventh::Minor, false}},
        {QStringLiteral("7no5"), {Third::Major, Fifth::Omitted, Seventh::Minor, false}},
        {QStringLiteral("7b5"), {Third::Major, Fifth::Flat, Seventh::Minor, false}},
        {QStringLiteral("aug7"), {Third::Major, Fifth::Sharp, Seventh::Minor, false}},
        {QStringLiteral("7sus4"), {Third::Sus4, Fifth::Perfect, Seventh::Minor, false}},
        // The quartal trichord: root, fourth and minor seventh.
        {QStringLiteral("47"), {Third::Sus4, Fifth::Omitted, Seventh::Minor, false}},
        {QStringLiteral("m7"), {Third::Minor, Fifth::Perfect, Seventh::Minor, false}},
        {QStringLiteral("m7no5"), {Third::Minor, Fifth::Omitted, Seventh::Minor, false}},
        {QStringLiteral("m7b5"), {Third::Minor, Fifth::Flat, Seventh::Minor, false}},
        {QStringLiteral("mmaj7"), {Third::Minor, Fifth::Perfect, Seventh::Major, false}},
        {QStringLiteral("o7"), {Third::Minor, Fifth::Flat, Seventh::Diminished, false}},
        {QStringLiteral("omaj7"), {Third::Minor, Fifth::Flat, Seventh::Major, false}},
    };
    return table;
}

int thirdCost(Third typed, Third offered)
{
    if (typed == offered)
        return 0;
    switch (typed) {
    case Third::Sus2:
        // The second stands in for the third: Csus2 is heard as C(add9).
        return offered == Third::Major ? 3 : offered == Third::Sus4 ? 3 : 5;
    case Third::Sus4:
        // The fourth resolves to the major third: G7sus4 is the dominant.
        return offered == Third::Major ? 4 : offered == Third::Sus2 ? 3 : 5;
    default:
        // A written third is the chord's quality: never exchanged.
        return never;
    }
}

int fifthCost(Fifth typed, Fifth offered)
{
    if (typed == offered)
        return 0;
    if ((typed == Fifth::Omitted && offered == Fifth::Perfect) || (typed == Fifth::Perfect && offered == Fifth::Omitted))
        return 1; // a shell voicing is the full chord
    if (typed == Fifth::Perfect || typed == Fifth::Omitted)
        return 5; // an alteration the chart does not write
    if (offered == Fifth::Perfect || offered == Fifth::Omitted)
        return 4; // the alteration given up
    return never; // a flat fifth is no sharp fifth
}

int seventhCost(Seventh typed, Seventh offered, Third third)
{
    if (typed == offered)
        return 0;
    // A triad takes the seventh or sixth its family writes; a seventh or
    // sixth chord the map does not write is its triad.
    if (typed == Seventh::None || offered == Seventh::None)
        return 2;
    auto pair = [&](Seventh a, Seventh b) {
        return (typed == a && offered == b) || (typed == b && offered == a);
    };
    // Tonic colours of a major chord.
    if (pair(Seventh::Sixth, Seventh::Major))
        return 3;
    // The diminished seventh and the half-diminished chord share their
    // triad and lead to the same chords.
    if (pair(Seventh::Diminished, Seventh::Minor))
        return 3;
    if (third == Third::Minor) {
        // Dorian m7 and m6; m7 and the melodic minor's m(maj7).
        if (pair(Seventh::Minor, Seventh::Sixth))
            return 3;
        if (pair(Seventh::Minor, Seventh::Major))
            return 4;
    }
    // A dominant seventh is no major seventh or sixth, nor the other way.
    return never;
}

int ninthCost(const Shape& typed, const Shape& offered)
{
    if (typed.ninth == offered.ninth)
        return 0;
    if (typed.ninth)
        // A seventh chord carries the ninth as its tension; a triad drops it.
        return offered.seventh == Seventh::None ? 1 : 0;
    return 1;
}

} // namespace

std::optional<QRVNearestChordType::Shape> QRVNearestChordType::shapeOf(const QString& type)
{
    const auto it = shapes().constFind(type);
    if (it == shapes().constEnd())
        return std::nullopt;
    return it.value();
}

int QRVNearestChordType::distance(const QString& typed, const QString& offered)
{
    const std::optional<Shape> a = shapeOf(typed), b = shapeOf(offered);
    if (!a || !b)
        return never;
    const int third = thirdCost(a->third, b->third);
    const int fifth = fifthCost(a->fifth, b->fifth);
    // A suspended chord that becomes a major one is measured as that major
    // chord.
    const int seventh = seventhCost(a->seventh, b->seventh, b->third);
    if (third == never || fifth == never || seventh == never)
        return never;
    return third + fifth + seventh + ninthCost(*a, *b);
}

QStringList QRVNearestChordType::nearest(const QString& typed, const QStringList& offered)
{
    QStringList best;
    int least = never;
    for (const QString& type : offered) {
        const int d = distance(typed, type);
        if (d == never)
            continue;
        if (least == never || d < least) {
            least = d;
            best = QStringList{type};
        } else if (d == least && !best.contains(type)) {
            best << type;
        }
    }
    return best;
}
