#pragma once
#include "Platform/ui/Screen.h"

#include <QSizeF>
#include <QStringList>
#include <ostream>

#include "common/QtPrinters.h"

// A screen that writes every life-cycle call into a shared log as
// "<name>.<hook>", so that tests can check the order across screens.
class RecordingScreen : public plat::Screen {
public:
    RecordingScreen(const QString& name, QStringList* log, QWidget* parent = nullptr)
        : plat::Screen(parent)
        , name(name)
        , log(log)
    {
        setObjectName(name);
    }

    QSizeF lastTransitionSize;
    int loadCount = 0;

    void willMoveToParentScreen(plat::Screen* parent) override
    {
        record(QString("willMove(%1)").arg(parent ? parent->objectName() : "none"));
    }
    void didMoveToParentScreen(plat::Screen* parent) override
    {
        record(QString("didMove(%1)").arg(parent ? parent->objectName() : "none"));
    }

protected:
    void viewDidLoad() override
    {
        ++loadCount;
        record("load");
    }
    void viewWillAppear(bool) override { record("willAppear"); }
    void viewDidAppear(bool) override { record("didAppear"); }
    void viewWillDisappear(bool) override { record("willDisappear"); }
    void viewDidDisappear(bool) override { record("didDisappear"); }
    void viewDidLayoutSubviews() override { record("layout"); }
    void viewWillTransitionToSize(const QSizeF& size) override
    {
        lastTransitionSize = size;
        record("transition");
    }

private:
    void record(const QString& hook) { log->append(name + "." + hook); }

    QString name;
    QStringList* log;
};

// The entries of a log without layout and transition calls, which depend on
// how often the window system resizes.
inline QStringList appearanceOnly(const QStringList& log)
{
    QStringList result;
    for (const QString& entry : log) {
        if (!entry.endsWith(".layout") && !entry.endsWith(".transition"))
            result.append(entry);
    }
    return result;
}
