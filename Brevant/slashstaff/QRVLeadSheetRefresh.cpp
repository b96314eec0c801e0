#include "Brevant/slashstaff/QRVLeadSheetRefresh.h"

#include "Platform/foundation/Dispatch.h"

#include <vector>

namespace {

QRVLeadSheetRefresh::Handler& handlerSlot()
{
    static QRVLeadSheetRefresh::Handler handler;
    return handler;
}

} // namespace

void QRVLeadSheetRefresh::setHandler(Handler handler)
{
    handlerSlot() = std::move(handler);
}

bool QRVLeadSheetRefresh::hasHandler()
{
    return bool(handlerSlot());
}

void QRVLeadSheetRefresh::request(std::initializer_list<Step> steps)
{
    const std::vector<Step> queued(steps);
    plat::Dispatch::mainAsync([queued] {
        // The handler of that moment: a screen that went away in between
        // has removed its own.
        const Handler handler = handlerSlot();
        if (!handler)
            return;
        for (const Step step : queued)
            handler(step);
    });
}
