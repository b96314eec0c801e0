/*
 * Builds a column of six sliders, a target velocity and a compression amount for each of piano,
 * bass and drums, fills them from the shared conductor settings, and writes all six back to those
 * settings whenever any slider moves or is reset. The constructor creates and wires the sliders,
 * then setupSliders reads the stored values into them. storeAll writes every compressor at once,
 * not only the one touched. Opening the cell stops playback through the given delegate, or the
 * main screen when none is set.
 */
#include "Brevant/menus/ui/QRVCompressorMixerTableViewCell.h"

#include "Brevant/controls/ui/QRVMenuCellParts.h"
#include "Brevant/controls/ui/QRVSlider.h"
#include "Brevant/controls/ui/QRVSliderActions.h"
#include "Brevant/menus/ui/QRVMenuPlaybackDelegate.h"
#include "Brevant/playback/QRVConductor.h"
#include "Brevant/settings/QRVCondutorGlobalSettings.h"

#include <QVBoxLayout>
#include <cmath>

QRVCompressorMixerTableViewCell::QRVCompressorMixerTableViewCell(QWidget* parent)
    : QRVExpandableTableViewCell(parent)
{
    setObjectName(QStringLiteral("QRVCompressorMixerTableViewCell"));
    QRVMenuCellParts::addHeaderTitle(this, QStringLiteral("Compressors"));
    QWidget* area = QRVMenuCellParts::addContentArea(this);
    auto* column = new QVBoxLayout(area);
    column->setContentsMargins(16, 8, 16, 8);
    column->setSpacing(30);
    const char* instruments[] = {"Piano", "Bass", "Drums"};
    // The fields alternate target and amount per instrument, so even indices are targets and i / 2
    // picks the instrument title: i = 3 is bass's amount slider.
    QPointer<QRVSlider>* fields[] = {&pianoTargetSlider, &pianoCSlider,      &bassTargetSlider,
                                     &bassCSlider,       &drumsTargetSlider, &drumsCSlider};
    for (int i = 0; i < 6; ++i) {
        if (i % 2 == 0) {
            auto* title = new QLabel(QString::fromLatin1(instruments[i / 2]), area);
            title->setStyleSheet(QStringLiteral("color: white; font-weight: 600;"));
            column->addWidget(title);
        }
        auto* slider = new QRVSlider(area);
        // Targets are MIDI velocities; amounts run from none (0) to all (1).
        slider->setMinimumValue(i % 2 == 0 ? 1.0f : 0.0f);
        slider->setMaximumValue(i % 2 == 0 ? 127.0f : 1.0f);
        *fields[i] = slider;
        column->addWidget(slider);
        // Each slider gets four actions: a change stores all values, a reset returns it to its
        // snap value, and the two touch actions switch its touch colour on while held and off on
        // release.
        QRVSliderActions{[this, slider] { valueChanged(slider); }, [this, slider] { resetAction(slider); },
                         [slider] { QRVSliderActions::touchColour(slider, true); },
                         [slider] { QRVSliderActions::touchColour(slider, false); }}
            .connectTo(slider, this);
    }
    column->addStretch(1);
    // setupSliders dereferences all six fields, so it has to run after the loop has filled them.
    setupSliders();
}

quint8 QRVCompressorMixerTableViewCell::targetVelocity(double sliderValue)
{
    if (!std::isfinite(sliderValue))
        return 1;
    return quint8(std::clamp(std::trunc(sliderValue), 1.0, 127.0));
}

void QRVCompressorMixerTableViewCell::setupSliders()
{
    // The engine loads the playback settings when it is created.
    QRVConductor::shared();
    const QRVCondutorGlobalSettings& s = QRVCondutorGlobalSettings::shared();
    const QRVMidiCompressor* compressors[] = {&s.pianoCompressor, &s.bassCompressor, &s.drumsCompressor};
    QRVSlider* targets[] = {pianoTargetSlider, bassTargetSlider, drumsTargetSlider};
    QRVSlider* amounts[] = {pianoCSlider, bassCSlider, drumsCSlider};
    for (int i = 0; i < 3; ++i) {
        // The tag is the instrument's number counted from 1 (piano 1, bass 2, drums 3), set on
        // both of its sliders.
        const auto setup = [tag = i + 1](QRVSlider* slider, bool whole, const char* title, float stored) {
            slider->showIntValues = whole;
            slider->threeDecimals = false;
            slider->titulo->setText(QString::fromLatin1(title));
            // A stored value outside the slider's range is not applied, so the slider keeps its
            // own position and snap value; the label is updated either way.
            if (stored >= slider->minimumValue() && stored <= slider->maximumValue()) {
                slider->snapTo = stored;
                slider->setFloatValue(stored);
            }
            slider->updateValueLabel();
            slider->setProperty("tag", tag);
        };
        setup(targets[i], true, "MIDI Volume", float(compressors[i]->targetMidi));
        setup(amounts[i], false, "Compression amount", float(compressors[i]->c));
    }
}

// All six values are written on every change. Targets go through targetVelocity, so a fractional
// slider value is stored as a whole velocity.
void QRVCompressorMixerTableViewCell::storeAll()
{
    QRVCondutorGlobalSettings& s = QRVCondutorGlobalSettings::shared();
    s.pianoCompressor.c = pianoCSlider->floatValue();
    s.bassCompressor.c = bassCSlider->floatValue();
    s.drumsCompressor.c = drumsCSlider->floatValue();
    s.pianoCompressor.targetMidi = targetVelocity(pianoTargetSlider->floatValue());
    s.bassCompressor.targetMidi = targetVelocity(bassTargetSlider->floatValue());
    s.drumsCompressor.targetMidi = targetVelocity(drumsTargetSlider->floatValue());
}

void QRVCompressorMixerTableViewCell::setOpen(bool open)
{
    QRVExpandableTableViewCell::setOpen(open);
    // Closing does only what the base class does; playback is stopped only on opening.
    if (!isOpen)
        return;
    if (QRVMenuPlaybackDelegate* main = QRVMenuPlaybackDelegate::orMainScreen(playbackDelegate))
        main->stopPlaybackOnMainQueue();
}

void QRVCompressorMixerTableViewCell::valueChanged(QRVSlider* sender)
{
    sender->updateValueLabel();
    storeAll();
}

void QRVCompressorMixerTableViewCell::resetAction(QRVSlider* sender)
{
    // Reset goes back to snapTo, which setupSliders set to the stored value when that value was
    // within range.
    sender->setFloatValue(sender->snapTo);
    sender->updateValueLabel();
    storeAll();
}
