/*
 * Builds the mixer menu cell, with five sliders made from kSliders. Each slider is tagged with its
 * index and stored in the matching member. A slider shows the stored setting for its tag: piano,
 * bass and drums gains pass through sliderValue, while main volume and reverb are shown as stored.
 * Each move or reset sends only that slider's raw value to the conductor, with -1 in the other
 * places. Opening the cell reloads the stored values into the sliders.
 */
#include "Brevant/playback/ui/QRVMixerTableViewCell.h"

#include "Brevant/controls/ui/QRVMenuCellParts.h"
#include "Brevant/controls/ui/QRVSlider.h"
#include "Brevant/controls/ui/QRVSliderActions.h"
#include "Brevant/playback/QRVConductor.h"
#include "Brevant/settings/QRVCondutorGlobalSettings.h"

#include <QVBoxLayout>
#include <cmath>

namespace {

// tag indexes both the fields array and the values sent, so the entries must keep tags 0 to 4 in
// this order.
struct MixerSlider {
    int tag;
    const char* title;
    float resetValue;
};

// In the order the cell sets them up: main volume, piano, bass, drums, reverb.
constexpr MixerSlider kSliders[] = {
    {0, "Main Volume", 1.0f}, {1, "Piano", 0.7f}, {2, "Bass", 0.7f}, {3, "Drums", 0.7f}, {4, "Reverb", 0.2f},
};

// A stored sampler gain as the slider value it came from.
double sliderValue(double gain)
{
    // Example: a gain of 1 gives 10^4 / 10000 = 1, a gain of 0.5 gives 100 / 10000 = 0.01, and a
    // gain of 0 gives 0.0001.
    return std::pow(10.0, 4.0 * gain) / 10000.0;
}

} // namespace

QRVMixerTableViewCell::QRVMixerTableViewCell(QWidget* parent)
    : QRVExpandableTableViewCell(parent)
{
    QRVMenuCellParts::addHeaderTitle(this, QStringLiteral("Mixer"));
    QWidget* area = QRVMenuCellParts::addContentArea(this);
    auto* column = new QVBoxLayout(area);
    column->setContentsMargins(16, 8, 16, 8);
    column->setSpacing(30);
    column->addSpacing(14);
    // This array follows tag order: 0 is main volume (mySlider), then piano, bass, drums and
    // reverb.
    QPointer<QRVSlider>* fields[] = {&mySlider, &pianoSlider, &bassSlider, &drumsSlider, &reverbSlider};
    for (const MixerSlider& entry : kSliders) {
        auto* slider = new QRVSlider(area);
        *fields[entry.tag] = slider;
        column->addWidget(slider);
        slider->showIntValues = false;
        slider->threeDecimals = false;
        slider->titulo->setText(QString::fromLatin1(entry.title));
        // The reset value becomes snapTo only when it is in the slider's range; the stored setting
        // shown next replaces the slider's position but leaves snapTo.
        if (entry.resetValue >= slider->minimumValue() && entry.resetValue <= slider->maximumValue()) {
            slider->snapTo = entry.resetValue;
            slider->setFloatValue(entry.resetValue);
            slider->updateValueLabel();
        }
        slider->setFloatValue(float(shownValue(entry.tag)));
        slider->updateValueLabel();
        // setOpen and sendValue read this tag back to find the setting and the argument place.
        slider->setProperty("tag", entry.tag);
        QRVSliderActions{[this, slider] { valueChanged(slider); }, [this, slider] { resetAction(slider); },
                         [this, slider] { touchDownAction(slider); }, [this, slider] { touchUpInsideAction(slider); }}
            .connectTo(slider, this);
    }
    column->addStretch(1);
}

std::vector<QRVSlider*> QRVMixerTableViewCell::slidersInTableOrder() const
{
    // This list is in tag order, the same as kSliders.
    return {mySlider, pianoSlider, bassSlider, drumsSlider, reverbSlider};
}

double QRVMixerTableViewCell::shownValue(int tag)
{
    const QRVCondutorGlobalSettings& settings = QRVCondutorGlobalSettings::shared();
    switch (tag) {
    case 0:
        return settings.playAlongMixerVolume;
    case 1:
        return sliderValue(settings.pianoVolume);
    case 2:
        return sliderValue(settings.bassVolume);
    case 3:
        return sliderValue(settings.drumsVolume);
    case 4:
        return settings.reverbValue;
    default:
        // An unknown tag shows 0.
        return 0.0;
    }
}

void QRVMixerTableViewCell::setOpen(bool open)
{
    QRVExpandableTableViewCell::setOpen(open);
    // A cell that is closing keeps its sliders as they are.
    if (!isOpen)
        return;
    // The value labels keep their text until the next move.
    for (QRVSlider* slider : slidersInTableOrder())
        slider->setFloatValue(float(shownValue(slider->property("tag").toInt())));
}

void QRVMixerTableViewCell::sendValue(QRVSlider* slider)
{
    const int tag = slider->property("tag").toInt();
    // A slider without a tag from 0 to 4 sends nothing.
    if (tag < 0 || tag > 4)
        return;
    // Only the moved slider's place carries a value; the other places and the last argument are
    // -1. The raw slider value is sent, not a gain: a Piano slider at 0.01 sends 0.01.
    double values[5] = {-1, -1, -1, -1, -1};
    values[tag] = slider->floatValue();
    QRVConductor::shared()->setPlayAlongVolumes(values[0], values[1], values[2], values[3], values[4], -1);
}

void QRVMixerTableViewCell::valueChanged(QRVSlider* sender)
{
    sender->updateValueLabel();
    sendValue(sender);
}

void QRVMixerTableViewCell::resetAction(QRVSlider* sender)
{
    // A reset goes to snapTo, which is the kSliders value (Reverb 0.2, for example) when that
    // value was in range.
    sender->setFloatValue(sender->snapTo);
    sender->updateValueLabel();
    sendValue(sender);
}

void QRVMixerTableViewCell::touchDownAction(QRVSlider* sender)
{
    QRVSliderActions::touchColour(sender, true);
}

void QRVMixerTableViewCell::touchUpInsideAction(QRVSlider* sender)
{
    QRVSliderActions::touchColour(sender, false);
}

void QRVMixerTableViewCell::touchUpOutsideAction(QRVSlider* sender)
{
    QRVSliderActions::touchColour(sender, false);
}
