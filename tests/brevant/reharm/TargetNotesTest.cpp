#include "ReharmSupport.h"
#include "brevant/playback/SongRender.h"

#include "Brevant/analysis/QRVTargetNotesMaster.h"
#include "Brevant/settings/QRVSlashStaffViewSettigs.h"
#include "Brevant/songs/QRVProgression.h"
#include "Brevant/songs/QRVProgressionHeader.h"
#include "Chordwell/core/QRVData.h"
#include "Chordwell/structures/QRVStoredStructureChordPairs.h"
#include "Platform/foundation/RandomSource.h"
#include "common/QtPrinters.h"

#include <QFile>

#include <map>
#include <set>

using namespace reharmtest;

namespace {

class TargetNotes : public ReharmFixture {
protected:
    void SetUp() override
    {
        ReharmFixture::SetUp();
        auto& s = QRVSlashStaffViewSettigs::sharedSlashStaffViewSettigs();
        s.clefInt = 0;
        s.targetPreferHighRange = false;
        s.targetNoteID = 1;
    }

    static void settings(qint64 kind, qint64 clef = 0, bool high = false)
    {
        auto& s = QRVSlashStaffViewSettigs::sharedSlashStaffViewSettigs();
        s.targetNoteID = kind;
        s.clefInt = clef;
        s.targetPreferHighRange = high;
    }

    // A chord on a pair in C major, its derived values refreshed.
    Chord shown(qint64 function, qint64 scale, qint64 chordID)
    {
        auto c = chord(function, 3840, 0, scale, chordID);
        c->refreshDerivedValues(0, 0, true, false, true, false, false);
        return c;
    }

    // Every pair of the database as a chord on C, with the pair it reads.
    std::vector<std::pair<const QRVStoredStructureChordPair*, Chord>> everyPairOnC()
    {
        std::vector<std::pair<const QRVStoredStructureChordPair*, Chord>> chords;
        for (const auto& pair : QRVStoredStructureChordPairs::sharedStoredStChordPairs().pairs) {
            if (pair.stGlobalIndex < 0 || pair.chGlobalIndex < 0)
                continue;
            auto c = shown(0, pair.stGlobalIndex, pair.chGlobalIndex);
            if (c->realPair.catMID == pair.catMID)
                chords.emplace_back(&pair, c);
        }
        return chords;
    }

    static int fresh(const Chord& c)
    {
        return QRVTargetNotesMaster::sharedTargetNotesMaster().targetNote(*c, std::nullopt, std::nullopt, false)->midi;
    }

    QRVTargetNotesMaster& tm = QRVTargetNotesMaster::sharedTargetNotesMaster();
};

// Kinds 1-4 target the root, third, fifth and seventh: the lowest such pitch
// from middle C (treble), from E2 (bass), or the highest below F#5 / B2.
TEST_F(TargetNotes, ChordTonesInEachRegister)
{
    struct Case {
        qint64 kind;
        qint64 clef;
        bool high;
        int g7;    // G7
        int dm7;   // Dm7
        int cmaj7; // Cmaj7
    };
    const Case cases[] = {
        {1, 0, false, 67, 62, 60}, {2, 0, false, 71, 65, 64}, {3, 0, false, 62, 69, 67}, {4, 0, false, 65, 60, 71},
        {1, 1, false, 43, 50, 48}, {2, 1, false, 47, 41, 40}, {4, 1, false, 41, 48, 47}, {1, 0, true, 67, 74, 72},
        {3, 0, true, 74, 69, 67},  {4, 1, true, 53, 48, 59},
    };
    const auto g7 = shown(3, 1, 77);
    const auto dm7 = shown(1, 2, 69);
    const auto cmaj7 = shown(0, 0, 65);
    for (const Case& c : cases) {
        settings(c.kind, c.clef, c.high);
        EXPECT_EQ(fresh(g7), c.g7) << "kind " << c.kind << " clef " << c.clef << " high " << c.high;
        EXPECT_EQ(fresh(dm7), c.dm7) << "kind " << c.kind << " clef " << c.clef << " high " << c.high;
        EXPECT_EQ(fresh(cmaj7), c.cmaj7) << "kind " << c.kind << " clef " << c.clef << " high " << c.high;
    }
}

// Each kind targets degrees of its own: the pitch classes of many fresh
// picks on G7 over Mixolydian (G B D F, the tensions A and E, C an avoid
// note) and on Cm7 over Phrygian b4, whose tensions are not usable.
TEST_F(TargetNotes, EachKindTargetsItsOwnDegrees)
{
    const auto g7 = shown(3, 1, 77);
    const auto cm7 = shown(0, 29, 69);
    const struct {
        const Chord& chord;
        qint64 kind;
        std::set<int> pitchClasses;
    } cases[] = {
        {g7, 1, {7}},            // root
        {g7, 2, {11}},           // third
        {g7, 3, {2}},            // fifth
        {g7, 4, {5}},            // seventh
        {g7, 5, {9}},            // 9
        {g7, 6, {11}},           // 11 an avoid note: the third
        {g7, 7, {4}},            // 13
        {g7, 8, {5, 11}},        // guide tones
        {g7, 9, {2, 5, 7, 11}},  // chord tones
        {g7, 10, {4, 9}},        // tensions
        {g7, 11, {2, 5, 7, 11}}, // chord tones
        {g7, 12, {4, 9}},        // tensions
        {g7, 13, {2, 5, 7, 11}}, // every tension usable: chord tones only
        {g7, 0, {7}},            // no kind: the root
        {g7, 14, {7}},
        {cm7, 10, {3, 10}}, // no usable tension: guide tones
        {cm7, 12, {3, 10}},
        {cm7, 13, {0, 3, 7, 10}}, // chord tones and no tension
    };
    plat::RandomSource::seed(3);
    for (const auto& c : cases) {
        settings(c.kind);
        std::set<int> seen;
        for (int i = 0; i < 60; ++i)
            seen.insert(fresh(c.chord) % 12);
        EXPECT_EQ(seen, c.pitchClasses) << "kind " << c.kind << " on "
                                        << c.chord->realPair.chordSymbolNormalText.toStdString();
    }
    plat::RandomSource::reseedFromEntropy();
}

TEST_F(TargetNotes, TensionsFallBackToTheirChordTones)
{
    struct Case {
        qint64 kind;
        qint64 scale;
        qint64 chordID;
        int pitchClass;
    };
    const Case cases[] = {
        {4, 0, 53, 0}, // a triad's "seventh" is its root
        {5, 0, 65, 2}, // Cmaj7: D
        {6, 0, 65, 4}, // Cmaj7: F is an avoid note, the third
        {6, 6, 65, 6}, // Cmaj7 on Lydian: F#
        {7, 2, 69, 7}, // Cm7 (".7"): the fifth, though A is a tension of Dorian
        {7, 0, 65, 9}, // Cmaj7: A
        {5, 4, 69, 0}, // Phrygian's b9 is an avoid note: the root
    };
    for (const Case& c : cases) {
        settings(c.kind);
        EXPECT_EQ(fresh(shown(0, c.scale, c.chordID)) % 12, c.pitchClass) << c.kind << " " << c.scale;
    }
}

// A chord without the degree a kind asks for (the quartal C47 has no fifth, a
// triad no seventh, a shell no fifth) still gets a real note of the chord,
// its root: never the empty note (MIDI 0, named "-").
TEST_F(TargetNotes, RegressionAMissingDegreeTargetsTheRootNotAnEmptyNote)
{
    bool quartalSeen = false;
    for (const auto& [p, c] : everyPairOnC()) {
        const QRVStoredStructureChordPair& pair = *p;
        const bool quartal = pair.chordSymbolNormalText == QStringLiteral("47");
        quartalSeen = quartalSeen || quartal;
        for (qint64 kind = 1; kind <= 7; ++kind) {
            settings(kind);
            const auto note = tm.targetNote(*c, std::nullopt, std::nullopt, false);
            ASSERT_TRUE(note.has_value());
            EXPECT_GE(note->midi, QRVTargetNotesMaster::trebleLow)
                << "kind " << kind << " on " << pair.chordSymbolNormalText.toStdString() << " over "
                << pair.name.toStdString();
            if (quartal && kind == 3) {
                EXPECT_EQ(note->midi % 12, 0) << "the fifth of C47 falls back to its root";
            }
        }
    }
    EXPECT_TRUE(quartalSeen);
}

// "Chord-Tone 7 (6th)" on the quartal C47 (C-F-Bb, counted with the
// triads) gave its root. Over every pair on C: the target is a chord tone
// 9 to 11 semitones above the root whenever the chord holds one, else the
// root.
TEST_F(TargetNotes, RegressionTheSeventhOfAQuartalChordIsItsSeventhNotItsRoot)
{
    settings(4);
    int quartals = 0;
    for (const auto& [p, c] : everyPairOnC()) {
        const QRVStoredStructureChordPair& pair = *p;
        std::set<int> sevenths;
        for (const QRVStoredDegreeNote& n : pair.notas)
            if (n.isValid && n.isChordTone && n.midiMod12(0) >= 9)
                sevenths.insert(n.midiMod12(0));
        const std::set<int> expected = sevenths.empty() ? std::set<int>{0} : sevenths;
        const int pc = fresh(c) % 12;
        EXPECT_TRUE(expected.count(pc)) << pair.chordSymbolNormalText.toStdString() << " over "
                                        << pair.name.toStdString() << " targets " << pc;
        if (pair.chordSymbolNormalText == QStringLiteral("47")) {
            ++quartals;
            EXPECT_EQ(pc, 10) << "the seventh of C47 over " << pair.name.toStdString();
        }
    }
    EXPECT_GT(quartals, 0);
}

// A dominant whose ninth comes only altered (half-whole diminished: b9, #9)
// targets one of the two ninths for "Tension: 9".
TEST_F(TargetNotes, AlteredNinthsAreTossedBetween)
{
    settings(5);
    const auto g7b9 = shown(3, 137, 77);
    EXPECT_TRUE(QRVTargetNotesMaster::hasAlteredNinthsOnly(g7b9->realPair));
    EXPECT_FALSE(QRVTargetNotesMaster::hasAlteredNinthsOnly(shown(3, 1, 77)->realPair));
    std::set<int> seen;
    for (int i = 0; i < 40; ++i)
        seen.insert(fresh(g7b9) % 12);
    EXPECT_EQ(seen, (std::set<int>{8, 10}));
}

TEST_F(TargetNotes, NamesAndGroups)
{
    struct Case {
        qint64 kind;
        const char* name;
        qint64 group;
    };
    const Case cases[] = {{1, "Chord-Tone: Root", 1},
                          {4, "Chord-Tone 7 (6th)", 1},
                          {7, "Tension: 13 (5th)", 1},
                          {8, "Guide-Tone Lines", 3},
                          {10, "Tension Lines", 3},
                          {11, "Random Chord-Tones", 2},
                          {13, "Random Scale-Tones", 2},
                          {0, "", 0},
                          {-1, "", 0},
                          {14, "", 0}};
    for (const Case& c : cases) {
        settings(c.kind);
        EXPECT_EQ(tm.targetNoteName(), QString::fromLatin1(c.name));
        EXPECT_EQ(tm.targetNoteGroup(), c.group) << c.kind;
    }
}

// Guide tones aim an octave up from a previous target below D4: after C#4
// the nearest guide tone of G7 to C#5 is B4; after D4 it is F4.
TEST_F(TargetNotes, GuideToneLineReference)
{
    settings(8);
    const auto g7 = shown(3, 1, 77);
    const auto note = [&](int midi) {
        QRVStoredExactNote previous;
        previous.midi = midi;
        return tm.targetNote(*g7, previous, previous, false)->midi;
    };
    EXPECT_EQ(note(61), 71);
    EXPECT_EQ(note(62), 65);
    EXPECT_EQ(note(66), 65);
    settings(8, 1);
    EXPECT_EQ(note(47), 53);
}

// A single kind with both earlier targets chooses between the pitch nearest
// the previous and the one nearest the target two back.
TEST_F(TargetNotes, SingleKindsStaySmooth)
{
    settings(1);
    const auto c = shown(0, 0, 65);
    QRVStoredExactNote twoBack, previous;
    twoBack.midi = 74;
    previous.midi = 65;
    // C5 (72) lies between 65 and 74; C4 (60) is nearer 65 but outside.
    EXPECT_EQ(tm.targetNote(*c, previous, twoBack, false)->midi, 72);
    previous.midi = 62;
    twoBack.midi = 64;
    EXPECT_EQ(tm.targetNote(*c, previous, twoBack, false)->midi, 60);
}

// Smoothing only chooses the octave: over every chord of the book, each
// single kind writes the same degree, spelled the same way, as its fresh pick
// (the root for "Root", the third for "3rd" and so on), never a neighbouring
// degree.
TEST_F(TargetNotes, SmoothedSingleKindsKeepTheirDegree)
{
    const QList<QByteArray> songs = songrender::bookSongs();
    ASSERT_GT(songs.size(), 10);
    int smoothed = 0;
    for (const QByteArray& text : songs) {
        QRVProgression song;
        ASSERT_TRUE(song.loadFromData(text));
        song.refreshChordTexts(0, 0);
        for (qint64 clef : {0, 1}) {
            for (qint64 kind : {1, 2, 3, 4, 6, 7}) {
                settings(kind, clef);
                std::optional<QRVStoredExactNote> previous, twoBack;
                for (const auto& c : song.functionsList->list) {
                    const QRVStoredExactNote t = *tm.targetNote(*c, previous, twoBack, false);
                    const QRVStoredExactNote f = *tm.targetNote(*c, std::nullopt, std::nullopt, false);
                    if (previous && twoBack && f.midi != 0) {
                        ++smoothed;
                        EXPECT_EQ(t.midi % 12, f.midi % 12)
                            << song.progHeader->songName.toStdString() << " kind " << kind << " clef " << clef;
                        EXPECT_EQ(t.noteLineRelativeToLowestC(true) % 7, f.noteLineRelativeToLowestC(true) % 7)
                            << song.progHeader->songName.toStdString() << " kind " << kind;
                    }
                    twoBack = previous;
                    previous = t;
                }
            }
        }
    }
    EXPECT_GT(smoothed, 1000);
}

// A missing previous target takes the fresh pick, whatever the target two
// back; a line whose candidates all are missing targets the root.
TEST_F(TargetNotes, MissingPreviousOrCandidatesTakeFreshPicks)
{
    const auto g7 = shown(3, 1, 77);
    QRVStoredExactNote twoBack;
    twoBack.midi = 76;
    for (qint64 kind : {1, 2, 3, 4}) {
        settings(kind);
        EXPECT_EQ(tm.targetNote(*g7, std::nullopt, twoBack, false)->midi, fresh(g7)) << kind;
    }
    // A guide tone of G7 picked afresh: F4 or B4, not the line's F5 near 76.
    settings(8);
    for (int i = 0; i < 10; ++i) {
        const int midi = tm.targetNote(*g7, std::nullopt, twoBack, false)->midi;
        EXPECT_TRUE(midi == 65 || midi == 71) << midi;
    }
    QRVStoredStructureChordPair bare = g7->realPair;
    bare.guideTones.clear();
    bare.chordTones.clear();
    bare.nonAvoidTensions.clear();
    for (qint64 kind : {8, 9, 10, 11, 12, 13}) {
        settings(kind);
        EXPECT_EQ(tm.targetDegree(bare).catMID, bare.ctRoot.catMID) << kind;
    }
}

// Over the whole book: every target of every kind lies in its register, and
// in the jazz songs guide-tone lines move by at most a whole tone in four
// steps of five.
TEST_F(TargetNotes, BookSongsStayInRegisterAndGuideTonesMoveSmoothly)
{
    const QList<QByteArray> songs = songrender::bookSongs();
    ASSERT_GT(songs.size(), 10);
    int steps = 0;
    std::map<QString, std::pair<int, int>> byMap;
    for (const QByteArray& text : songs) {
        QRVProgression song;
        ASSERT_TRUE(song.loadFromData(text));
        auto& mapSteps = byMap[song.progHeader->mapXMLName];
        song.refreshChordTexts(0, 0);
        for (qint64 clef : {0, 1}) {
            for (qint64 kind = 1; kind <= 13; ++kind) {
                settings(kind, clef, kind % 2 == 0);
                std::optional<QRVStoredExactNote> previous, twoBack;
                for (const auto& c : song.functionsList->list) {
                    const auto t = tm.targetNote(*c, previous, twoBack, false);
                    ASSERT_TRUE(t.has_value());
                    if (t->midi != 0) {
                        EXPECT_GE(t->midi, clef == 0 ? 60 : 40) << kind;
                        EXPECT_LE(t->midi, clef == 0 ? 78 : 59) << kind;
                    }
                    if (kind == 8 && clef == 0 && previous) {
                        ++steps;
                        ++mapSteps.first;
                        mapSteps.second += std::abs(t->midi - previous->midi) <= 2 ? 1 : 0;
                    }
                    twoBack = previous;
                    previous = t;
                }
            }
        }
    }
    // The jazz songs (the jazz map's): lines over ii-V-I progressions.
    const auto [jazzSteps, jazzSmooth] = byMap[QStringLiteral("mapa1")];
    ASSERT_GT(jazzSteps, 100);
    EXPECT_GE(jazzSmooth * 100 / jazzSteps, 80) << jazzSmooth << " of " << jazzSteps;
    EXPECT_GT(steps, jazzSteps);
}

} // namespace
