#pragma once
#include <QSizeF>
#include <optional>

// The device class: interface idiom and main-screen size classes, each
// computed once on first use and kept. The desktop counts as the tablet
// idiom; a replacement device can be installed for phone layouts and tests.
class DeviceType {
public:
    DeviceType() = delete;

    enum class Idiom { phone, pad };

    // What the class rules read from the running device.
    struct Environment {
        Idiom idiom = Idiom::pad;
        QSizeF screenBounds;
        double screenScale = 1;
    };

    static bool IS_IPAD();
    static bool IS_IPHONE();
    static bool IS_RETINA();
    // Main-screen bounds truncated toward zero.
    static int SCREEN_WIDTH();
    static int SCREEN_HEIGHT();
    static int SCREEN_MAX_LENGTH();
    static int SCREEN_MIN_LENGTH();

    // Phone classes (compare DeviceType::SCREEN_MAX_LENGTH).
    static bool IS_IPHONE_4_OR_LESS();
    static bool IS_IPHONE_5();
    static bool IS_IPHONE_6();
    static bool IS_IPHONE_678PLUS();
    static bool IS_IPHONE_X();
    // Tablet classes (ask the idiom afresh, compare ScreenSize::SCREEN_MAX_LENGTH).
    static bool IS_IPAD_MINI();
    static bool IS_IPAD_REGULAR();
    static bool IS_IPAD_PRO_SMALLER();
    static bool IS_IPAD_PRO();

    // The running device as the rules see it: the installed replacement, or
    // the tablet idiom with the primary screen's bounds and scale.
    static Environment currentEnvironment();
    // Installs (or, with nullopt, removes) a replacement device and forgets
    // every value computed so far here and in ScreenSize.
    static void overrideEnvironment(std::optional<Environment> environment);
};
