// The practice tools on a song file, without the window:
//     brevant_practice FILE [--song ID] [--reharm=L1,...,L8] [--shuffle] [--seed N]
//                      [--targets KIND [--bass] [--high]] [--workout PATTERN:BARS]
// FILE is a song file or a song book (the first song, or the one of --song).
// The workout is built first, then the reharmonisation, then the targets.
// Prints one tab-separated line per chord: bar, start beat in the bar, ticks,
// map function, roman label, key in semitones above the song's key, the chord
// in C, and with --targets the target's MIDI number and name.
#include "Brevant/analysis/QRVReharmMaster.h"
#include "Brevant/analysis/QRVTargetNotesMaster.h"
#include "Brevant/map/QRVCustomMapPairMaster.h"
#include "Brevant/map/QRVMapaDataMaster.h"
#include "Brevant/menus/QRVTwelveKeyWorkout.h"
#include "Brevant/shell/BrevantRegistration.h"
#include "Brevant/settings/QRVSlashStaffViewSettigs.h"
#include "Brevant/songs/QRVForm.h"
#include "Brevant/songs/QRVFunctionsList.h"
#include "Brevant/songs/QRVProgression.h"
#include "Brevant/songs/QRVProgressionHeader.h"
#include "Chordwell/core/ChordwellRegistration.h"
#include "Chordwell/notation/QRVGlobalRhythmSettings.h"
#include "Chordwell/pitch/QRVStoredMusicMaster.h"
#include "Chordwell/structures/QRVNotesCatalogueMaster.h"
#include "Platform/foundation/RandomSource.h"

#include <QCoreApplication>
#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTextStream>

#include <optional>

namespace {

// `out` carries the tab-separated chord lines and `err` carries every message.
QTextStream out(stdout);
QTextStream err(stderr);

// Prints the reason and then the full usage. It returns 2 so that main can return it directly as
// the exit code for any rejected input.
int usage(const QString& message)
{
    err << "brevant_practice: " << message << "\n"
        << "usage: brevant_practice FILE [--song ID] [--reharm=L1,...,L8] [--shuffle] [--seed N]\n"
        << "                        [--targets KIND [--bass] [--high]] [--workout PATTERN:BARS]\n"
        << "  levels -1 (never) to 3 (always), in this order: ii chords, secondary dominants, secondary\n"
        << "  diminished sevenths, tritone substitutes, modal interchange, line clichés, bass-line clichés,\n"
        << "  dominant clichés; KIND 1-13 (1-7 single notes, 8-10 lines, 11-13 random notes);\n"
        << "  PATTERN 0 fourths, 1 half steps up, 2 half steps down, 3 major thirds, 4 minor thirds;\n"
        << "  BARS 1-8 bars in each key.\n";
    return 2;
}

// Only an optional minus sign followed by decimal digits is accepted, so "+3", " 3" and "3.0" are
// rejected. A value outside low..high also gives nullopt.
std::optional<qint64> integer(const QString& text, qint64 low, qint64 high)
{
    static const QRegularExpression pattern(QStringLiteral("^-?[0-9]+$"));
    if (!pattern.match(text).hasMatch())
        return std::nullopt;
    const qint64 value = text.toLongLong();
    if (value < low || value > high)
        return std::nullopt;
    return value;
}

// The song text: the whole file, or one "p" element of a book.
std::optional<QByteArray> songText(const QByteArray& file, const QString& id)
{
    QList<QByteArray> songs;
    // Each song is the byte span from a "<p>" to the next "</p>", with both tags included. The
    // search resumes after that closing tag, and an unclosed "<p>" ends the scan.
    for (qsizetype from = 0, start; (start = file.indexOf("<p>", from)) >= 0;) {
        const qsizetype end = file.indexOf("</p>", start);
        if (end < 0)
            break;
        songs << file.mid(start, end + 4 - start);
        from = end + 4;
    }
    if (songs.isEmpty())
        return std::nullopt;
    // Without --song, the first song is taken.
    if (id.isEmpty())
        return songs.front();
    // The id must be followed by a comma, so --song 12 does not match a header starting "<h>123,".
    for (const QByteArray& s : songs)
        if (s.contains("<h>" + id.toUtf8() + ","))
            return s;
    // A file with songs but none carrying the id gives nullopt, reported as "holds no song ID".
    return std::nullopt;
}

QString roman(const QRVSimpleFunction& f)
{
    // f2 is appended only when it is neither empty nor "-"; f "V" with f2 "ii" gives "V/ii". Each
    // 'w' is then replaced by "sub".
    const auto& data = f.storedFunction->sMFunction;
    QString text = data.f;
    if (!data.f2.isEmpty() && data.f2 != QLatin1String("-"))
        text += QLatin1Char('/') + data.f2;
    return text.replace(QLatin1Char('w'), QStringLiteral("sub"));
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication application(argc, argv);
    // mid(1) drops the program's own name.
    QStringList args = QCoreApplication::arguments().mid(1);
    QString file, songID;
    std::optional<std::vector<int>> levels;
    bool shuffle = false, bass = false, high = false;
    std::optional<qint64> seed, kind, pattern, bars;
    for (int i = 0; i < args.size(); ++i) {
        const QString& a = args[i];
        // `next` consumes the following argument by advancing i, so the loop does not parse it
        // again; at the last argument it returns nullopt without moving.
        const auto next = [&]() -> std::optional<QString> {
            if (i + 1 >= args.size())
                return std::nullopt;
            return args[++i];
        };
        if (a == QLatin1String("--song")) {
            const auto v = next();
            if (!v)
                return usage(QStringLiteral("--song needs a song id"));
            songID = *v;
        } else if (a.startsWith(QLatin1String("--reharm="))) {
            // mid(9) skips the nine characters of "--reharm=", so "--reharm=1,2,0,0,-1,3,3,0"
            // gives the eight levels in usage order.
            const QStringList parts = a.mid(9).split(QLatin1Char(','));
            if (parts.size() != 8)
                return usage(QStringLiteral("--reharm needs eight levels"));
            std::vector<int> read;
            for (const QString& p : parts) {
                const auto l = integer(p, -1, 3);
                if (!l)
                    return usage(QStringLiteral("level \"%1\" is not -1 to 3").arg(p));
                read.push_back(int(*l));
            }
            levels = read;
        } else if (a == QLatin1String("--shuffle")) {
            shuffle = true;
        } else if (a == QLatin1String("--seed")) {
            const auto v = next();
            // A missing value and a bad value both leave seed empty, and both give the same
            // message.
            seed = v ? integer(*v, 0, std::numeric_limits<qint64>::max()) : std::nullopt;
            if (!seed)
                return usage(QStringLiteral("--seed needs a whole number of 0 or more"));
        } else if (a == QLatin1String("--targets")) {
            const auto v = next();
            kind = v ? integer(*v, 1, 13) : std::nullopt;
            if (!kind)
                return usage(QStringLiteral("--targets needs a kind of 1 to 13"));
        } else if (a == QLatin1String("--bass")) {
            bass = true;
        } else if (a == QLatin1String("--high")) {
            high = true;
        } else if (a == QLatin1String("--workout")) {
            const auto v = next();
            // "--workout 2:4" splits into pattern 2 and 4 bars; a value without exactly one colon
            // is not parsed.
            const QStringList parts = v ? v->split(QLatin1Char(':')) : QStringList();
            if (parts.size() == 2) {
                pattern = integer(parts[0], 0, 4);
                bars = integer(parts[1], 1, 8);
            }
            if (!pattern || !bars)
                return usage(QStringLiteral("--workout needs PATTERN:BARS, pattern 0-4 and 1-8 bars"));
        } else if (a.startsWith(QLatin1String("--"))) {
            return usage(QStringLiteral("unknown option %1").arg(a));
        } else if (file.isEmpty()) {
            file = a;
        } else {
            return usage(QStringLiteral("one song file only"));
        }
    }
    if (file.isEmpty())
        return usage(QStringLiteral("no song file given"));
    // --bass and --high only affect how targets are chosen, so they are refused without --targets.
    if ((bass || high) && !kind)
        return usage(QStringLiteral("--bass and --high go with --targets"));

    QFile input(file);
    if (!input.open(QIODevice::ReadOnly))
        return usage(QStringLiteral("cannot read %1").arg(file));
    // At most 64 MiB of the file is read; anything beyond that is ignored.
    const auto text = songText(input.read(64 * 1024 * 1024), songID);
    if (!text)
        return usage(songID.isEmpty() ? QStringLiteral("%1 holds no song").arg(file)
                                      : QStringLiteral("%1 holds no song %2").arg(file, songID));

    // The program's settings stay untouched: a storage root of our own.
    QTemporaryDir storage;
    // The storage root is set before the registrations and the shared masters below. The temporary
    // folder is removed when `storage` goes out of scope as main returns.
    qputenv("BREVANT_HOME", storage.path().toUtf8());
    ChordwellRegistration::registerWithPlatform();
    BrevantRegistration::registerWithPlatform();
    // The seed is set before the workout, the reharmonisation and the targets, so runs with the
    // same --seed can repeat.
    if (seed)
        plat::RandomSource::seed(quint64(*seed));
    QRVNotesCatalogueMaster::sharedCatalogMaster();
    QRVMapaDataMaster::sharedMapaDataMaster();
    QRVProgression song;
    // A song without a function list or a form is refused, because the steps below dereference
    // both.
    if (!song.loadFromData(*text) || !song.functionsList || !song.form)
        return usage(QStringLiteral("%1 is not a song file").arg(file));
    // The song's own style map is loaded into the shared pair master before any chord is listed.
    QRVCustomMapPairMaster::shared().loadMap(song.progHeader->mapXMLName);
    auto& rhythm = QRVGlobalRhythmSettings::sharedGlobalRhythmSettings();
    rhythm.setTimeSignatureInt(song.progHeader->timeSignature);

    if (pattern) {
        // The form's length is taken before the build, because it is only needed for the too-short
        // message.
        const qint64 have = qint64(song.form->list.size());
        // The 1-based bar count from the command line (1..8) is passed as 0..7.
        if (!QRVTwelveKeyWorkout::buildTwelveKeyWorkout(song, *bars - 1, *pattern, false))
            return usage(QRVTwelveKeyWorkout::tooShortMessage(*bars, have));
    }
    // Reharmonisation runs after the workout, so it works on the twelve-key song the workout
    // built.
    if (levels) {
        const auto& l = *levels;
        song.functionsList = QRVReharmMaster::sharedReharmMaster().reharmonize(*song.functionsList, l[0], l[1], l[2],
                                                                               l[3], l[4], l[5], l[6], l[7], shuffle);
    }
    auto& settings = QRVSlashStaffViewSettigs::sharedSlashStaffViewSettigs();
    // Kind 0 stands for no targets, and --bass selects clef 1.
    settings.targetNoteID = kind.value_or(0);
    settings.clefInt = bass ? 1 : 0;
    settings.targetPreferHighRange = high;

    // The floor of 1 guards the division below. With 8 slots per bar, start 19 prints bar 3 (19/8
    // + 1) and position 4 (19%8 + 1).
    const qint64 slotCount = std::max<qint64>(1, QRVForm::slotsPerBar(song.progHeader->timeSignature));
    const auto sMM = QRVStoredMusicMaster::sharedStoredMM();
    std::optional<QRVStoredExactNote> previous, twoBack;
    for (const auto& chord : song.functionsList->list) {
        chord->refreshDerivedValues(0, 0, true, false, true, false, false);
        const qint64 start = chord->noteIndexFromProgressionXML;
        // The key is the pitch class, 0 to 11, of the interval to the chord's starting map root.
        const int key = sMM->findStoredNoteGiven(0, 0, int(chord->intervalIDToStartingMapRoot)).midiMod12;
        out << start / slotCount + 1 << '\t' << start % slotCount + 1 << '\t' << chord->durationInTicks << '\t'
            << QRVReharmMaster::functionID(*chord) << '\t' << roman(*chord->activeFunction()) << '\t' << key << '\t'
            << chord->displayChordSymbol();
        if (kind) {
            // Each target depends on the two before it. twoBack takes previous before previous
            // takes the new target, so the history shifts by one per chord.
            const auto t = QRVTargetNotesMaster::sharedTargetNotesMaster().targetNote(*chord, previous, twoBack, false);
            out << '\t' << t->midi << '\t'
                << (t->midi > 0 ? t->snn.simpleLSAcc + QString::number(t->midi / 12 - 1) : QStringLiteral("-"));
            twoBack = previous;
            previous = t;
        }
        out << '\n';
    }
    return 0;
}
