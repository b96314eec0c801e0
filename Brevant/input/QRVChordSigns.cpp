#include "Brevant/input/QRVChordSigns.h"

#include <algorithm>
#include <set>

namespace {

using Sign = QRVChordSigns::Sign;

struct Word {
    QString text;
    Sign::Kind kind;
    bool anyCase;
    bool firstOnly; // a quality: only as the first sign
};

const std::vector<Word>& words()
{
    // Longer words first: "minor" before "min" before "mi" before "m".
    static const std::vector<Word> list{
        {QString::fromUtf16(u"minor"), Sign::Minor, true, true},
        {QString::fromUtf16(u"major"), Sign::MajorWord, true, false},
        {QString::fromUtf16(u"omit"), Sign::Omit, true, false},
        {QString::fromUtf16(u"sus4"), Sign::Sus4, true, false},
        {QString::fromUtf16(u"sus2"), Sign::Sus2, true, false},
        {QString::fromUtf16(u"aug5"), Sign::Aug, true, false},
        {QString::fromUtf16(u"min"), Sign::Minor, true, true},
        {QString::fromUtf16(u"maj"), Sign::MajorWord, true, false},
        {QString::fromUtf16(u"dim"), Sign::Dim, true, true},
        {QString::fromUtf16(u"aug"), Sign::Aug, true, false},
        {QString::fromUtf16(u"dom"), Sign::Dom, true, true},
        {QString::fromUtf16(u"sus"), Sign::Sus4, true, false},
        {QString::fromUtf16(u"add"), Sign::Add, true, false},
        {QString::fromUtf16(u"alt"), Sign::Alt, true, false},
        {QString::fromUtf16(u"mi"), Sign::Minor, true, true},
        {QString::fromUtf16(u"mn"), Sign::Minor, true, true},
        {QString::fromUtf16(u"ma"), Sign::MajorWord, true, false},
        {QString::fromUtf16(u"no"), Sign::Omit, true, false},
        {QString::fromUtf16(u"m"), Sign::Minor, false, true},
        {QString::fromUtf16(u"M"), Sign::MajorWord, false, false},
        {QString::fromUtf16(u"\u0394"), Sign::MajorMark, false, false},
        {QString::fromUtf16(u"^"), Sign::MajorMark, false, false},
        {QString::fromUtf16(u"j"), Sign::MajorMark, false, false},
        {QString::fromUtf16(u"J"), Sign::MajorMark, false, false},
        {QString::fromUtf16(u"o"), Sign::Dim, false, true},
        {QString::fromUtf16(u"\u00B0"), Sign::Dim, false, true},
        {QString::fromUtf16(u"0"), Sign::Dim, false, true},
        {QString::fromUtf16(u"\u00F8"), Sign::Half, false, true},
        {QString::fromUtf16(u"\u00D8"), Sign::Half, false, true},
        {QString::fromUtf16(u"h"), Sign::Half, false, true},
    };
    return list;
}

// The signs the text may start with at `at`, each with its length, in the
// order they are tried.
std::vector<std::pair<Sign, qsizetype>> signsAt(const QString& text, qsizetype at, bool first)
{
    std::vector<std::pair<Sign, qsizetype>> found;
    const QChar c = text.at(at);
    if (c == QLatin1Char('(') || c == QLatin1Char(')') || c == QLatin1Char(',') || c == QLatin1Char('/')) {
        found.push_back({Sign{Sign::Separator}, 1});
        return found;
    }
    if (at == 0 && c == QLatin1Char('-'))
        found.push_back({Sign{Sign::Minor}, 1});
    if (at == 0 && c == QLatin1Char('+'))
        found.push_back({Sign{Sign::Aug}, 1});
    for (const Word& w : words()) {
        const QString& word = w.text;
        if (w.firstOnly && !first)
            continue;
        if (QStringView(text).mid(at).startsWith(word, w.anyCase ? Qt::CaseInsensitive : Qt::CaseSensitive)) {
            Sign sign{w.kind};
            // "sus4" and "sus2" name their suspension; a bare "sus" leaves
            // it to a number after it.
            if ((w.kind == Sign::Sus4 || w.kind == Sign::Sus2) && word.size() == 4)
                sign.number = word.back().digitValue();
            found.push_back({sign, word.size()});
        }
    }
    // A number with its accidental: "b9", "#11", "-5", "+5", "13".
    qsizetype digits = at;
    int accidental = 0;
    if (c == QLatin1Char('b') || c == QLatin1Char('-'))
        accidental = -1;
    else if (c == QLatin1Char('#') || c == QLatin1Char('+'))
        accidental = 1;
    if (accidental != 0)
        ++digits;
    for (const char* number : {"13", "11", "9", "7", "6", "5", "4", "3", "2"}) {
        const QString n = QString::fromLatin1(number);
        if (QStringView(text).mid(digits).startsWith(n))
            found.push_back({Sign{Sign::Number, accidental, n.toInt()}, digits - at + n.size()});
    }
    // "+" alone raises the fifth: "7+", "7+(b9)".
    if (at > 0 && c == QLatin1Char('+'))
        found.push_back({Sign{Sign::Aug}, 1});
    return found;
}

// The signs of the whole text, trying every way to split it ("madd9" is
// "m" and "add9", not "ma" and "dd9"); from() is false when no split reads
// it all, and `furthest` is where the longest attempt stopped. Whether the
// rest of a text splits depends only on the place and on whether a sign
// came before it, so a place that failed once is not tried again: the
// search stays linear in the length of the text.
struct Split {
    const QString& text;
    std::vector<Sign> signs;
    std::set<std::pair<qsizetype, bool>> failed;
    qsizetype furthest = 0;

    bool from(qsizetype at, bool first)
    {
        furthest = std::max(furthest, at);
        if (at == text.size())
            return true;
        if (failed.count({at, first}))
            return false;
        for (const auto& [sign, length] : signsAt(text, at, first)) {
            Sign placed = sign;
            placed.afterSeparator = !signs.empty() && signs.back().kind == Sign::Separator;
            placed.at = at;
            placed.length = length;
            signs.push_back(placed);
            if (from(at + length, first && sign.kind == Sign::Separator))
                return true;
            signs.pop_back();
        }
        failed.insert({at, first});
        return false;
    }
};

} // namespace

std::optional<std::vector<QRVChordSigns::Sign>> QRVChordSigns::split(const QString& text, qsizetype* furthest)
{
    Split split{text, {}, {}, 0};
    const bool whole = split.from(0, true);
    if (furthest)
        *furthest = split.furthest;
    if (!whole)
        return std::nullopt;
    return split.signs;
}
