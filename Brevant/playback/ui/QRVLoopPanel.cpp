#include "Brevant/playback/ui/QRVLoopPanel.h"

#include "Brevant/shell/ui/QRVLeadSheetAccess.h"
#include "Brevant/shell/ui/QRVMasterControllerManager.h"
#include "Brevant/shell/ui/QRVOnOffNoBorderButton.h"
#include "Brevant/shell/ui/QRVSlider.h"
#include "Brevant/shell/ui/QRVSliderActions.h"
#include "Brevant/settings/QRVSlashStaffViewSettigs.h"
#include "Platform/ui/Button.h"

#include <QGridLayout>
#include <cmath>

QRVLoopPanel::QRVLoopPanel(QWidget* parent)
    : plat::Screen(parent)
    , sss(QRVSlashStaffViewSettigs::sharedSlashStaffViewSettigs())
{
    buildView();
}

void QRVLoopPanel::buildView()
{
    setObjectName(QStringLiteral("QRVLoopPanel"));
    setAutoFillBackground(true);
    setStyleSheet(QStringLiteral("QRVLoopPanel { background: #262626; } QLabel { color: #aaaaaa; }"));
    setMinimumSize(360, 150);
    auto* grid = new QGridLayout(this);
    grid->setContentsMargins(14, 14, 14, 14);
    grid->setVerticalSpacing(22);

    loopButton = new QRVOnOffRoundSquareButton(this);
    loopButton->setText(QStringLiteral("LOOP"));
    loopButton->setupTitle();
    grid->addWidget(loopButton, 0, 0);

    amountOfMeasuresToLoopLabel = new QLabel(this);
    measuresLoopsStepper = new QSpinBox(this);
    measuresLoopsStepper->setRange(1, 64);
    grid->addWidget(new QLabel(QStringLiteral("Bars:"), this), 0, 1);
    grid->addWidget(amountOfMeasuresToLoopLabel, 0, 2);
    grid->addWidget(measuresLoopsStepper, 0, 3);

    auto* close = new plat::Button(this);
    close->setText(QStringLiteral("Close"));
    grid->addWidget(close, 0, 4);

    auto* sliderRow = new QWidget(this);
    auto* sliderLayout = new QGridLayout(sliderRow);
    sliderLayout->setContentsMargins(0, 18, 0, 0);
    startingMeasureSlider = new QRVSlider(sliderRow);
    sliderLayout->addWidget(startingMeasureSlider, 0, 0);
    grid->addWidget(sliderRow, 1, 0, 1, 5);

    connect(loopButton, &QAbstractButton::clicked, this, [this] { toggleLoopAction(loopButton); });
    connect(measuresLoopsStepper, &QSpinBox::valueChanged, this, [this] { changeAmountOfLoops(measuresLoopsStepper); });
    connect(close, &QAbstractButton::clicked, this, [this, close] { dismissAction(close); });
    QRVSlider* slider = startingMeasureSlider;
    QRVSliderActions{[this, slider] { valueChanged(slider); }, [this, slider] { resetAction(slider); },
                     [this, slider] { touchDownAction(slider); }, [this, slider] { touchUpInsideAction(slider); }}
        .connectTo(slider, this);
}

void QRVLoopPanel::viewDidLoad()
{
    setupStartingMeasureSlider();
}

void QRVLoopPanel::setupStartingMeasureSlider()
{
    startingMeasureSlider->showIntValues = true;
    startingMeasureSlider->setMinimumValue(1);
    startingMeasureSlider->titulo->setText(QStringLiteral("Starting measure"));
}

void QRVLoopPanel::refreshLoopHighlight()
{
    if (QRVLeadSheetAccess* leadSheet = QRVLeadSheetAccess::current())
        leadSheet->updateLoopHighlight();
}

void QRVLoopPanel::viewDidAppear(bool)
{
    QRVLeadSheetAccess* leadSheet = QRVLeadSheetAccess::current();
    const int bars = leadSheet ? leadSheet->barCount() : 0;
    // A song of one bar (or none) has no range to loop: the panel leaves the
    // settings alone and its controls off.
    const bool loopable = bars >= 2;
    for (QWidget* control : {static_cast<QWidget*>(loopButton), static_cast<QWidget*>(measuresLoopsStepper),
                             static_cast<QWidget*>(startingMeasureSlider)})
        control->setEnabled(loopable);
    if (!loopable)
        return;
    startingMeasureSlider->setMaximumValue(float(bars - 1));

    if (sss.loopBarLength <= 1)
        sss.loopBarLength = 2;
    amountOfMeasuresToLoopLabel->setText(QString::number(sss.loopBarLength));
    {
        const QSignalBlocker quiet(measuresLoopsStepper);
        measuresLoopsStepper->setValue(int(sss.loopBarLength));
    }

    if (!sss.realIsLoopOn)
        sss.recoverRepeatCount = sss.repeatCount;
    sss.realIsLoopOn = true;
    sss.repeatCount = 50;

    loopButton->setBackgroundColor(QColor::fromRgbF(1, 1, 1, 1));
    loopButton->setTitleColor(Qt::black);
    loopButton->isOn = true;

    const float start = float(sss.loopStartingBar + 1);
    startingMeasureSlider->setFloatValue(start);
    if (start >= startingMeasureSlider->minimumValue() && start <= startingMeasureSlider->maximumValue())
        startingMeasureSlider->snapTo = start;
    startingMeasureSlider->updateValueLabel();
    refreshLoopHighlight();
}

void QRVLoopPanel::toggleLoopAction(QWidget*)
{
    loopButton->toggle();
    sss.realIsLoopOn = loopButton->isOn;
    if (sss.realIsLoopOn) {
        sss.recoverRepeatCount = sss.repeatCount;
        sss.repeatCount = 30;
    } else {
        sss.repeatCount = sss.recoverRepeatCount;
    }
    refreshLoopHighlight();
}

void QRVLoopPanel::changeAmountOfLoops(QWidget*)
{
    qint64 length = measuresLoopsStepper->value();
    if (length <= 1)
        length = 2;
    sss.loopBarLength = length;
    amountOfMeasuresToLoopLabel->setText(QString::number(length));
    refreshLoopHighlight();
}

void QRVLoopPanel::valueChanged(QWidget*)
{
    applyStartingMeasure();
    startingMeasureSlider->updateValueLabel();
}

void QRVLoopPanel::applyStartingMeasure()
{
    QRVSlider* slider = startingMeasureSlider;
    sss.loopStartingBar = qint64(std::ceil(slider->floatValue())) - 1;
    const float snapped = float(sss.loopStartingBar + 1);
    if (snapped >= slider->minimumValue() && snapped <= slider->maximumValue()) {
        slider->setFloatValue(snapped);
        slider->snapTo = snapped;
    }
    if (sss.loopStartingBar < 0)
        sss.loopStartingBar = 0;
    refreshLoopHighlight();
}

void QRVLoopPanel::resetAction(QWidget*)
{
    startingMeasureSlider->setFloatValue(startingMeasureSlider->snapTo);
    startingMeasureSlider->updateValueLabel();
    applyStartingMeasure();
}

void QRVLoopPanel::touchDownAction(QWidget*)
{
    QRVSliderActions::touchColour(startingMeasureSlider, true);
}

void QRVLoopPanel::touchUpInsideAction(QWidget*)
{
    QRVSliderActions::touchColour(startingMeasureSlider, false);
}

void QRVLoopPanel::touchUpOutsideAction(QWidget*)
{
    QRVSliderActions::touchColour(startingMeasureSlider, false);
}

void QRVLoopPanel::dismissAction(QWidget*)
{
    dismiss(true);
    if (const auto& manager = QRVMasterControllerManager::shared())
        manager->isLoopPanelOpen = false;
}
