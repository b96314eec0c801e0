/*
 * Loads the music font's engraving values once per process from the bundled metadata JSON. Each
 * value starts at the class's published default and is overwritten only when the file gives a
 * usable number. fromJson reads fields through readValue and glyph boxes through readBox, skipping
 * each malformed entry instead of rejecting the whole file; glyphBox later looks names up in the
 * map filled here.
 */
#include "Chordwell/notation/QRVEngravingDefaults.h"

#include "Platform/foundation/Bundle.h"
#include "Platform/foundation/Console.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <cmath>
#include <utility>

namespace {

// A thickness or gap read from the metadata: a finite, positive number of
// staff spaces below one staff height, else the value already held.
void readValue(const QJsonObject& defaults, const char* key, double& value)
{
    // A missing key or a non-number such as the string "0.2" keeps the default; 0.13 is taken, but
    // 0 and 5 are not.
    const QJsonValue v = defaults.value(QLatin1String(key));
    if (!v.isDouble())
        return;
    const double d = v.toDouble();
    if (std::isfinite(d) && d > 0.0 && d < 4.0)
        value = d;
}

std::optional<QRectF> readBox(const QJsonObject& box)
{
    // Each corner must be a two-element [x, y] array; toArray on a missing key gives an empty
    // array, which fails the size test.
    const QJsonArray ne = box.value(QLatin1String("bBoxNE")).toArray();
    const QJsonArray sw = box.value(QLatin1String("bBoxSW")).toArray();
    if (ne.size() != 2 || sw.size() != 2)
        return std::nullopt;
    const double left = sw[0].toDouble(), bottom = sw[1].toDouble();
    const double right = ne[0].toDouble(), top = ne[1].toDouble();
    // The comparison is negated so that NaN corners fail it as well; an inverted box or a width or
    // height that overflows to infinity is dropped.
    if (!(right >= left && top >= bottom) || !std::isfinite(right - left) || !std::isfinite(top - bottom))
        return std::nullopt;
    // The south-west corner becomes the QRectF's top-left, so y() holds the bottom and height() is
    // top minus bottom; for example NE [1.2, 2] and SW [0, -0.5] give height 2.5.
    return QRectF(QPointF(left, bottom), QPointF(right, top));
}

} // namespace

QRVEngravingDefaults::QRVEngravingDefaults() = default;

QRVEngravingDefaults QRVEngravingDefaults::fromJson(const QByteArray& json)
{
    QRVEngravingDefaults result;
    QJsonParseError error{};
    const QJsonDocument document = QJsonDocument::fromJson(json, &error);
    // The result keeps fromFontMetadata false here, which shared() reports with a warning.
    if (error.error != QJsonParseError::NoError || !document.isObject())
        return result;
    const QJsonObject root = document.object();
    const QJsonValue defaultsValue = root.value(QLatin1String("engravingDefaults"));
    if (!defaultsValue.isObject())
        return result;
    const QJsonObject d = defaultsValue.toObject();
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
    // A missing or non-object glyphBBoxes becomes an empty object, leaving the map empty while the
    // values still count as read from metadata.
    const QJsonObject boxes = root.value(QLatin1String("glyphBBoxes")).toObject();
    for (auto it = boxes.begin(); it != boxes.end(); ++it)
        if (const auto box = readBox(it.value().toObject()))
            result.boxes.emplace(it.key(), *box);
    // This flag is set whenever the engravingDefaults object exists, even if every value in it was
    // rejected.
    result.fromFontMetadata = true;
    return result;
}

const QRVEngravingDefaults& QRVEngravingDefaults::shared()
{
    // The lambda runs once under C++'s thread-safe static initialisation, and every later call
    // returns the same object.
    static const QRVEngravingDefaults defaults = [] {
        const QString path = plat::Bundle::resourcesRoot() + QStringLiteral("/fonts/bravura-metadata.json");
        QFile file(path);
        // The build keeps the engraving defaults and glyph boxes of Bravura's
        // metadata (tools/fonts/engraving_metadata.py), a few hundred KB; a
        // file far larger is not that metadata.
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
