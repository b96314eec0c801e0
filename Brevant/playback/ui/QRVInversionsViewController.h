#pragma once
#include "Brevant/controls/ui/QRVInversionsPanelAccess.h"
#include "Platform/ui/Screen.h"

#include <QLabel>
#include <QPointer>
#include <QStringList>
#include <memory>
#include <vector>

class QRVGlobalMusicSettings;
class QRVOnOffButtonTwoImages;

// The small panel of the main screen that chooses how the next chord touched
// on the map is voiced (root position, first, second, third inversion, or
// over a pedal bass) and whether an inversion stays locked from chord to
// chord. It also watches the bass notes of the chords as they are played and
// shows the kind of the last bass motion with a count of equal motions in a
// row. The inversion lives in the global music settings; the motion state
// lives here. The map reaches it through the main screen.
class QRVInversionsViewController : public plat::Screen, public QRVInversionsPanelAccess {
    Q_OBJECT
public:
    explicit QRVInversionsViewController(QWidget* parent = nullptr);

    std::shared_ptr<QRVGlobalMusicSettings> gms;
    QPointer<QLabel> bassCountLabel;
    QPointer<QLabel> bassDetectorIconImage;
    QPointer<QWidget> bassDetectorStackView;
    QPointer<QRVOnOffButtonTwoImages> lockButton;
    QPointer<QRVOnOffButtonTwoImages> rootButton;
    QPointer<QRVOnOffButtonTwoImages> firstInversionButton;
    QPointer<QRVOnOffButtonTwoImages> secondInversionButton;
    QPointer<QRVOnOffButtonTwoImages> thirdInversionButton;
    QPointer<QRVOnOffButtonTwoImages> pedalInversionButton;
    std::vector<QRVOnOffButtonTwoImages*> inversionsButtonArray;
    QStringList bassImages{QStringLiteral("me.step.up"), QStringLiteral("me.step.down"), QStringLiteral("me.arrow"),
                           QStringLiteral("me.anchor")};
    std::vector<int> bassValues{0, 0, 0, 0};
    int bassstepup = 0;
    int bassstepdown = 1;
    int basspfifth = 2;
    int basspedal = 3;
    int bassNone = -1;
    int lastMidiBassPlayed = -1;

    // A chord was played from the map with bass pitch class bassMidi.
    virtual void updateInversionButtons(int bassMidi);
    virtual void setupButtons();
    virtual void changeInversion(QRVOnOffButtonTwoImages* sender);
    virtual void toggleLock();
    // Shows inversion id as chosen without changing the settings.
    void selectInversionButton(int id) override;
    virtual void resetToRootPosition();
    virtual void showBassMotionIcon(int kind);
    virtual void showBassMotionCount(int kind);
    // A new bass (pitch class); -1 forgets the previous bass.
    void detectBassMotion(int newBassMidi) override;

    // The kind of motion between two basses (-1 when it has none).
    static int bassMotionKind(int previousBass, int newBass);
    // The name of the icon on show (empty while none is).
    QString shownBassImage() const { return shownImage; }

    // Actions of the panel's controls.
    void changeInversionAction(QRVOnOffButtonTwoImages* sender) { changeInversion(sender); }
    void toggleLockInversions() { toggleLock(); }

protected:
    void viewDidLoad() override;
    void viewDidDisappear(bool animated) override;

private:
    void buildView();
    void allButtonsOff();
    void setButton(QRVOnOffButtonTwoImages* button, bool on);
    QString shownImage;
};
