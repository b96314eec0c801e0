#pragma once
#include <QtGlobal>

// A key: the root's pitch class, the accidental of its spelling and whether it
// is minor. Defaults name C major.
struct QRVMapKeySharpsMinor {
    qint64 rootMod12 = 0;
    qint64 accID = 0;
    bool mapIsInMinor = false;

    QRVMapKeySharpsMinor() = default;
    // Stores the root and mode as given; a natural root is always stored with
    // accidental 0, a black-key root keeps the accidental it was given.
    QRVMapKeySharpsMinor(qint64 rootMod12, qint64 accID, bool mapIsInMinor);

    // Whether the key may be written with sharps / flats. A root outside 0-11
    // is read as its pitch class.
    bool curKeyAllowsSharps() const;
    bool curKeyAllowsFlats() const;
    bool isSharps() const { return accID > 0; }
    bool isEqual(const QRVMapKeySharpsMinor& other) const;
};
