#include "Brevant/slashstaff/QRVScaleNameForms.h"

#include "Chordwell/pitch/QRVMusicMaster.h"

#include <QStringList>
#include <algorithm>

namespace {

// Where the alterations of a word begin ("b9", "#11", "n13", "13": in
// "Mixb9b13" at 3), or its size when it has none. Alterations are kept
// whole in every form: they tell two scales of one family apart.
qsizetype alterationsStart(const QString& word)
{
    for (qsizetype i = 0; i < word.size(); ++i) {
        const QChar c = word[i];
        if (c.isDigit() || c == QLatin1Char('#'))
            return i;
        if ((c == QLatin1Char('b') || c == QLatin1Char('n')) && i + 1 < word.size() &&
            (word[i + 1].isDigit() || word[i + 1] == QLatin1Char('b')) && (i == 0 || !word[i - 1].isLower() || c == QLatin1Char('b')))
            return i;
    }
    return word.size();
}

// The word cut: a hyphenated name to its initials ("Whole-Half" gives
// "WH"), any other to its first `letters` characters; its alterations
// follow whole.
QString cut(const QString& word, qsizetype letters)
{
    const qsizetype at = alterationsStart(word);
    const QString stem = word.left(at);
    QString out;
    if (stem.contains(QLatin1Char('-'))) {
        for (const QString& part : stem.split(QLatin1Char('-'), Qt::SkipEmptyParts))
            out += part.front();
    } else {
        out = stem.left(letters);
    }
    return out + word.mid(at);
}

} // namespace

QString QRVScaleNameForms::form(const QRVMusicMaster& mm, const QString& name, int level)
{
    level = std::clamp(level, longest, shortest);
    if (level == 0)
        return mm.abbreviateName(name, false);
    const QString strong = mm.abbreviateName(name, true);
    if (level == 1)
        return strong;
    const QStringList words = strong.split(QLatin1Char(' '), Qt::SkipEmptyParts);
    QStringList out;
    for (const QString& word : words)
        out << cut(word, level == 2 ? 3 : 1);
    return out.join(level == 2 ? QStringLiteral(" ") : QString());
}
