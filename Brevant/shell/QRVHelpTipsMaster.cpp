/*
 * Keeps the tip texts and the stored on/off choice, and presents tips as pop-overs through
 * presentPopOverTip.
 */
#include "Brevant/shell/QRVHelpTipsMaster.h"

#include "Brevant/shell/QRVMasterControllerManager.h"
#include "Brevant/shell/QRVPopOverTipViewController.h"
#include "Chordwell/core/QRVData.h"
#include "Platform/foundation/UserDefaults.h"

QRVHelpTipsMaster& QRVHelpTipsMaster::sharedHelpTipsMaster()
{
    static QRVHelpTipsMaster shared;
    return shared;
}

QRVHelpTipsMaster::QRVHelpTipsMaster()
{
    // Without a stored choice, tips stay on.
    if (QRVData::sharedQRVData().isKeyPresentInUserDefaults(QStringLiteral("helpTipsIsOn")))
        helpTipsIsOn = plat::UserDefaults::standard().boolForKey(QStringLiteral("helpTipsIsOn"));
    tipDict = tipTable();
}

void QRVHelpTipsMaster::showTip(int id, QWidget* from, plat::Screen* in)
{
    // helpTipIsShowing is set only in this method; while it stays true, showTip shows nothing
    // more.
    if (!helpTipsIsOn || helpTipIsShowing || !in)
        return;
    // An id missing from the table presents an empty text.
    const auto found = tipDict.find(id);
    // Only a tip that is shown blocks the next one.
    if (presentPopOverTip(in, found == tipDict.end() ? QString() : found->second, from, false))
        helpTipIsShowing = true;
}

void QRVHelpTipsMaster::showTipAtHelpButton(int id)
{
    if (!helpTipsIsOn)
        return;
    plat::Screen* main = QRVMasterControllerManager::sharedManager().masterVC();
    if (!main)
        return;
    // The main screen names its tips button "helpTipButton".
    QWidget* button = main->findChild<QWidget*>(QStringLiteral("helpTipButton"));
    const auto found = tipDict.find(id);
    // Without the named button, the main screen itself is the anchor; this path neither checks nor
    // sets helpTipIsShowing.
    presentPopOverTip(main, found == tipDict.end() ? QString() : found->second, button ? button : main, true);
}
