#pragma once
#include "Platform/ui/ApplicationDelegate.h"

#include <QString>
#include <functional>
#include <memory>
#include <vector>

class QRVBRVColorMaster;
class QRVCondutorGlobalSettings;
class QRVGlobalMusicSettings;
class QRVGmsExtension;
class QRVGroovesMaster;
class QRVHelpTipsMaster;
class QRVMapaDataMaster;
class QRVMasterControllerManager;
class QRVNotesCatalogueMaster;
class QRVPairVoicingsMaster;
class QRVSlashStaffViewSettigs;
class QRVStatusMaster;

// Starts and ends the program. Creating it registers the program's name,
// version, bundle and screens, and creates the application-wide shared
// objects in a fixed order; launch-finished creates the controller manager
// and shows the launch screen; a file handed over from outside is imported
// when it is a MusicXML score or a song book; termination saves every
// settings object in a fixed order.
class AppDelegate : public plat::ApplicationDelegate {
public:
    AppDelegate();

    std::shared_ptr<QRVNotesCatalogueMaster> catMaster;
    std::shared_ptr<QRVMapaDataMaster> mapaDataMaster;
    std::shared_ptr<QRVMasterControllerManager> vcManager;
    QRVGroovesMaster& groovesMaster;
    QRVHelpTipsMaster& helpTipMaster;
    QRVCondutorGlobalSettings& conductorGS;
    std::shared_ptr<QRVPairVoicingsMaster> pairVoicingsMaster;
    QRVGmsExtension& gmsExtension;
    std::shared_ptr<QRVGlobalMusicSettings> gms;
    QRVSlashStaffViewSettigs& sss;
    QRVBRVColorMaster& colorMaster;
    QRVStatusMaster& statusMaster;

    void applicationDidFinishLaunching(plat::Application& application) override;
    void applicationWillTerminate(plat::Application& application) override;
    // A file handed over from outside. Always true. The file is read and a
    // song book imported on the serial queue after the work queued before it
    // (the launch's own import); the window stays responsive and shows the
    // progress.
    bool applicationOpen(const QString& path);
    void applicationOpenFile(plat::Application&, const QString& path) override { applicationOpen(path); }
    // The message of a book refused for its size.
    static QString bookTooLargeMessage(const QString& fileName, qint64 songs);

    // What termination saves, in its order.
    struct SaveStep {
        QString name;
        std::function<void()> save;
    };
    std::vector<SaveStep> terminationSaves();

    // What a file from outside holds.
    enum class OutsideFile { musicXML, songBook, chartText, other };
    static OutsideFile kindOfFile(const QString& path);

private:
    static void routeOpenedFile(const QString& path, OutsideFile kind);
    static void importOpenedBook(const QString& path);
    static void showImportProgress(const QString& text, bool running);
};
