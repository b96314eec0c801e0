// The text rows of a laid-out system measured as drawn: the ink height of a
// capital in a text layer's font at its size, and the check that the rows of
// each chord (chord symbol above the scale name above the staff, function
// below it) read at their floors and keep apart.
#pragma once
#include "Brevant/settings/QRVSlashStaffViewSettigs.h"
#include "Brevant/slashstaff/QRVSlashBarStaff.h"
#include "Brevant/slashstaff/QRVSlashNotaStaff.h"
#include "Brevant/slashstaff/QRVSlashStaffView.h"
#include "Platform/graphics/FontRegistry.h"
#include "Platform/graphics/TextLayer.h"

#include <gtest/gtest.h>

namespace textrows {

// The ink height of a letter drawn in the font of the layer's first run.
inline double inkHeight(const plat::TextLayer& layer, QChar letter)
{
    const plat::AttributedText runs = layer.resolvedRuns();
    if (runs.empty())
        return 0;
    const plat::AttributedRun& run = runs.front();
    QFont font = plat::FontRegistry::shared()
                     .font(run.fontName, run.fontSize)
                     .value_or(plat::FontRegistry::systemFont(run.fontSize));
    font.setItalic(run.italic);
    const QString drawn = plat::FontRegistry::shared().remapText(run.fontName, QString(letter));
    return plat::FontRegistry::layerMetrics(font).tightBoundingRect(drawn).height();
}

// The ink height of the shortest alteration sign of a chord symbol's raised
// part (a flat, a sharp or a digit of "7(b9,#11)"), or 0 when the symbol has
// none.
inline double alterationInkHeight(const plat::TextLayer& layer)
{
    double shortest = 0;
    for (const plat::AttributedRun& run : layer.resolvedRuns()) {
        if (run.baselineRise <= 0)
            continue;
        const QFont font = plat::FontRegistry::shared()
                               .font(run.fontName, run.fontSize)
                               .value_or(plat::FontRegistry::systemFont(run.fontSize));
        const QFontMetricsF metrics = plat::FontRegistry::layerMetrics(font);
        for (const QChar c : run.text) {
            if (c != QLatin1Char('b') && c != QLatin1Char('#') && !c.isDigit())
                continue;
            const QString drawn = plat::FontRegistry::shared().remapText(run.fontName, QString(c));
            const double h = metrics.tightBoundingRect(drawn).height();
            if (h > 0 && (shortest == 0 || h < shortest))
                shortest = h;
        }
    }
    return shortest;
}

// The capital the text begins with, or a plain capital for a text that begins
// in lower case (roman numerals "ii", "vi").
inline QChar capitalOf(const QString& text)
{
    const QString trimmed = text.trimmed();
    return !trimmed.isEmpty() && trimmed[0].isUpper() ? trimmed[0] : QLatin1Char('I');
}

// Checks every chord of the systems; returns how many it measured.
template <typename Systems>
int checkRows(const Systems& systems, const QRVSlashStaffViewSettigs& s)
{
    int measured = 0;
    for (const auto& system : systems) {
        const double L = system->lineSpacing();
        const auto view = system->layer();
        const auto box = [&view](const plat::Layer& layer) { return layer.convertRectTo(layer.bounds(), view.get()); };
        const double staffTop = system->staffY;
        const double staffBottom = system->staffY + (s.isGrand ? 13 : 4) * L;
        for (const auto& bar : system->barArray) {
            for (const auto& note : bar->slashNotesArray) {
                if (!note->functionWI)
                    continue;
                ++measured;
                const QRectF chord = box(*note->chordLayer);
                const QRectF function = box(*note->functionLayer);
                const QRectF scale = box(*note->scaleLayer);
                if (s.showChords) {
                    const QString symbol = note->chordLayer->string();
                    EXPECT_GE(inkHeight(*note->chordLayer, capitalOf(symbol)) / L, 1.6)
                        << "chord " << symbol.toStdString();
                    EXPECT_LE(chord.bottom(), staffTop) << "chord row on the staff";
                    // Flats, sharps and the digits of the alterations read
                    // apart: a staff space tall at the least.
                    if (const double altered = alterationInkHeight(*note->chordLayer); altered > 0)
                        EXPECT_GE(altered / L, 1.0) << "alterations of " << symbol.toStdString();
                }
                if (s.showFunctions) {
                    EXPECT_GE(inkHeight(*note->functionLayer, QLatin1Char('I')) / L, 1.2)
                        << "function " << note->functionLayer->string().toStdString();
                    EXPECT_GE(function.top(), staffBottom) << "function row on the staff";
                }
                if (s.showScales) {
                    EXPECT_GE(inkHeight(*note->scaleLayer, capitalOf(note->scaleLayer->string())) / L, 1.2)
                        << "scale " << note->scaleLayer->string().toStdString();
                    EXPECT_FALSE(s.showChords && scale.intersects(chord))
                        << "scale name on the chord: scale " << scale.top() << "-" << scale.bottom() << ", chord "
                        << chord.top() << "-" << chord.bottom() << ", L " << L;
                    EXPECT_FALSE(s.showFunctions && scale.intersects(function)) << "scale on the function";
                    EXPECT_TRUE(scale.bottom() <= staffTop || scale.top() >= staffBottom)
                        << "scale name on the staff: scale " << scale.top() << "-" << scale.bottom() << ", staff "
                        << staffTop << "-" << staffBottom << ", L " << L;
                }
            }
        }
    }
    return measured;
}

} // namespace textrows
