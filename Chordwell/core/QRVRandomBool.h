#pragma once

// Random Booleans from a uniform draw in 0...99.
class QRVRandomBool {
public:
    QRVRandomBool() = default;
    bool evenOdds() const;    // draw > 50: true 49 times in 100
    bool falseBiased() const; // draw > 80: true 19 times in 100
    bool trueBiased() const;  // draw > 20: true 79 times in 100
};
