#include "Brevant/input/QRVTextObjectListMaster.h"

#include "Brevant/input/QRVTextObject.h"
#include "Brevant/input/customChordWordsMaster.h"
#include "Platform/vision/StaffFinder.h"

#include <algorithm>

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

std::vector<std::shared_ptr<QRVTextObject>> QRVTextObjectListMaster::chordsOf(const QRVSystem& system,
                                                                              QStringList* notRead)
{
    std::vector<std::shared_ptr<QRVTextObject>> held;
    for (const auto& object : system.tLista) {
        if (object->textoHasAtLeastOneValidChord)
            held.push_back(object);
        else if (notRead)
            *notRead << object->textos.front();
    }
    return held;
}

QString QRVTextObjectListMaster::barsText(const std::vector<std::shared_ptr<QRVTextObject>>& held,
                                          const std::vector<int>& bars, int beats)
{
    std::vector<QStringList> barSlots(bars.size() - 1, QStringList(beats, QStringLiteral("-")));
    for (const auto& object : held) {
        const double left = object->boundingRect.left();
        size_t bar = 0;
        while (bar + 1 < barSlots.size() && left >= bars[bar + 1])
            ++bar;
        object->lefBarLinesCount = int(bar) + 1;
        object->estimatedBarInTheSystem = int(bar);
        const double width = bars[bar + 1] - bars[bar];
        int slot = std::clamp(int((left - bars[bar]) / width * beats), 0, beats - 1);
        while (slot < beats - 1 && barSlots[bar][slot] != QLatin1String("-"))
            ++slot;
        barSlots[bar][slot] = object->finalChord;
    }
    QString text;
    for (const QStringList& bar : barSlots)
        text += QStringLiteral("| ") + bar.join(QLatin1Char(' ')) + QLatin1Char(' ');
    return text + QLatin1Char('|');
}

QString QRVTextObjectListMaster::read(const std::vector<QRVChartReader::Word>& words, int slotsPerBar,
                                      QStringList* notRead, const QImage& page,
                                      const std::vector<plat::StaffFinder::Staff>& staves)
{
    reset();
    for (const auto& word : words)
        lista.push_back(std::make_shared<QRVTextObject>(word.text, QRectF(word.box), cw));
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

    std::vector<QRVChartReader::Word> chords;
    for (const auto& object : lista)
        chords.push_back({object->finalChord.isEmpty() ? object->textos.front() : object->finalChord,
                          object->boundingRect.toRect()});
    if (page.isNull())
        return QRVChartReader::chartText(chords, slotsPerBar, notRead);

    // Bars between the printed bar lines of each line that holds chords.
    QStringList lines;
    for (const auto& system : systems.sysLista) {
        const std::vector<std::shared_ptr<QRVTextObject>> held = chordsOf(*system, notRead);
        if (held.empty())
            continue;
        // The bar lines of the line: the whole width, half the line's height
        // above and below its text.
        const QRectF box = system->boundingBox;
        const QRect band = QRectF(0, box.top() - box.height() / 2, page.width(), box.height() * 2).toAlignedRect();
        std::vector<int> bars = barLines(page, band);
        system->rightBarlinesCount = int(bars.size());
        if (bars.size() < 2) {
            std::vector<QRVChartReader::Word> alone;
            for (const auto& object : held)
                alone.push_back({object->finalChord, object->boundingRect.toRect()});
            const QString text = QRVChartReader::chartText(alone, slotsPerBar);
            if (!text.isEmpty())
                lines << text;
            continue;
        }
        // A line printed without its closing bar line: the chords after the
        // last line get bars as wide as the one before.
        const double lastLeft = held.back()->boundingRect.left();
        while (lastLeft >= bars.back() - 1 && bars.size() < 64)
            bars.push_back(2 * bars.back() - bars[bars.size() - 2]);
        lines << barsText(held, bars, beats);
    }
    return lines.join(QLatin1Char('\n'));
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
                *notRead << object->textos.front();
            continue;
        }
        systems.sysLista[staff]->add(object);
    }
    measureObjects();
    QStringList lines;
    for (size_t i = 0; i < staves.size(); ++i) {
        QRVSystem& system = *systems.sysLista[i];
        stavesRects.push_back(QRectF(staves[i].rect()));
        const std::vector<int> edges = staves[i].barEdges();
        system.rightBarlinesCount = int(staves[i].barLines.size());
        const std::vector<std::shared_ptr<QRVTextObject>> held = chordsOf(system, notRead);
        // Every bar of the staff is a bar of the chart, those without a
        // chord name included.
        if (edges.size() >= 2)
            lines << barsText(held, edges, beats);
    }
    return lines.join(QLatin1Char('\n'));
}
