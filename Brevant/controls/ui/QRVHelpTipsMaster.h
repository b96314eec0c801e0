#pragma once
#include <QString>
#include <map>
#include <set>

class QWidget;
namespace plat {
class Screen;
}

// The help tips by id and the user's on/off choice ("helpTipsIsOn"). Each tip
// shows once: the ids of the tips shown are kept (user default
// "helpTipsShown") until the user switches the tips on again.
class QRVHelpTipsMaster {
public:
    static QRVHelpTipsMaster& sharedHelpTipsMaster();

    QRVHelpTipsMaster();
    virtual ~QRVHelpTipsMaster() = default;

    bool helpTipsIsOn = true;
    // A tip shown through showTip() is on screen.
    bool helpTipIsShowing = false;
    std::map<int, QString> tipDict;
    std::set<int> shownTipIDs;

    // The tips button: switching the tips on again shows every tip anew.
    void setHelpTipsOn(bool on);
    // True (and the tip counts as shown from now on) when the tip may show:
    // tips are on and it has not shown since they were switched on.
    bool takeTip(int id);

    // Shows the tip at the centre of the source view, presented by `in`,
    // unless tips are off or a tip is already showing.
    virtual void showTip(int id, QWidget* from, plat::Screen* in);
    // Shows the tip from the main screen at the bottom of its tips button
    // (even while another tip shows).
    virtual void showTipAtHelpButton(int id);

    // The tip table (id -> text).
    static const std::map<int, QString>& tipTable();

private:
    void saveShown() const;
};
