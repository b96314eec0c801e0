#include "Brevant/shell/BrevantLauncher.h"

#include "Chordwell/structures/QRVNotesCatalogueMaster.h"
#include "Chordwell/core/QRVFontGlyphs.h"
#include "Chordwell/settings/QRVGlobalMusicSettings.h"
#include "Chordwell/structures/QRVStoredStructureChordPairs.h"
#include "Platform/foundation/UserDefaults.h"
#include "Platform/foundation/Console.h"
#include "Platform/ui/Application.h"
#include "Platform/ui/MainWindow.h"
#include "Platform/ui/Screen.h"

BrevantLauncher::BrevantLauncher()
{
    // Notation and chord texts draw in substitute fonts through these tables.
    QRVFontGlyphs::install();
    // The catalogue comes first: reading it fills the pair database.
    const auto catalogue = QRVNotesCatalogueMaster::sharedCatalogMaster();
    plat::Console::log(QStringLiteral("Stored-notes catalogue: %1 degree notes, %2 chord-scale pairs")
                           .arg(catalogue->allDegreeNotes.size())
                           .arg(QRVStoredStructureChordPairs::sharedStoredStChordPairs().pairs.size()));
    QRVGlobalMusicSettings::sharedGlobalMusicSettings();
}

void BrevantLauncher::applicationDidFinishLaunching(plat::Application& application)
{
    application.window()->setRootScreen(new plat::Screen);
}

void BrevantLauncher::applicationWillTerminate(plat::Application&)
{
    // The music settings save the spelling settings' keys first, then their own.
    QRVGlobalMusicSettings::sharedGlobalMusicSettings()->saveDatos();
    plat::UserDefaults::standard().synchronize();
}
