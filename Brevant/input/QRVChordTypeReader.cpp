#include "Brevant/input/QRVChordTypeReader.h"

#include "Brevant/input/QRVChordSigns.h"
#include "Brevant/input/QRVChordSpellings.h"

#include <QRegularExpression>

#include <algorithm>
#include <optional>
#include <vector>

namespace {

using Sign = QRVChordSigns::Sign;

// Longer texts are no chord symbol; the limit also bounds the sign search.
constexpr qsizetype kLongestType = 40;

// The text as the reader takes it: typographic flats, sharps, naturals,
// double flats and sharps, dashes, triangles and rings as typed on a
// keyboard, no blanks, no full stops ("Cdim.", "7(alt.)"). It remembers
// where each of its characters was typed, so that a reason quotes the
// user's own text.
struct Cleaned {
    QString typed;
    QString text;
    std::vector<qsizetype> origin; // typed position of each character, and of the end

    explicit Cleaned(const QString& typedText)
        : typed(typedText)
    {
        text.reserve(typed.size());
        origin.reserve(typed.size() + 1);
        const auto put = [&](QStringView spelled, qsizetype at) {
            for (const QChar c : spelled) {
                text += c;
                origin.push_back(at);
            }
        };
        for (qsizetype i = 0; i < typed.size(); ++i) {
            const char16_t c = typed.at(i).unicode();
            // The double flat and double sharp signs lie beyond the first
            // plane: two UTF-16 units each.
            if (c == 0xD834 && i + 1 < typed.size() && typed.at(i + 1).unicode() == 0xDD2B) {
                put(u"bb", i++);
                continue;
            }
            if (c == 0xD834 && i + 1 < typed.size() && typed.at(i + 1).unicode() == 0xDD2A) {
                put(u"x", i++);
                continue;
            }
            switch (c) {
            case 0x266D:
                put(u"b", i);
                break;
            case 0x266F:
                put(u"#", i);
                break;
            case 0x266E: // a natural on a degree is the plain degree: "♮9" is "9"
                if (i + 1 < typed.size() && typed.at(i + 1).isDigit())
                    break;
                put(QStringView(typed).mid(i, 1), i);
                break;
            case u' ':
            case u'.':
                break;
            case 0x2212:
            case 0x2013:
            case 0x2014:
                put(u"-", i);
                break;
            case 0x2206:
            case 0x25B3:
            case 0x25B5:
                put(u"\u0394", i);
                break;
            case 0x00BA:
            case 0x02DA:
                put(u"\u00B0", i);
                break;
            default:
                put(QStringView(typed).mid(i, 1), i);
            }
        }
        origin.push_back(typed.size());
    }

    // What the user typed for the characters from..to of the cleaned text.
    QString typedSpan(qsizetype from, qsizetype to) const
    {
        from = std::clamp<qsizetype>(from, 0, text.size());
        to = std::clamp<qsizetype>(to, from, text.size());
        const qsizetype end = to < text.size() ? origin[size_t(to)] : typed.size();
        return typed.mid(origin[size_t(from)], end - origin[size_t(from)]).trimmed();
    }
    QString typedSign(const QRVChordSigns::Sign& s) const { return typedSpan(s.at, s.at + s.length); }
};

QString withTensions(const QString& type, const QStringList& tensions)
{
    return tensions.isEmpty() ? type : type + QLatin1Char('(') + tensions.join(QLatin1Char(',')) + QLatin1Char(')');
}

void addTension(QStringList& tensions, const QString& tension)
{
    if (!tensions.contains(tension))
        tensions << tension;
}

// The spellings table: the whole text, or a spelling of the table followed
// by nothing but parentheses of tensions ("13sus(b9)").
std::optional<QRVChordTypeReader::Reading> fromTable(const QString& text)
{
    const QRVChordSpellings& table = QRVChordSpellings::sharedChordSpellings();
    QString head = text;
    QStringList typed;
    if (!table.find(text)) {
        static const QRegularExpression groups(QStringLiteral("^([^(]*)((\\([^()]*\\))+)$"));
        const QRegularExpressionMatch match = groups.match(text);
        if (!match.hasMatch())
            return std::nullopt;
        head = match.captured(1);
        QString inside = match.captured(2);
        inside.replace(QLatin1Char('('), QLatin1Char(',')).replace(QLatin1Char(')'), QLatin1Char(','));
        static const QRegularExpression separators(QStringLiteral("[,/]+"));
        typed = inside.split(separators, Qt::SkipEmptyParts);
        for (const QString& t : typed)
            if (!QRVChordTypeReader::tensionNames().contains(t))
                return std::nullopt;
    }
    const QRVChordSpellings::Spelling* spelling = table.find(head);
    if (!spelling)
        return std::nullopt;
    QRVChordTypeReader::Reading reading;
    reading.type = spelling->type;
    // A ninth the spelling only implies ("11", "13sus") gives way to a
    // flat or sharp ninth typed beside it: "11(b9)" has no natural ninth.
    const bool alteredNinth = typed.contains(QStringLiteral("b9")) || typed.contains(QStringLiteral("#9"));
    const bool ninthWritten = head.contains(QLatin1Char('9'));
    for (const QString& t : spelling->tensions.split(QLatin1Char(','), Qt::SkipEmptyParts)) {
        if (t == QLatin1String("9") && alteredNinth && !ninthWritten)
            continue;
        addTension(reading.tensions, t);
    }
    for (const QString& t : typed)
        addTension(reading.tensions, t);
    return reading;
}

// What the signs make: the chord's tones and its tensions.
struct Chord {
    enum Third { MajorThird, MinorThird, Fourth, Second, NoThird };
    enum Seventh { NoSeventh, MinorSeventh, MajorSeventh, DiminishedSeventh };
    Third third = MajorThird;
    bool minorNamed = false;
    bool diminished = false;
    bool flatFifth = false;
    bool sharpFifth = false;
    bool noFifth = false;
    bool sixth = false;
    bool addedNinth = false;
    bool dominantNamed = false;
    bool thirteenthSus = false;
    bool impliedNinth = false; // an eleventh or thirteenth sus chord's ninth, not written
    bool ninthWritten = false;
    bool seventhTyped = false; // a "7" names the seventh ("C7maj7" names two)
    Seventh seventh = NoSeventh;
    QStringList tensions;
    QString fault;
    const Cleaned* source = nullptr;

    void setSeventh() { seventh = diminished ? DiminishedSeventh : MinorSeventh; }
    void suspend(Third t)
    {
        if (minorNamed)
            fault = QStringLiteral("a suspended chord has no third to make minor");
        // Both suspensions ("sus24", "sus2sus4", "sus4(2)"): the fourth
        // stands in for the third and the second sounds as the ninth.
        const bool suspended = third == Fourth || third == Second;
        if (suspended && t != third) {
            third = Fourth;
            if (!tensions.contains(QStringLiteral("9")))
                tensions.prepend(QStringLiteral("9"));
            return;
        }
        third = t;
    }
    QString typed(const Sign& s) const { return source ? source->typedSign(s) : QString(); }
};

QString numberText(const Sign& s)
{
    return (s.accidental < 0       ? QStringLiteral("b")
                : s.accidental > 0 ? QStringLiteral("#")
                                   : QString()) +
        QString::number(s.number);
}

// A number after the chord's first number: an altered fifth, a tension, an
// added sixth, a seventh or a suspension.
void applyNumber(Chord& chord, const Sign& s)
{
    const QString text = numberText(s);
    if (QRVChordTypeReader::tensionNames().contains(text)) {
        addTension(chord.tensions, text);
        return;
    }
    if (text == QLatin1String("b5"))
        chord.flatFifth = true;
    else if (text == QLatin1String("#5"))
        chord.sharpFifth = true;
    else if (text == QLatin1String("6"))
        chord.sixth = true;
    else if (text == QLatin1String("b6"))
        addTension(chord.tensions, QStringLiteral("b13"));
    else if (text == QLatin1String("7") || text == QLatin1String("b7")) {
        if (chord.seventh != Chord::NoSeventh)
            chord.fault = QStringLiteral("\"%1\" names the seventh a second time").arg(chord.typed(s));
        else
            chord.setSeventh();
        chord.seventhTyped = true;
    } else if (text == QLatin1String("#7"))
        chord.seventh = Chord::MajorSeventh;
    else if (text == QLatin1String("2"))
        chord.addedNinth = true;
    else if (text == QLatin1String("b2"))
        addTension(chord.tensions, QStringLiteral("b9"));
    else if (text == QLatin1String("#2"))
        addTension(chord.tensions, QStringLiteral("#9"));
    else if (text == QLatin1String("4"))
        chord.suspend(Chord::Fourth);
    else if (text == QLatin1String("#4"))
        addTension(chord.tensions, QStringLiteral("#11"));
    else
        chord.fault = QStringLiteral("\"%1\" is no tension or altered fifth").arg(chord.typed(s));
}

// The number right after the quality names the chord: "6", "7", "9", "11",
// "13", and "2", "4", "5" for suspended and power chords.
void applyFirstNumber(Chord& chord, const Sign& s, bool quality)
{
    switch (s.number) {
    case 2:
    case 4:
        chord.suspend(s.number == 2 ? Chord::Second : Chord::Fourth);
        return;
    case 5:
        chord.third = Chord::NoThird;
        if (quality)
            chord.fault = QStringLiteral("a power chord (5) has no third to qualify");
        return;
    case 6:
        chord.sixth = true;
        return;
    case 7:
        chord.setSeventh();
        chord.seventhTyped = true;
        return;
    case 9:
        chord.setSeventh();
        addTension(chord.tensions, QStringLiteral("9"));
        return;
    case 11:
        chord.setSeventh();
        // A dominant eleventh leaves out the third the eleventh clashes with.
        if (!quality) {
            chord.third = Chord::Fourth;
            chord.impliedNinth = true;
            addTension(chord.tensions, QStringLiteral("9"));
        } else {
            addTension(chord.tensions, QStringLiteral("11"));
        }
        return;
    case 13:
        chord.setSeventh();
        chord.thirteenthSus = !quality;
        addTension(chord.tensions, QStringLiteral("13"));
        return;
    default:
        chord.fault = QStringLiteral("\"%1\" names no chord").arg(chord.typed(s));
    }
}

// A major-seventh mark with the number it carries: "maj7", "MA9", "Δ13",
// "M6"; the number is used up.
void applyMajorMark(Chord& chord, const Sign& mark, const Sign* number, bool firstSign)
{
    if (!number) {
        // "maj" and "M" alone are the major triad; after a quality ("mi(maj)")
        // and as a symbol ("Δ", "^") they mean the major seventh.
        if (mark.kind == Sign::MajorMark || !firstSign)
            chord.seventh = Chord::MajorSeventh;
        return;
    }
    if (number->number == 6) {
        chord.sixth = true;
        return;
    }
    chord.seventh = Chord::MajorSeventh;
    if (number->number == 9)
        addTension(chord.tensions, QStringLiteral("9"));
    else if (number->number == 11)
        addTension(chord.tensions, QStringLiteral("11"));
    else if (number->number == 13) {
        chord.impliedNinth = true;
        addTension(chord.tensions, QStringLiteral("9"));
        addTension(chord.tensions, QStringLiteral("13"));
    }
}

// The number an "add", "omit" or "sus" refers to, skipping separators:
// "add(9)", "omit 3"; null when none follows.
const Sign* numberAfter(const std::vector<Sign>& signs, size_t& i)
{
    size_t j = i + 1;
    while (j < signs.size() && signs[j].kind == Sign::Separator)
        ++j;
    if (j >= signs.size() || signs[j].kind != Sign::Number)
        return nullptr;
    i = j;
    return &signs[j];
}

void applyAdd(Chord& chord, const Sign& s)
{
    const QString text = numberText(s);
    if (text == QLatin1String("9") || text == QLatin1String("2"))
        chord.addedNinth = true;
    else if (text == QLatin1String("4"))
        addTension(chord.tensions, QStringLiteral("11"));
    else if (text == QLatin1String("7"))
        chord.fault = QStringLiteral("a seventh is named, not added");
    else
        applyNumber(chord, s);
}

// Numbers typed one after the other with nothing between them read as one
// chord only as 6 and 9 ("69") or a seventh and its tension ("79", "713");
// "77", "136" or "+99" are no chord symbol.
bool numbersMayRunTogether(const Sign& first, const Sign& second)
{
    if (first.accidental != 0)
        return false;
    return (first.number == 6 && second.number == 9) ||
        (first.number == 7 && (second.number == 9 || second.number == 11 || second.number == 13));
}

Chord chordOfSigns(const std::vector<Sign>& signs, const Cleaned& source)
{
    Chord chord;
    chord.source = &source;
    size_t i = 0;
    bool quality = false;
    while (i < signs.size() && signs[i].kind == Sign::Separator)
        ++i;
    const size_t firstSign = i;
    if (i < signs.size()) {
        switch (signs[i].kind) {
        case Sign::Minor:
            chord.third = Chord::MinorThird;
            chord.minorNamed = quality = true;
            break;
        case Sign::Dim:
            chord.third = Chord::MinorThird;
            chord.minorNamed = chord.diminished = chord.flatFifth = quality = true;
            break;
        case Sign::Half:
            chord.third = Chord::MinorThird;
            chord.minorNamed = chord.flatFifth = quality = true;
            chord.seventh = Chord::MinorSeventh;
            break;
        case Sign::Aug:
            chord.sharpFifth = quality = true;
            break;
        case Sign::Dom:
            chord.dominantNamed = quality = true;
            break;
        default:
            break;
        }
        if (quality)
            ++i;
    }
    if (i < signs.size() && signs[i].kind == Sign::Number && signs[i].accidental == 0 && !signs[i].afterSeparator &&
        (quality || i == 0)) {
        applyFirstNumber(chord, signs[i], quality && !chord.dominantNamed && signs[firstSign].kind != Sign::Aug);
        ++i;
    }
    for (; i < signs.size() && chord.fault.isEmpty(); ++i) {
        const Sign& s = signs[i];
        if (s.kind == Sign::Number && s.accidental == 0 && i > 0 && signs[i - 1].kind == Sign::Number &&
            !numbersMayRunTogether(signs[i - 1], s)) {
            chord.fault =
                QStringLiteral("\"%1\" runs numbers together").arg(source.typedSpan(signs[i - 1].at, s.at + s.length));
            break;
        }
        switch (s.kind) {
        case Sign::Separator:
            break;
        case Sign::MajorWord:
        case Sign::MajorMark: {
            const Sign* number = nullptr;
            if (i + 1 < signs.size() && signs[i + 1].kind == Sign::Number && signs[i + 1].accidental == 0 &&
                QList<int>{6, 7, 9, 11, 13}.contains(signs[i + 1].number)) {
                number = &signs[i + 1];
                ++i;
            }
            // "7maj7": a seventh is already named, and a different one.
            if (number && number->number != 6 && chord.seventhTyped && chord.seventh != Chord::MajorSeventh) {
                chord.fault = QStringLiteral("\"%1\" names a major seventh where a seventh is already named")
                                  .arg(source.typedSpan(s.at, number->at + number->length));
                break;
            }
            applyMajorMark(chord, s, number, i - (number ? 1 : 0) == firstSign);
            break;
        }
        case Sign::Number:
            if (s.accidental == 0 && s.number == 9)
                chord.ninthWritten = true;
            applyNumber(chord, s);
            break;
        case Sign::Sus4:
        case Sign::Sus2: {
            Chord::Third t = s.kind == Sign::Sus2 ? Chord::Second : Chord::Fourth;
            // A bare "sus" takes the 2 or 4 after it ("sus(2)"); after
            // "sus4" or "sus2" a number is a note of its own ("sus4(2)").
            size_t j = i;
            if (const Sign* n = numberAfter(signs, j);
                s.number == 0 && n && n->accidental == 0 && (n->number == 2 || n->number == 4)) {
                t = n->number == 2 ? Chord::Second : Chord::Fourth;
                i = j;
            }
            chord.suspend(t);
            break;
        }
        case Sign::Add:
        case Sign::Omit: {
            const Sign* n = numberAfter(signs, i);
            if (!n)
                chord.fault = QStringLiteral("\"%1\" names no note").arg(chord.typed(s));
            else if (s.kind == Sign::Add)
                applyAdd(chord, *n);
            else if (n->accidental == 0 && n->number == 3)
                chord.third = Chord::NoThird;
            else if (n->accidental == 0 && n->number == 5)
                chord.noFifth = true;
            else
                chord.fault = QStringLiteral("only the third or the fifth can be left out");
            break;
        }
        case Sign::Alt:
            if (chord.seventh == Chord::NoSeventh)
                chord.setSeventh();
            chord.flatFifth = true;
            for (const char* t : {"b9", "#9", "b13"})
                addTension(chord.tensions, QString::fromLatin1(t));
            break;
        case Sign::Aug:
            chord.sharpFifth = true;
            break;
        default:
            chord.fault = QStringLiteral("\"%1\" is a second chord quality").arg(chord.typed(s));
            break;
        }
    }
    if (chord.dominantNamed && chord.seventh == Chord::NoSeventh)
        chord.seventh = Chord::MinorSeventh;
    const bool alteredNinth =
        chord.tensions.contains(QStringLiteral("b9")) || chord.tensions.contains(QStringLiteral("#9"));
    // A thirteenth sus chord is the ninth sus chord with the thirteenth;
    // a flat or sharp ninth typed beside it takes the ninth's place.
    if (chord.thirteenthSus && chord.third == Chord::Fourth && !alteredNinth)
        chord.tensions.prepend(QStringLiteral("9"));
    // So for the eleventh chord: "11(b9)" has no natural ninth.
    if (chord.impliedNinth && alteredNinth && !chord.ninthWritten)
        chord.tensions.removeAll(QStringLiteral("9"));
    chord.tensions.removeDuplicates();
    return chord;
}

// The catalogue's chords by their tones (pitch classes above the root, one
// bit each), in the dictionary's spelling.
QString typeOfTones(int tones)
{
    static const std::pair<std::vector<int>, const char*> types[] = {
        {{0, 4, 7}, ""},
        {{0, 3, 7}, "m"},
        {{0, 4, 8}, "aug"},
        {{0, 3, 6}, "o"},
        {{0, 2, 7}, "sus2"},
        {{0, 5, 7}, "sus4"},
        {{0, 5, 10}, "47"},
        {{0, 4, 7, 11}, "maj7"},
        {{0, 3, 7, 10}, "m7"},
        {{0, 4, 7, 9}, "6"},
        {{0, 3, 6, 10}, "m7b5"},
        {{0, 3, 7, 9}, "m6"},
        {{0, 4, 7, 10}, "7"},
        {{0, 4, 8, 10}, "aug7"},
        {{0, 2, 4, 7}, "add9"},
        {{0, 2, 3, 7}, "madd9"},
        {{0, 4, 8, 11}, "augmaj7"},
        {{0, 4, 6, 10}, "7b5"},
        {{0, 5, 7, 10}, "7sus4"},
        {{0, 3, 7, 11}, "mmaj7"},
        {{0, 4, 11}, "maj7no5"},
        {{0, 3, 10}, "m7no5"},
        {{0, 4, 10}, "7no5"},
        {{0, 3, 6, 9}, "o7"},
        {{0, 3, 6, 11}, "omaj7"},
        {{0, 5, 7, 11}, "maj7sus4"},
        {{0, 4, 6, 11}, "maj7b5"},
    };
    for (const auto& [classes, type] : types) {
        int bits = 0;
        for (int c : classes)
            bits |= 1 << c;
        if (bits == tones)
            return QString::fromLatin1(type);
    }
    return QString(QChar(0xFFFF)); // no chord
}

QRVChordTypeReader::Reading readBySigns(const Cleaned& source)
{
    const QString& text = source.text;
    QRVChordTypeReader::Reading reading;
    int depth = 0;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        depth += c == QLatin1Char('(') ? 1 : c == QLatin1Char(')') ? -1 : 0;
        if (depth < 0) {
            reading.fault =
                QStringLiteral("\"%1\" closes a parenthesis that was never opened").arg(source.typedSpan(0, i + 1));
            return reading;
        }
    }
    if (depth > 0) {
        reading.fault = QStringLiteral("\"%1\" opens a parenthesis that is never closed").arg(source.typed);
        return reading;
    }
    if (text.endsWith(QLatin1Char('/')) || text.endsWith(QLatin1Char(',')) || text.contains(u"//")) {
        reading.fault = QStringLiteral("\"%1\" ends in a separator with nothing after it").arg(source.typed);
        return reading;
    }
    // A "/" right after the root names a bass, and what follows is no note
    // ("C/7", "C/o").
    if (text.startsWith(QLatin1Char('/'))) {
        reading.fault = QStringLiteral("\"%1\" names no bass note").arg(source.typed);
        return reading;
    }
    qsizetype furthest = 0;
    const std::optional<std::vector<Sign>> signs = QRVChordSigns::split(text, &furthest);
    if (!signs) {
        reading.fault =
            QStringLiteral("\"%1\" is no part of a chord symbol").arg(source.typedSpan(furthest, text.size()));
        return reading;
    }
    const Chord chord = chordOfSigns(*signs, source);
    if (!chord.fault.isEmpty()) {
        reading.fault = chord.fault;
        return reading;
    }
    QStringList tensions = chord.tensions;
    QStringList degrees{QStringLiteral("1")};
    int tones = 1;
    const auto tone = [&](int semitones, const char* degree) {
        tones |= 1 << semitones;
        degrees << QString::fromLatin1(degree);
    };
    const bool seventhOrSixth = chord.seventh != Chord::NoSeventh || chord.sixth;
    if (chord.addedNinth && (seventhOrSixth || chord.third == Chord::Fourth || chord.third == Chord::Second))
        addTension(tensions, QStringLiteral("9"));
    else if (chord.addedNinth)
        tone(2, "9");
    switch (chord.third) {
    case Chord::MajorThird:
        tone(4, "3");
        break;
    case Chord::MinorThird:
        tone(3, "b3");
        break;
    case Chord::Fourth:
        tone(5, "4");
        break;
    case Chord::Second:
        tone(2, "2");
        break;
    case Chord::NoThird:
        break;
    }
    bool flatFifth = chord.flatFifth;
    if (chord.flatFifth && chord.sharpFifth) {
        // With a dominant seventh the raised fifth is heard as the flat
        // thirteenth of an altered chord.
        if (chord.seventh != Chord::MinorSeventh) {
            reading.fault = QStringLiteral("b5 and #5 both alter the fifth of a chord without a dominant seventh");
            return reading;
        }
        addTension(tensions, QStringLiteral("b13"));
    }
    if (!chord.noFifth) {
        if (flatFifth)
            tone(6, "b5");
        else if (chord.sharpFifth)
            tone(8, "#5");
        else
            tone(7, "5");
    }
    if (chord.sixth && chord.seventh != Chord::NoSeventh)
        addTension(tensions, QStringLiteral("13"));
    else if (chord.sixth)
        tone(9, "6");
    switch (chord.seventh) {
    case Chord::MinorSeventh:
        tone(10, "b7");
        break;
    case Chord::MajorSeventh:
        tone(11, "7");
        break;
    case Chord::DiminishedSeventh:
        tone(9, "bb7");
        break;
    case Chord::NoSeventh:
        break;
    }
    const QString type = typeOfTones(tones);
    if (type == QString(QChar(0xFFFF))) {
        reading.fault =
            QStringLiteral("no chord the program knows has the tones %1").arg(degrees.join(QLatin1Char(' ')));
        return reading;
    }
    reading.type = type;
    reading.tensions = tensions;
    return reading;
}

} // namespace

QString QRVChordTypeReader::Reading::text() const
{
    return withTensions(type, tensions);
}

const QStringList& QRVChordTypeReader::tensionNames()
{
    static const QStringList names{"9", "b9", "#9", "11", "#11", "13", "b13"};
    return names;
}

QRVChordTypeReader::Reading QRVChordTypeReader::read(const QString& typed)
{
    const Cleaned source(typed);
    if (source.text.size() > kLongestType) {
        Reading reading;
        reading.fault = QStringLiteral("\"%1\" is too long for a chord symbol").arg(typed);
        return reading;
    }
    // Empty parentheses hold nothing ("C()"), whatever stands before them.
    if (const qsizetype empty = source.text.indexOf(QStringLiteral("()")); empty >= 0) {
        Reading reading;
        reading.fault = QStringLiteral("\"%1\" holds nothing").arg(source.typedSpan(empty, empty + 2));
        return reading;
    }
    if (const std::optional<Reading> tabled = fromTable(source.text))
        return *tabled;
    return readBySigns(source);
}
