// The sound-program tables and a song's stored sounds: captured as their
// choice, applied by reloading the chosen sampler's bank.
#include "Brevant/instruments/QRVSoundPrograms.h"
#include "Brevant/playback/QRVConductor.h"
#include "Brevant/playback/QRVLivePerformance.h"
#include "Brevant/settings/QRVCondutorGlobalSettings.h"
#include "Brevant/songs/QRVProgressionPerformanceHeader.h"

#include <gtest/gtest.h>

namespace {

TEST(SoundPrograms, ChoicesAndProgramsBothWays)
{
    struct Case {
        const std::vector<qint64>& programs;
        const std::map<qint64, qint64>& byProgram;
        std::vector<std::pair<qint64, qint64>> programToChoice;
    };
    const Case cases[] = {
        {QRVSoundPrograms::pianoSoundPrograms(),
         QRVSoundPrograms::pianoSoundIndexByProgram(),
         {{1, 0}, {2, 1}, {3, 2}, {4, 3}, {0, -1}, {5, -1}}},
        {QRVSoundPrograms::bassSoundPrograms(), QRVSoundPrograms::bassSoundIndexByProgram(), {{0, 0}, {2, 1}, {1, -1}}},
        {QRVSoundPrograms::drumsSoundPrograms(),
         QRVSoundPrograms::drumsSoundIndexByProgram(),
         {{2, 0}, {1, 1}, {4, 0}, {3, -1}}},
    };
    for (const Case& c : cases) {
        for (const auto& [program, choice] : c.programToChoice) {
            EXPECT_EQ(QRVSoundPrograms::indexOf(c.byProgram, program), choice) << program;
            // Every listed choice leads back to a program with that choice.
            if (choice >= 0)
                EXPECT_EQ(QRVSoundPrograms::indexOf(c.byProgram, QRVSoundPrograms::programAt(c.programs, choice)),
                          choice);
        }
        EXPECT_EQ(QRVSoundPrograms::programAt(c.programs, -1), -1);
        EXPECT_EQ(QRVSoundPrograms::programAt(c.programs, qint64(c.programs.size())), -1);
    }
}

TEST(SoundPrograms, ASongCapturesItsSoundsAsChoicesAndAppliesThem)
{
    // The engine starts first: starting reads the stored settings and puts a
    // stored brush kit back to the standard kit.
    QRVConductor::shared();
    QRVCondutorGlobalSettings& settings = QRVCondutorGlobalSettings::shared();
    settings.pianoPreset = 3;
    settings.bassPreset = 2;
    settings.drumsPreset = 4; // brushes count as the kit
    QRVProgressionPerformanceHeader header;
    header.captureLivePerformance();
    EXPECT_EQ(header.pianoSoundIndex, 2);
    EXPECT_EQ(header.bassSoundIndex, 1);
    EXPECT_EQ(header.drumsSoundsIndex, 0);
    settings.pianoPreset = 7; // not listed
    header.captureLivePerformance();
    EXPECT_EQ(header.pianoSoundIndex, -1);

    // Applying: a listed choice becomes the preset; -1 or a choice past the
    // list leaves the preset in force.
    header.pianoSoundIndex = 1;
    header.bassSoundIndex = -1;
    header.drumsSoundsIndex = 9;
    QRVLivePerformance::applySounds(header);
    EXPECT_EQ(settings.pianoPreset, 2);
    EXPECT_EQ(settings.bassPreset, 2);
    EXPECT_EQ(settings.drumsPreset, 4);
    QRVCondutorGlobalSettings::resetShared();
}

} // namespace
