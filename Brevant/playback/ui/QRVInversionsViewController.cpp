/*
 * A bar of on/off buttons for choosing a chord's inversion (root, first, second, third, pedal), a
 * lock button and a bass-motion indicator. The choice lives in the shared music settings as
 * curInversion (0 to 4) and lockInt. setupButtons gives each inversion button its index as a tag,
 * and that tag is the value changeInversion stores. updateInversionButtons runs for each played
 * chord: it turns an unlocked inversion back to root and passes the bass to detectBassMotion.
 * detectBassMotion sorts the interval from the last bass and shows an icon and a run count.
 */
#include "Brevant/playback/ui/QRVInversionsViewController.h"

#include "Brevant/controls/ui/QRVOnOffButtonTwoImages.h"
#include "Chordwell/settings/QRVGlobalMusicSettings.h"
#include "Chordwell/ui/UIButton.h"
#include "Platform/graphics/SystemColors.h"

#include <QHBoxLayout>
#include <QPixmap>

QRVInversionsViewController::QRVInversionsViewController(QWidget* parent)
    : plat::Screen(parent)
    , gms(QRVGlobalMusicSettings::sharedGlobalMusicSettings())
{
    buildView();
}

void QRVInversionsViewController::buildView()
{
    setObjectName(QStringLiteral("QRVInversionsViewController"));
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(6, 2, 6, 2);
    row->setSpacing(10);
    // Each button is 30 by 30, takes no focus and joins the row in creation order, so the order of
    // calls below is the order on screen.
    auto makeButton = [this, row](const char* name, const char* tip) {
        auto* button = new QRVOnOffButtonTwoImages(this);
        button->setObjectName(QString::fromLatin1(name));
        button->setToolTip(QString::fromLatin1(tip));
        button->setFocusPolicy(Qt::NoFocus);
        button->setFixedSize(30, 30);
        row->addWidget(button);
        return button;
    };
    lockButton = makeButton("lockButton", "Lock the inversion for the next chords");
    row->addSpacing(8);
    rootButton = makeButton("rootButton", "Root position");
    firstInversionButton = makeButton("firstInversionButton", "First inversion (third in the bass)");
    secondInversionButton = makeButton("secondInversionButton", "Second inversion (fifth in the bass)");
    thirdInversionButton = makeButton("thirdInversionButton", "Third inversion (seventh in the bass)");
    pedalInversionButton = makeButton("pedalInversionButton", "Pedal: keep the bass note");
    // The five inversion buttons each pass themselves to changeInversionAction; the lock button
    // has its own handler.
    for (QRVOnOffButtonTwoImages* button :
         {rootButton.data(), firstInversionButton.data(), secondInversionButton.data(), thirdInversionButton.data(),
          pedalInversionButton.data()})
        connect(button, &QAbstractButton::clicked, this, [this, button] { changeInversionAction(button); });
    connect(lockButton, &QAbstractButton::clicked, this, [this] { toggleLockInversions(); });

    row->addStretch(1);
    // Sits at the right end after the stretch and holds the motion icon and the run count;
    // setupButtons hides it.
    bassDetectorStackView = new QWidget(this);
    bassDetectorStackView->setObjectName(QStringLiteral("bassDetectorStackView"));
    auto* stack = new QHBoxLayout(bassDetectorStackView);
    stack->setContentsMargins(0, 0, 0, 0);
    bassDetectorIconImage = new QLabel(bassDetectorStackView);
    bassDetectorIconImage->setFixedSize(26, 26);
    bassCountLabel = new QLabel(bassDetectorStackView);
    bassCountLabel->setStyleSheet(QStringLiteral("color: white; font-weight: bold;"));
    stack->addWidget(bassDetectorIconImage);
    stack->addWidget(bassCountLabel);
    row->addWidget(bassDetectorStackView);
}

void QRVInversionsViewController::viewDidLoad()
{
    setupButtons();
}

void QRVInversionsViewController::viewDidDisappear(bool)
{
    // Shown as a presentation it goes with its screen; embedded it stays.
    if (presentingScreen())
        dismiss(false);
}

void QRVInversionsViewController::setButton(QRVOnOffButtonTwoImages* button, bool on)
{
    button->setSelected(on);
    button->updateTint();
}

void QRVInversionsViewController::allButtonsOff()
{
    for (QRVOnOffButtonTwoImages* button : inversionsButtonArray)
        setButton(button, false);
}

void QRVInversionsViewController::setupButtons()
{
    bassDetectorStackView->setHidden(true);
    // Setup always starts unlocked, so the lock button is drawn off and root is the only inversion
    // drawn on.
    gms->lockInt = 0;
    inversionsButtonArray = {rootButton, firstInversionButton, secondInversionButton, thirdInversionButton,
                             pedalInversionButton};
    // Tag equals position: 0 root, 1 to 3 the inversions, 4 pedal.
    for (size_t i = 0; i < inversionsButtonArray.size(); ++i)
        inversionsButtonArray[i]->setProperty("tag", int(i));
    const QColor on = plat::SystemColors::white(1.0);
    const QColor off = plat::SystemColors::darkGray();
    lockButton->setupOnSymbol(QStringLiteral("lock.fill"), QStringLiteral("lock.fill"), true, gms->lockInt != 0, false,
                              on, off);
    rootButton->setupOnSymbol(QStringLiteral("circle.fill"), QStringLiteral("circle"), true, true, false, on, off);
    firstInversionButton->setupOnSymbol(QStringLiteral("triangle.fill"), QStringLiteral("triangle"), true, false, false,
                                        on, off);
    secondInversionButton->setup(QStringLiteral("pentagon.fill"), QStringLiteral("pentagon"), true, false, false, on,
                                 off);
    thirdInversionButton->setup(QStringLiteral("heptagon.fill"), QStringLiteral("heptagon"), true, false, false, on,
                                off);
    pedalInversionButton->setup(QStringLiteral("rectangle.roundedtop.fill"), QStringLiteral("rectangle.roundedtop"),
                                true, false, false, on, off);
}

void QRVInversionsViewController::changeInversion(QRVOnOffButtonTwoImages* sender)
{
    if (!sender)
        return;
    loadViewIfNeeded();
    // A button without a tag reads as 0, root position.
    gms->curInversion = sender->property("tag").toInt();
    // Any choice clears lockInt, even a pedal, whose lock button is only drawn on.
    gms->lockInt = 0;
    allButtonsOff();
    setButton(sender, true);
    // A pedal stays in force like a locked inversion.
    setButton(lockButton, gms->curInversion == 4);
}

void QRVInversionsViewController::toggleLock()
{
    loadViewIfNeeded();
    // Locking takes the current inversion: with curInversion 2 lockInt becomes 2, but locking root
    // leaves lockInt 0, the same as unlocked.
    setButton(lockButton, !lockButton->isSelected());
    if (lockButton->isSelected()) {
        gms->lockInt = gms->curInversion;
        return;
    }
    // Unlocking always returns to root position.
    gms->lockInt = 0;
    gms->curInversion = 0;
    allButtonsOff();
    setButton(rootButton, true);
}

void QRVInversionsViewController::updateInversionButtons(int bassMidi)
{
    loadViewIfNeeded();
    allButtonsOff();
    const qint64 inversion = gms->curInversion;
    // Example: curInversion 1 with lockInt 0 lights root and resets to 0; with lockInt 1 the
    // first-inversion button stays lit. A pedal (4) is outside 1 to 3, so it stays. A value
    // outside the button range leaves every button off.
    if (inversion >= 1 && inversion <= 3 && gms->lockInt == 0) {
        // The inversion was for that one chord only.
        setButton(rootButton, true);
        gms->curInversion = 0;
    } else if (inversion >= 0 && inversion < qint64(inversionsButtonArray.size())) {
        setButton(inversionsButtonArray[size_t(inversion)], true);
    }
    detectBassMotion(bassMidi);
}

int QRVInversionsViewController::bassMotionKind(int previousBass, int newBass)
{
    // The semitone difference, with octave wraps: up 1-2 or down 10-11 gives 0; down 1-2 or up
    // 10-11 gives 1; up 5 or down 7 gives 2; unison or an octave up gives 3; anything else gives
    // -1. Example: bass 48 to 53 is 5, so 2.
    switch (newBass - previousBass) {
    case 1:
    case 2:
    case -11:
    case -10:
        return 0;
    case 10:
    case 11:
    case -2:
    case -1:
        return 1;
    case 5:
    case -7:
        return 2;
    case 0:
    case 12:
        return 3;
    default:
        return -1;
    }
}

void QRVInversionsViewController::detectBassMotion(int newBassMidi)
{
    loadViewIfNeeded();
    // The first bass after a -1 is only stored, not compared. A -1 new bass counts as no motion,
    // and that -1 is stored too.
    if (lastMidiBassPlayed != -1) {
        const int kind = newBassMidi == -1 ? bassNone : bassMotionKind(lastMidiBassPlayed, newBassMidi);
        if (kind != bassNone) {
            showBassMotionIcon(kind);
            showBassMotionCount(kind);
        } else {
            bassDetectorStackView->setHidden(true);
            showBassMotionCount(bassNone);
        }
    }
    lastMidiBassPlayed = newBassMidi;
}

void QRVInversionsViewController::showBassMotionIcon(int kind)
{
    // A kind outside the image list hides the indicator and forgets the shown image name.
    if (kind < 0 || kind >= bassImages.size()) {
        bassDetectorStackView->setHidden(true);
        shownImage.clear();
        return;
    }
    bassDetectorStackView->setHidden(false);
    shownImage = bassImages[kind];
    // "me." names an image of the application's assets.
    if (const auto image = UIButton::imageNamed(QString(shownImage).remove(QStringLiteral("me."))))
        bassDetectorIconImage->setPixmap(
            QPixmap::fromImage(image->scaled(26, 26, Qt::KeepAspectRatio, Qt::SmoothTransformation)));
}

void QRVInversionsViewController::showBassMotionCount(int kind)
{
    bassCountLabel->clear();
    bassCountLabel->setHidden(true);
    // Counts a run of the same motion: that kind's counter goes up and every other one is zeroed.
    // Kinds 2, 2, 0 show 1, 2, then 1. A kind outside the range zeroes every counter and leaves
    // the label hidden.
    for (int i = 0; i < int(bassValues.size()); ++i) {
        if (i == kind) {
            bassValues[size_t(i)] += 1;
            bassCountLabel->setText(QString::number(bassValues[size_t(i)]));
            bassCountLabel->setHidden(false);
        } else {
            bassValues[size_t(i)] = 0;
        }
    }
}

// Only lights a button; the stored inversion and lock stay as they are.
void QRVInversionsViewController::selectInversionButton(int id)
{
    loadViewIfNeeded();
    allButtonsOff();
    if (id >= 0 && id < int(inversionsButtonArray.size()))
        setButton(inversionsButtonArray[size_t(id)], true);
}

void QRVInversionsViewController::resetToRootPosition()
{
    loadViewIfNeeded();
    allButtonsOff();
    setButton(rootButton, true);
    // Passing -1 ends the bass comparison, so the next bass played only starts a new one.
    detectBassMotion(-1);
}
