/*
 * Each screen value is cached lazily in one process-wide Cache, and each slot is filled under one
 * mutex the first time its getter runs. Width and height come from the current device environment.
 * The max and min lengths call the width and height getters from inside their own locked section,
 * so the same thread locks the mutex twice, which is why it is recursive. forget() empties every
 * slot under that lock, so the next call to each getter recomputes it.
 */
#include "Chordwell/core/ScreenSize.h"

#include "Chordwell/core/DeviceType.h"

#include <algorithm>
#include <mutex>
#include <optional>

namespace {

struct Cache {
    std::optional<double> width;
    std::optional<double> height;
    std::optional<double> maxLength;
    std::optional<double> minLength;
};

std::recursive_mutex& cacheMutex()
{
    static std::recursive_mutex m;
    return m;
}

Cache& cache()
{
    static Cache c;
    return c;
}

template <typename F>
double once(std::optional<double>& slot, F compute)
{
    std::lock_guard lock(cacheMutex());
    if (!slot)
        slot = compute();
    return *slot;
}

} // namespace

double ScreenSize::SCREEN_WIDTH()
{
    return once(cache().width, [] { return DeviceType::currentEnvironment().screenBounds.width(); });
}

double ScreenSize::SCREEN_HEIGHT()
{
    return once(cache().height, [] { return DeviceType::currentEnvironment().screenBounds.height(); });
}

double ScreenSize::SCREEN_MAX_LENGTH()
{
    return once(cache().maxLength, [] { return std::max(SCREEN_WIDTH(), SCREEN_HEIGHT()); });
}

double ScreenSize::SCREEN_MIN_LENGTH()
{
    return once(cache().minLength, [] { return std::min(SCREEN_WIDTH(), SCREEN_HEIGHT()); });
}

void ScreenSize::forget()
{
    std::lock_guard lock(cacheMutex());
    cache() = Cache{};
}
