/*
 * Returns the primary screen's device pixel ratio, falling back to 1 when there is no GUI
 * application or no screen.
 */
#include "Chordwell/notation/QRVMainScreen.h"

#include <QGuiApplication>
#include <QScreen>

double mainScreenScale()
{
    if (!qGuiApp)
        return 1.0;
    const QScreen* screen = QGuiApplication::primaryScreen();
    return screen ? screen->devicePixelRatio() : 1.0;
}
