// The song-editing tests' program: launched offscreen from a fresh storage
// root with one song of the user's own (eight bars of 4/4, seven chords),
// alerts answered by title, the tool panel opened by a long press.
#pragma once
#include "Brevant/slashstaff/QRVSlashBarStaff.h"
#include "Brevant/shell/ui/QRVMasterControllerManager.h"
#include "Brevant/slashstaff/QRVSlashNotaStaff.h"
#include "Brevant/settings/QRVSlashStaffViewSettigs.h"
#include "Brevant/songs/QRVFormElement.h"
#include "Brevant/songs/ui/QRVMasterProgressionEditor.h"
#include "Brevant/songs/QRVProgression.h"
#include "Brevant/songs/ui/QRVProgressionEditorToolBarController.h"
#include "Brevant/songs/QRVProgressionHeader.h"
#include "Brevant/songs/QRVProgressions.h"
#include "Brevant/songs/QRVProgressionsCatalogue.h"
#include "Platform/foundation/UserDefaults.h"
#include "Platform/graphics/Layer.h"
#include "Platform/ui/AlertPresenter.h"
#include "Platform/ui/Button.h"
#include "brevant/shell/ui/LaunchedProgram.h"
#include "brevant/songs/SongFiles.h"
#include "brevant/shell/ui/FreshProgramState.h"

#include <deque>

namespace songediting {

using launched::pumpUntil;

inline const QString& songID()
{
    static const QString id = QStringLiteral("EditSong000001");
    return id;
}

// I V7 IV I V7 IV I on the first beat of bars 1 to 7; bar 8 empty.
inline void writeSong(bool comesWithApp = false)
{
    plat::UserDefaults::standard().setInteger(QStringLiteral("preloadedBookVersion"), 1000000);
    const QString bar = songfiles::plainBar();
    QStringList chords;
    const qint64 functions[] = {0, 15, 4, 0, 15, 4, 0};
    for (int i = 0; i < 7; ++i)
        chords << songfiles::chord(functions[i], 3840, i * 4);
    songfiles::write(songID(),
                     songfiles::song(songID(), QStringLiteral("Edit Song"), {bar, bar, bar, bar, bar, bar, bar, bar},
                                     chords,
                                     QStringLiteral("0,1,1,1,84,40,player1,0,100,2,1.00,0.80,0.80,0.80,"
                                                    "0.50,0,0,0,0,"),
                                     comesWithApp));
}

class SongEditing : public shelltest::FreshProgramState, public launched::LaunchedProgram {
protected:
    void SetUp() override
    {
        LaunchedProgram::SetUp();
        plat::AlertPresenter::setTestResponder([this](const plat::Alert& alert) {
            seen.push_back(alert);
            alerts.push_back(alert.title);
            if (answers.empty())
                return alert.cancelActionIndex() >= 0 ? alert.cancelActionIndex() : 0;
            const QString answer = answers.front();
            answers.pop_front();
            return alert.indexOfAction(answer);
        });
    }
    void TearDown() override
    {
        // Edit mode is left as DON'T SAVE leaves it, so that the editor
        // forgets this test's saved copy: the next test edits a song of the
        // same id, and its DON'T SAVE would bring this test's copy back.
        if (sss().editModeIsOn)
            editor().discardChanges();
        LaunchedProgram::TearDown();
    }
    QRVMasterViewController* open(bool comesWithApp = false)
    {
        writeSong(comesWithApp);
        QRVMasterViewController* main = launch();
        if (!main || !pumpUntil([this] { return sheetChordCount() == 7; }))
            return nullptr;
        // The catalogue outlives a test in this process: the song is listed
        // under the title its file holds, not one an earlier test saved.
        if (const auto stored = songOnDisk(songID()))
            QRVProgressionsCatalogue::sharedProgressionsCatalogue().updateHeader(stored->progHeader);
        return main;
    }
    static QRVSlashStaffViewSettigs& sss() { return QRVSlashStaffViewSettigs::sharedSlashStaffViewSettigs(); }
    static QRVMasterProgressionEditor& editor() { return QRVMasterProgressionEditor::sharedMasterProgressionEditor(); }
    static std::shared_ptr<QRVProgression> song() { return QRVProgressions::sharedProgressions().loadedProgression; }
    static std::shared_ptr<QRVProgressionHeader> catalogueEntry(const QString& id)
    {
        for (const auto& header : QRVProgressionsCatalogue::sharedProgressionsCatalogue().songsList)
            if (header && header->progID == id)
                return header;
        return nullptr;
    }
    // The song as its file holds it now.
    static std::shared_ptr<QRVProgression> songOnDisk(const QString& id)
    {
        auto stored = std::make_shared<QRVProgression>();
        return stored->load(id) ? stored : nullptr;
    }
    QPointF pointOfNote(qint64 n)
    {
        const auto& layer = sheetView()->notesArray[size_t(n)]->containerLayer;
        return sheetView()->rootLayer()->convertPointFrom(layer->bounds().center(), layer.get());
    }
    // A point on the left or right edge of bar b (a press on its barline side).
    QPointF pointOfBarSide(qint64 b, bool left)
    {
        const auto& notes = sheetView()->barsArray[size_t(b)]->slashNotesArray;
        const auto& layer = (left ? notes.front() : notes.back())->containerLayer;
        const QRectF r = layer->bounds();
        const QPointF p(left ? r.left() - 2 : r.right() + 2, r.center().y());
        return sheetView()->rootLayer()->convertPointFrom(p, layer.get());
    }
    // The tool panel a long press at the point opens (none when nothing opened).
    QRVProgressionEditorToolBarController* longPress(const QPointF& point)
    {
        closeToolBar();
        sheetView()->handleLongPress(point, true);
        pumpUntil([] { return QRVMasterControllerManager::sharedManager().isToolBarOpen; });
        return toolBar();
    }
    QRVProgressionEditorToolBarController* toolBar()
    {
        plat::Screen* main = QRVMasterControllerManager::sharedManager().realMasterVC;
        return main ? qobject_cast<QRVProgressionEditorToolBarController*>(main->presentedScreen()) : nullptr;
    }
    void closeToolBar()
    {
        if (QRVProgressionEditorToolBarController* bar = toolBar()) {
            bar->dismissAction();
            pumpUntil([this] { return toolBar() == nullptr; });
        }
    }
    // Presses a tool button of the open panel and waits for the tool to run.
    void press(QRVProgressionEditorToolBarController* bar, const char* name)
    {
        plat::Button* button = bar->toolButton(QString::fromLatin1(name));
        ASSERT_NE(button, nullptr) << name;
        button->click();
        shelltest::drainMainQueue();
    }
    QRVFormElement& marks(qint64 bar) { return *sheetView()->barsArray[size_t(bar)]->formElement; }
    std::deque<QString> answers;
    std::vector<plat::Alert> seen;
};

} // namespace songediting
