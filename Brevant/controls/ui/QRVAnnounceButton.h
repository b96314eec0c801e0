#pragma once
#include "Platform/ui/Button.h"

#include <QImage>
#include <optional>

// A button that shows a check-mark shield while it is selected: owners select
// it to confirm a finished action and deselect it 1.5 s later.
class QRVAnnounceButton : public plat::Button {
    Q_OBJECT
public:
    explicit QRVAnnounceButton(QWidget* parent = nullptr);

    // Stays empty: the shield is the button's own selected-state image.
    std::optional<QImage> okImage;

    // The announce pattern: select, then deselect after 1.5 seconds.
    void announce();
};

// Ends an announcement: the button is no longer selected.
void endAnnouncement(QRVAnnounceButton* button);
