/*
 * Answers questions about the device: pad or phone, high-resolution screen, screen width and
 * height, and model classes judged by the longer screen side. Each answer is computed at most
 * once, into a slot of one shared cache guarded by a recursive mutex. The environment comes from a
 * replacement set through overrideEnvironment(), or else from the primary screen, and its idiom is
 * then always pad. Setting or clearing the replacement empties this cache and ScreenSize's, so
 * later answers follow the new environment.
 */
#include "Chordwell/core/DeviceType.h"

#include "Chordwell/core/ScreenSize.h"

#include <QGuiApplication>
#include <QScreen>
#include <algorithm>
#include <mutex>

namespace {

// Each slot is empty until it is first asked for, and is emptied again by overrideEnvironment().
struct Cache {
    std::optional<bool> isPad;
    std::optional<bool> isPhone;
    std::optional<bool> isRetina;
    std::optional<int> width;
    std::optional<int> height;
    std::optional<int> maxLength;
    std::optional<int> minLength;
    std::optional<bool> isPhone4OrLess;
    std::optional<bool> isPhone5;
    std::optional<bool> isPhone6;
    std::optional<bool> isPhone678Plus;
    std::optional<bool> isPhoneX;
    std::optional<bool> isPadMini;
    std::optional<bool> isPadRegular;
    std::optional<bool> isPadProSmaller;
    std::optional<bool> isPadPro;
};

// Locks are taken in one order only: this state's mutex, then ScreenSize's,
// then the replacement's (which is held only to copy the replacement).
struct State {
    // The mutex is recursive because computing one slot can ask for others under the same lock, as
    // SCREEN_MAX_LENGTH() does with SCREEN_WIDTH() and SCREEN_HEIGHT().
    std::recursive_mutex mutex;
    Cache cache;
    std::mutex replacementMutex;
    std::optional<DeviceType::Environment> replacement;
};

State& state()
{
    // The function-local static is built on first use, and the language makes that initialization
    // thread-safe.
    static State s;
    return s;
}

template <typename T, typename F>
T once(std::optional<T>& slot, F compute)
{
    // The lock is held through compute(), so two threads never fill the same slot twice.
    std::lock_guard lock(state().mutex);
    if (!slot)
        slot = compute();
    return *slot;
}

bool idiomIsPad()
{
    return DeviceType::currentEnvironment().idiom == DeviceType::Idiom::pad;
}

} // namespace

DeviceType::Environment DeviceType::currentEnvironment()
{
    {
        // The replacement has its own mutex, so this function can be called from inside once()
        // while the cache mutex is held.
        std::lock_guard lock(state().replacementMutex);
        if (state().replacement)
            return *state().replacement;
    }
    Environment env;
    env.idiom = Idiom::pad;
    // Without an application or a primary screen, the bounds and scale keep Environment's
    // defaults.
    if (QGuiApplication::instance()) {
        if (const QScreen* screen = QGuiApplication::primaryScreen()) {
            env.screenBounds = QSizeF(screen->geometry().size());
            env.screenScale = screen->devicePixelRatio();
        }
    }
    return env;
}

void DeviceType::overrideEnvironment(std::optional<Environment> environment)
{
    // Taking the cache mutex first means no once() is halfway through computing while the cache is
    // emptied. Passing nullopt returns to the real screen.
    std::lock_guard lock(state().mutex);
    {
        std::lock_guard replacementLock(state().replacementMutex);
        state().replacement = std::move(environment);
    }
    state().cache = Cache{};
    // ScreenSize keeps its own lengths, which the pad checks read, so they are dropped as well.
    ScreenSize::forget();
}

bool DeviceType::IS_IPAD()
{
    return once(state().cache.isPad, [] { return idiomIsPad(); });
}

bool DeviceType::IS_IPHONE()
{
    return once(state().cache.isPhone, [] { return currentEnvironment().idiom == Idiom::phone; });
}

bool DeviceType::IS_RETINA()
{
    // A scale of 1.5 counts as false; only 2 and above count as true.
    return once(state().cache.isRetina, [] { return currentEnvironment().screenScale >= 2; });
}

int DeviceType::SCREEN_WIDTH()
{
    // The cast truncates, so a width of 1024.7 gives 1024.
    return once(state().cache.width, [] { return static_cast<int>(currentEnvironment().screenBounds.width()); });
}

int DeviceType::SCREEN_HEIGHT()
{
    return once(state().cache.height, [] { return static_cast<int>(currentEnvironment().screenBounds.height()); });
}

int DeviceType::SCREEN_MAX_LENGTH()
{
    return once(state().cache.maxLength, [] { return std::max(SCREEN_WIDTH(), SCREEN_HEIGHT()); });
}

int DeviceType::SCREEN_MIN_LENGTH()
{
    return once(state().cache.minLength, [] { return std::min(SCREEN_WIDTH(), SCREEN_HEIGHT()); });
}

bool DeviceType::IS_IPHONE_4_OR_LESS()
{
    // Each phone class is an exact length of the longer side, except this one, which takes every
    // length below 568.
    return once(state().cache.isPhone4OrLess, [] { return IS_IPHONE() && SCREEN_MAX_LENGTH() < 568; });
}

bool DeviceType::IS_IPHONE_5()
{
    return once(state().cache.isPhone5, [] { return IS_IPHONE() && SCREEN_MAX_LENGTH() == 568; });
}

bool DeviceType::IS_IPHONE_6()
{
    return once(state().cache.isPhone6, [] { return IS_IPHONE() && SCREEN_MAX_LENGTH() == 667; });
}

bool DeviceType::IS_IPHONE_678PLUS()
{
    return once(state().cache.isPhone678Plus, [] { return IS_IPHONE() && SCREEN_MAX_LENGTH() == 736; });
}

bool DeviceType::IS_IPHONE_X()
{
    return once(state().cache.isPhoneX, [] { return IS_IPHONE() && SCREEN_MAX_LENGTH() == 812; });
}

bool DeviceType::IS_IPAD_MINI()
{
    // The pad classes read ScreenSize's longer side, not this file's. For example, 1112 makes only
    // IS_IPAD_PRO_SMALLER true among the pad classes.
    return once(state().cache.isPadMini, [] { return idiomIsPad() && ScreenSize::SCREEN_MAX_LENGTH() < 1024; });
}

bool DeviceType::IS_IPAD_REGULAR()
{
    return once(state().cache.isPadRegular, [] { return idiomIsPad() && ScreenSize::SCREEN_MAX_LENGTH() == 1024; });
}

bool DeviceType::IS_IPAD_PRO_SMALLER()
{
    return once(state().cache.isPadProSmaller, [] { return idiomIsPad() && ScreenSize::SCREEN_MAX_LENGTH() == 1112; });
}

bool DeviceType::IS_IPAD_PRO()
{
    return once(state().cache.isPadPro, [] { return idiomIsPad() && ScreenSize::SCREEN_MAX_LENGTH() == 1366; });
}
