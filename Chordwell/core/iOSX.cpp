/*
 * Asks Qt for the primary screen's device pixel ratio on every call, with no caching.
 */
#include "Chordwell/core/iOSX.h"

#include <QGuiApplication>
#include <QScreen>

double iOSX::screenContentScale() const
{
    const QScreen* screen = QGuiApplication::primaryScreen();
    return screen ? screen->devicePixelRatio() : 1.0;
}
