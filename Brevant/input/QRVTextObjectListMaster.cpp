#include "Brevant/input/QRVTextObjectListMaster.h"

#include "Brevant/input/QRVTextObject.h"
#include "Brevant/input/customChordWordsMaster.h"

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

QString QRVTextObjectListMaster::read(const std::vector<QRVChartReader::Word>& words, int slotsPerBar,
                                      QStringList* notRead)
{
    reset();
    for (const auto& word : words)
        lista.push_back(std::make_shared<QRVTextObject>(word.text, QRectF(word.box), cw));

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
    systems.measure();
    for (const auto& system : systems.sysLista) {
        stavesRects.push_back(system->boundingBox);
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

    std::vector<QRVChartReader::Word> chords;
    for (const auto& object : lista)
        chords.push_back({object->finalChord.isEmpty() ? object->textos.front() : object->finalChord,
                          object->boundingRect.toRect()});
    return QRVChartReader::chartText(chords, slotsPerBar, notRead);
}
