/*
 * A system gathers text objects through add, which grows boundingBox as the union of their
 * rectangles and shrinks intersectionBox as their intersection; the first object sets both.
 * measure then derives, from the objects' top edges, the median and the 1.5-interquartile fences,
 * plus the leftmost edge, the mostly-valid flag and the average measure width.
 */
#include "Brevant/input/QRVSystem.h"

#include "Brevant/input/QRVTextObject.h"

#include <algorithm>

namespace {

double quartile(std::vector<double> values, double q)
{
    if (values.empty())
        return 0;
    std::sort(values.begin(), values.end());
    // Interpolates linearly between sorted values: for {10, 20, 30, 40} and q = 0.25, at = 0.75,
    // giving 10 + 10 × 0.75 = 17.5.
    const double at = q * double(values.size() - 1);
    const size_t low = size_t(at);
    const size_t high = std::min(low + 1, values.size() - 1);
    return values[low] + (values[high] - values[low]) * (at - double(low));
}

} // namespace

void QRVSystem::add(const std::shared_ptr<QRVTextObject>& object)
{
    tLista.push_back(object);
    boundingBox = tLista.size() == 1 ? object->boundingRect : boundingBox.united(object->boundingRect);
    intersectionBox = tLista.size() == 1 ? object->boundingRect : intersectionBox.intersected(object->boundingRect);
}

void QRVSystem::measure()
{
    std::vector<double> tops;
    int chords = 0;
    tOBjMinX = tLista.empty() ? 0 : tLista.front()->boundingRect.left();
    for (const auto& object : tLista) {
        tops.push_back(object->boundingRect.top());
        tOBjMinX = std::min(tOBjMinX, object->boundingRect.left());
        chords += object->textoHasAtLeastOneValidChord ? 1 : 0;
    }
    tObjsMinYMedian = quartile(tops, 0.5);
    const double q1 = quartile(tops, 0.25), q3 = quartile(tops, 0.75);
    tObjsMinYLowerFence = q1 - 1.5 * (q3 - q1);
    tObjsMinYUpperFence = q3 + 1.5 * (q3 - q1);
    // Half or more counts: 2 chords among 4 objects is mostly valid, and an empty system never is.
    isMostlyValid = !tLista.empty() && chords * 2 >= int(tLista.size());
    averageMeasureWidth = chords > 0 ? boundingBox.width() / chords : 0;
}
