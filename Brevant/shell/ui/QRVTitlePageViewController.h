#pragma once
#include "Platform/ui/Screen.h"

#include <QLabel>
#include <QPointer>

// The pager hears which page is on screen.
class pageBrowserDelegate {
public:
    virtual ~pageBrowserDelegate() = default;
    virtual void goToPage(int index) = 0;
};

// One what's-new page: its title and text (with "%v" and "%n" filled in).
class QRVTitlePageViewController : public plat::Screen {
    Q_OBJECT
public:
    QRVTitlePageViewController(int pageNum, int pageListID, QWidget* parent = nullptr);

    int pageNum;
    int pageListID;
    pageBrowserDelegate* delegate = nullptr;
    QPointer<QLabel> tituloLabel;
    QPointer<QLabel> descLabel;

protected:
    void viewDidLoad() override;
    void viewDidAppear(bool animated) override;
};
