#pragma once
#include <QtGlobal>

// One row of a substitution table of the reharmonisation: the technique whose
// table it belongs to, the map function it applies to and the function the
// technique puts in its place or before it.
struct QRVReharmSubstitution {
    qint64 tipo = 0;
    qint64 originalFunctionID = 0;
    qint64 substituteFunctionID = 0;

    bool operator==(const QRVReharmSubstitution& other) const = default;
};
