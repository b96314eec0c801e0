#pragma once
#include "Brevant/songs/QRVBookImporterExporter.h"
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
// and shows the launch screen; a file handed over from outside (or chosen in
// the share menu's import row) is imported when it is a MusicXML score, a
// chord chart or a song book, and one that cannot be says why in an alert;
// termination saves every settings object in a fixed order.
class AppDelegate : public plat::ApplicationDelegate {
public:
    AppDelegate();

    std::shared_ptr<QRVNotesCatalogueMaster> catMaster;
    std::shared_ptr<QRVMapaDataMaster> mapaDataMaster;
    std::shared_ptr<QRVMasterControllerManager> vcManager;
    QRVGroovesMaster& groovesMaster;
    QRVHelpTipsMaster& helpTipMaster;
    QRVCondutorGlobalSettings& conductorGS;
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
    // progress, then an alert says how many songs came in and which were
    // skipped and why.
    bool applicationOpen(const QString& path);
    void applicationOpenFile(plat::Application&, const QString& path) override { applicationOpen(path); }
    // The message of a book refused for its size.
    static QString bookTooLargeMessage(const QString& fileName, qint64 songs);
    // The message under "Cannot Open File": the file, the importer's reason,
    // and for a file of no kind the program takes, the kinds it takes.
    static QString cannotOpenMessage(const QString& fileName, const QString& reason, bool unknownKind);
    // The message after a song book import: how many songs came in and each
    // song skipped with its reason (the first ten; the rest are counted).
    static QString bookImportedMessage(const QString& fileName, qint64 written, qint64 read,
                                       const std::vector<QRVBookImporterExporter::SkippedSong>& skipped);

    // Why a song book that gave no song cannot be opened: it holds none, its
    // songs could not be read (each with its reason) or not be saved.
    static QString nothingImportedReason(qint64 read,
                                         const std::vector<QRVBookImporterExporter::SkippedSong>& skipped);

    // What termination saves, in its order.
    struct SaveStep {
        QString name;
        std::function<void()> save;
    };
    std::vector<SaveStep> terminationSaves();

    // What a file from outside holds.
    enum class OutsideFile { musicXML, songBook, chartText, other };
    static OutsideFile kindOfFile(const QString& path);
    // Why a file from outside of that kind cannot be imported, in the words
    // of the importer that reads it (the MusicXML reader for scores and for
    // files of no kind); empty when it can be, and for song books and chart
    // texts, whose own import says why.
    static QString importFailure(const QString& path, OutsideFile kind);

private:
    static void openFromOutside(const QString& path);
    static void routeOpenedFile(const QString& path, OutsideFile kind, const QString& failure);
    // Opens the chord-chart input on the file waiting in the inbox, the same
    // way for a file named on the command line, dropped on the window or
    // chosen in the share menu.
    static void handOverWaitingFile();
    static void importOpenedBook(const QString& path);
    static void showImportProgress(const QString& text, bool running);
};
