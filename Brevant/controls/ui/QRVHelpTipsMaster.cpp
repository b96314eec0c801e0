#include "Brevant/controls/ui/QRVHelpTipsMaster.h"

#include "Brevant/controls/ui/QRVControllerManagerAccess.h"
#include "Brevant/controls/ui/QRVPopOverTipViewController.h"
#include "Chordwell/core/QRVData.h"
#include "Platform/foundation/UserDefaults.h"

#include <QApplication>
#include <QStringList>

namespace {
const QString kShownKey = QStringLiteral("helpTipsShown");
} // namespace

QRVHelpTipsMaster& QRVHelpTipsMaster::sharedHelpTipsMaster()
{
    static QRVHelpTipsMaster shared;
    return shared;
}

QRVHelpTipsMaster::QRVHelpTipsMaster()
{
    if (QRVData::sharedQRVData().isKeyPresentInUserDefaults(QStringLiteral("helpTipsIsOn")))
        helpTipsIsOn = plat::UserDefaults::standard().boolForKey(QStringLiteral("helpTipsIsOn"));
    tipDict = tipTable();
    const QString shown = plat::UserDefaults::standard().stringForKey(kShownKey);
    for (const QString& id : shown.split(QLatin1Char(','), Qt::SkipEmptyParts))
        shownTipIDs.insert(id.toInt());
}

void QRVHelpTipsMaster::setHelpTipsOn(bool on)
{
    if (on && !helpTipsIsOn) {
        shownTipIDs.clear();
        saveShown();
    }
    helpTipsIsOn = on;
}

bool QRVHelpTipsMaster::takeTip(int id)
{
    if (!helpTipsIsOn || shownTipIDs.count(id))
        return false;
    shownTipIDs.insert(id);
    saveShown();
    return true;
}

void QRVHelpTipsMaster::saveShown() const
{
    QStringList ids;
    for (int id : shownTipIDs)
        ids << QString::number(id);
    plat::UserDefaults::standard().setString(kShownKey, ids.join(QLatin1Char(',')));
}

void QRVHelpTipsMaster::showTip(int id, QWidget* from, plat::Screen* in)
{
    if (!helpTipsIsOn || helpTipIsShowing || !in || !in->isVisible() || shownTipIDs.count(id))
        return;
    // A question on screen keeps its text clear: the tip waits for a later
    // occasion.
    if (QApplication::activeModalWidget())
        return;
    const auto found = tipDict.find(id);
    // Only a tip that is shown blocks the next one, and counts as shown.
    if (presentPopOverTip(in, found == tipDict.end() ? QString() : found->second, from, false)) {
        helpTipIsShowing = true;
        takeTip(id);
    }
}

void QRVHelpTipsMaster::showTipAtHelpButton(int id)
{
    if (!helpTipsIsOn || shownTipIDs.count(id) || QApplication::activeModalWidget())
        return;
    // Only a main screen already on show anchors the tip: asking the manager
    // for one would make a whole main screen, off screen, for nothing.
    const QRVControllerManagerAccess* manager = QRVControllerManagerAccess::sharedIfCreated();
    plat::Screen* main = manager ? manager->createdMasterVC() : nullptr;
    if (!main || !main->isVisible())
        return;
    // The main screen names its tips button "helpTipButton".
    QWidget* button = main->findChild<QWidget*>(QStringLiteral("helpTipButton"));
    const auto found = tipDict.find(id);
    // Below the tips button, left of the tool column and of the side menu
    // open beside it: the tip names what is there, it does not hide it.
    std::vector<QWidget*> keepClear;
    for (const char* name : {"rightToolBarView", "rightMenuView"})
        keepClear.push_back(main->findChild<QWidget*>(QString::fromLatin1(name)));
    if (presentPopOverTip(main, found == tipDict.end() ? QString() : found->second, button ? button : main, true,
                          keepClear))
        takeTip(id);
}
