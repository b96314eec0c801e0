/*
 * Parses a comma-separated shape and moves it to any root. The constructor turns the fields into
 * per-string notes, the root string, the played intervals and the barre. The other methods shift
 * every string by the fret where the wanted pitch class sits on the root string, minus the root
 * string's own shape fret.
 */
#include "Brevant/instruments/QRVGuitarChordData.h"

#include "Chordwell/core/QRVData.h"

#include <QStringList>
#include <array>

namespace {

constexpr std::array<qint64, 6> openPitchClasses{4, 11, 7, 2, 9, 4};
constexpr std::array<qint64, 6> openOffsets{24, 19, 15, 10, 5, 0};

// Missing or non-numeric fields read as 0, so a short string yields unplayed strings and no barre.
qint64 fieldInt(const QStringList& fields, int index)
{
    if (index >= fields.size())
        return 0;
    return QRVData::decimalInteger(fields[index].trimmed()).value_or(0);
}

bool validString(qint64 cuerda)
{
    return cuerda >= 1 && cuerda <= 6;
}

} // namespace

qint64 QRVGuitarChordData::openPitchClass(qint64 cuerda)
{
    return validString(cuerda) ? openPitchClasses[size_t(cuerda - 1)] : 0;
}

qint64 QRVGuitarChordData::openOffset(qint64 cuerda)
{
    return validString(cuerda) ? openOffsets[size_t(cuerda - 1)] : 0;
}

QRVGuitarChordData QRVGuitarChordData::defaultShape()
{
    return QRVGuitarChordData(QStringLiteral("1,3,3,2,1,1,1,2,0,0,0,2,6,1"), 0, QStringLiteral("nada"));
}

QRVGuitarChordData::QRVGuitarChordData(const QString& encodedString, qint64 originalID, const QString& name)
    : gChordEncodedString(encodedString)
    , originalID(originalID)
    , name(name)
{
    const QStringList fields = encodedString.split(QLatin1Char(','));
    // Indexed by string number 1-6; slot 0 is unused. Field f holds string 7 - f, so in the
    // default shape fretOf[6] = 1 and fretOf[5] = 3.
    std::array<qint64, 7> fretOf{};
    std::array<QString, 7> typeOf{};
    for (int f = 1; f <= 6; ++f)
        fretOf[size_t(7 - f)] = fieldInt(fields, f - 1);
    cuerdaRoot = 1;
    bool rootFound = false;
    for (int f = 7; f <= 12; ++f) {
        const qint64 cuerda = 13 - f;
        typeOf[size_t(cuerda)] = f - 1 < fields.size() ? fields[f - 1] : QString();
        // Several root marks: the last field (the lowest string number) wins.
        if (typeOf[size_t(cuerda)] == QLatin1String("1")) {
            cuerdaRoot = cuerda;
            rootFound = true;
        }
    }
    if (!rootFound)
        cuerdaRoot = 1;
    for (qint64 s = 1; s <= 6; ++s)
        noteDataArray.push_back({s, fretOf[size_t(s)], typeOf[size_t(s)]});
    // Default shape, string 5: (5 + 3 + 12 - 0 - 1) % 12 = 7 above the root on string 6, fret 1.
    for (qint64 s = 1; s <= 6; ++s) {
        if (fretOf[size_t(s)] == 0)
            continue;
        // Truncated remainder, as the shapes have always been read.
        relativeMidis.push_back(
            (openOffset(s) + fretOf[size_t(s)] + 12 - openOffset(cuerdaRoot) - fretOf[size_t(cuerdaRoot)]) % 12);
    }
    const qint64 from = fieldInt(fields, 12);
    // Field 12 names the barre's first string; 0 or a missing field means no barre. An
    // out-of-range string gives fret -1.
    if (from == 0) {
        bar = {-1, 0, 0};
    } else {
        bar.fromCuerda = from;
        bar.fretNum = validString(from) ? fretOf[size_t(from)] : -1;
        bar.toCuerda = fieldInt(fields, 13);
    }
}

qint64 QRVGuitarChordData::relativeFret(qint64 cuerda) const
{
    return validString(cuerda) ? noteDataArray[size_t(cuerda - 1)].relativeFretNum : 0;
}

// With the root on string 6 (pitch class 4), pitch class 7 gives 3 and pitch class 4 gives 0,
// shown as 12; the outer + 12 keeps negative input in range.
qint64 QRVGuitarChordData::fretOnRootString(qint64 pitchClass) const
{
    const qint64 r = (((pitchClass % 12) + 12 - openPitchClass(cuerdaRoot)) % 12 + 12) % 12;
    return r == 0 ? 12 : r;
}

std::vector<qint64> QRVGuitarChordData::frets(qint64 rootPitchClass) const
{
    const qint64 rootFret = fretOnRootString(rootPitchClass);
    const qint64 rr = relativeFret(cuerdaRoot);
    std::vector<qint64> result;
    for (qint64 s = 1; s <= 6; ++s)
        result.push_back(rootFret + relativeFret(s) - rr);
    return result;
}

// Default shape at pitch class 7: fret 3 and rr 1, so string 6 gives 40 + 0 + 3 + 1 - 1 = 43 and
// string 5 gives 50.
QString QRVGuitarChordData::midiNotesText(qint64 rootPitchClass) const
{
    const qint64 rootFret = fretOnRootString(rootPitchClass);
    const qint64 rr = relativeFret(cuerdaRoot);
    QStringList notes;
    for (qint64 s = 6; s >= 1; --s) {
        if (relativeFret(s) == 0)
            continue;
        notes << QString::number(40 + openOffset(s) + rootFret + relativeFret(s) - rr);
    }
    return notes.join(QLatin1Char('-'));
}
