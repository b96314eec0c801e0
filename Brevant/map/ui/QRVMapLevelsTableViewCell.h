#pragma once
#include "Brevant/controls/ui/QRVExpandableTableViewCell.h"
#include "Brevant/controls/ui/QRVOnOffNoBorderButton.h"

#include <QLabel>
#include <QPointer>
#include <vector>

class QRVMapChangesDelegate;

// The map menu's level cell: one button per map level (1 to 7); the chosen
// level becomes the music settings' map level and the map is told.
class QRVMapLevelsTableViewCell : public QRVExpandableTableViewCell {
public:
    QRVMapChangesDelegate* delegate = nullptr;
    QPointer<QLabel> titleLabel;
    std::vector<QRVOnOffNoBorderLeftAlignedButton*> levelButtonsArray;

    explicit QRVMapLevelsTableViewCell(QWidget* parent = nullptr);

    double openHeight() const override { return 336; }
    int helpTipID() const override { return 41; }

    virtual void setupLevelButtons();
    virtual void btSelectedAction(QRVOnOffNoBorderLeftAlignedButton* sender);

    // The looks of a level button (background, title colour).
    static void applyChosenLook(QRVOnOffNoBorderLeftAlignedButton& button, bool chosen);
};
