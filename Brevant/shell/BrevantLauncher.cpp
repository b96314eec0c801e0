#include "Brevant/shell/BrevantLauncher.h"

#include "Chordwell/pitch/QRVNotesCatalogueMaster.h"
#include "Chordwell/structures/QRVStoredStructureChordPairs.h"
#include "Platform/foundation/Console.h"
#include "Platform/ui/Application.h"
#include "Platform/ui/MainWindow.h"
#include "Platform/ui/Screen.h"

BrevantLauncher::BrevantLauncher()
{
    // The catalogue comes first: reading it fills the pair database.
    const auto catalogue = QRVNotesCatalogueMaster::sharedCatalogMaster();
    plat::Console::log(QStringLiteral("Stored-notes catalogue: %1 degree notes, %2 chord-scale pairs")
                           .arg(catalogue->allDegreeNotes.size())
                           .arg(QRVStoredStructureChordPairs::sharedStoredStChordPairs().pairs.size()));
}

void BrevantLauncher::applicationDidFinishLaunching(plat::Application& application)
{
    application.window()->setRootScreen(new plat::Screen);
}
