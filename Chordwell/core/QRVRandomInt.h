#pragma once
#include <QtGlobal>

// Uniform random integers.
class QRVRandomInt {
public:
    QRVRandomInt() = default;
    // From `between` to `and_`, both included (bounds given the wrong way
    // round are taken in order).
    qint64 random(qint64 between, qint64 and_) const;
};
