/*
 * Builds the map menu's level cell as seven stacked buttons and keeps their looks, the title and
 * the music settings' map level in step. The constructor creates the buttons and wires each click
 * to btSelectedAction. setupLevelButtons then names the buttons from the status master's level
 * names and marks the stored level. A click restyles the buttons, stores the level and notifies
 * the delegate.
 */
#include "Brevant/map/ui/QRVMapLevelsTableViewCell.h"

#include "Brevant/map/QRVMapChangesDelegate.h"
#include "Brevant/songs/QRVStatusMaster.h"
#include "Chordwell/settings/QRVGlobalMusicSettings.h"

QRVMapLevelsTableViewCell::QRVMapLevelsTableViewCell(QWidget* parent)
    : QRVExpandableTableViewCell(parent)
    , titleLabel(new QLabel(headerView))
{
    setObjectName(QStringLiteral("QRVMapLevelsTableViewCell"));
    titleLabel->setGeometry(36, 0, 400, 50);
    titleLabel->setStyleSheet(QStringLiteral("color: white;"));
    titleLabel->setAttribute(Qt::WA_TransparentForMouseEvents);
    for (int i = 0; i < 7; ++i) {
        auto* button = new QRVOnOffNoBorderLeftAlignedButton(this);
        button->setGeometry(20, 56 + i * 40, 260, 34);
        levelButtonsArray.push_back(button);
        connect(button, &QAbstractButton::clicked, this, [this, button] { btSelectedAction(button); });
    }
    setupLevelButtons();
}

void QRVMapLevelsTableViewCell::applyChosenLook(QRVOnOffNoBorderLeftAlignedButton& button, bool chosen)
{
    button.setBackgroundColor(chosen ? QColor::fromRgbF(1, 1, 1, 1) : QColor::fromRgbF(0.1f, 0.1f, 0.1f, 1));
    button.setTitleColor(chosen ? QColor(Qt::black) : QColor::fromRgbF(0.4f, 0.4f, 0.4f, 1));
    button.isOn = chosen;
}

void QRVMapLevelsTableViewCell::setupLevelButtons()
{
    const QStringList& names = QRVStatusMaster::sharedStatusMaster().levelNamesArray;
    for (size_t i = 0; i < levelButtonsArray.size(); ++i) {
        // The tag is the button's zero-based index; the level it stands for is tag + 1, so button
        // 0 is level 1.
        levelButtonsArray[i]->tag = int(i);
        levelButtonsArray[i]->setText(names.value(int(i)));
    }
    const qint64 level = QRVGlobalMusicSettings::sharedGlobalMusicSettings()->curMapLevel;
    // The stored level is one-based: level 3 marks button index 2. A level outside 1 to 7 marks no
    // button, and value() gives an empty name for the title.
    if (level >= 1 && level <= qint64(levelButtonsArray.size()))
        applyChosenLook(*levelButtonsArray[size_t(level - 1)], true);
    titleLabel->setText(QStringLiteral("Level: ") + names.value(int(level - 1)));
}

void QRVMapLevelsTableViewCell::btSelectedAction(QRVOnOffNoBorderLeftAlignedButton* sender)
{
    const int tag = sender->tag;
    // Restyling runs only when the clicked button was off; a click on the chosen button still
    // stores the level and notifies the delegate below.
    if (!sender->isOn) {
        for (auto* button : levelButtonsArray)
            applyChosenLook(*button, false);
        applyChosenLook(*sender, true);
        titleLabel->setText(QStringLiteral("Level: ") +
                            QRVStatusMaster::sharedStatusMaster().levelNamesArray.value(tag));
    }
    // Example: a click on the fourth button (tag 3) stores level 4.
    QRVGlobalMusicSettings::sharedGlobalMusicSettings()->curMapLevel = tag + 1;
    if (delegate)
        delegate->mapLevelChanged();
}
