// The nearest chord type a style map reads a chord as when it does not write
// the typed type: same third, same fifth where it can, the seventh its family
// implies.
#include "Brevant/analysis/QRVNearestChordType.h"

#include <gtest/gtest.h>

namespace {

QStringList types(std::initializer_list<const char*> list)
{
    QStringList out;
    for (const char* t : list)
        out << QString::fromUtf8(t);
    return out;
}

TEST(QRVNearestChordType, TheNearestTypesAMusicianReadsAChordAs)
{
    const struct {
        const char* typed;
        QStringList offered;
        QStringList nearest;
    } cases[] = {
        // A triad is the seventh or sixth chord of its family: C as Cmaj7,
        // C6 or C7 (the function decides which), Cm as Cm7 or Cm6, Co as
        // Cm7b5 or Co7, Caug as C7#5.
        {"", types({"m7", "maj7", "6", "7", "7b5"}), types({"maj7", "6", "7"})},
        {"m", types({"7", "m7", "m6", "mmaj7", "m7b5"}), types({"m7", "m6", "mmaj7"})},
        {"o", types({"m7", "m7b5", "o7", "7b5"}), types({"m7b5", "o7"})},
        {"aug", types({"7", "aug7", "maj7", "augmaj7"}), types({"aug7", "augmaj7"})},
        // Without a chord that keeps the raised fifth, the plain triad.
        {"aug", types({"m", "", "7", "maj7"}), types({""})},
        // A seventh or sixth chord the map does not write is its triad:
        // maj7 on a triad map, 6 and m6 on a map without sixths.
        {"maj7", types({"", "6", "7", "add9", "m7"}), types({""})},
        {"6", types({"", "maj7", "7"}), types({""})},
        {"m6", types({"m", "m7", "mmaj7"}), types({"m"})},
        // Without the triad, a seventh of the same colour: 6 as maj7, m6 as
        // m7 (Dorian) or m(maj7) (melodic minor), o7 as m7b5.
        {"6", types({"maj7", "7"}), types({"maj7"})},
        {"m6", types({"m7", "mmaj7", "7"}), types({"m7", "mmaj7"})},
        {"o7", types({"m7b5", "7", "m7"}), types({"m7b5"})},
        // Shell voicings are the full chords; a flat fifth given up last.
        {"maj7no5", types({"maj7", "6", ""}), types({"maj7"})},
        {"7no5", types({"7", "aug7"}), types({"7"})},
        {"7b5", types({"7", "aug7", "maj7"}), types({"7"})},
        // Suspended chords: the quartal chord is 7sus4, sus2 is C(add9),
        // sus4 without a sus4 chord the major chord it resolves to.
        {"47", types({"7sus4", "sus4", "7"}), types({"7sus4"})},
        {"sus2", types({"add9", "", "sus4"}), types({"add9"})},
        {"sus4", types({"7sus4", "7", ""}), types({"7sus4"})},
        {"maj7sus4", types({"7sus4", "maj7", "sus4"}), types({"sus4"})},
        // An added ninth is dropped before a seventh is added.
        {"madd9", types({"m7", "m", "add9"}), types({"m"})},
        {"madd9", types({"m7", "add9"}), types({"m7"})},
        // The written type is its own nearest.
        {"m7", types({"m6", "m7", "mmaj7"}), types({"m7"})},
        // A third is the chord's quality; a dominant is no major seventh.
        {"m", types({"", "7", "maj7"}), types({})},
        {"7", types({"maj7", "6", "m7"}), types({})},
        {"maj7", types({"7", "m7"}), types({})},
        // A flat fifth is no raised fifth.
        {"m7b5", types({"aug7", "augmaj7"}), types({})},
    };
    for (const auto& c : cases)
        EXPECT_EQ(QRVNearestChordType::nearest(QString::fromUtf8(c.typed), c.offered), c.nearest)
            << "typed \"" << c.typed << "\" offered " << c.offered.join(QLatin1Char(' ')).toStdString();
}

TEST(QRVNearestChordType, DistancesGrowAsTheChordMovesFurther)
{
    // Same shape, a shell, an added seventh, a sixth for a seventh.
    EXPECT_EQ(QRVNearestChordType::distance(QStringLiteral("7"), QStringLiteral("7")), 0);
    EXPECT_LT(QRVNearestChordType::distance(QStringLiteral("7no5"), QStringLiteral("7")),
              QRVNearestChordType::distance(QString(), QStringLiteral("7")));
    EXPECT_LT(QRVNearestChordType::distance(QStringLiteral("6"), QString()),
              QRVNearestChordType::distance(QStringLiteral("6"), QStringLiteral("maj7")));
    // Unknown types are no reading of anything.
    EXPECT_EQ(QRVNearestChordType::distance(QStringLiteral("maj13"), QStringLiteral("maj7")), -1);
    EXPECT_EQ(QRVNearestChordType::distance(QStringLiteral("maj7"), QStringLiteral("xyz")), -1);
    EXPECT_FALSE(QRVNearestChordType::shapeOf(QStringLiteral("xyz")));
}

} // namespace
