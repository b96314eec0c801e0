#include "Chordwell/ui/PlatformWidgetExtensions.h"

#include "Chordwell/core/PlatformExtensions.h"
#include "Chordwell/settings/QRVColor.h"
#include "Platform/foundation/Bundle.h"
#include "Platform/ui/AlertPresenter.h"

#include <QAbstractButton>
#include <QApplication>
#include <QIcon>
#include <QPixmap>

void setImagenColor(QAbstractButton* button, const QString& imageNamed, const QColor& color)
{
    if (!button)
        return;
    const QColor tint = QRVColor::sharedQRVColor().CGColorToUIColor(color);
    QImage image;
    for (const QString& type : {QStringLiteral("png"), QStringLiteral("svg"), QString()}) {
        if (const auto path = plat::Bundle::main().pathForResource(imageNamed, type)) {
            if (image.load(*path))
                break;
        }
    }
    button->setProperty("tintColor", tint);
    // Without the named image the button keeps no image at all.
    const auto tinted = maskWithColor(image, tint);
    button->setIcon(tinted ? QIcon(QPixmap::fromImage(*tinted)) : QIcon());
}

void show(const plat::Alert& alert)
{
    plat::AlertPresenter::present(alert, QApplication::activeWindow());
}
