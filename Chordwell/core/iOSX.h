#pragma once

// Facts about the device the program runs on.
class iOSX {
public:
    iOSX() = default;
    // The main screen's scale factor (points to pixels); 1 without a screen.
    double screenContentScale() const;
};
