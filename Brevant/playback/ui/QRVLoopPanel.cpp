/*
 * Builds and runs a see-through overlay screen whose framed box holds the loop controls for the
 * lead sheet: a loop on/off button, a bar-count stepper and a starting-bar slider. Every control
 * writes straight into the shared slash-staff settings (sss). After each write, showLoopState
 * redraws the button and status label, and refreshLoopHighlight asks the current lead sheet, if
 * there is one, to recolour the loop. viewDidAppear loads the settings into the controls each time
 * the panel shows. placeBox sets the box at the bottom or top edge on every resize and on
 * appearance with a loopable song. Closing goes through dismissAction or viewDidDisappear, and
 * both tell the controller manager the panel is no longer open.
 */
#include "Brevant/playback/ui/QRVLoopPanel.h"

#include "Brevant/controls/ui/QRVControllerManagerAccess.h"
#include "Brevant/controls/ui/QRVLeadSheetAccess.h"
#include "Brevant/controls/ui/QRVOnOffNoBorderButton.h"
#include "Brevant/controls/ui/QRVSlider.h"
#include "Brevant/controls/ui/QRVSliderActions.h"
#include "Brevant/settings/QRVSlashStaffViewSettigs.h"
#include "Platform/ui/Button.h"

#include <QGridLayout>
#include <QMouseEvent>
#include <algorithm>
#include <cmath>

// sss binds a reference to the shared settings object for the panel's whole life, so each write in
// the actions below lands in those settings.
QRVLoopPanel::QRVLoopPanel(QWidget* parent)
    : plat::Screen(parent)
    , sss(QRVSlashStaffViewSettigs::sharedSlashStaffViewSettigs())
{
    buildView();
}

void QRVLoopPanel::buildView()
{
    setObjectName(QStringLiteral("QRVLoopPanel"));
    // Over the current screen: the lead sheet stays visible around the box.
    setModalPresentationStyle(PresentationStyle::OverCurrentContext);
    // The panel paints no background of its own, so only the box is opaque over the screen
    // beneath.
    setAttribute(Qt::WA_NoSystemBackground);
    box = new QFrame(this);
    box->setObjectName(QStringLiteral("loopBox"));
    box->setAutoFillBackground(true);
    // The frame rule is scoped to the name loopBox so it does not reach other frames; the QLabel
    // rule colours every label inside the box.
    box->setStyleSheet(QStringLiteral("QFrame#loopBox { background: #262626; border: 1px solid #5a5a5a; "
                                      "border-radius: 8px; } QLabel { color: #cccccc; }"));
    auto* grid = new QGridLayout(box);
    grid->setContentsMargins(14, 12, 14, 12);
    grid->setHorizontalSpacing(12);
    grid->setVerticalSpacing(8);

    loopButton = new QRVOnOffRoundSquareButton(box);
    loopButton->setObjectName(QStringLiteral("loopButton"));
    // This text is only the starting title; showLoopState replaces it with loopButtonTitle() each
    // time the state is shown.
    loopButton->setText(QStringLiteral("Loop"));
    loopButton->setupTitle();
    loopButton->setMinimumWidth(150);
    grid->addWidget(loopButton, 0, 0);

    stateLabel = new QLabel(box);
    stateLabel->setObjectName(QStringLiteral("loopStateLabel"));
    // The state label spans columns 1 to 3 of the first row, leaving column 4 for the close
    // button.
    grid->addWidget(stateLabel, 0, 1, 1, 3);

    auto* close = new plat::Button(box);
    close->setObjectName(QStringLiteral("closeButton"));
    close->setText(QStringLiteral("Close"));
    grid->addWidget(close, 0, 4);

    // This label is hidden below but is still kept in step with the bar count by viewDidAppear and
    // changeAmountOfLoops.
    amountOfMeasuresToLoopLabel = new QLabel(box);
    measuresLoopsStepper = new QSpinBox(box);
    // The lead sheet loops at most 17 bars; 16 is the longest offered.
    measuresLoopsStepper->setRange(1, 16);
    measuresLoopsStepper->setToolTip(QStringLiteral("Number of bars in the loop"));
    grid->addWidget(new QLabel(QStringLiteral("Bars in the loop:"), box), 1, 0, Qt::AlignRight);
    grid->addWidget(measuresLoopsStepper, 1, 1);
    // The stepper shows the count: the label beside it would say it twice.
    amountOfMeasuresToLoopLabel->hide();

    // The slider's title and value sit in the row above it, inside this
    // holder's top margin.
    auto* sliderRow = new QWidget(box);
    auto* sliderLayout = new QGridLayout(sliderRow);
    sliderLayout->setContentsMargins(0, 26, 0, 0);
    startingMeasureSlider = new QRVSlider(sliderRow);
    startingMeasureSlider->setMinimumWidth(360);
    sliderLayout->addWidget(startingMeasureSlider, 0, 0);
    grid->addWidget(sliderRow, 2, 0, 1, 5);
    // Gives the box its preferred size at once; placeBox sets its final geometry later.
    box->adjustSize();

    // The lambdas drop the signals' arguments and pass the control itself as the sender the action
    // methods expect.
    connect(loopButton, &QAbstractButton::clicked, this, [this] { toggleLoopAction(loopButton); });
    connect(measuresLoopsStepper, &QSpinBox::valueChanged, this, [this] { changeAmountOfLoops(measuresLoopsStepper); });
    // close is a local pointer, so it is captured by value for the lambda to use after buildView
    // returns.
    connect(close, &QAbstractButton::clicked, this, [this, close] { dismissAction(close); });
    QRVSlider* slider = startingMeasureSlider;
    QRVSliderActions{[this, slider] { valueChanged(slider); }, [this, slider] { resetAction(slider); },
                     [this, slider] { touchDownAction(slider); }, [this, slider] { touchUpInsideAction(slider); }}
        .connectTo(slider, this);
}

void QRVLoopPanel::placeBox()
{
    // The box takes its preferred size, grown to at least its minimum and then cut to the panel's
    // size. Example: on an 800x600 panel with a 420x140 box, x = 190 and the bottom place starts
    // at y = 600 - 140 - 16 = 444.
    const QSize size = box->sizeHint().expandedTo(box->minimumSizeHint()).boundedTo(this->size());
    constexpr int margin = 16;
    const int x = std::max(0, (width() - size.width()) / 2);
    const QRect bottom(QPoint(x, std::max(0, height() - size.height() - margin)), size);
    // Taking the smaller of the margin and the bottom place's top keeps the top place from ever
    // lying below the bottom one. On a panel only 150 high with a 140-high box, both places start
    // at y = 0, so the choice changes nothing.
    const QRect top(QPoint(x, std::min(margin, bottom.top())), size);
    QRect place = bottom;
    // A default, invalid keepClearRect means there are no bars to keep clear, and the box stays at
    // the bottom.
    if (keepClearRect.isValid() && window()) {
        // The bars to keep in view, in this panel's coordinates: the box
        // takes the bottom or the top edge, whichever covers less of them.
        const QRect clear(mapFrom(window(), keepClearRect.topLeft()), keepClearRect.size());
        // Returns the covered area in square pixels, or 0 when the box and the bars do not meet.
        const auto covered = [&clear](const QRect& r) {
            const QRect common = r.intersected(clear);
            return common.isEmpty() ? 0 : common.width() * common.height();
        };
        // The comparison is strict, so when both edges cover the same area the box stays at the
        // bottom.
        if (covered(top) < covered(bottom))
            place = top;
    }
    box->setGeometry(place);
}

void QRVLoopPanel::resizeEvent(QResizeEvent* event)
{
    // The base handler runs first, then the box is placed again within the new size.
    plat::Screen::resizeEvent(event);
    placeBox();
}

void QRVLoopPanel::mousePressEvent(QMouseEvent* event)
{
    // A click beside the box closes the panel, as a click beside a popover
    // does.
    if (!box->geometry().contains(event->position().toPoint())) {
        dismissAction(this);
        event->accept();
        return;
    }
    plat::Screen::mousePressEvent(event);
}

QString QRVLoopPanel::loopButtonTitle() const
{
    return sss.realIsLoopOn ? QStringLiteral("Stop looping") : QStringLiteral("Loop these bars");
}

void QRVLoopPanel::showLoopState()
{
    // The button is toggled only when its state differs from the setting, so calling this again
    // never flips it back.
    if (loopButton->isOn != sss.realIsLoopOn)
        loopButton->toggle();
    // Off, the button is an action to take, not a control switched off: it
    // reads as one (white on blue) rather than greyed out.
    if (!sss.realIsLoopOn) {
        loopButton->setBackgroundColor(QColor(0, 122, 255, 190));
        loopButton->setTitleColor(QColor(Qt::white));
    }
    loopButton->setText(loopButtonTitle());
    // loopStartingBar counts from 0, while the label counts bars from 1, both ends included.
    // Example: a start of 3 and a length of 4 reads "bars 4–7".
    const qint64 first = sss.loopStartingBar + 1;
    const qint64 last = sss.loopStartingBar + sss.loopBarLength;
    const QString bars = QStringLiteral("bars %1\u2013%2").arg(first).arg(last);
    // The repeat count is shown only while the loop is on.
    stateLabel->setText(sss.realIsLoopOn ? QStringLiteral("Looping %1 (x%2)").arg(bars).arg(sss.repeatCount)
                                         : QStringLiteral("Loop off: %1 when switched on").arg(bars));
}

void QRVLoopPanel::viewDidLoad()
{
    // Only display options are set here; the slider's maximum depends on the song and is set in
    // viewDidAppear.
    setupStartingMeasureSlider();
}

void QRVLoopPanel::setupStartingMeasureSlider()
{
    startingMeasureSlider->showIntValues = true;
    // The first bar shows as 1, matching loopStartingBar + 1 elsewhere in this panel.
    startingMeasureSlider->setMinimumValue(1);
    startingMeasureSlider->titulo->setText(QStringLiteral("First bar"));
}

void QRVLoopPanel::refreshLoopHighlight()
{
    // With no current lead sheet there is nothing to recolour, and the call is skipped.
    if (QRVLeadSheetAccess* leadSheet = QRVLeadSheetAccess::current())
        leadSheet->updateLoopHighlight();
}

void QRVLoopPanel::viewDidAppear(bool)
{
    QRVLeadSheetAccess* leadSheet = QRVLeadSheetAccess::current();
    // A missing lead sheet counts as a song of 0 bars.
    const int bars = leadSheet ? leadSheet->barCount() : 0;
    // A song of one bar (or none) has no range to loop: the panel leaves the
    // settings alone and its controls off.
    const bool loopable = bars >= 2;
    // The controls are enabled or disabled on every appearance, so they come back on once a longer
    // song is loaded.
    for (QWidget* control : {static_cast<QWidget*>(loopButton), static_cast<QWidget*>(measuresLoopsStepper),
                             static_cast<QWidget*>(startingMeasureSlider)})
        control->setEnabled(loopable);
    if (!loopable)
        return;
    // The last start offered is one bar before the end, so a loop of two bars still fits. Example:
    // a 12-bar song lets the loop start at bar 11 at the latest, covering bars 11 and 12.
    startingMeasureSlider->setMaximumValue(float(bars - 1));

    // A stored length below 2 is written back as 2, the same floor changeAmountOfLoops keeps.
    if (sss.loopBarLength <= 1)
        sss.loopBarLength = 2;
    amountOfMeasuresToLoopLabel->setText(QString::number(sss.loopBarLength));
    {
        // Blocking signals stops setValue from calling changeAmountOfLoops, which would write the
        // setting back and redraw a second time.
        const QSignalBlocker quiet(measuresLoopsStepper);
        measuresLoopsStepper->setValue(int(sss.loopBarLength));
    }

    // Opening only shows the loop: whether it plays, and how often the form
    // repeats, change with the loop button alone.
    const float start = float(sss.loopStartingBar + 1);
    startingMeasureSlider->setFloatValue(start);
    // snapTo, the value a reset returns to, moves only to a start that lies inside the slider's
    // range.
    if (start >= startingMeasureSlider->minimumValue() && start <= startingMeasureSlider->maximumValue())
        startingMeasureSlider->snapTo = start;
    startingMeasureSlider->updateValueLabel();
    // The box is placed after the state text is set, so its size hint includes the new label text.
    showLoopState();
    placeBox();
    refreshLoopHighlight();
}

void QRVLoopPanel::toggleLoopAction(QWidget*)
{
    // The flip goes through setLoopOn; showLoopState then reads realIsLoopOn back to redraw.
    sss.setLoopOn(!sss.realIsLoopOn);
    showLoopState();
    refreshLoopHighlight();
}

void QRVLoopPanel::changeAmountOfLoops(QWidget*)
{
    // A stepper value of 1 is stored as 2, the shortest loop kept in the settings.
    qint64 length = measuresLoopsStepper->value();
    if (length <= 1)
        length = 2;
    sss.loopBarLength = length;
    amountOfMeasuresToLoopLabel->setText(QString::number(length));
    showLoopState();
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
    // Rounding up and then subtracting 1 picks the bar under the slider. Example: 3.2 rounds up to
    // 4, giving a start of 3, and the slider snaps to 4.0; an exact 3.0 gives a start of 2 and
    // stays at 3.0.
    sss.loopStartingBar = qint64(std::ceil(slider->floatValue())) - 1;
    const float snapped = float(sss.loopStartingBar + 1);
    // The slider snaps only when the whole bar lies inside its range.
    if (snapped >= slider->minimumValue() && snapped <= slider->maximumValue()) {
        slider->setFloatValue(snapped);
        slider->snapTo = snapped;
    }
    // A value below 1, such as 0.0, would give a start of -1; it is raised to 0 here. The slider
    // was already left alone, because 0 is below its minimum.
    if (sss.loopStartingBar < 0)
        sss.loopStartingBar = 0;
    showLoopState();
    refreshLoopHighlight();
}

void QRVLoopPanel::resetAction(QWidget*)
{
    // A reset returns to snapTo, the last start applied, and then stores that start again.
    startingMeasureSlider->setFloatValue(startingMeasureSlider->snapTo);
    startingMeasureSlider->updateValueLabel();
    applyStartingMeasure();
}

void QRVLoopPanel::touchDownAction(QWidget*)
{
    // The slider shows its touched colour while held; the touch-up handlers below restore it.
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

void QRVLoopPanel::viewDidDisappear(bool animated)
{
    plat::Screen::viewDidDisappear(animated);
    // However the panel went (its button, Escape, a click beside it), a long
    // press may open it again.
    if (QRVControllerManagerAccess* manager = QRVControllerManagerAccess::sharedIfCreated())
        manager->setLoopPanelOpen(false);
}

void QRVLoopPanel::dismissAction(QWidget*)
{
    // dismiss runs first, and then the controller manager is told the panel is closed.
    // sharedIfCreated may return null when no manager exists yet, and the call is then skipped.
    dismiss(true);
    if (QRVControllerManagerAccess* manager = QRVControllerManagerAccess::sharedIfCreated())
        manager->setLoopPanelOpen(false);
}
