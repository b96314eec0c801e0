#include "Chordwell/core/QRVFontGlyphs.h"

#include "Platform/graphics/FontRegistry.h"

#include <QHash>
#include <optional>

namespace {

using Glyph = QRVFontGlyphs::Glyph;

const QString kOpusName = QStringLiteral("Opus");
const QString kRhythmsName = QStringLiteral("Rhythms");
const QString kChordName = QStringLiteral("Inkpen2Chords-Normal");

QString smufl(char16_t codePoint)
{
    return QString(QChar(codePoint));
}

// SMuFL code points used below (all present in Bravura).
constexpr char16_t kFlat = 0xE260;
constexpr char16_t kNatural = 0xE261;
constexpr char16_t kSharp = 0xE262;
constexpr char16_t kDoubleSharp = 0xE263;
constexpr char16_t kDoubleFlat = 0xE264;
constexpr char16_t kDalSegno = 0xE045;
constexpr char16_t kSegno = 0xE047;
constexpr char16_t kCoda = 0xE048;
constexpr char16_t kTimeSigBracketLeft = 0xEC80;
constexpr char16_t kTimeSig0 = 0xE080;
constexpr char16_t kTimeSigMinus = 0xE090;
constexpr char16_t kTimeSigMultiply = 0xE091;
constexpr char16_t kNoteheadWhole = 0xE0A2;
constexpr char16_t kNoteheadHalf = 0xE0A3;
constexpr char16_t kNoteheadBlack = 0xE0A4;
constexpr char16_t kSlash = 0xE101;
constexpr char16_t kNoteWhole = 0xE1D2;
constexpr char16_t kNoteHalfUp = 0xE1D3;
constexpr char16_t kNoteHalfDown = 0xE1D4;
constexpr char16_t kNoteQuarterUp = 0xE1D5;
constexpr char16_t kNoteQuarterDown = 0xE1D6;
constexpr char16_t kNote8thUp = 0xE1D7;
constexpr char16_t kNote8thDown = 0xE1D8;
constexpr char16_t kNote16thUp = 0xE1D9;
constexpr char16_t kNote16thDown = 0xE1DA;
constexpr char16_t kAugmentationDot = 0xE1E7;
constexpr char16_t kTextNote = 0xE1F0;
constexpr char16_t kTextNoteFrac8th = 0xE1F2;
constexpr char16_t kTextNoteFrac16th = 0xE1F4;
constexpr char16_t kTextBeam8th = 0xE1F7;
constexpr char16_t kTextBeam16th = 0xE1F9;
constexpr char16_t kTextAugmentationDot = 0xE1FC;
constexpr char16_t kTextTie = 0xE1FD;
constexpr char16_t kRestWhole = 0xE4E3;
constexpr char16_t kRestHalf = 0xE4E4;
constexpr char16_t kRestQuarter = 0xE4E5;
constexpr char16_t kRest8th = 0xE4E6;
constexpr char16_t kRest16th = 0xE4E7;
// Clefs and performance-report marks.
constexpr char16_t kGClef = 0xE050;
constexpr char16_t kCClef = 0xE05C;
constexpr char16_t kFClef = 0xE062;
constexpr char16_t kNoteheadCircledBlack = 0xE0E4;
constexpr char16_t kWiggleTrill = 0xEAA4;
constexpr char16_t kArrowheadBlackUp = 0xEB78;
constexpr char16_t kArrowheadBlackDown = 0xEB7C;

// "Opus" rows of the staff view: the clefs and the marks of the performance
// report (the report's glyph text and its hit markers). The missed mark "S"
// also stands in a rest figure's glyph string, so it keeps its letter.
void appendStaffRows(std::vector<Glyph>& table)
{
    const std::vector<Glyph> rows = {
        {QChar('&'), smufl(kGClef), "treble clef"},
        {QChar('?'), smufl(kFClef), "bass clef"},
        {QChar('B'), smufl(kCClef), "alto and tenor clef"},
        {QChar('t'), smufl(kNoteheadCircledBlack), "report: a played hit"},
        {QChar('P'), smufl(kWiggleTrill), "report: wobbly pitch"},
        {QChar('N'), smufl(kArrowheadBlackUp), "report: played sharp"},
        {QChar('L'), smufl(kArrowheadBlackDown), "report: played flat"},
    };
    table.insert(table.end(), rows.begin(), rows.end());
}

// "Opus" on Bravura.
std::vector<Glyph> makeOpusTable()
{
    std::vector<Glyph> table = {
        // Accidentals. The spelling service writes the natural as U+F0AE
        // while other code writes and reads U+F06E: both are the natural.
        {QChar(0xF0BA), smufl(kDoubleFlat), "double flat"},
        {QChar(0xF062), smufl(kFlat), "flat"},
        {QChar('b'), smufl(kFlat), "flat (plain letter)"},
        {QChar(0xF023), smufl(kSharp), "sharp"},
        {QChar('#'), smufl(kSharp), "sharp (plain sign)"},
        {QChar(0xF0C0), smufl(kDoubleSharp), "double sharp"},
        {QChar(0x00BF), smufl(kDoubleSharp), "double sharp (Latin-1 form)"},
        {QChar(0xF06E), smufl(kNatural), "natural"},
        {QChar(0xF0AE), smufl(kNatural), "natural (as the spelling service writes it)"},
        // Stands in for "no accidental" in front of a target note: nothing
        // is drawn, the text keeps a width.
        {QChar(0xF02E), QStringLiteral(" "), "no accidental (blank)"},

        // Song-form marks. D.S. is one SMuFL glyph, so its second code point
        // draws nothing.
        {QChar(0x00C7), smufl(kTimeSigBracketLeft), "first-ending bracket (its opening corner)"},
        {QChar(0x00C8), smufl(kDalSegno), "D.S."},
        {QChar(0x00C9), QString(), "D.S. (second half, drawn by the first)"},
        {QChar(0x00D7), smufl(kSegno), "segno sign"},
        {QChar(0x00D8), smufl(kCoda), "coda sign"},
        {QChar(0x0060), smufl(kTimeSigMultiply), "repeat-times sign (x before the count)"},
        {QChar('@'), smufl(kTimeSigMinus), "dash between the first ending and its last pass"},
        // The letters of the words al, Coda and Fine.
        {QChar(0x00CA), QStringLiteral("a"), "letter a (al, Coda)", true},
        {QChar(0x00CB), QStringLiteral("l"), "letter l (al)", true},
        {QChar(0x00CC), QStringLiteral("F"), "letter F (Fine)", true},
        {QChar(0x00CD), QStringLiteral("i"), "letter i (Fine)", true},
        {QChar(0x00CE), QStringLiteral("n"), "letter n (Fine)", true},
        {QChar(0x00CF), QStringLiteral("e"), "letter e (Fine)", true},
        {QChar(0x00D0), QStringLiteral("C"), "letter C (Coda)", true},
        {QChar(0x00D1), QStringLiteral("o"), "letter o (Coda)", true},
        {QChar(0x00D2), QStringLiteral("d"), "letter d (Coda)", true},

        // Figures: lower case stem up, upper case stem down.
        {QChar('w'), smufl(kNoteWhole), "whole note"},
        {QChar('W'), smufl(kNoteWhole), "whole note (stem-down form)"},
        {QChar('h'), smufl(kNoteHalfUp), "half note, stem up"},
        {QChar('H'), smufl(kNoteHalfDown), "half note, stem down"},
        {QChar('q'), smufl(kNoteQuarterUp), "quarter note, stem up"},
        {QChar('Q'), smufl(kNoteQuarterDown), "quarter note, stem down"},
        {QChar('e'), smufl(kNote8thUp), "eighth note, stem up"},
        {QChar('E'), smufl(kNote8thDown), "eighth note, stem down"},
        {QChar('x'), smufl(kNote16thUp), "sixteenth note, stem up"},
        {QChar('X'), smufl(kNote16thDown), "sixteenth note, stem down"},
        {QChar('y'), smufl(kNoteheadBlack), "black notehead (beamed notes, chord notes)"},
        {QChar('Y'), smufl(kNoteheadBlack), "black notehead (stem-down form)"},
        {QChar('i'), smufl(kNoteheadHalf), "half notehead (chord notes)"},
        {QChar('I'), smufl(kNoteheadHalf), "half notehead (stem-down form)"},
        {QChar('k'), smufl(kRestQuarter), "quarter rest"},
        {QChar('K'), smufl(kRestQuarter), "quarter rest (chord form)"},
        {QChar('g'), smufl(kRestHalf), "half rest"},
        {QChar('f'), smufl(kRestWhole), "whole rest"},
        {QChar('!'), smufl(kRest8th), "eighth rest"},
        {QChar(';'), smufl(kRest16th), "sixteenth rest"},
        {QChar('.'), smufl(kAugmentationDot), "augmentation dot"},
        {QChar('{'), smufl(kAugmentationDot), "augmentation dot of a note on a line"},
        {QChar('_'), smufl(kTextTie), "tie inside a figure"},
        {QChar('['), smufl(kSlash), "slash (rhythm slash notation)"},
    };
    // Digits are the time-signature digits (time signatures, triplet 3,
    // ending numbers and repeat counts).
    for (char16_t digit = 0; digit < 10; ++digit)
        table.push_back({QChar(u'0' + digit), smufl(kTimeSig0 + digit), "digit (time-signature style)"});
    appendStaffRows(table);
    return table;
}

// "Rhythms" on Bravura: the beam-position strings of the rhythm figures.
// Figures drawn alone are Bravura's stemmed notes and rests. The pieces of a
// beamed group (an eighth or a sixteenth starting, inside or ending a beam)
// are drawn by rhythmsText() with Bravura's text notes and beam connectors,
// which join into one beamed group; the table gives what each piece draws
// first (a note without beam, or one that receives a beam).
std::vector<Glyph> makeRhythmsTable()
{
    return {
        {QChar('w'), smufl(kNoteWhole), "whole note"},
        {QChar('h'), smufl(kNoteHalfUp), "half note"},
        {QChar('q'), smufl(kNoteQuarterUp), "quarter note"},
        {QChar('e'), smufl(kNote8thUp), "eighth note alone"},
        {QChar('r'), smufl(kTextNote), "eighth note starting a beam"},
        {QChar('t'), smufl(kTextNoteFrac8th), "eighth note inside a beam"},
        {QChar('y'), smufl(kTextNoteFrac8th), "eighth note ending a beam"},
        {QChar('s'), smufl(kNote16thUp), "sixteenth note alone"},
        {QChar('d'), smufl(kTextNote), "sixteenth note starting a beam"},
        {QChar('f'), smufl(kTextNoteFrac16th), "sixteenth note inside a beam"},
        {QChar('g'), smufl(kTextNoteFrac16th), "sixteenth note ending a beam"},
        {QChar('W'), smufl(kRestWhole), "whole rest"},
        {QChar('H'), smufl(kRestHalf), "half rest"},
        {QChar('Q'), smufl(kRestQuarter), "quarter rest"},
        {QChar('E'), smufl(kRest8th), "eighth rest"},
        {QChar('S'), smufl(kRest16th), "sixteenth rest"},
        {QChar('.'), smufl(kAugmentationDot), "augmentation dot"},
        {QChar('_'), smufl(kTextTie), "tie between two figures"},
    };
}

// A piece of a beamed group in the rhythm font.
struct BeamPiece {
    enum Position { start, middle, end };
    Position position;
    bool sixteenth;
};

std::optional<BeamPiece> beamPieceOf(QChar c)
{
    switch (c.unicode()) {
    case u'r':
        return BeamPiece{BeamPiece::start, false};
    case u't':
        return BeamPiece{BeamPiece::middle, false};
    case u'y':
        return BeamPiece{BeamPiece::end, false};
    case u'd':
        return BeamPiece{BeamPiece::start, true};
    case u'f':
        return BeamPiece{BeamPiece::middle, true};
    case u'g':
        return BeamPiece{BeamPiece::end, true};
    default:
        return std::nullopt;
    }
}

// "Inkpen2Chords-Normal" on Petaluma Script, a text font: the symbols are
// written out in its letters, digits and the signs it holds (U+266D-U+266F).
// Letters not listed are note names ("c", "eb", minor keys in lower case),
// roman numerals ("ii", "V", "N", "GR+6") or the letters of "no3"/"no5".
std::vector<Glyph> makeChordTable()
{
    const QString flat(QChar(0x266D));
    const QString natural(QChar(0x266E));
    const QString sharp(QChar(0x266F));
    return {
        // Chord qualities.
        {QChar('.'), QStringLiteral("m"), "minor"},
        {QChar('^'), QStringLiteral("maj7"), "major seventh (\"maj\" before a digit)"},
        {QChar('t'), QStringLiteral("o"), "diminished"},
        {QChar('&'), QStringLiteral("+"), "augmented"},
        {QChar('@'), QStringLiteral("add"), "added tone"},
        {QChar(0x201C), QStringLiteral("sus"), "suspended"},
        // Accidentals: in this font a plain b is the flat sign and the
        // letter b has its own code point.
        {QChar('b'), flat, "flat"},
        {QChar('#'), sharp, "sharp"},
        {QChar(0x00AA), natural, "natural"},
        {QChar(0x00FE), QStringLiteral("b"), "note letter b"},
        // Notation-font accidentals, should one reach a chord-font text.
        {QChar(0xF0BA), flat + flat, "double flat (notation-font code)"},
        {QChar(0xF062), flat, "flat (notation-font code)"},
        {QChar(0xF023), sharp, "sharp (notation-font code)"},
        {QChar(0xF0C0), QStringLiteral("x"), "double sharp (notation-font code)"},
        {QChar(0x00BF), QStringLiteral("x"), "double sharp (notation-font Latin-1 code)"},
        {QChar(0xF06E), natural, "natural (notation-font code)"},
        {QChar(0xF0AE), natural, "natural (notation-font code)"},
        // Inversion figures, written on one line as figured bass is typed
        // ("/" already means "of" in these texts).
        {QChar('u'), QStringLiteral("6"), "triad, first inversion (6)"},
        {QChar('p'), QStringLiteral("64"), "triad, second inversion (6/4)"},
        {QChar('}'), QStringLiteral("65"), "seventh chord, first inversion (6/5)"},
        {QChar('{'), QStringLiteral("43"), "seventh chord, second inversion (4/3)"},
        {QChar('|'), QStringLiteral("42"), "third inversion (4/2)"},
        // The bass markers of the minus-sign roman labels: the chord over its
        // third, fifth or seventh ("II-7/J" reads "II-7/3").
        {QChar('J'), QStringLiteral("3"), "bass on the third"},
        {QChar('K'), QStringLiteral("5"), "bass on the fifth"},
        {QChar('L'), QStringLiteral("7"), "bass on the seventh"},
        {QChar('l'), QStringLiteral("ped"), "pedal (bass on a pedal note)"},
        {QChar('w'), QStringLiteral("sub"), "tritone substitute (subV, subII)"},
        // "t" is the diminished sign, so the Italian sixth is written "Ik+6".
        {QChar('k'), QStringLiteral("t"), "letter t (It+6)"},
    };
}

QHash<char16_t, QString> lookupOf(const std::vector<Glyph>& table)
{
    QHash<char16_t, QString> lookup;
    for (const Glyph& glyph : table)
        lookup.insert(glyph.from.unicode(), glyph.to);
    return lookup;
}

const std::vector<Glyph>& opusTable()
{
    static const std::vector<Glyph> table = makeOpusTable();
    return table;
}

const std::vector<Glyph>& rhythmsTable()
{
    static const std::vector<Glyph> table = makeRhythmsTable();
    return table;
}

const std::vector<Glyph>& chordTable()
{
    static const std::vector<Glyph> table = makeChordTable();
    return table;
}

void appendMapped(QString& result, QChar c, const QHash<char16_t, QString>& lookup)
{
    auto found = lookup.constFind(c.unicode());
    if (found == lookup.constEnd())
        result += c;
    else
        result += *found;
}

QString remapped(const QString& text, const QHash<char16_t, QString>& lookup)
{
    QString result;
    result.reserve(text.size());
    for (QChar c : text)
        appendMapped(result, c, lookup);
    return result;
}

} // namespace

const std::vector<QRVFontGlyphs::Glyph>& QRVFontGlyphs::table(const QString& fontName)
{
    static const std::vector<Glyph> none;
    if (fontName == kOpusName)
        return opusTable();
    if (fontName == kRhythmsName)
        return rhythmsTable();
    if (fontName == kChordName)
        return chordTable();
    return none;
}

QString QRVFontGlyphs::opusText(const QString& text)
{
    static const QHash<char16_t, QString> lookup = lookupOf(opusTable());
    return remapped(text, lookup);
}

QString QRVFontGlyphs::rhythmsText(const QString& text)
{
    static const QHash<char16_t, QString> lookup = lookupOf(rhythmsTable());
    QString result;
    result.reserve(text.size() * 2);
    // The beam that reaches the current piece from the one before: none,
    // an eighth beam or a sixteenth (double) beam.
    int incoming = 0;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const std::optional<BeamPiece> piece = beamPieceOf(text.at(i));
        if (!piece) {
            incoming = 0;
            appendMapped(result, text.at(i), lookup);
            continue;
        }
        qsizetype afterDots = i + 1;
        while (afterDots < text.size() && text.at(afterDots) == QLatin1Char('.'))
            ++afterDots;
        const std::optional<BeamPiece> next = afterDots < text.size() ? beamPieceOf(text.at(afterDots)) : std::nullopt;
        const bool beamsOut = piece->position != BeamPiece::end && next && next->position != BeamPiece::start;
        const int outgoing = !beamsOut ? 0 : (piece->sixteenth && next->sixteenth ? 16 : 8);

        // The note: flagged when no beam reaches or leaves it; receiving a
        // beam it completes the incoming one, or at the end of the group its
        // own (a sixteenth after a dotted eighth gets its short beam).
        if (incoming == 0 && outgoing == 0)
            result += smufl(piece->sixteenth ? kNote16thUp : kNote8thUp);
        else if (incoming == 0)
            result += smufl(kTextNote);
        else if (outgoing == 0)
            result += smufl(piece->sixteenth ? kTextNoteFrac16th : kTextNoteFrac8th);
        else
            result += smufl(incoming == 16 ? kTextNoteFrac16th : kTextNoteFrac8th);
        // Bravura's text dot takes no width of its own and sits under the
        // beam that comes before it, so a note's dots follow its beam.
        if (outgoing != 0)
            result += smufl(outgoing == 16 ? kTextBeam16th : kTextBeam8th);
        for (qsizetype dot = i + 1; dot < afterDots; ++dot)
            result += smufl(outgoing == 0 && incoming == 0 ? kAugmentationDot : kTextAugmentationDot);
        incoming = outgoing;
        i = afterDots - 1;
    }
    return result;
}

QString QRVFontGlyphs::chordText(const QString& text)
{
    static const QHash<char16_t, QString> lookup = lookupOf(chordTable());
    QString result;
    result.reserve(text.size() + 8);
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        if (c == QLatin1Char('^')) {
            const bool beforeDigit = i + 1 < text.size() && text.at(i + 1).isDigit();
            result += beforeDigit ? QStringLiteral("maj") : QStringLiteral("maj7");
            continue;
        }
        appendMapped(result, c, lookup);
    }
    return result;
}

void QRVFontGlyphs::install()
{
    plat::FontRegistry& registry = plat::FontRegistry::shared();
    registry.setGlyphRemap(kOpusName, &QRVFontGlyphs::opusText);
    registry.setGlyphRemap(kRhythmsName, &QRVFontGlyphs::rhythmsText);
    registry.setGlyphRemap(kChordName, &QRVFontGlyphs::chordText);
}
