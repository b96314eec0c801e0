#include "Brevant/shell/BrevantLauncher.h"

#include "Brevant/map/QRVCustomMapPairMaster.h"
#include "Brevant/map/QRVMapaDataMaster.h"
#include "Brevant/playback/QRVConductor.h"
#include "Brevant/playback/QRVCondutorGlobalSettings.h"
#include "Brevant/shell/BrevantRegistration.h"
#include "Brevant/shell/QRVGmsExtension.h"
#include "Brevant/shell/QRVHelpTipsMaster.h"
#include "Brevant/slashstaff/QRVSlashStaffViewSettigs.h"
#include "Brevant/songs/QRVStatusMaster.h"
#include "Chordwell/structures/QRVNotesCatalogueMaster.h"
#include "Chordwell/core/QRVFontGlyphs.h"
#include "Platform/audio/SoundEngine.h"
#include "Chordwell/settings/QRVGlobalMusicSettings.h"
#include "Chordwell/structures/QRVStoredStructureChordPairs.h"
#include "Platform/foundation/UserDefaults.h"
#include "Platform/foundation/Console.h"
#include "Platform/ui/Application.h"
#include "Platform/ui/MainWindow.h"
#include "Platform/ui/Screen.h"

BrevantLauncher::BrevantLauncher()
{
    // The program's name, version and bundle, before anything reads them.
    BrevantRegistration::registerWithPlatform();
    // Notation and chord texts draw in substitute fonts through these tables.
    QRVFontGlyphs::install();
    // The catalogue comes first: reading it fills the pair database.
    const auto catalogue = QRVNotesCatalogueMaster::sharedCatalogMaster();
    plat::Console::log(QStringLiteral("Stored-notes catalogue: %1 degree notes, %2 chord-scale pairs")
                           .arg(catalogue->allDegreeNotes.size())
                           .arg(QRVStoredStructureChordPairs::sharedStoredStChordPairs().pairs.size()));
    // The function map next; its functions get their chord-scale pairs from
    // the style map the status names.
    const auto map = QRVMapaDataMaster::sharedMapaDataMaster();
    QRVGlobalMusicSettings::sharedGlobalMusicSettings();
    // Defaults only: the stored playback settings are read when the playback
    // engine is first created.
    QRVCondutorGlobalSettings::shared();
    // The tips switch as the user left it.
    QRVHelpTipsMaster::sharedHelpTipsMaster();
    // The status comes last of the shared objects.
    const QRVStatusMaster& status = QRVStatusMaster::sharedStatusMaster();
    QRVCustomMapPairMaster::shared().loadMap(status.curMapaName());
    plat::Console::log(QStringLiteral("Function map: %1 functions, map style %2 (%3)")
                           .arg(map->simpleFunctionsArray.size())
                           .arg(status.curMapaName(), status.mapasXMLNameToNameDict.value(status.curMapaName())));
}

void BrevantLauncher::applicationDidFinishLaunching(plat::Application& application)
{
    application.window()->setRootScreen(new plat::Screen);
}

void BrevantLauncher::applicationWillTerminate(plat::Application&)
{
    // The music settings save the spelling settings' keys first, then their own.
    QRVGlobalMusicSettings::sharedGlobalMusicSettings()->saveDatos();
    QRVCondutorGlobalSettings::shared().save();
    QRVSlashStaffViewSettigs::sharedSlashStaffViewSettigs().save();
    QRVStatusMaster::sharedStatusMaster().savePreferences();
    // The split of the main screen and the help-tips switch.
    plat::UserDefaults& defaults = plat::UserDefaults::standard();
    defaults.setDouble(QStringLiteral("splitTopPercentageHeight"), QRVGmsExtension::shared().splitTopPercentageHeight);
    defaults.setBool(QStringLiteral("helpTipsIsOn"), QRVHelpTipsMaster::sharedHelpTipsMaster().helpTipsIsOn);
    defaults.synchronize();
    // The audio thread ends before the process tears its objects down.
    if (auto conductor = QRVConductor::sharedIfCreated())
        conductor->soundEngine().stop();
}
