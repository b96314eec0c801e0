#pragma once
#include "Platform/ui/Button.h"

// A button whose corner radius, border width and border colour are set by its
// owner (cornerRadius / borderWidth / borderColor and their setters, which
// write the look at once). Created in code it has no rounding, no border and
// a clear border colour.
class QRVRoundUIButton : public plat::Button {
    Q_OBJECT
public:
    explicit QRVRoundUIButton(QWidget* parent = nullptr)
        : plat::Button(parent)
    {
    }
};
