/*
 * Builds the map sound cell: six sliders and a rolled-chords switch, each bound to a playback
 * setting. The kSliders table drives construction and setup in its own order. Each slider's tag
 * decides what shownValue reads and what applySlider writes. The four level sliders send their
 * values to the conductor, while the two velocity sliders write whole MIDI velocities straight
 * into the shared settings. Opening the cell reloads every slider from the settings.
 */
#include "Brevant/menus/ui/QRVMapSoundTableViewCell.h"

#include "Brevant/controls/ui/QRVMenuCellParts.h"
#include "Brevant/controls/ui/QRVSlider.h"
#include "Brevant/controls/ui/QRVSliderActions.h"
#include "Brevant/playback/QRVAudioPlayer.h"
#include "Brevant/playback/QRVConductor.h"
#include "Brevant/settings/QRVCondutorGlobalSettings.h"
#include "Platform/ui/Switch.h"

#include <QHBoxLayout>
#include <QVBoxLayout>
#include <cmath>

namespace {

// A slider's tag, title, whether it shows whole numbers, its reset value and its range.
struct SoundSlider {
    int tag;
    const char* title;
    bool wholeNumbers;
    float snapValue;
    float minimum;
    float maximum;
};

// In the order of the cell: chord and bass MIDI velocities, then the levels.
// Velocities are MIDI velocities (1 to 127); the levels run from 0 to 1.
constexpr SoundSlider kSliders[] = {
    {11, "Chords MIDI Volume", true, 80.0f, 1.0f, 127.0f}, {12, "Bass MIDI Volume", true, 80.0f, 1.0f, 127.0f},
    {0, "Main volume", false, 1.0f, 0.0f, 1.0f},           {1, "Chords volume", false, 0.57543993f, 0.0f, 1.0f},
    {2, "Bass volume", false, 0.57543993f, 0.0f, 1.0f},    {3, "Reverb amount", false, 0.3f, 0.0f, 1.0f},
};

// Turns a stored gain into the slider's scale. For example, 1 gives 10000/10000 = 1, 0.5 gives
// 100/10000 = 0.01, and 0 gives 0.0001.
double levelShown(double storedGain)
{
    return std::pow(10.0, 4.0 * storedGain) / 10000.0;
}

} // namespace

QRVMapSoundTableViewCell::QRVMapSoundTableViewCell(QWidget* parent)
    : QRVExpandableTableViewCell(parent)
    , mapSoundPlayer(QRVAudioPlayer::shared())
{
    setObjectName(QStringLiteral("QRVMapSoundTableViewCell"));
    QRVMenuCellParts::addHeaderTitle(this, QStringLiteral("Map Sounds"));
    QWidget* area = QRVMenuCellParts::addContentArea(this);
    auto* column = new QVBoxLayout(area);
    column->setContentsMargins(16, 8, 16, 8);
    column->setSpacing(30);
    column->addSpacing(14);
    // Must stay in the same order as kSliders, since entry i of the table configures field i.
    QPointer<QRVSlider>* fields[] = {&pianoNotesVolumeSlider, &bassNotesVolumeSlider, &mainLevelSlider,
                                     &pianoLevelSlier,        &bassLevelSlier,        &reverbLevelSlier};
    for (size_t i = 0; i < std::size(kSliders); ++i) {
        auto* slider = new QRVSlider(area);
        slider->setMinimumValue(kSliders[i].minimum);
        slider->setMaximumValue(kSliders[i].maximum);
        *fields[i] = slider;
        column->addWidget(slider);
        // Drags and resets both end in applySlider; the touch callbacks only recolour the slider.
        QRVSliderActions{[this, slider] { valueChanged(slider); }, [this, slider] { resetAction(slider); },
                         [slider] { QRVSliderActions::touchColour(slider, true); },
                         [slider] { QRVSliderActions::touchColour(slider, false); }}
            .connectTo(slider, this);
    }
    auto* rollRow = new QHBoxLayout;
    rollRow->addWidget(new QLabel(QStringLiteral("Rolled chords"), area));
    rollSwitch = new plat::Switch(area);
    rollRow->addWidget(rollSwitch);
    rollRow->addStretch(1);
    column->addLayout(rollRow);
    column->addStretch(1);
    connect(rollSwitch, &QAbstractButton::clicked, this, [this] { changeRollOnOffAction(rollSwitch); });
    setupSliders();
}

// Only the chord and bass levels pass through levelShown; the main level, reverb and both
// velocities are shown as stored. An unknown tag shows 0.
double QRVMapSoundTableViewCell::shownValue(int tag)
{
    const QRVCondutorGlobalSettings& s = QRVCondutorGlobalSettings::shared();
    switch (tag) {
    case 0:
        return s.mapMixerVolume;
    case 1:
        return levelShown(s.mapPianoVolume);
    case 2:
        return levelShown(s.mapBassVolume);
    case 3:
        return s.mapReverbAmount;
    case 11:
        return s.pianoNoteVolume;
    case 12:
        return s.bassNoteVolume;
    default:
        return 0.0;
    }
}

// Gives a whole velocity from 1 to 127, or nothing. For example, 80.9 gives 80, 200 gives 127, and
// 0.7 truncates to 0, so it gives nothing, as do NaN and infinity.
std::optional<quint8> QRVMapSoundTableViewCell::velocityToStore(double sliderValue)
{
    if (!std::isfinite(sliderValue))
        return std::nullopt;
    const double whole = std::trunc(sliderValue);
    if (whole < 1.0)
        return std::nullopt;
    return quint8(std::min(whole, 127.0));
}

void QRVMapSoundTableViewCell::setupSliders()
{
    // The engine loads the playback settings when it is created.
    QRVConductor::shared();
    // The same order as fields, so sliders[i] matches kSliders[i].
    QRVSlider* sliders[] = {pianoNotesVolumeSlider, bassNotesVolumeSlider, mainLevelSlider,
                            pianoLevelSlier,        bassLevelSlier,        reverbLevelSlier};
    for (size_t i = 0; i < std::size(kSliders); ++i) {
        QRVSlider* slider = sliders[i];
        const SoundSlider& entry = kSliders[i];
        slider->showIntValues = entry.wholeNumbers;
        slider->threeDecimals = false;
        slider->titulo->setText(QString::fromLatin1(entry.title));
        // A snap value inside the range becomes the reset target; the value it sets is replaced at
        // once by the stored setting on the next line.
        if (entry.snapValue >= slider->minimumValue() && entry.snapValue <= slider->maximumValue()) {
            slider->snapTo = entry.snapValue;
            slider->setFloatValue(entry.snapValue);
        }
        slider->setFloatValue(float(shownValue(entry.tag)));
        slider->updateValueLabel();
        // The tag set here is what valueChanged and resetAction later pass to applySlider.
        slider->setProperty("tag", entry.tag);
    }
    rollSwitch->setScale(0.75);
    rollSwitch->setChecked(QRVCondutorGlobalSettings::shared().rollChordsEnabled);
}

void QRVMapSoundTableViewCell::refreshFromSettings()
{
    for (QRVSlider* slider : {pianoNotesVolumeSlider.data(), bassNotesVolumeSlider.data(), mainLevelSlider.data(),
                              pianoLevelSlier.data(), bassLevelSlier.data(), reverbLevelSlier.data()}) {
        // Each slider is reloaded by its own tag, so the loop order does not matter here.
        slider->setFloatValue(float(shownValue(slider->property("tag").toInt())));
        slider->updateValueLabel();
    }
}

void QRVMapSoundTableViewCell::setOpen(bool open)
{
    QRVExpandableTableViewCell::setOpen(open);
    // Reloads only when opening, not when closing.
    if (isOpen)
        refreshFromSettings();
}

void QRVMapSoundTableViewCell::applySlider(int tag)
{
    QRVCondutorGlobalSettings& s = QRVCondutorGlobalSettings::shared();
    switch (tag) {
    case 0:
        // Each level slider sends only its own value; the other three positions get -1.
        QRVConductor::shared()->setMapVolumes(mainLevelSlider->floatValue(), -1, -1, -1);
        break;
    case 1:
        QRVConductor::shared()->setMapVolumes(-1, pianoLevelSlier->floatValue(), -1, -1);
        break;
    case 2:
        QRVConductor::shared()->setMapVolumes(-1, -1, bassLevelSlier->floatValue(), -1);
        break;
    case 3:
        QRVConductor::shared()->setMapVolumes(-1, -1, -1, reverbLevelSlier->floatValue());
        break;
    case 11:
        // When the value gives no velocity, the stored one stays as it was.
        if (const auto velocity = velocityToStore(pianoNotesVolumeSlider->floatValue()))
            s.pianoNoteVolume = *velocity;
        break;
    case 12:
        if (const auto velocity = velocityToStore(bassNotesVolumeSlider->floatValue()))
            s.bassNoteVolume = *velocity;
        break;
    default:
        break;
    }
}

void QRVMapSoundTableViewCell::valueChanged(QRVSlider* sender)
{
    sender->updateValueLabel();
    applySlider(sender->property("tag").toInt());
}

void QRVMapSoundTableViewCell::resetAction(QRVSlider* sender)
{
    sender->setFloatValue(sender->snapTo);
    sender->updateValueLabel();
    applySlider(sender->property("tag").toInt());
}

void QRVMapSoundTableViewCell::changeRollOnOffAction(plat::Switch* sender)
{
    // The rolled-chords setting is written straight from the switch, with no message or delegate
    // call.
    QRVCondutorGlobalSettings::shared().rollChordsEnabled = sender->isChecked();
}
