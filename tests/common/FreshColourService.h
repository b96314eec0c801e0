#pragma once
#include "Chordwell/settings/QRVColor.h"
#include "Chordwell/settings/QRVColorGlobalSettings.h"
#include "Chordwell/settings/QRVColorThemes.h"

namespace testenv {

// The shared colour service, its theme list and its theme index are made on
// first use, from the store and the resources of that moment, and live for
// the whole process. A test that needs them as a first use would make them
// (after it set the store and BREVANT_RESOURCES) holds this guard: it puts
// newly made ones in their place, and at its end gives back the ones the
// process had, so its themes and edits stay with the test.
class FreshColourService {
public:
    FreshColourService()
        : savedSettings(QRVColorGlobalSettings::sharedColorGlobalSettings())
        , savedThemes(std::move(QRVColorThemes::sharedColorThemes()))
        , savedService(QRVColor::sharedQRVColor())
    {
        QRVColorGlobalSettings::sharedColorGlobalSettings() = QRVColorGlobalSettings();
        QRVColorThemes::sharedColorThemes() = QRVColorThemes();
        QRVColor::sharedQRVColor() = QRVColor();
    }

    ~FreshColourService()
    {
        QRVColorGlobalSettings::sharedColorGlobalSettings() = savedSettings;
        QRVColorThemes::sharedColorThemes() = std::move(savedThemes);
        QRVColor::sharedQRVColor() = savedService;
    }

    FreshColourService(const FreshColourService&) = delete;
    FreshColourService& operator=(const FreshColourService&) = delete;

private:
    QRVColorGlobalSettings savedSettings;
    QRVColorThemes savedThemes;
    QRVColor savedService;
};

} // namespace testenv
