#pragma once
#include <QtGlobal>

// What the map's menu cells tell the screen that hosts the map (the main
// screen): the requirements the map cells use.
class QRVMapChangesDelegate {
public:
    virtual ~QRVMapChangesDelegate() = default;
    virtual void mapChordColorsChanged() = 0;
    virtual void mapColorThemeChanged() = 0;
    virtual void mapLevelChanged() = 0;
    virtual void mapFunctionMoved(qint64 index, double relX, double relY) = 0;
};
