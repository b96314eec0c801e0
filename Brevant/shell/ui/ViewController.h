#pragma once
#include "Platform/ui/Screen.h"

#include <QLabel>
#include <QPointer>
#include <memory>

class QRVProgressRelay;

// The launch screen: brings the song storage up to date before the main
// screen opens. It imports the preloaded song book when its version is newer
// than the one imported before, rebuilds the song catalogue, shows each
// step's progress, and then shows the what's-new pages (first run of a new
// version) or hands the window to the controller manager.
class ViewController : public plat::Screen {
    Q_OBJECT
public:
    explicit ViewController(QWidget* parent = nullptr);
    ~ViewController() override;

    bool isFirstRunNewVersion = false;
    QPointer<QLabel> infoLabel;
    bool launching = true;

    static QString preloadedBookKey() { return QStringLiteral("preloadedBookVersion"); }
    static QString firstRunSongID() { return QStringLiteral("IqGDr3MhZJ5DFpMWTi0u"); }

    void progressText(const QString& text);
    void progressStage(qint64 stage);
    void startPreloadedBookImport();
    void runBookImportStep(const QString& resource);
    static void importPreloadedBookIfNewer(const std::shared_ptr<QRVProgressRelay>& relay, bool force);
    void rebuildCatalogueInBackground();
    void finishLaunch();

protected:
    void viewDidLoad() override;
    void viewDidAppear(bool animated) override;

private:
    std::shared_ptr<QRVProgressRelay> relay;
    bool finished = false;
};
