#include "Brevant/shell/ui/AppDelegate.h"

#include "Brevant/controls/ui/QRVHelpTipsMaster.h"
#include "Brevant/input/QRVMusicXmlParser.h"
#include "Brevant/input/ui/QRVBRVInputKeyboardViewController.h"
#include "Brevant/map/QRVBRVColorMaster.h"
#include "Brevant/map/QRVCustomMapPairMaster.h"
#include "Brevant/map/QRVMapaDataMaster.h"
#include "Brevant/menus/ui/QRVImportTableViewCell.h"
#include "Brevant/playback/QRVConductor.h"
#include "Brevant/playback/QRVGroovesMaster.h"
#include "Brevant/playback/QRVLivePerformance.h"
#include "Brevant/playback/QRVPairVoicingsMaster.h"
#include "Brevant/playback/QRVSongStyles.h"
#include "Brevant/settings/QRVCondutorGlobalSettings.h"
#include "Brevant/settings/QRVSlashStaffViewSettigs.h"
#include "Brevant/shell/BrevantRegistration.h"
#include "Brevant/shell/QRVGmsExtension.h"
#include "Brevant/shell/QRVProgressRelay.h"
#include "Brevant/shell/ui/QRVMasterControllerManager.h"
#include "Brevant/shell/ui/QRVMasterViewController.h"
#include "Brevant/shell/ui/QRVScreenRegistry.h"
#include "Brevant/shell/ui/ViewController.h"
#include "Brevant/songs/QRVBookImporterExporter.h"
#include "Brevant/songs/QRVMusicXMLDetector.h"
#include "Brevant/songs/QRVProgressionPerformanceHeader.h"
#include "Brevant/songs/QRVProgressionsCatalogue.h"
#include "Brevant/songs/QRVStatusMaster.h"
#include "Brevant/songs/ui/QRVKeyboardTextMaster.h"
#include "Chordwell/core/QRVFontGlyphs.h"
#include "Chordwell/settings/QRVGlobalMusicSettings.h"
#include "Chordwell/structures/QRVNotesCatalogueMaster.h"
#include "Chordwell/structures/QRVStoredStructureChordPairs.h"
#include "Platform/audio/SoundEngine.h"
#include "Platform/foundation/Console.h"
#include "Platform/foundation/Dispatch.h"
#include "Platform/foundation/UserDefaults.h"
#include "Platform/foundation/XMLParser.h"
#include "Platform/ui/AlertPresenter.h"
#include "Platform/ui/Application.h"
#include "Platform/ui/MainWindow.h"

#include <QFile>
#include <QFileInfo>
#include <QLocale>
#include <QPointer>

// A score refused before it is copied is one the reader would refuse.
static_assert(QRVMusicXMLDetector::kMaxScoreBytes == QRVMusicXmlParser::kMaxFileBytes);

namespace {

// Registers the program with the platform before any shared object reads
// its bundle (a member initialiser runs before the body).
bool registerProgram()
{
    BrevantRegistration::registerWithPlatform();
    QRVFontGlyphs::install();
    QRVScreenRegistry::registerScreens();
    return true;
}

std::shared_ptr<QRVNotesCatalogueMaster> catalogueAfterRegistration()
{
    static const bool registered = registerProgram();
    (void)registered;
    return QRVNotesCatalogueMaster::sharedCatalogMaster();
}

// The root element of an XML file, read with the platform's parser (no DTD,
// no entity expansion, size limit).
class RootElement : public plat::XMLParserDelegate {
public:
    QString root;
    bool measure = false;
    void didStartElement(const QString& name, const QMap<QString, QString>&) override
    {
        if (root.isEmpty())
            root = name;
        if (name == QLatin1String("measure"))
            measure = true;
    }
};

// Whether the beginning of a file that the XML reader refused before its
// root names a song book's root (a book with a document type, or too large
// to be read, goes to the book import, which says why).
bool beginsAsSongBook(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    const QByteArray head = file.read(4096);
    return head.contains("<ps>") || head.contains("<ps ") || head.contains("<ps\n") || head.contains("<!DOCTYPE ps");
}

} // namespace

AppDelegate::AppDelegate()
    : catMaster(catalogueAfterRegistration())
    , mapaDataMaster(QRVMapaDataMaster::sharedMapaDataMaster())
    , groovesMaster(QRVGroovesMaster::sharedGroovesMaster())
    , helpTipMaster(QRVHelpTipsMaster::sharedHelpTipsMaster())
    , conductorGS(QRVCondutorGlobalSettings::shared())
    , gmsExtension(QRVGmsExtension::shared())
    , gms(QRVGlobalMusicSettings::sharedGlobalMusicSettings())
    , sss(QRVSlashStaffViewSettigs::sharedSlashStaffViewSettigs())
    , colorMaster(QRVBRVColorMaster::sharedColorMaster())
    , statusMaster(QRVStatusMaster::sharedStatusMaster())
{
    // Songs store the engine's part of how they were last played (voicing
    // player, added chords, groove) through this delegate: set before any
    // screen exists, so before any song is read or written.
    QRVProgressionPerformanceHeader::setLivePerformanceDelegate(&QRVLivePerformance::shared());
    plat::Console::log(QStringLiteral("Stored-notes catalogue: %1 degree notes, %2 chord-scale pairs")
                           .arg(catMaster->allDegreeNotes.size())
                           .arg(QRVStoredStructureChordPairs::sharedStoredStChordPairs().pairs.size()));
    QRVCustomMapPairMaster::shared().loadMap(statusMaster.curMapaName());
    // Whatever an earlier run left waiting for the chart input was read or
    // refused, or is stale: it must not fill the disk run after run.
    QRVMusicXMLDetector::emptyInbox();
    plat::Console::log(
        QStringLiteral("Function map: %1 functions, map style %2 (%3)")
            .arg(mapaDataMaster->simpleFunctionsArray.size())
            .arg(statusMaster.curMapaName(), statusMaster.mapasXMLNameToNameDict.value(statusMaster.curMapaName())));
}

void AppDelegate::applicationDidFinishLaunching(plat::Application& application)
{
    // The keyboard watcher follows the focus of text widgets (the desktop's
    // stand-in for the on-screen keyboard), so that the dismiss action first
    // ends text editing.
    QRVKeyboardTextMaster::shared().registerForKeyboardNotifications();
    QRVMasterControllerManager::sharedManager();
    vcManager = QRVMasterControllerManager::shared();
    // A file chosen in the share menu's import row goes where a file handed
    // over from outside goes, with the same messages.
    QRVImportTableViewCell::setFileOpener([](const QString& path) { openFromOutside(path); });
    // Stored at once: a run that ends without termination (a crash, a kill)
    // leaves it set for the next start to find.
    sss.appCrashed = true;
    sss.save();
    plat::UserDefaults::standard().synchronize();
    application.window()->setRootScreen(new ViewController);
}

AppDelegate::OutsideFile AppDelegate::kindOfFile(const QString& path)
{
    if (QRVMusicXMLDetector::isCompressedMusicXML(path))
        return OutsideFile::musicXML;
    RootElement reader;
    if (auto parser = plat::XMLParser::fromFile(path)) {
        // MusicXML files name the public DTD; nothing is fetched from it.
        parser->setAllowsPlainDocumentType(true);
        parser->setDelegate(&reader);
        parser->parse();
    }
    if (reader.measure)
        return OutsideFile::musicXML;
    if (reader.root == QLatin1String("ps") || (reader.root.isEmpty() && beginsAsSongBook(path)))
        return OutsideFile::songBook;
    // A chord chart typed as text.
    if (QFileInfo(path).suffix().toLower() == QLatin1String("txt") && QFileInfo(path).isFile())
        return OutsideFile::chartText;
    return OutsideFile::other;
}

bool AppDelegate::applicationOpen(const QString& path)
{
    openFromOutside(path);
    return true;
}

void AppDelegate::openFromOutside(const QString& path)
{
    // What the file holds is read on the serial queue (a book may be tens of
    // megabytes, read whole); the file is then routed on the main thread.
    // Files keep the order in which they came.
    plat::Dispatch::appQueueAsync([path] {
        const OutsideFile kind = kindOfFile(path);
        const QString failure = importFailure(path, kind);
        plat::Dispatch::mainAsync([path, kind, failure] { routeOpenedFile(path, kind, failure); });
    });
}

QString AppDelegate::importFailure(const QString& path, OutsideFile kind)
{
    // A chart or score waits in the inbox as a copy: its size and kind are
    // checked before anything is copied.
    if (kind == OutsideFile::musicXML || kind == OutsideFile::chartText) {
        const QString refusal = QRVMusicXMLDetector::refusalToKeep(path);
        if (!refusal.isEmpty())
            return refusal;
    }
    if (kind != OutsideFile::musicXML && kind != OutsideFile::other)
        return QString();
    // The score is read as the chart input reads it, by a reader of its own
    // (this runs on the serial queue) that matches no song style.
    QRVSongStyles noStyles{QRVSongStyles::Empty{}};
    QRVMusicXmlParser reader;
    reader.setSongStyles(&noStyles);
    if (reader.parse(path))
        return kind == OutsideFile::other ? QStringLiteral("It is no MusicXML score, chord chart or song book.")
                                          : QString();
    return reader.failureReason();
}

QString AppDelegate::cannotOpenMessage(const QString& fileName, const QString& reason, bool unknownKind)
{
    QString message = QStringLiteral("“%1” could not be imported. %2").arg(fileName, reason);
    if (unknownKind)
        message +=
            QStringLiteral("\n\nBrevant opens MusicXML scores, chord charts (.txt) and Brevant song books only.");
    return message;
}

namespace {

void presentCannotOpen(const QString& path, const QString& reason, bool unknownKind)
{
    plat::Alert alert(QStringLiteral("Cannot Open File"),
                      AppDelegate::cannotOpenMessage(QFileInfo(path).fileName(), reason, unknownKind));
    alert.addAction(QStringLiteral("OK"), plat::AlertAction::Style::Default);
    plat::AlertPresenter::present(alert);
}

} // namespace

void AppDelegate::routeOpenedFile(const QString& path, OutsideFile kind, const QString& failure)
{
    QRVMusicXMLDetector& detector = QRVMusicXMLDetector::sharedMusicXMLDetector();
    detector.isMusicXML = false;
    if (!failure.isEmpty()) {
        presentCannotOpen(path, failure, kind == OutsideFile::other);
        return;
    }
    switch (kind) {
    case OutsideFile::musicXML:
    case OutsideFile::chartText: {
        detector.isMusicXML = kind == OutsideFile::musicXML;
        // A private copy waits in the program's storage for the chart input.
        // A file that changed since it was checked, or a copy that cannot be
        // made, is said on screen, and no file that waited before is handed
        // over in its place.
        if (!detector.keepForImport(path)) {
            const QString refusal = QRVMusicXMLDetector::refusalToKeep(path);
            presentCannotOpen(path,
                              refusal.isEmpty() ? QStringLiteral("It could not be copied into the program's storage.")
                                                : refusal,
                              false);
            break;
        }
        handOverWaitingFile();
        break;
    }
    case OutsideFile::songBook:
        importOpenedBook(path);
        break;
    case OutsideFile::other:
        // Always with a failure, shown above.
        break;
    }
}

void AppDelegate::handOverWaitingFile()
{
    // Before the main screen shows, the file waits: the main screen takes
    // it when it opens the current song.
    const auto manager = QRVMasterControllerManager::shared();
    if (!manager || !manager->openControllerIDs[1])
        return;
    auto* main = qobject_cast<QRVMasterViewController*>(manager->masterVC());
    if (!main)
        return;
    plat::Screen* shown = main->presentedScreen();
    if (!shown) {
        main->startMusicXMLImport();
        return;
    }
    // The chart input open already reads the file in place of its chart.
    if (auto* input = qobject_cast<QRVBRVInputKeyboardViewController*>(shown)) {
        input->takeWaitingFile();
        return;
    }
    // Another screen over the main screen (a chart being printed, the
    // scanner) gives way to the chart input.
    QPointer<QRVMasterViewController> guard(main);
    shown->dismiss(false, [guard] {
        if (guard)
            guard->startMusicXMLImport();
    });
}

namespace {

// Each song skipped with its reason, the first ten; the rest are counted.
QString skippedSongsLines(const std::vector<QRVBookImporterExporter::SkippedSong>& skipped)
{
    if (skipped.empty())
        return QString();
    const QLocale locale(QLocale::English);
    QString lines = QStringLiteral("\n\nSkipped:");
    constexpr size_t shown = 10;
    for (size_t i = 0; i < std::min(shown, skipped.size()); ++i) {
        const auto& song = skipped[i];
        lines += QStringLiteral("\nSong %1").arg(locale.toString(song.number));
        if (!song.title.isEmpty())
            lines += QStringLiteral(" “%1”").arg(song.title);
        lines += QStringLiteral(": ") + song.reason;
    }
    if (skipped.size() > shown)
        lines += QStringLiteral("\n... and %1 more.").arg(locale.toString(qint64(skipped.size() - shown)));
    return lines;
}

} // namespace

QString AppDelegate::bookImportedMessage(const QString& fileName, qint64 written, qint64 read,
                                         const std::vector<QRVBookImporterExporter::SkippedSong>& skipped)
{
    const QLocale locale(QLocale::English);
    const qint64 songs = read + qint64(skipped.size());
    if (songs == 0)
        return QStringLiteral("“%1” holds no songs. Nothing was imported.").arg(fileName);
    const QString count = locale.toString(written);
    QString message = skipped.empty() && written == read
        ? QStringLiteral("%1 %2 of “%3” imported.")
              .arg(count, written == 1 ? QStringLiteral("song") : QStringLiteral("songs"), fileName)
        : QStringLiteral("%1 of the %2 songs of “%3” imported.").arg(count, locale.toString(songs), fileName);
    if (written < read)
        message += QStringLiteral(" %1 could not be saved.").arg(locale.toString(read - written));
    return message + skippedSongsLines(skipped);
}

QString AppDelegate::nothingImportedReason(qint64 read, const std::vector<QRVBookImporterExporter::SkippedSong>& skipped)
{
    const QLocale locale(QLocale::English);
    const qint64 songs = read + qint64(skipped.size());
    if (songs == 0)
        return QStringLiteral("It holds no songs.");
    const QString reason = read > 0
        ? QStringLiteral("None of its songs could be saved.")
        : songs == 1 ? QStringLiteral("Its one song could not be read.")
                     : QStringLiteral("None of its %1 songs could be read.").arg(locale.toString(songs));
    return reason + skippedSongsLines(skipped);
}

QString AppDelegate::bookTooLargeMessage(const QString& fileName, qint64 songs)
{
    const QLocale locale(QLocale::English);
    return QStringLiteral("\"%1\" holds %2 songs; Brevant imports song books of at most %3 songs. "
                          "Nothing was imported.")
        .arg(fileName, locale.toString(songs), locale.toString(QRVBookImporterExporter::maxSongsInBook));
}

void AppDelegate::importOpenedBook(const QString& path)
{
    // The catalogue exists before the queue rebuilds it, so that it is made
    // on the main thread.
    QRVProgressionsCatalogue::sharedProgressionsCatalogue();
    // One relay for the program's whole life: it reports to whichever screen
    // shows progress when the report comes.
    static const auto importProgress = [] {
        auto relay = std::make_shared<QRVProgressRelay>();
        // Reports come from the one queue thread; only a changed text (the
        // percentage moved) goes to the main queue.
        relay->setHandlers(
            [last = QString()](const QString& text) mutable {
                if (text == last)
                    return;
                last = text;
                plat::Dispatch::mainAsync([text] { showImportProgress(text, true); });
            },
            nullptr);
        return relay;
    }();
    const QString fileName = QFileInfo(path).fileName();
    // Import and catalogue rebuild run on the serial queue, after the launch's
    // own import and rebuild, one after another; the rebuilt list reaches the
    // main thread through the main queue.
    QRVBookImporterExporter::importBookOnQueue(
        path, true, QStringLiteral("Importing ") + fileName + QStringLiteral("..."), importProgress,
        [] { QRVProgressionsCatalogue::sharedProgressionsCatalogue().rebuildCatalogue(false); },
        [fileName](const QRVBookImporterExporter::Outcome& outcome) {
            showImportProgress(QString(), false);
            if (outcome.stoppedEarly)
                return;
            if (outcome.refusedAsTooLarge) {
                plat::Alert alert(QStringLiteral("Song Book Too Large"),
                                  bookTooLargeMessage(fileName, outcome.songsInBook));
                alert.addAction(QStringLiteral("OK"), plat::AlertAction::Style::Default);
                plat::AlertPresenter::present(alert);
                return;
            }
            plat::Console::log(QStringLiteral("Song book %1: %2 of %3 songs imported")
                                   .arg(fileName)
                                   .arg(outcome.written)
                                   .arg(outcome.songsInBook));
            // What came in and what did not, and why, is said on screen; a
            // book that gave nothing cannot be opened, and says why.
            const QString failure = !outcome.failureReason.isEmpty() ? outcome.failureReason
                : outcome.written == 0 ? nothingImportedReason(outcome.read, outcome.skipped)
                                       : QString();
            plat::Alert alert = failure.isEmpty()
                ? plat::Alert(QStringLiteral("Song Book Imported"),
                              bookImportedMessage(fileName, outcome.written, outcome.read, outcome.skipped))
                : plat::Alert(QStringLiteral("Cannot Open File"),
                              cannotOpenMessage(fileName, failure, false));
            alert.addAction(QStringLiteral("OK"), plat::AlertAction::Style::Default);
            plat::AlertPresenter::present(alert);
        });
}

void AppDelegate::showImportProgress(const QString& text, bool running)
{
    // The main screen shows it beside its navigation bar, the launch screen
    // in its progress label.
    const auto manager = QRVMasterControllerManager::shared();
    if (manager && manager->openControllerIDs[1]) {
        if (auto* main = qobject_cast<QRVMasterViewController*>(manager->masterVC())) {
            if (main->progressIndicator) {
                main->progressIndicator->setText(text);
                main->progressIndicator->setVisible(running);
            }
            return;
        }
    }
    plat::Application* application = plat::Application::shared();
    if (!running || !application || !application->window())
        return;
    if (auto* launch = qobject_cast<ViewController*>(application->window()->rootScreen()))
        if (launch->infoLabel)
            launch->infoLabel->setText(text);
}

std::vector<AppDelegate::SaveStep> AppDelegate::terminationSaves()
{
    plat::UserDefaults& defaults = plat::UserDefaults::standard();
    return {
        {QStringLiteral("map colour themes"), [this] { colorMaster.saveThemes(); }},
        {QStringLiteral("music settings"), [this] { gms->saveDatos(); }},
        {QStringLiteral("splitTopPercentageHeight"),
         [this, &defaults] {
             defaults.setDouble(QStringLiteral("splitTopPercentageHeight"), gmsExtension.splitTopPercentageHeight);
         }},
        {QStringLiteral("playback settings"), [this] { conductorGS.save(); }},
        {QStringLiteral("map players"),
         [&defaults] {
             // Players were chosen only if the voicings were read this run.
             const auto voicings = QRVPairVoicingsMaster::sharedIfCreated();
             if (!voicings)
                 return;
             const auto& indexes = voicings->curPlayersIndexes;
             for (int index = 0; index < 10; ++index)
                 defaults.setInteger(QStringLiteral("map%1Player").arg(index),
                                     index < int(indexes.size()) ? indexes[size_t(index)] : 0);
         }},
        {QStringLiteral("status"), [this] { statusMaster.savePreferences(); }},
        {QStringLiteral("helpTipsIsOn"),
         [this, &defaults] { defaults.setBool(QStringLiteral("helpTipsIsOn"), helpTipMaster.helpTipsIsOn); }},
        {QStringLiteral("slash-staff settings"), [this] { sss.save(); }},
    };
}

void AppDelegate::applicationWillTerminate(plat::Application&)
{
    // A song-book import or catalogue rebuild still running stops after the
    // song it is on: the process must not end in the middle of writing a
    // song, nor wait for thousands of them.
    plat::Dispatch::requestBackgroundStop();
    plat::Dispatch::waitForBackgroundWork();
    // The request was for the work under way; the queues are idle now.
    plat::Dispatch::clearBackgroundStop();
    // This run ends cleanly: the next start finds the flag cleared.
    sss.appCrashed = false;
    for (const SaveStep& step : terminationSaves())
        step.save();
    plat::UserDefaults::standard().synchronize();
    // The audio thread ends before the process tears its objects down.
    if (auto conductor = QRVConductor::sharedIfCreated())
        conductor->soundEngine().stop();
}
