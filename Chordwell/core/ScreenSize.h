#pragma once

// The main screen's bounds, each value computed once on first use from the
// bounds at that moment (so they keep the orientation of that moment).
class ScreenSize {
public:
    ScreenSize() = delete;

    static double SCREEN_WIDTH();
    static double SCREEN_HEIGHT();
    static double SCREEN_MAX_LENGTH();
    static double SCREEN_MIN_LENGTH();

private:
    friend class DeviceType;
    // Forgets the computed values (the device was replaced).
    static void forget();
};
