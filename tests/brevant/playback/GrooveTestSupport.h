#pragma once
#include "PlaybackTestSupport.h"

#include "Brevant/playback/QRVGroove.h"
#include "Brevant/playback/QRVGrooves.h"
#include "Platform/audio/StandardMidiFile.h"

#include <QTemporaryDir>

namespace playbacktest {

// Groove lists written by the test: a resource folder of its own (its
// "Brevant" bundle holds the MIDI files the lists name) and helpers that
// write numbered bars, so that a part's notes tell which file bars it holds.
class GrooveFixture : public PlaybackFixture {
protected:
    // The shared engine and groove lists are made first, from the shipped
    // resources: made while this folder stands in for them, the shared lists
    // stayed empty for every later test of the process (no bass, no drums).
    void SetUp() override
    {
        ASSERT_TRUE(resources.isValid());
        PlaybackFixture::SetUp();
        QDir(resources.path()).mkpath("Brevant");
        qputenv("BREVANT_RESOURCES", resources.path().toUtf8());
    }
    // The next test reads the shipped resources again, not this folder.
    void TearDown() override
    {
        PlaybackFixture::TearDown();
        qunsetenv("BREVANT_RESOURCES");
    }

    QString bundlePath(const QString& file) const { return resources.path() + "/Brevant/" + file; }

    // A file of `bars` bars whose bar b holds one note 40 + b on its first
    // beat (and a second one mid-bar); beatsPerBar 4 or 3.
    void writeNumberedBars(const QString& name, int bars, int beatsPerBar = 4)
    {
        std::vector<plat::MidiNoteData> notes;
        for (int b = 0; b < bars; ++b) {
            for (double offset : {0.0, 1.0}) {
                plat::MidiNoteData n;
                n.noteNumber = quint8(40 + b);
                n.velocity = 90;
                n.channel = 9;
                n.position = plat::MusicDuration(b * beatsPerBar + offset);
                n.duration = plat::MusicDuration(0.5);
                notes.push_back(n);
            }
        }
        plat::StandardMidiFile::Contents contents;
        plat::StandardMidiFile::TimeSignature meter;
        meter.numerator = beatsPerBar;
        contents.timeSignatures.push_back(meter);
        contents.tracks.push_back({"Groove", notes});
        QFile file(bundlePath(name + ".mid"));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(plat::StandardMidiFile::write(contents));
    }

    QString writeList(const QString& name, const QString& grooves)
    {
        const QString path = bundlePath(name + ".xml");
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(("<?xml version=\"1.0\"?><ds>" + grooves + "</ds>").toUtf8());
        return path;
    }

    QTemporaryDir resources;
};

} // namespace playbacktest
