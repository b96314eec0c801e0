#pragma once

class QRVMapChangesDelegate;

// A screen whose controls change the map (the map menu): whoever shows it
// says who hears of the changes, without knowing the screen's class.
class QRVMapChangesReporter {
public:
    virtual ~QRVMapChangesReporter() = default;
    virtual void setMapChangesDelegate(QRVMapChangesDelegate* delegate) = 0;
};
