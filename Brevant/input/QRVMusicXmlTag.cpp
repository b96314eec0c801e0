#include "Brevant/input/QRVMusicXmlTag.h"

#include <iterator>

namespace {

struct Named {
    QStringView name;
    QRVMusicXmlTag::Tag tag;
};

// In the order of the names.
constexpr Named kNames[] = {
    {u"attributes", QRVMusicXmlTag::Attributes},
    {u"backup", QRVMusicXmlTag::Backup},
    {u"bar-style", QRVMusicXmlTag::BarStyle},
    {u"barline", QRVMusicXmlTag::Barline},
    {u"bass-alter", QRVMusicXmlTag::BassAlter},
    {u"bass-step", QRVMusicXmlTag::BassStep},
    {u"beat-type", QRVMusicXmlTag::BeatType},
    {u"beats", QRVMusicXmlTag::Beats},
    {u"chord", QRVMusicXmlTag::Chord},
    {u"chromatic", QRVMusicXmlTag::Chromatic},
    {u"coda", QRVMusicXmlTag::Coda},
    {u"creator", QRVMusicXmlTag::Creator},
    {u"degree", QRVMusicXmlTag::Degree},
    {u"degree-alter", QRVMusicXmlTag::DegreeAlter},
    {u"degree-type", QRVMusicXmlTag::DegreeType},
    {u"degree-value", QRVMusicXmlTag::DegreeValue},
    {u"diatonic", QRVMusicXmlTag::Diatonic},
    {u"direction", QRVMusicXmlTag::Direction},
    {u"divisions", QRVMusicXmlTag::Divisions},
    {u"duration", QRVMusicXmlTag::Duration},
    {u"ending", QRVMusicXmlTag::Ending},
    {u"fifths", QRVMusicXmlTag::Fifths},
    {u"forward", QRVMusicXmlTag::Forward},
    {u"grace", QRVMusicXmlTag::Grace},
    {u"harmony", QRVMusicXmlTag::Harmony},
    {u"identification", QRVMusicXmlTag::Identification},
    {u"inversion", QRVMusicXmlTag::Inversion},
    {u"key", QRVMusicXmlTag::Key},
    {u"kind", QRVMusicXmlTag::Kind},
    {u"measure", QRVMusicXmlTag::Measure},
    {u"mode", QRVMusicXmlTag::Mode},
    {u"movement-title", QRVMusicXmlTag::MovementTitle},
    {u"note", QRVMusicXmlTag::Note},
    {u"offset", QRVMusicXmlTag::Offset},
    {u"part", QRVMusicXmlTag::Part},
    {u"print", QRVMusicXmlTag::Print},
    {u"rehearsal", QRVMusicXmlTag::Rehearsal},
    {u"repeat", QRVMusicXmlTag::Repeat},
    {u"root-alter", QRVMusicXmlTag::RootAlter},
    {u"root-step", QRVMusicXmlTag::RootStep},
    {u"score-partwise", QRVMusicXmlTag::ScorePartwise},
    {u"segno", QRVMusicXmlTag::Segno},
    {u"sound", QRVMusicXmlTag::Sound},
    {u"time", QRVMusicXmlTag::Time},
    {u"transpose", QRVMusicXmlTag::Transpose},
    {u"words", QRVMusicXmlTag::Words},
    {u"work", QRVMusicXmlTag::Work},
    {u"work-title", QRVMusicXmlTag::WorkTitle},
};

} // namespace

QRVMusicXmlTag::Tag QRVMusicXmlTag::of(QStringView name)
{
    // Where the names of each first letter start in the table: most
    // elements of a score (pitches, lyrics, beams) are told apart by their
    // first letter and length alone.
    struct Index {
        unsigned char first[27] = {};
        constexpr Index()
        {
            for (int letter = 0, k = 0; letter <= 26; ++letter) {
                while (k < int(std::size(kNames)) && kNames[k].name.front().unicode() - u'a' < letter)
                    ++k;
                first[letter] = static_cast<unsigned char>(k);
            }
        }
    };
    static constexpr Index index;
    if (name.isEmpty())
        return Other;
    const int letter = name.front().unicode() - u'a';
    if (letter < 0 || letter >= 26)
        return Other;
    for (int k = index.first[letter]; k < index.first[letter + 1]; ++k)
        if (kNames[k].name.size() == name.size() && kNames[k].name == name)
            return kNames[k].tag;
    return Other;
}

bool QRVMusicXmlTag::holdsText(Tag tag)
{
    switch (tag) {
    case WorkTitle:
    case MovementTitle:
    case Creator:
    case Divisions:
    case Duration:
    case Offset:
    case RootStep:
    case RootAlter:
    case Kind:
    case DegreeValue:
    case DegreeAlter:
    case DegreeType:
    case Inversion:
    case BassStep:
    case BassAlter:
    case Beats:
    case BeatType:
    case Fifths:
    case Mode:
    case Chromatic:
    case Diatonic:
    case Words:
    case Rehearsal:
    case BarStyle:
        return true;
    default:
        return false;
    }
}

bool QRVMusicXmlTag::skipsWholeInside(Tag parent)
{
    // What a score, a bar, its attributes or a note holds besides the
    // elements above (page layout, credits, the list of parts, clefs,
    // pitches, lyrics, beams, articulations) holds none of them. Directions,
    // harmonies and barlines are read whole: their words, roots and repeats
    // sit in elements of their own.
    switch (parent) {
    case ScorePartwise:
    case Measure:
    case Attributes:
    case Note:
        return true;
    default:
        return false;
    }
}
