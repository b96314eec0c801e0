#pragma once
#include <QString>
#include <map>

class QWidget;
namespace plat {
class Screen;
}

// The help tips by id and the user's on/off choice ("helpTipsIsOn").
class QRVHelpTipsMaster {
public:
    static QRVHelpTipsMaster& sharedHelpTipsMaster();

    QRVHelpTipsMaster();
    virtual ~QRVHelpTipsMaster() = default;

    bool helpTipsIsOn = true;
    // A tip shown through showTip() is on screen.
    bool helpTipIsShowing = false;
    std::map<int, QString> tipDict;

    // Shows the tip at the centre of the source view, presented by `in`,
    // unless tips are off or a tip is already showing.
    virtual void showTip(int id, QWidget* from, plat::Screen* in);
    // Shows the tip from the main screen at the bottom of its tips button
    // (even while another tip shows).
    virtual void showTipAtHelpButton(int id);

    // The tip table (id -> text).
    static const std::map<int, QString>& tipTable();
};
