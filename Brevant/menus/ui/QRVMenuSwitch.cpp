/*
 * Builds a titled switch and sets both its window-text and button-text palette roles to the system
 * white(0.9).
 */
#include "Brevant/menus/ui/QRVMenuSwitch.h"

#include "Platform/graphics/SystemColors.h"
#include "Platform/ui/Switch.h"

plat::Switch* QRVMenuSwitch::make(const QString& title, QWidget* parent)
{
    auto* s = new plat::Switch(title, parent);
    QPalette text = s->palette();
    text.setColor(QPalette::WindowText, plat::SystemColors::white(0.9));
    text.setColor(QPalette::ButtonText, plat::SystemColors::white(0.9));
    s->setPalette(text);
    return s;
}
