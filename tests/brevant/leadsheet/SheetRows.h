// The rows of a lead sheet (on screen or printable) for the collision
// walk: which layer of the sheet's notes, bars and analysis layers is which
// row, and a readable account of a collision (song, layout, bar, rows).
#pragma once
#include "Brevant/instruments/QRVGuitarChord.h"
#include "Brevant/slashstaff/QRVBarlineLayer.h"
#include "Brevant/slashstaff/QRVSlashBarStaff.h"
#include "Brevant/slashstaff/QRVSlashNotaStaff.h"
#include "Brevant/slashstaff/QRVSlashStaffView.h"
#include "Platform/graphics/ShapeLayer.h"
#include "Platform/graphics/TextLayer.h"

#include "LayerCollisions.h"

#include <QHash>
#include <QStringList>
#include <set>

namespace collisions {

// Row names, as the messages print them.
namespace rows {
inline const QString chord = QStringLiteral("chord symbol");
inline const QString function = QStringLiteral("function");
inline const QString scale = QStringLiteral("scale name");
inline const QString keyLabel = QStringLiteral("key label");
inline const QString modulationInterval = QStringLiteral("modulation interval");
inline const QString pivotBracket = QStringLiteral("pivot bracket");
inline const QString upperStructure = QStringLiteral("upper structure");
inline const QString guitar = QStringLiteral("guitar diagram");
inline const QString formText = QStringLiteral("form text");
inline const QString section = QStringLiteral("section letter");
inline const QString barNumber = QStringLiteral("bar number");
inline const QString formMark = QStringLiteral("form mark");
inline const QString marks = QStringLiteral("analysis marks");
inline const QString title = QStringLiteral("title");
inline const QString composer = QStringLiteral("composer");
} // namespace rows

// The rows of one sheet. Layers of the notes and bars are named by what
// they are; any other text drawn in a bar outside its notes (segno, coda,
// ending numbers, form words) is a form mark of its own, named by its
// text, so that two such marks of one bar are compared too. The staff, the
// barlines, the slashes and the clef are not rows.
class SheetRows {
public:
    template <class Sheet>
    explicit SheetRows(const Sheet& sheet)
    {
        for (const auto& note : sheet.notesArray) {
            const qint64 bar = note->indexOfMyBar;
            insideNotes.insert(note->containerLayer.get());
            known.insert(note->chordLayer.get(), Row{rows::chord, bar});
            known.insert(note->functionLayer.get(), Row{rows::function, bar});
            known.insert(note->scaleLayer.get(), Row{rows::scale, bar});
            known.insert(note->modulationLayer.get(), Row{rows::keyLabel, bar});
            known.insert(note->modulationIntervalLayer.get(), Row{rows::modulationInterval, bar});
            known.insert(note->modulationBracket.get(), Row{rows::pivotBracket, bar});
            known.insert(note->ustLayer.get(), Row{rows::upperStructure, bar});
            known.insert(note->ustLineLayer.get(), Row{rows::upperStructure, bar});
            if (note->guitarChord)
                guitarOf(*note->guitarChord->guitarContainerLayer, bar);
        }
        for (const auto& bar : sheet.barsArray) {
            const qint64 number = bar->globalIndex + 1;
            for (const QRVBarlineLayer* edge : {&bar->leftBarlineContainer, &bar->rightBarlineContainerLayer}) {
                known.insert(edge->formTextLayer.get(), Row{rows::formText, number});
                known.insert(edge->sectionTextLayer.get(), Row{rows::section, number});
                known.insert(edge->sectionBoxLayer.get(), Row{rows::section, number});
                known.insert(edge->barNumberTextLayer.get(), Row{rows::barNumber, number});
            }
            formMarksOf(*bar->containerLayer, number);
        }
        known.insert(sheet.arrowsAndBracketsContainer.get(), Row{rows::marks, 0});
        known.insert(sheet.dottedArrowsAndBracketsContainer.get(), Row{rows::marks, 0});
        known.insert(sheet.titleLayer.get(), Row{rows::title, 0});
        known.insert(sheet.composerLayer.get(), Row{rows::composer, 0});
        for (const auto& bar : sheet.barsArray)
            barBoxes.emplace_back(
                bar->containerLayer->convertRectTo(bar->containerLayer->bounds(), sheet.rootLayer().get()),
                bar->globalIndex + 1);
    }

    Classifier classifier() const
    {
        return [this](const plat::Layer& layer) -> std::optional<Row> {
            const auto it = known.constFind(&layer);
            if (it == known.constEnd())
                return std::nullopt;
            // A blank text draws nothing worth a row.
            if (const auto* text = dynamic_cast<const plat::TextLayer*>(&layer);
                text && text->string().trimmed().isEmpty())
                return std::nullopt;
            return *it;
        };
    }

    // The bar a box of the sheet lies in (its centre), or 0.
    qint64 barAt(const QRectF& box) const
    {
        for (const auto& [rect, number] : barBoxes)
            if (rect.contains(box.center()))
                return number;
        return 0;
    }

private:
    void guitarOf(const plat::Layer& layer, qint64 bar)
    {
        known.insert(&layer, Row{rows::guitar, bar});
        for (const auto& sub : layer.sublayers())
            guitarOf(*sub, bar);
    }
    void formMarksOf(const plat::Layer& layer, qint64 bar)
    {
        for (const auto& sub : layer.sublayers()) {
            if (insideNotes.count(sub.get()))
                continue;
            if (const auto* text = dynamic_cast<const plat::TextLayer*>(sub.get()); text && !known.contains(text))
                known.insert(text, Row{rows::formMark + QStringLiteral(" \"%1\"").arg(text->string()), bar});
            formMarksOf(*sub, bar);
        }
    }

    QHash<const plat::Layer*, Row> known;
    std::set<const plat::Layer*> insideNotes;
    std::vector<std::pair<QRectF, qint64>> barBoxes;
};

// The slashes and the barlines of a sheet, as two rows: a slash whose ink
// meets a barline's (or its repeat dots') runs through it.
class SlashesAndBarlines {
public:
    template <class Sheet>
    explicit SlashesAndBarlines(const Sheet& sheet)
    {
        for (const auto& note : sheet.notesArray)
            known.insert(note->figuraLayer.get(), Row{QStringLiteral("slash"), note->indexOfMyBar});
        for (const auto& bar : sheet.barsArray)
            for (const QRVBarlineLayer* edge : {&bar->leftBarlineContainer, &bar->rightBarlineContainerLayer}) {
                known.insert(edge->barlineLayer.get(), Row{QStringLiteral("barline"), bar->globalIndex + 1});
                known.insert(edge->grandBarlineShapeLayer.get(), Row{QStringLiteral("barline"), bar->globalIndex + 1});
            }
    }
    Classifier classifier() const
    {
        return [this](const plat::Layer& layer) -> std::optional<Row> {
            const auto it = known.constFind(&layer);
            return it == known.constEnd() ? std::nullopt : std::optional<Row>(*it);
        };
    }

private:
    QHash<const plat::Layer*, Row> known;
};

// Bars narrower than what they hold and systems wider than their line: for
// each system of the sheet, a bar whose laid-out width falls short of the
// width its chords, names and form marks need, and a last bar that ends
// past the line's right margin. Both mean texts crowd or leave the page.
template <class Sheet>
QStringList overfullBarsOf(const Sheet& sheet)
{
    QStringList out;
    for (size_t s = 0; s < sheet.staffsArray.size(); ++s) {
        const QRVSlashStaffView& system = *sheet.staffsArray[s];
        const double L = system.lineSpacing();
        double end = 0;
        for (const auto& bar : system.barArray) {
            const double width = bar->containerLayer->frame().width();
            const double need = system.neededBarWidth(*bar, L);
            if (width < need - 0.01)
                out << QStringLiteral("bar %1 (system %2): %3 wide, needs %4")
                           .arg(bar->globalIndex + 1)
                           .arg(s + 1)
                           .arg(width, 0, 'f', 1)
                           .arg(need, 0, 'f', 1);
            end = std::max(end, bar->containerLayer->frame().right());
        }
        const double line = system.leftMarginWidth + system.usableWidth();
        if (end > line + 0.01)
            out << QStringLiteral("system %1 ends at %2, past its line's end at %3")
                       .arg(s + 1)
                       .arg(end, 0, 'f', 1)
                       .arg(line, 0, 'f', 1);
    }
    return out;
}

// The analysis marks a sheet left out for want of room, by the notes
// (counted from 1) they run into or from: none, or a line naming them. A mark
// left out draws through nothing, but the reader misses it.
template <class Sheet>
QString marksLeftOutOf(const Sheet& sheet)
{
    if (sheet.marksLeftOut.empty())
        return QString();
    QStringList notes;
    for (const qint64 note : sheet.marksLeftOut)
        notes << QString::number(note + 1);
    return QStringLiteral("analysis marks left out at notes ") + notes.join(QStringLiteral(", "));
}

// One line for a collision: the bar, the two rows with their texts and how
// much they overlap.
inline QString describe(const Collision& c, const SheetRows& rows)
{
    auto part = [](const Ink& ink) {
        return ink.text.isEmpty() ? ink.row.name : QStringLiteral("%1 \"%2\"").arg(ink.row.name, ink.text);
    };
    qint64 bar = c.first.row.bar > 0 ? c.first.row.bar : c.second.row.bar;
    if (bar <= 0)
        bar = rows.barAt(c.overlap);
    return QStringLiteral("bar %1: %2 runs into %3 (%4 x %5 at %6, %7)")
        .arg(bar)
        .arg(part(c.first), part(c.second))
        .arg(c.overlap.width(), 0, 'f', 1)
        .arg(c.overlap.height(), 0, 'f', 1)
        .arg(c.overlap.x(), 0, 'f', 1)
        .arg(c.overlap.y(), 0, 'f', 1);
}

} // namespace collisions
