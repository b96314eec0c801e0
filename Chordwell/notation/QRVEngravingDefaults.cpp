#include "Chordwell/notation/QRVEngravingDefaults.h"

#include "Platform/foundation/Bundle.h"
#include "Platform/foundation/Console.h"

#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>

#include <cmath>
#include <optional>
#include <vector>
#include <utility>

namespace {

// A thickness or gap read from the metadata: a finite, positive number of
// staff spaces below one staff height, else the value already held.
void readValue(const QJsonObject& defaults, const char* key, double& value)
{
    const QJsonValue v = defaults.value(QLatin1String(key));
    if (!v.isDouble())
        return;
    const double d = v.toDouble();
    if (std::isfinite(d) && d > 0.0 && d < 4.0)
        value = d;
}

} // namespace

QRVEngravingDefaults::QRVEngravingDefaults() = default;

namespace {

// A light reader of the metadata's outline: the font's metadata is 1.5 MB of
// which the program needs the engraving defaults and the glyph boxes, so it
// finds their objects without building the whole document, and parses only
// those. Positions are byte offsets; -1 is a malformed text.
qsizetype skipSpace(const QByteArray& s, qsizetype i)
{
    while (i < s.size() && (s[i] == ' ' || s[i] == '\n' || s[i] == '\r' || s[i] == '\t'))
        ++i;
    return i;
}

// Past the string that starts at i (a quote).
qsizetype skipString(const QByteArray& s, qsizetype i)
{
    for (++i; i < s.size(); ++i) {
        if (s[i] == '\\')
            ++i;
        else if (s[i] == '"')
            return i + 1;
    }
    return -1;
}

// Past the value that starts at i.
qsizetype skipValue(const QByteArray& s, qsizetype i)
{
    i = skipSpace(s, i);
    if (i >= s.size())
        return -1;
    if (s[i] == '"')
        return skipString(s, i);
    if (s[i] == '{' || s[i] == '[') {
        int depth = 0;
        while (i < s.size()) {
            const char c = s[i];
            if (c == '"') {
                i = skipString(s, i);
                if (i < 0)
                    return -1;
                continue;
            }
            if (c == '{' || c == '[')
                ++depth;
            else if (c == '}' || c == ']')
                if (--depth == 0)
                    return i + 1;
            ++i;
        }
        return -1;
    }
    const qsizetype start = i;
    while (i < s.size() && s[i] != ',' && s[i] != '}' && s[i] != ']' && s[i] != ' ' && s[i] != '\n' &&
           s[i] != '\r' && s[i] != '\t')
        ++i;
    return i > start ? i : -1;
}

struct Member {
    QByteArray key;
    qsizetype begin;
    qsizetype end;
};

// The members of the object that starts at i, each key with the span of its
// value; nothing when the text there is no well-formed object. `end` takes
// the position past the object.
std::optional<std::vector<Member>> members(const QByteArray& s, qsizetype i, qsizetype* end = nullptr)
{
    i = skipSpace(s, i);
    if (i >= s.size() || s[i] != '{')
        return std::nullopt;
    std::vector<Member> list;
    i = skipSpace(s, i + 1);
    if (i < s.size() && s[i] == '}') {
        if (end)
            *end = i + 1;
        return list;
    }
    while (i < s.size()) {
        if (s[i] != '"')
            return std::nullopt;
        const qsizetype keyEnd = skipString(s, i);
        if (keyEnd < 0)
            return std::nullopt;
        const QByteArray key = s.mid(i + 1, keyEnd - i - 2);
        i = skipSpace(s, keyEnd);
        if (i >= s.size() || s[i] != ':')
            return std::nullopt;
        const qsizetype begin = skipSpace(s, i + 1);
        const qsizetype valueEnd = skipValue(s, begin);
        if (valueEnd < 0)
            return std::nullopt;
        list.push_back({key, begin, valueEnd});
        i = skipSpace(s, valueEnd);
        if (i < s.size() && s[i] == '}') {
            if (end)
                *end = i + 1;
            return list;
        }
        if (i >= s.size() || s[i] != ',')
            return std::nullopt;
        i = skipSpace(s, i + 1);
    }
    return std::nullopt;
}

std::optional<QJsonObject> objectAt(const QByteArray& s, const Member& m)
{
    const QJsonDocument document = QJsonDocument::fromJson(s.mid(m.begin, m.end - m.begin));
    if (!document.isObject())
        return std::nullopt;
    return document.object();
}

// The two numbers of an array such as [2.2, -0.1].
std::optional<QPointF> pointAt(const QByteArray& s, const Member& m)
{
    const QByteArray text = s.mid(m.begin, m.end - m.begin).trimmed();
    if (text.size() < 2 || text.front() != '[' || text.back() != ']')
        return std::nullopt;
    const QList<QByteArray> parts = text.mid(1, text.size() - 2).split(',');
    bool okX = false, okY = false;
    if (parts.size() != 2)
        return std::nullopt;
    const double x = parts[0].trimmed().toDouble(&okX);
    const double y = parts[1].trimmed().toDouble(&okY);
    if (!okX || !okY)
        return std::nullopt;
    return QPointF(x, y);
}

std::optional<QRectF> boxAt(const QByteArray& s, const Member& glyph)
{
    const auto fields = members(s, glyph.begin);
    if (!fields)
        return std::nullopt;
    std::optional<QPointF> ne, sw;
    for (const Member& f : *fields) {
        if (f.key == "bBoxNE")
            ne = pointAt(s, f);
        else if (f.key == "bBoxSW")
            sw = pointAt(s, f);
    }
    if (!ne || !sw)
        return std::nullopt;
    const double left = sw->x(), bottom = sw->y(), right = ne->x(), top = ne->y();
    if (!(right >= left && top >= bottom) || !std::isfinite(right - left) || !std::isfinite(top - bottom))
        return std::nullopt;
    return QRectF(QPointF(left, bottom), QPointF(right, top));
}

} // namespace

QRVEngravingDefaults QRVEngravingDefaults::fromJson(const QByteArray& json)
{
    QRVEngravingDefaults result;
    qsizetype end = 0;
    const auto root = members(json, 0, &end);
    if (!root || skipSpace(json, end) != json.size())
        return result;
    const auto member = [&root](const char* key) -> const Member* {
        for (const Member& m : *root)
            if (m.key == key)
                return &m;
        return nullptr;
    };
    const Member* defaultsMember = member("engravingDefaults");
    const std::optional<QJsonObject> defaults = defaultsMember ? objectAt(json, *defaultsMember) : std::nullopt;
    if (!defaults)
        return result;
    const QJsonObject& d = *defaults;
    readValue(d, "staffLineThickness", result.staffLineThickness);
    readValue(d, "stemThickness", result.stemThickness);
    readValue(d, "legerLineThickness", result.legerLineThickness);
    readValue(d, "legerLineExtension", result.legerLineExtension);
    readValue(d, "thinBarlineThickness", result.thinBarlineThickness);
    readValue(d, "thickBarlineThickness", result.thickBarlineThickness);
    readValue(d, "barlineSeparation", result.barlineSeparation);
    readValue(d, "repeatBarlineDotSeparation", result.repeatBarlineDotSeparation);
    readValue(d, "repeatEndingLineThickness", result.repeatEndingLineThickness);
    readValue(d, "bracketThickness", result.bracketThickness);
    readValue(d, "subBracketThickness", result.subBracketThickness);
    readValue(d, "arrowShaftThickness", result.arrowShaftThickness);
    readValue(d, "textEnclosureThickness", result.textEnclosureThickness);
    if (const Member* boxesMember = member("glyphBBoxes"))
        if (const auto glyphs = members(json, boxesMember->begin))
            for (const Member& glyph : *glyphs)
                if (const auto box = boxAt(json, glyph))
                    result.boxes.emplace(QString::fromUtf8(glyph.key), *box);
    result.fromFontMetadata = true;
    return result;
}

const QRVEngravingDefaults& QRVEngravingDefaults::shared()
{
    static const QRVEngravingDefaults defaults = [] {
        const QString path = plat::Bundle::resourcesRoot() + QStringLiteral("/fonts/bravura-metadata.json");
        QFile file(path);
        // The metadata of Bravura 1.x is about 1.5 MB; a file far larger is
        // not that metadata.
        constexpr qint64 kLimit = 16 * 1024 * 1024;
        if (!file.open(QIODevice::ReadOnly) || file.size() > kLimit) {
            plat::Console::warning(QStringLiteral("Engraving: cannot read %1; using the font's published values")
                                       .arg(path));
            return QRVEngravingDefaults();
        }
        QRVEngravingDefaults read = fromJson(file.readAll());
        if (!read.fromFontMetadata)
            plat::Console::warning(
                QStringLiteral("Engraving: %1 holds no engraving defaults; using the font's published values")
                    .arg(path));
        return read;
    }();
    return defaults;
}

std::optional<QRectF> QRVEngravingDefaults::glyphBox(const QString& smuflName) const
{
    const auto found = boxes.find(smuflName);
    if (found == boxes.end())
        return std::nullopt;
    return found->second;
}
