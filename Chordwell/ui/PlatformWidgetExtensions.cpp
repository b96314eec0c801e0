/*
 * Free helpers for widgets: one draws a named resource image in a colour on a button and keeps
 * that colour as a property, the other presents an alert over the active window.
 */
#include "Chordwell/ui/PlatformWidgetExtensions.h"

#include "Chordwell/core/PlatformExtensions.h"
#include "Chordwell/settings/QRVColor.h"
#include "Chordwell/ui/UIButton.h"
#include "Platform/ui/AlertPresenter.h"

#include <QAbstractButton>
#include <QApplication>
#include <QIcon>
#include <QPixmap>

void setImagenColor(QAbstractButton* button, const QString& imageNamed, const QColor& color)
{
    if (!button)
        return;
    // The colour passes through the shared QRVColor converter before it is used, both as the
    // stored property and as the mask colour.
    const QColor tint = QRVColor::sharedQRVColor().CGColorToUIColor(color);
    // A missing image turns into a null QImage, which the mask step then handles.
    const QImage image = UIButton::imageNamed(imageNamed).value_or(QImage());
    button->setProperty("tintColor", tint);
    // Without the named image the button keeps no image at all.
    const auto tinted = maskWithColor(image, tint);
    // An empty mask result clears the icon, so a button never keeps a stale image.
    button->setIcon(tinted ? QIcon(QPixmap::fromImage(*tinted)) : QIcon());
}

void show(const plat::Alert& alert)
{
    plat::AlertPresenter::present(alert, QApplication::activeWindow());
}
