#pragma once
#include "Platform/ui/Screen.h"

#include <QPointer>
#include <functional>
#include <map>
#include <memory>

class QLineEdit;
class QListWidget;
class QRVFormLayout;
class QRVFormLayouts;
class QRVProgressionDataDelegate;
class QRVSingleLineTextView;
class QRVSongStyles;
class QRVAppColors;
namespace plat {
class Application;
class Button;
class Switch;
} // namespace plat

// Every header field of the loaded song on one screen: title, composer,
// notes, tags, category, style with its tempo, and (while the song has no
// chords) the meter and the form template. When it goes it hands all values
// to its delegate, the lead-sheet screen, which saves the song; a song
// delivered with the program stops being one. Shown from the song header
// cell's editing controls.
class QRVProgressionMetaData : public plat::Screen {
    Q_OBJECT
public:
    explicit QRVProgressionMetaData(QWidget* parent = nullptr);

    plat::Application* appDel;
    QRVFormLayouts& formLayouts;
    QRVAppColors& appColors;
    QRVSongStyles& songstyles;
    QRVProgressionDataDelegate* delegate = nullptr;
    QPointer<QLineEdit> tagsTextField, songNameTextField, composerTextField, tempoTextField;
    QRVSingleLineTextView* notasTextView;
    QPointer<QListWidget> leyoutTemplateButton;
    // Meter code to meter index: 3/4, 4/4, 5/4, 6/8, 12/8.
    const std::map<qint64, int> meterDictionary{{2, 0}, {0, 1}, {6, 2}, {3, 3}, {4, 4}};
    QPointer<plat::Switch> timesignaturepopup;
    QPointer<QListWidget> stylepopup;
    QPointer<QListWidget> catPopup;
    std::map<qint64, qint64> styleDict;
    std::shared_ptr<QRVFormLayout> chosenFormLayout;
    QPointer<plat::Button> doneButton;
    // Told after the hand-over (the header cell reloads its fields).
    std::function<void()> onHandedOver;

    void loadFields();
    void selectTemplate(int row);
    void selectStyle(int row);
    void changeTimeSignatureAction();
    void dismissAction();
    // The values handed over, at once (the screen's disappearance queues it).
    void handOver();
    // The hand-over with the values shown now (empty without a delegate).
    std::function<void()> handOverCall() const;

protected:
    void viewWillAppear(bool animated) override;
    void viewWillDisappear(bool animated) override;
    void viewDidDisappear(bool animated) override;
};
