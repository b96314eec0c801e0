#include "Brevant/slashstaff/QRVChordSymbolSetting.h"
#include "Brevant/settings/QRVSlashStaffViewSettigs.h"

#include "Chordwell/core/QRVFontGlyphs.h"
#include "Platform/graphics/FontRegistry.h"
#include "Platform/graphics/TextLayer.h"

#include <QHash>
#include <algorithm>
#include <mutex>

namespace {

bool isNoteLetter(QChar c)
{
    return c >= QLatin1Char('A') && c <= QLatin1Char('G');
}

// Accidentals of the chord font's text: a plain b is the flat sign there,
// '#' the sharp, U+00AA the natural.
bool isAccidental(QChar c)
{
    return c == QLatin1Char('b') || c == QLatin1Char('#') || c == QChar(0x00AA);
}

// Quality signs that stay on the baseline: minor ('.' or '-'), diminished
// ('t', or 'o'), augmented ('&' or '+'), and a plain "m" that does not
// begin "maj".
qsizetype qualityEnd(const QString& s, qsizetype from)
{
    qsizetype i = from;
    while (i < s.size()) {
        const QChar c = s[i];
        if (c == QLatin1Char('.') || c == QLatin1Char('-') || c == QLatin1Char('t') || c == QLatin1Char('o') ||
            c == QLatin1Char('&') || c == QLatin1Char('+') || c == QChar(0x00B0)) {
            ++i;
        } else if (c == QLatin1Char('m') && !(i + 1 < s.size() && s[i + 1] == QLatin1Char('a'))) {
            ++i;
        } else {
            break;
        }
    }
    return i;
}

// The start of a slash bass ("/" and a note letter), or -1.
qsizetype bassStart(const QString& s, qsizetype from)
{
    for (qsizetype i = from; i + 1 < s.size(); ++i)
        if (s[i] == QLatin1Char('/') && (isNoteLetter(s[i + 1]) || s[i + 1] == QChar(0x00FE)))
            return i;
    return -1;
}

QFontMetricsF metricsOf(const QString& font, double size)
{
    return plat::FontRegistry::layerMetrics(
        plat::FontRegistry::shared().font(font, size).value_or(plat::FontRegistry::systemFont(size)));
}

// The shortest ink height, per unit of font size, of the characters as the
// font draws them (after its glyph remap); 0 when none draws.
double shortestInkPerSize(const QString& font, const QString& characters)
{
    static std::mutex lock;
    static QHash<QString, double> known;
    const QString key = font + QLatin1Char('\n') + characters;
    const std::lock_guard<std::mutex> guard(lock);
    const auto found = known.constFind(key);
    if (found != known.constEnd())
        return *found;
    QRVFontGlyphs::install();
    constexpr double probe = 100;
    const QFontMetricsF m = metricsOf(font, probe);
    double shortest = 0;
    for (const QChar c : characters) {
        const QString drawn = plat::FontRegistry::shared().remapText(font, QString(c));
        const double h = m.tightBoundingRect(drawn).height();
        if (h > 0 && (shortest == 0 || h < shortest))
            shortest = h;
    }
    known.insert(key, shortest / probe);
    return shortest / probe;
}

} // namespace

QRVChordSymbolSetting::Parts QRVChordSymbolSetting::split(const QString& symbol)
{
    Parts parts;
    if (symbol.isEmpty() || !isNoteLetter(symbol[0])) {
        parts.base = symbol;
        return parts;
    }
    qsizetype i = 1;
    while (i < symbol.size() && isAccidental(symbol[i]))
        ++i;
    i = qualityEnd(symbol, i);
    const qsizetype slash = bassStart(symbol, i);
    const qsizetype raisedEnd = slash < 0 ? symbol.size() : slash;
    parts.base = symbol.left(i);
    parts.raised = symbol.mid(i, raisedEnd - i);
    if (slash >= 0)
        parts.bass = symbol.mid(slash);
    return parts;
}

plat::AttributedText QRVChordSymbolSetting::runs(const QString& symbol, const QString& font, double size)
{
    const Parts parts = split(symbol);
    plat::AttributedText text;
    if (!parts.base.isEmpty())
        text.push_back(plat::AttributedRun{parts.base, font, size, QColor(), false, 0});
    if (!parts.raised.isEmpty()) {
        // Raised no higher than keeps its line's top where the root's is, so
        // that symbols with and without extensions share one baseline.
        const double raised = raisedShare(font) * size;
        const double ascent = metricsOf(font, size).ascent();
        const double rise = std::min(raisedRiseFactor * capHeightPerSize(font) * size,
                                     ascent - metricsOf(font, raised).ascent());
        text.push_back(plat::AttributedRun{parts.raised, font, raised, QColor(), false, std::max(0.0, rise)});
    }
    if (!parts.bass.isEmpty())
        text.push_back(plat::AttributedRun{parts.bass, font, size, QColor(), false, 0});
    if (text.empty())
        text.push_back(plat::AttributedRun{symbol, font, size, QColor(), false, 0});
    return text;
}

void QRVChordSymbolSetting::apply(plat::TextLayer& layer, const QString& symbol, const QString& font, double size,
                                  double taller, double wider)
{
    QRVFontGlyphs::install();
    layer.setFontName(font);
    layer.setFontSize(size);
    layer.setAttributedString(runs(symbol, font, size));
    const QSizeF drawn = layer.preferredSize();
    layer.setBounds(QRectF(0, 0, drawn.width() * wider, drawn.height() * taller));
}

double QRVChordSymbolSetting::capHeightPerSize(const QString& font)
{
    const double shortest = shortestInkPerSize(font, QStringLiteral("ABCDEFG"));
    return shortest > 0 ? shortest : 0.7;
}

double QRVChordSymbolSetting::raisedShare(const QString& font)
{
    // A symbol at its floor (capitals chordFloor staff spaces tall) sets its
    // shortest sign alterationFloor staff spaces tall.
    const double shortest = shortestInkPerSize(font, QStringLiteral("b#0123456789"));
    return shortest > 0 ? std::max(raisedSizeFactor, alterationFloor / chordFloor * capHeightPerSize(font) / shortest)
                        : raisedSizeFactor;
}

double QRVChordSymbolSetting::atLeast(double size, const QString& font, double staffSpaces, double lineSpacing)
{
    if (!(lineSpacing > 0))
        return size;
    return std::max(size, staffSpaces * lineSpacing / capHeightPerSize(font));
}

double QRVChordSymbolSetting::printedAtLeast(double size, double points)
{
    if (!QRVSlashStaffViewSettigs::sharedSlashStaffViewSettigs().isForPrintableStaff)
        return size;
    return std::max(size, onPaper(points));
}
