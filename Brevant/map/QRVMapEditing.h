#pragma once
#include <QtGlobal>

// Editing the map itself (its label positions and cadence arrows) is for the
// map's authors: the editing cells show only while BREVANT_MAP_EDIT is set.
struct QRVMapEditing {
    // Whether the map-editing cells are asked for (read on every call).
    static bool requested() { return !qEnvironmentVariableIsEmpty("BREVANT_MAP_EDIT"); }
};
