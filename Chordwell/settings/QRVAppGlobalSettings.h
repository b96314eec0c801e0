#pragma once
#include "Chordwell/core/QRVUpwardLink.h"

#include <QString>
#include <memory>

class QRVData;
class QRVGlobalMMSettings;
class QRVColorGlobalSettings;
class QRVGlobalRhythmSettings;

// The framework's other settings singletons in one bundle, with the name of
// the structures file and the clef of the main staff. It never writes the
// store.
class QRVAppGlobalSettings {
public:
    // Takes the shared data utility, spelling settings (creating and loading
    // them), colour settings and rhythm settings (creating and loading them);
    // the clef comes from "mainCircleStaffIsTreble" when the store holds it.
    QRVAppGlobalSettings();

    // The one instance, created on first use.
    static QRVAppGlobalSettings& sharedAppGlobalSettings();
    // The shared rhythm settings, which live above the settings folder (in
    // notation); their source installs this link.
    static QRVUpwardLink<QRVGlobalRhythmSettings*>& rhythmSettingsLink();

    QRVData* datix;
    std::shared_ptr<QRVGlobalMMSettings> mmGs;
    QRVColorGlobalSettings* cgs;
    QRVGlobalRhythmSettings* grms;
    QString structuresXMLName = QStringLiteral("mcircleall");
    bool mainCircleStaffIsTreble = true;
};
