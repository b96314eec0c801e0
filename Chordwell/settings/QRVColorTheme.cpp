/*
 * Keeps one theme's named colours in an ordered list plus a lookup map by name, and edits them in
 * place. It writes a theme back as XML whose channel texts read back to the same 16-bit channel
 * steps.
 */
#include "Chordwell/settings/QRVColorTheme.h"

#include "Chordwell/core/QRVData.h"

#include <QtMath>
#include <cmath>

namespace {

// Colours keep each channel as a 16-bit step. The text of a channel is the
// shortest decimal that gives the same step again, so that a value read
// from a text ("0.227") is written back as that text.
QString channelText(float channel)
{
    // Extended channels outside 0–1 skip the step search and are printed as they are.
    if (channel < 0.0f || channel > 1.0f)
        return QRVData::cgFloatText(static_cast<double>(channel));
    const int step = qRound(channel * 65535.0f);
    const double exact = step / 65535.0;
    // Exactly 0 and 1 skip the search, because log10 of 0 would be undefined.
    if (step == 0 || step == 65535)
        return QRVData::cgFloatText(exact);
    // Tries one, two, three and more significant digits. Example for 0.227: the step is 14876. 0.2
    // and 0.23 give other steps, and 0.227 gives 14876, so it is returned.
    for (int digits = 1; digits <= 17; ++digits) {
        const double scale = std::pow(10.0, digits - 1 - std::floor(std::log10(exact)));
        const double candidate = std::round(exact * scale) / scale;
        if (qRound(static_cast<float>(candidate) * 65535.0f) == step)
            return QRVData::cgFloatText(candidate);
    }
    return QRVData::cgFloatText(exact);
}

} // namespace

qint64 QRVColorTheme::indexInColores(const QString& nombre) const
{
    for (std::size_t i = 0; i < colores.size(); ++i) {
        if (colores[i]->nombre == nombre)
            return static_cast<qint64>(i);
    }
    return -1;
}

std::shared_ptr<QRVColorName> QRVColorTheme::colorName(const QString& nombre) const
{
    const qint64 index = indexInColores(nombre);
    return index < 0 ? nullptr : colores[static_cast<std::size_t>(index)];
}

void QRVColorTheme::changeColor(const QString& nombre, const QColor& to)
{
    const std::shared_ptr<QRVColorName> entry = colorName(nombre);
    if (!entry)
        return;
    entry->color = to;
    // Updates the map as well, so cgcolorByName sees the change even for a name listed twice.
    colorDict.insert(nombre, to);
}

QString QRVColorTheme::getCGColorComponentsAsString(const QColor& color)
{
    if (!color.isValid())
        return QStringLiteral("0.0,0.0,0.0");
    // Extended RGB is kept so that channels beyond 0–1 survive. Other specs are converted to RGB.
    QColor rgb = color.spec() == QColor::ExtendedRgb ? color : color.toRgb();
    return channelText(rgb.redF()) + QLatin1Char(',') + channelText(rgb.greenF()) + QLatin1Char(',') +
        channelText(rgb.blueF());
}

XMLString QRVColorTheme::createThemeXml() const
{
    XMLString xml;
    xml.openTag(QStringLiteral("theme"));
    xml.addCompleteTag(QStringLiteral("name"), name);
    for (const auto& entry : colores)
        xml.addCompleteTag(entry->nombre, getCGColorComponentsAsString(entry->color));
    xml.closeTag(QStringLiteral("theme"));
    return xml;
}
