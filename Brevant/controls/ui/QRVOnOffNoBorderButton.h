#pragma once
#include "Platform/ui/Button.h"

// A borderless text button with its own on/off flag (independent of the
// selected state): off is a light-grey title on a near-black background, on
// is a black title on white.
class QRVOnOffNoBorderButton : public plat::Button {
    Q_OBJECT
public:
    explicit QRVOnOffNoBorderButton(QWidget* parent = nullptr);

    bool isOn = false;

    // Applies the off look (insets 12 with a title, else 4; semibold 12).
    virtual void setupTitle();
    // Flips isOn and applies the matching look.
    virtual void toggle();

protected:
    // For the variants: construction without the base's set-up, which the
    // variant runs itself once its object is complete.
    struct DeferSetup { };
    QRVOnOffNoBorderButton(QWidget* parent, DeferSetup);
};

// The same, with its content aligned left.
class QRVOnOffNoBorderLeftAlignedButton : public QRVOnOffNoBorderButton {
    Q_OBJECT
public:
    explicit QRVOnOffNoBorderLeftAlignedButton(QWidget* parent = nullptr);
    void setupTitle() override;
};

// The same inside a rounded square with a thin light-grey border.
class QRVOnOffRoundSquareButton : public QRVOnOffNoBorderButton {
    Q_OBJECT
public:
    explicit QRVOnOffRoundSquareButton(QWidget* parent = nullptr);
    void setupTitle() override;
};
