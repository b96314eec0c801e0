/*
 * Shows the shield image while selected and deselects the button one and a half seconds later
 * through a call queued on the main queue.
 */
#include "Brevant/controls/ui/QRVAnnounceButton.h"

#include "Brevant/shell/QRVRunOnMainQueue.h"
#include "Platform/graphics/SystemSymbols.h"

#include <QPointer>

QRVAnnounceButton::QRVAnnounceButton(QWidget* parent)
    : plat::Button(parent)
{
    setSelectedImage(plat::SystemSymbols::image(QStringLiteral("checkmark.shield.fill"), 16.0,
                                                plat::SystemSymbols::Weight::semibold));
}

void QRVAnnounceButton::announce()
{
    setSelected(true);
    update();
    // The QPointer turns null if the button is deleted before the delay ends, so the queued call
    // then does nothing.
    QPointer<QRVAnnounceButton> self(this);
    runOnMainQueue(1.5, [self] {
        if (self)
            endAnnouncement(self);
    });
}

void endAnnouncement(QRVAnnounceButton* button)
{
    if (button)
        button->setSelected(false);
}
