/*
 * Holds the single installed provider in a function-local static and forwards shared and
 * sharedIfCreated to it, asking it to create the manager or not; with no provider both answer
 * null, and setProvider replaces any earlier one.
 */
#include "Brevant/controls/ui/QRVControllerManagerAccess.h"

namespace {

QRVControllerManagerAccess::Provider& provider()
{
    static QRVControllerManagerAccess::Provider installed;
    return installed;
}

} // namespace

QRVControllerManagerAccess* QRVControllerManagerAccess::shared()
{
    return provider() ? provider()(true) : nullptr;
}

QRVControllerManagerAccess* QRVControllerManagerAccess::sharedIfCreated()
{
    return provider() ? provider()(false) : nullptr;
}

void QRVControllerManagerAccess::setProvider(Provider given)
{
    provider() = std::move(given);
}
