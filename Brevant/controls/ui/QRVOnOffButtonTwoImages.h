#pragma once
#include "Platform/graphics/SystemColors.h"
#include "Platform/ui/Button.h"

#include <QImage>
#include <optional>

// The two-state image button: the off image in the normal state, the on image
// in the selected state, tinted by state (updateTint()). The on/off state is
// the selected state, set by the owner.
class QRVOnOffButtonTwoImages : public plat::Button {
    Q_OBJECT
public:
    explicit QRVOnOffButtonTwoImages(QWidget* parent = nullptr);

    std::optional<QImage> onImage;
    bool fadedWhenOff = true;
    bool reverseColor = false;
    QColor onColor = plat::SystemColors::lightGray();
    QColor offColor = plat::SystemColors::darkGray();

    // Images of the application's assets, by name.
    virtual void setup(const QString& onImageName, const QString& offImageName, bool fadedWhenOff, bool isOn,
                       bool reverseColor, const QColor& onColor, const QColor& offColor);
    // The same with system symbols.
    virtual void setupOnSymbol(const QString& onSymbol, const QString& offSymbol, bool fadedWhenOff, bool isOn,
                               bool reverseColor, const QColor& onColor, const QColor& offColor);
    // The tint from the selected state; owners call it after every change.
    virtual void updateTint();
    // A switch's touch: inverts the state, retints and returns the new state.
    bool toggleOnOff();

protected:
    void changeEvent(QEvent* event) override;

private:
    void applySetup(const std::optional<QImage>& on, const std::optional<QImage>& off, bool faded, bool isOn,
                    bool reverse, const QColor& onTint, const QColor& offTint);
};
