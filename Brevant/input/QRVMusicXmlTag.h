#pragma once
#include <QStringView>

// The MusicXML elements the importer acts on, by name: an element is looked
// up once when it starts, and its number stands for it while it is open.
class QRVMusicXmlTag {
public:
    enum Tag : unsigned char {
        Other, // an element the importer passes over
        Attributes,
        Backup,
        BarStyle,
        Barline,
        BassAlter,
        BassStep,
        BeatType,
        Beats,
        Chord,
        Chromatic,
        Coda,
        Creator,
        Degree,
        DegreeAlter,
        DegreeType,
        DegreeValue,
        Diatonic,
        Direction,
        Divisions,
        Duration,
        Ending,
        Fifths,
        Forward,
        Grace,
        Harmony,
        Identification,
        Inversion,
        Key,
        Kind,
        Measure,
        Mode,
        MovementTitle,
        Note,
        Offset,
        Part,
        Print,
        Rehearsal,
        Repeat,
        RootAlter,
        RootStep,
        ScorePartwise,
        Segno,
        Sound,
        Time,
        Transpose,
        Words,
        Work,
        WorkTitle,
    };

    static Tag of(QStringView name);
    // The importer reads the text this element holds.
    static bool holdsText(Tag tag);
    // Nothing inside an element the importer passes over, within this
    // parent, is read: the whole element can be skipped.
    static bool skipsWholeInside(Tag parent);
};
