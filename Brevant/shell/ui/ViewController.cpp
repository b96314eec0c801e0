#include "Brevant/shell/ui/ViewController.h"

#include "Brevant/shell/ui/QRVMasterControllerManager.h"
#include "Brevant/shell/ui/QRVPageControlManagerViewController.h"
#include "Brevant/shell/QRVProgressRelay.h"
#include "Brevant/settings/QRVSlashStaffViewSettigs.h"
#include "Brevant/slashstaff/QRVStaffPreferencesTemplates.h"
#include "Brevant/songs/QRVBookImporterExporter.h"
#include "Brevant/songs/QRVProgressionsCatalogue.h"
#include "Chordwell/settings/QRVGlobalMusicSettings.h"
#include "Platform/foundation/Console.h"
#include "Platform/foundation/Dispatch.h"

#include <QVBoxLayout>

ViewController::ViewController(QWidget* parent)
    : plat::Screen(parent)
    , relay(std::make_shared<QRVProgressRelay>())
{
    setObjectName(QStringLiteral("ViewController"));
    setAutoFillBackground(true);
    QPalette palette = this->palette();
    palette.setColor(QPalette::Window, QColor(24, 24, 24));
    setPalette(palette);
    auto* column = new QVBoxLayout(this);
    auto* title = new QLabel(QStringLiteral("Brevant"), this);
    title->setAlignment(Qt::AlignCenter);
    title->setStyleSheet(QStringLiteral("color: white; font-size: 34px; font-weight: 700;"));
    infoLabel = new QLabel(this);
    infoLabel->setObjectName(QStringLiteral("infoLabel"));
    infoLabel->setAlignment(Qt::AlignCenter);
    infoLabel->setStyleSheet(QStringLiteral("color: #bbbbbb; font-size: 14px;"));
    column->addStretch(1);
    column->addWidget(title);
    column->addWidget(infoLabel);
    column->addStretch(1);
    // The jobs report from their queue; the label changes on the main queue.
    QPointer<ViewController> self(this);
    relay->setHandlers(
        [self](const QString& text) {
            if (self)
                self->progressText(text);
        },
        [self](qint64 stage) {
            if (self)
                self->progressStage(stage);
        });
}

ViewController::~ViewController()
{
    relay->clearHandlers();
}

void ViewController::viewDidLoad()
{
    infoLabel->setText(QStringLiteral("Starting..."));
    QRVMasterControllerManager& manager = QRVMasterControllerManager::sharedManager();
    isFirstRunNewVersion = manager.checkIfNewVersion();
    plat::Console::log(QStringLiteral("isFirstRunNewVersion: ") +
                       (isFirstRunNewVersion ? QStringLiteral("True") : QStringLiteral("False")));
}

void ViewController::viewDidAppear(bool)
{
    if (!launching)
        return;
    launching = false;
    startPreloadedBookImport();
}

void ViewController::startPreloadedBookImport()
{
    runBookImportStep(QStringLiteral("preloaded"));
}

void ViewController::runBookImportStep(const QString&)
{
    // The job holds what it reports to, not the screen: the screen may go
    // (the program quits) while the book is read on the queue.
    const std::shared_ptr<QRVProgressRelay> progress = relay;
    plat::Dispatch::appQueueAsync([progress] { importPreloadedBookIfNewer(progress, false); });
}

void ViewController::importPreloadedBookIfNewer(const std::shared_ptr<QRVProgressRelay>& relay, bool force)
{
    // An importer of its own: a book opened from outside is imported on the
    // same queue with another one, before or after this one.
    QRVBookImporterExporter importer;
    importer.delegate = relay;
    importer.importBookIfNewer(preloadedBookKey(), QStringLiteral("Preloaded Songs"), QStringLiteral("preloaded"), 0,
                               force);
}

void ViewController::progressText(const QString& text)
{
    QPointer<QLabel> label = infoLabel;
    plat::Dispatch::mainAsync([label, text] {
        if (label)
            label->setText(text);
    });
}

void ViewController::progressStage(qint64 stage)
{
    QPointer<ViewController> self(this);
    if (stage == 0) {
        rebuildCatalogueInBackground();
        return;
    }
    if (stage == 1)
        plat::Console::log(QStringLiteral("Finished rebuilding catalog."));
    plat::Dispatch::mainAsync([self] {
        if (self)
            self->finishLaunch();
    });
}

void ViewController::rebuildCatalogueInBackground()
{
    QRVProgressionsCatalogue::sharedProgressionsCatalogue().delegate = relay;
    QPointer<ViewController> self(this);
    plat::Dispatch::appQueueAsync([self] {
        QRVProgressionsCatalogue& catalogue = QRVProgressionsCatalogue::sharedProgressionsCatalogue();
        // Songs that did not change since the last rebuild keep the
        // catalogue read at its creation.
        catalogue.rebuildCatalogueIfChanged(true);
        // An empty storage ends the rebuild on its no-songs message without a
        // stage: the launch goes on to the main screen's empty state.
        plat::Dispatch::mainAsync([self] {
            if (self && QRVProgressionsCatalogue::sharedProgressionsCatalogue().songsList.empty())
                self->finishLaunch();
        });
    });
}

void ViewController::finishLaunch()
{
    if (finished)
        return;
    finished = true;
    if (isFirstRunNewVersion) {
        plat::Console::log(QStringLiteral("Is the first time running this version of the app. Importing staff "
                                          "preferences and show the what's new"));
        plat::Console::log(QStringLiteral("---"));
        QRVSlashStaffViewSettigs::sharedSlashStaffViewSettigs().curProgressionCatID = firstRunSongID();
        QRVGlobalMusicSettings::sharedGlobalMusicSettings()->hideFunctionsNotInProgression = true;
        // The built-in staff templates of this version replace the old ones;
        // the user's presets stay.
        auto& templates = QRVStaffPreferencesTemplates::sharedStaffPreferencesTemplates();
        templates.removeAllTemplateFiles();
        templates.loadBundledTemplates();
        templates.loadTemplateFiles();
        templates.applyCurrentTemplate();
        progressText(QStringLiteral("Loading UI.."));
        auto* pager = new QRVPageControlManagerViewController;
        pager->pagesListID = 0;
        pager->setModalPresentationStyle(plat::Screen::PresentationStyle::FullScreen);
        present(pager, true);
        return;
    }
    dismiss(true, [] { QRVMasterControllerManager::sharedManager().showRootAfterDelay(1); });
}
