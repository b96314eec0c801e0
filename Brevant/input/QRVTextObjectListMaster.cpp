#include "Brevant/input/QRVTextObjectListMaster.h"

#include "Brevant/input/QRVTextObject.h"
#include "Brevant/input/customChordWordsMaster.h"
#include "Brevant/input/QRVTextNote.h"
#include "Platform/vision/StaffFinder.h"

#include <QRegularExpression>

#include <algorithm>
#include <cmath>

QRVTextObjectListMaster& QRVTextObjectListMaster::shared()
{
    static QRVTextObjectListMaster master;
    return master;
}

QRVTextObjectListMaster::QRVTextObjectListMaster()
    : cw(customChordWordsMaster::shared())
{
}

void QRVTextObjectListMaster::reset()
{
    lista.clear();
    systems = QRVSystems();
    stavesRects.clear();
}

std::vector<int> QRVTextObjectListMaster::barLines(const QImage& page, const QRect& area)
{
    // A row counts for a column when it is dark there or within two columns:
    // a line turned by up to 3 degrees stays within that reach over the band.
    // Dark is under 110: the grey of faint specks on a copy is no line.
    return plat::StaffFinder::verticalLines(page, area, 0.8, 2, 110);
}

void QRVTextObjectListMaster::measureObjects()
{
    systems.measure();
    for (const auto& system : systems.sysLista) {
        std::sort(system->tLista.begin(), system->tLista.end(),
                  [](const auto& a, const auto& b) { return a->boundingRect.left() < b->boundingRect.left(); });
        int bar = 0;
        for (const auto& object : system->tLista) {
            const QRectF& box = object->boundingRect;
            object->widthMedianFactor = systems.tObjWidthMedian > 0 ? box.width() / systems.tObjWidthMedian : 1.0;
            object->isTooWide = box.width() > systems.tObjWidthUpperFence;
            object->isTooSmall = box.width() < systems.tObjWidthLowerFence;
            object->isTooTall = box.height() > systems.tObjHeightUpperFence;
            object->isTooShort = box.height() < systems.tObjHeightLowerFence;
            object->isTooHigh = box.top() < system->tObjsMinYLowerFence;
            object->isTooLow = box.top() > system->tObjsMinYUpperFence;
            object->isTooToTheLeft = box.left() < systems.tObjMinXLowerFence;
            if (object->textoHasAtLeastOneValidChord)
                object->estimatedBarInTheSystem = bar++;
        }
    }
}

std::vector<std::shared_ptr<QRVTextObject>> QRVTextObjectListMaster::chordsOf(const QRVSystem& system)
{
    std::vector<std::shared_ptr<QRVTextObject>> held;
    for (const auto& object : system.tLista)
        if (object->isAccepted())
            held.push_back(object);
    return held;
}

QString QRVTextObjectListMaster::refusal(const QRVTextObject& object)
{
    if (!object.textoHasAtLeastOneValidChord)
        return QString();
    const QString& chord = object.finalChord;
    if (object.confidence < kMinimumConfidence)
        return QStringLiteral("unsure, perhaps %1").arg(chord);
    // The word as read, without the bar-line strokes at its edges.
    QString word = object.textos.front();
    static const QString edges = QStringLiteral("-|:.,'_");
    while (!word.isEmpty() && edges.contains(word.front()))
        word.remove(0, 1);
    while (!word.isEmpty() && edges.contains(word.back()))
        word.chop(1);
    // What follows a slash is a bass note, or the 9 of a 6/9: "F/sus4" is a
    // misread name, not the chord the reader would make of it.
    const qsizetype slash = word.lastIndexOf(QLatin1Char('/'));
    if (slash > 0) {
        const QString after = word.mid(slash + 1);
        const bool bass = QRVTextNote::isNoteName(after);
        const bool sixNine = after == QLatin1String("9") && word.at(slash - 1) == QLatin1Char('6');
        if (!bass && !sixNine)
            return QStringLiteral("read as %1").arg(chord);
    }
    // Figures of a chord come one at a time, or as the 11 and 13 and 69 they
    // are written: "D79" is a "D7b9" whose flat was lost.
    static const QRegularExpression figures(QStringLiteral("\\d+"));
    static const QStringList written{"2", "4", "5", "6", "7", "9", "11", "13", "69"};
    for (auto it = figures.globalMatch(word.mid(1)); it.hasNext();)
        if (!written.contains(it.next().captured()))
            return QStringLiteral("read as %1").arg(chord);
    return QString();
}

std::vector<int> QRVTextObjectListMaster::slotsInBar(const std::vector<double>& lefts, double barRight, int beats)
{
    std::vector<int> beatsOf;
    const int count = int(lefts.size());
    if (count == 0 || beats < 1)
        return beatsOf;
    // The first name opens the bar (the clef and key of a line's first bar,
    // or a bar line's margin, stand before it); the others by where they
    // stand between it and the bar's end.
    const double from = lefts.front();
    const double width = std::max(1.0, barRight - from);
    // Two changes in an even bar fall on its halves, as a musician reads them.
    const bool halves = beats % 2 == 0 && count * 2 <= beats;
    beatsOf.push_back(0);
    for (int i = 1; i < count; ++i) {
        const double at = (lefts[size_t(i)] - from) / width * beats;
        int slot = int(std::lround(at));
        if (halves)
            slot = at < beats / 4.0 ? 0 : at < 7 * beats / 8.0 ? beats / 2 : beats - 1;
        // Each name a beat of its own, in their order.
        beatsOf.push_back(std::max(slot, beatsOf.back() + 1));
    }
    // Names pushed past the bar's last beat move back into free beats.
    for (int i = count - 1; i >= 0; --i) {
        const int limit = i + 1 < count ? beatsOf[size_t(i + 1)] - 1 : beats - 1;
        beatsOf[size_t(i)] = std::min(beatsOf[size_t(i)], limit);
    }
    return beatsOf;
}

QString QRVTextObjectListMaster::barsText(const std::vector<std::shared_ptr<QRVTextObject>>& objects,
                                          const std::vector<int>& bars, int beats, int line, QStringList* notRead)
{
    std::vector<std::vector<std::shared_ptr<QRVTextObject>>> inBar(bars.size() - 1);
    for (const auto& object : objects) {
        const double left = object->boundingRect.left();
        size_t bar = 0;
        while (bar + 1 < inBar.size() && left >= bars[bar + 1])
            ++bar;
        if (!object->isAccepted()) {
            if (notRead)
                *notRead << object->unreadDescription(line + 1, int(bar) + 1);
            continue;
        }
        object->lefBarLinesCount = int(bar) + 1;
        object->estimatedBarInTheSystem = int(bar);
        inBar[bar].push_back(object);
    }
    QString text;
    for (size_t bar = 0; bar < inBar.size(); ++bar) {
        auto& names = inBar[bar];
        std::stable_sort(names.begin(), names.end(),
                         [](const auto& a, const auto& b) { return a->boundingRect.left() < b->boundingRect.left(); });
        // More names than beats: the first ones take the beats, the rest
        // are listed with their bar.
        const size_t placed = std::min(names.size(), size_t(beats));
        std::vector<double> lefts;
        for (size_t i = 0; i < placed; ++i)
            lefts.push_back(names[i]->boundingRect.left());
        const std::vector<int> beatsOf = slotsInBar(lefts, bars[bar + 1], beats);
        QStringList barSlots(beats, QStringLiteral("-"));
        for (size_t i = 0; i < placed; ++i)
            barSlots[beatsOf[i]] = names[i]->finalChord;
        for (size_t i = placed; i < names.size(); ++i)
            if (notRead)
                *notRead << QStringLiteral("%1 in line %2, bar %3 (no beat left)")
                                .arg(names[i]->finalChord)
                                .arg(line + 1)
                                .arg(bar + 1);
        text += QStringLiteral("| ") + barSlots.join(QLatin1Char(' ')) + QLatin1Char(' ');
    }
    return text + QLatin1Char('|');
}

QString QRVTextObjectListMaster::read(const std::vector<QRVChartReader::Word>& words, int slotsPerBar,
                                      QStringList* notRead, const QImage& page,
                                      const std::vector<plat::StaffFinder::Staff>& staves,
                                      const std::vector<QRect>& strokes)
{
    reset();
    for (const auto& word : QRVChartReader::separated(words)) {
        auto object = std::make_shared<QRVTextObject>(word.text, QRectF(word.box), cw);
        object->confidence = word.confidence;
        object->refusal = refusal(*object);
        lista.push_back(std::move(object));
    }
    const int beats = std::max(slotsPerBar, 1);
    if (!staves.empty())
        return readOverStaves(staves, beats, notRead);

    // Lines: top to bottom, an object whose middle lies within the first
    // object's height of the line joins it.
    std::vector<std::shared_ptr<QRVTextObject>> ordered = lista;
    std::stable_sort(ordered.begin(), ordered.end(), [](const auto& a, const auto& b) {
        return a->boundingRect.center().y() < b->boundingRect.center().y();
    });
    for (const auto& object : ordered) {
        if (!systems.sysLista.empty()) {
            const QRectF& first = systems.sysLista.back()->tLista.front()->boundingRect;
            const double middle = object->boundingRect.center().y();
            if (middle >= first.top() && middle <= first.bottom()) {
                systems.sysLista.back()->add(object);
                continue;
            }
        }
        systems.sysLista.push_back(std::make_shared<QRVSystem>());
        systems.sysLista.back()->add(object);
    }
    measureObjects();
    for (const auto& system : systems.sysLista)
        stavesRects.push_back(system->boundingBox);

    if (page.isNull() && strokes.empty()) {
        std::vector<QRVChartReader::Word> chords;
        for (const auto& object : lista) {
            if (object->isAccepted())
                chords.push_back({object->finalChord, object->boundingRect.toRect()});
            else if (notRead)
                *notRead << object->unreadDescription(0, 0);
        }
        return QRVChartReader::chartText(chords, slotsPerBar, notRead);
    }

    // Bars between the printed bar lines of each line that holds chords.
    QStringList lines;
    for (const auto& system : systems.sysLista) {
        const std::vector<std::shared_ptr<QRVTextObject>> held = chordsOf(*system);
        if (held.empty()) {
            // A line without a chord (a title, a composer, lyrics) is no line
            // of the chart; its words are named.
            if (notRead)
                for (const auto& object : system->tLista)
                    *notRead << object->unreadDescription(0, 0);
            continue;
        }
        // The bar lines of the line: the whole width, half the line's height
        // above and below its text.
        const QRectF box = system->boundingBox;
        const QRect band = QRectF(0, box.top() - box.height() / 2, page.width(), box.height() * 2).toAlignedRect();
        // The "|" strokes standing in the line's height, or else the lines
        // printed across it.
        std::vector<int> bars;
        for (const QRect& stroke : strokes)
            if (stroke.center().y() >= box.top() && stroke.center().y() <= box.bottom())
                bars.push_back(stroke.center().x());
        std::sort(bars.begin(), bars.end());
        if (bars.size() < 2 && !page.isNull())
            bars = barLines(page, band);
        system->rightBarlinesCount = int(bars.size());
        if (bars.size() < 2) {
            std::vector<QRVChartReader::Word> alone;
            for (const auto& object : held)
                alone.push_back({object->finalChord, object->boundingRect.toRect()});
            if (notRead)
                for (const auto& object : system->tLista)
                    if (!object->isAccepted())
                        *notRead << object->unreadDescription(int(lines.size()) + 1, 0);
            const QString text = QRVChartReader::chartText(alone, slotsPerBar);
            if (!text.isEmpty())
                lines << text;
            continue;
        }
        // A line printed without its closing bar line: the chords after the
        // last line get bars as wide as the one before.
        double lastLeft = 0;
        for (const auto& object : system->tLista)
            lastLeft = std::max(lastLeft, object->boundingRect.left());
        while (lastLeft >= bars.back() - 1 && bars.size() < 64)
            bars.push_back(2 * bars.back() - bars[bars.size() - 2]);
        lines << barsText(system->tLista, bars, beats, int(lines.size()), notRead);
    }
    return lines.join(QLatin1Char('\n'));
}

std::vector<int> QRVTextObjectListMaster::estimatedBarEdges(const std::vector<plat::StaffFinder::Staff>& staves,
                                                            size_t lost)
{
    // The bars between bar lines found on the other staves, the middle
    // width of them; the lost staff cut into as many such bars as fit.
    std::vector<int> widths;
    for (size_t i = 0; i < staves.size(); ++i) {
        if (i == lost || staves[i].barLines.empty())
            continue;
        const std::vector<int>& bars = staves[i].barLines;
        for (size_t b = 1; b < bars.size(); ++b)
            widths.push_back(bars[b] - bars[b - 1]);
    }
    const plat::StaffFinder::Staff& staff = staves[lost];
    if (widths.empty())
        return staff.barEdges();
    std::nth_element(widths.begin(), widths.begin() + qsizetype(widths.size() / 2), widths.end());
    const int width = std::max(1, widths[widths.size() / 2]);
    const int count = int(std::lround(double(staff.right - staff.left) / width));
    if (count < 2)
        return staff.barEdges();
    std::vector<int> edges;
    for (int k = 0; k <= count; ++k)
        edges.push_back(staff.left + int(std::lround(double(staff.right - staff.left) * k / count)));
    return edges;
}

QString QRVTextObjectListMaster::readOverStaves(const std::vector<plat::StaffFinder::Staff>& staves, int beats,
                                                QStringList* notRead)
{
    // Each chord name belongs to the staff under it.
    for (size_t i = 0; i < staves.size(); ++i)
        systems.sysLista.push_back(std::make_shared<QRVSystem>());
    for (const auto& object : lista) {
        const QRectF& box = object->boundingRect;
        size_t staff = 0;
        while (staff + 1 < staves.size() && box.bottom() > staves[staff].top())
            ++staff;
        if (box.bottom() > staves[staff].bottom()) {
            if (notRead)
                *notRead << object->unreadDescription(int(staff) + 1, 0);
            continue;
        }
        systems.sysLista[staff]->add(object);
    }
    measureObjects();
    QStringList lines;
    for (size_t i = 0; i < staves.size(); ++i) {
        QRVSystem& system = *systems.sysLista[i];
        stavesRects.push_back(QRectF(staves[i].rect()));
        std::vector<int> edges = staves[i].barEdges();
        system.rightBarlinesCount = int(staves[i].barLines.size());
        const std::vector<std::shared_ptr<QRVTextObject>> held = chordsOf(system);
        // A repeat sign after the clef, key and time of a line opens its
        // first bar: the narrow stretch before it, with no name over it, is
        // no bar.
        if (edges.size() >= 3) {
            std::vector<int> widths;
            for (size_t e = 1; e < edges.size(); ++e)
                widths.push_back(edges[e] - edges[e - 1]);
            std::nth_element(widths.begin(), widths.begin() + qsizetype(widths.size() / 2), widths.end());
            const int median = widths[widths.size() / 2];
            const bool named = std::any_of(held.begin(), held.end(),
                                           [&](const auto& o) { return o->boundingRect.left() < edges[1]; });
            if (!named && (edges[1] - edges[0]) * 2 < median)
                edges.erase(edges.begin() + 1);
        }
        // Every bar of the staff is a bar of the chart, those without a
        // chord name included.
        // A line whose bar lines were not found would hold all its chords
        // in one bar, most of them past its beats: it gets bars as wide as
        // the other staves' bars, and is named, so that bars placed by
        // estimate are no surprise.
        if (staves[i].barLines.empty() && staves.size() > 1) {
            const std::vector<int> estimated = estimatedBarEdges(staves, i);
            if (notRead)
                *notRead << (estimated.size() > 2
                                 ? QStringLiteral("line %1: no bar lines found, its bars are as wide as the others")
                                 : QStringLiteral("line %1: no bar lines found, its chords are in one bar"))
                                .arg(lines.size() + 1);
            if (estimated.size() > 2)
                edges = estimated;
        }
        if (edges.size() >= 2)
            lines << barsText(system.tLista, edges, beats, int(lines.size()), notRead);
        else if (notRead)
            *notRead << QStringLiteral("line %1: a staff too short to read").arg(i + 1);
    }
    return lines.join(QLatin1Char('\n'));
}
