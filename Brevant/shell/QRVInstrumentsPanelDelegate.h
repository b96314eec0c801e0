#pragma once

// Panels loaded into the main screen's split: the panels menu asks the main
// screen to load one, and hears which panel is on top.
class QRVInstrumentsPanelDelegate {
public:
    virtual ~QRVInstrumentsPanelDelegate() = default;
    virtual void loadPanelOnTop(int controllerID) = 0;
    virtual void loadPanelOnBottom(int controllerID) = 0;
    virtual void panelWasLoaded(int controllerID) = 0;
};
