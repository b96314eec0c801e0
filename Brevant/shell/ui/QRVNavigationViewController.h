#pragma once
#include "Platform/ui/Application.h"
#include "Platform/ui/Screen.h"

#include <QPointer>

namespace plat {
class Application;
}

// The navigation controller that becomes the window's root around the main
// screen: it shows its root screen over its whole area.
class QRVNavigationViewController : public plat::Screen {
    Q_OBJECT
public:
    explicit QRVNavigationViewController(plat::Screen* rootScreen, QWidget* parent = nullptr);

    QPointer<plat::Application> appDel;
    plat::Screen* rootScreen() const { return root; }

protected:
    void viewDidDisappear(bool animated) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    QPointer<plat::Screen> root;
};

// An empty screen that resets the controller manager when it loads.
class QRVBlankViewController : public plat::Screen {
    Q_OBJECT
public:
    explicit QRVBlankViewController(QWidget* parent = nullptr)
        : plat::Screen(parent)
    {
    }

protected:
    void viewDidLoad() override;
};
