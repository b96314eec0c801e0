#pragma once

// Random values on a grid of 101 evenly spaced steps.
class QRVRandomCGFloat {
public:
    QRVRandomCGFloat() = default;
    // between + (and_ - between) * k / 100 with k uniform in 0...100.
    double random(double between, double and_) const;
};
