#pragma once
#include "Brevant/shell/QRVHelpTopic.h"
#include "Platform/ui/Screen.h"

#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QStringList>
#include <QUrl>
#include <functional>
#include <vector>

class QRVHelpMaster;
class QVBoxLayout;
namespace plat {
class Button;
}

// The main screen hears here that the user closed the help panel.
class QRVHelpDelegate {
public:
    virtual ~QRVHelpDelegate() = default;
    virtual void helpDidClose() = 0;
};

// The help panel: a list of topic buttons (the featured topics, the topics
// related to the open topic, or the results of a search), the open topic
// with its title, body and two small images showing which menu and which
// control it is about, a search field, back and close buttons, and two links
// to the bundled user guide, which stay last in the list.
class QRVHelpViewController : public plat::Screen {
    Q_OBJECT
public:
    explicit QRVHelpViewController(QWidget* parent = nullptr);

    QRVHelpMaster& helpMaster;
    QRVHelpDelegate* delegate = nullptr;
    bool isShowingFeatured = false;
    int featuredID = 0;
    std::vector<QPointer<plat::Button>> buttonsArray;
    QPointer<plat::Button> closeHelpButton;
    QPointer<plat::Button> backButton;
    QPointer<QLabel> expandedTopicTitulo;
    QPointer<QLabel> expandedTopicTexto;
    QPointer<QWidget> stackButtonsView;
    QPointer<QWidget> searchContainerView;
    QPointer<QLineEdit> searchTextField;
    QPointer<QLabel> dashLabel;
    QPointer<QLabel> textBackgroundLabel;
    QPointer<QLabel> menuImage;
    QPointer<QLabel> submenuImage;
    QPointer<QWidget> youtubeContainerView;
    bool curTopicHasMenuImage = false;
    bool curTopicHasSubMenuImage = false;

    // Image tables, indexed by a topic's menuID and subMenuID ("me." names an
    // image of the application's assets, every other name a system symbol).
    static const QStringList& helpMenuImageNames();
    static const QStringList& helpSubMenuImageNames();

    virtual void toggleTopicView(bool rebuild);
    virtual void rebuildTopicButtons();
    virtual void addTopicButton(const QRVHelpTopic& topic);
    virtual void topicButtonTapped(plat::Button* button);
    virtual void showTopic(int id);
    virtual void searchTextChanged();
    virtual void closeHelpView();
    virtual void setupHelpAppearance();

    // Actions of the controls: the close button, the back button, the
    // search field (its text changed) and each topic button.
    void closeHelp(plat::Button* sender);
    void goBackToGlobalHelp(plat::Button* sender);
    void searchTextChange(QLineEdit* sender);
    void buttonAction(plat::Button* sender);
    // Link actions: the guide's video lessons and its manual.
    void gotoYoutubeAction();
    void gotoManualAction();
    // The pages the links open (file addresses inside the bundled guide).
    static QUrl videoLinkAddress();
    static QUrl manualLinkAddress();
    // Opens an address in the desktop's browser; tests replace it.
    static std::function<bool(const QUrl&)>& urlOpener();

    // Titles of the buttons now in the list, in order (headings included).
    QStringList listedTitles() const;

protected:
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewDidDisappear(bool animated) override;

private:
    void buildInterface();
    static void openLink(const QUrl& address);
    QVBoxLayout* stackLayout = nullptr;
};
