#pragma once
// Helpers of the song-library tests: headers, a catalogue in storage, a
// recording delegate, a clock the test advances by hand and an engine that
// never touches a device.
#include "Brevant/controls/ui/QRVHelpTipsMaster.h"
#include "Brevant/playback/QRVConductor.h"
#include "Brevant/playback/QRVPlayAlongMaster.h"
#include "Brevant/songs/QRVProgressionsCatalogue.h"
#include "Brevant/songs/QRVProgressionsDelegate.h"
#include "Brevant/songs/ui/QRVProgressionsHeaderTableViewCell.h"
#include "Brevant/songs/ui/QRVSongListTableViewController.h"
#include "Platform/audio/InProcessMidiBackEnd.h"
#include "Platform/ui/TableView.h"

#include <QCoreApplication>
#include <QString>
#include <QStringList>

#include <algorithm>
#include <functional>
#include <memory>
#include <vector>

namespace songlibrary {

inline std::shared_ptr<QRVProgressionHeader> header(const QString& id, const QString& name,
                                                    const QString& composer = QStringLiteral("Anon"), qint64 catID = 0,
                                                    bool comesWithApp = false)
{
    auto h = std::make_shared<QRVProgressionHeader>();
    h->progID = id;
    h->songName = name;
    h->composerName = composer;
    h->catID = catID;
    h->comesWithApp = comesWithApp;
    return h;
}

// Writes the headers as the catalogue file, which the song list reads when it
// loads.
inline void storeCatalogue(const QRVProgressionsCatalogue::HeaderList& headers)
{
    auto& catalogue = QRVProgressionsCatalogue::sharedProgressionsCatalogue();
    catalogue.songsList = headers;
    catalogue.saveCatalogue();
    catalogue.songsList.clear();
}

inline QStringList names(const std::vector<std::shared_ptr<QRVProgressionHeader>>& headers)
{
    QStringList result;
    for (const auto& h : headers)
        result << h->songName;
    return result;
}

// Runs the work queued on the main queue (and what it queues in turn).
inline void drainMainQueue()
{
    for (int i = 0; i < 5; ++i) {
        QCoreApplication::sendPostedEvents();
        QCoreApplication::processEvents();
    }
}

class RecordingDelegate : public QRVProgressionsDelegate {
public:
    QStringList opened;
    QStringList askedToDelete;
    void loadProgression(const QString& id) override { opened << id; }
    void askDeleteProgression(const QString& id) override { askedToDelete << id; }
};

// Delayed main-queue calls kept until the test lets time pass.
class ManualClock {
public:
    double now = 0.0;
    struct Job {
        double due;
        std::function<void()> work;
    };
    std::vector<Job> jobs;

    std::function<void(double, std::function<void()>)> scheduler()
    {
        return [this](double seconds, std::function<void()> work) { jobs.push_back({now + seconds, std::move(work)}); };
    }
    // Runs, in time order, every job due by now + seconds (also those the
    // jobs schedule).
    void advance(double seconds)
    {
        now += seconds;
        for (;;) {
            auto due =
                std::min_element(jobs.begin(), jobs.end(), [](const Job& a, const Job& b) { return a.due < b.due; });
            if (due == jobs.end() || due->due > now + 1e-9)
                return;
            auto work = std::move(due->work);
            jobs.erase(due);
            work();
        }
    }
    size_t pending() const { return jobs.size(); }
};

// Makes the shared engine one with an in-process MIDI back end and no audio
// device, and gives it to the play-along service; returns it so the test can
// say whether a sequence plays.
inline std::shared_ptr<QRVConductor> silentEngine()
{
    qputenv("BREVANT_AUDIO_DRIVER", "none");
    auto conductor = std::make_shared<QRVConductor>(std::make_unique<plat::InProcessMidiBackEnd>(QStringList{}));
    QRVConductor::setShared(conductor);
    QRVPlayAlongMaster::shared()->conductor = conductor;
    return conductor;
}

// The silent engine, rows that take their heights at once and no help tips:
// menus that tests can drive without waiting.
inline std::shared_ptr<QRVConductor> quietMenus()
{
    plat::TableView::setHeightAnimationDuration(0.0);
    QRVHelpTipsMaster::sharedHelpTipsMaster().helpTipsIsOn = false;
    return silentEngine();
}

// The titles of the list's rows, top to bottom.
inline QStringList rowsOf(const QRVSongListTableViewController& list)
{
    QStringList result;
    for (int row = 0; row < list.tabla->numberOfRows(); ++row)
        result << list.card(row)->songNameLabel->text();
    return result;
}

} // namespace songlibrary
