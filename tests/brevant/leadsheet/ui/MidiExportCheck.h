// Reads back a MIDI file the lead sheet exported and checks what every
// export holds: a type 1 file with the tempo and the meter of the song, the
// four instrument tracks, and drums only with the accompaniment.
#pragma once
#include "Platform/audio/StandardMidiFile.h"

#include <QFile>
#include <gtest/gtest.h>

namespace leadsheettest {

inline void checkMidiExport(const QString& path, double tempo, int beatsPerBar, bool withAccompaniment)
{
    SCOPED_TRACE(path.toStdString());
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray bytes = file.readAll();
    ASSERT_GT(bytes.size(), 14);
    EXPECT_EQ(bytes.mid(0, 4), QByteArray("MThd"));
    EXPECT_EQ(int(bytes[9]), 1) << "type 1";
    const auto contents = plat::StandardMidiFile::read(bytes);
    ASSERT_TRUE(contents);
    EXPECT_NEAR(contents->tempo, tempo, 0.01);
    ASSERT_FALSE(contents->timeSignatures.empty());
    EXPECT_EQ(contents->timeSignatures[0].numerator, beatsPerBar);
    // Piano, patterns, bass, drums.
    ASSERT_EQ(contents->tracks.size(), 4u);
    EXPECT_FALSE(contents->tracks[0].notes.empty()) << "the chords";
    EXPECT_EQ(!contents->tracks[3].notes.empty(), withAccompaniment) << "drums only with accompaniment";
}

} // namespace leadsheettest
