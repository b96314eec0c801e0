/*
 * Builds the help screen: a search field with a hint, Back and Close buttons, and a scrolling body
 * holding the open topic (title, menu and submenu images, text) above a list of topic buttons that
 * always ends with the guide links. isShowingFeatured tells whether a topic is open;
 * toggleTopicView flips it and sets what is visible, and rebuildTopicButtons fills the list with
 * search results, the open topic's related topics or the feature topics. A tapped topic opens on a
 * later main-loop turn. The links open pages of the bundled guide through a replaceable opener and
 * raise an alert when nothing opens them.
 */
#include "Brevant/shell/ui/QRVHelpViewController.h"

#include "Brevant/controls/ui/QRVPopOverTipViewController.h"
#include "Brevant/shell/QRVHelpMaster.h"
#include "Chordwell/ui/UIButton.h"
#include "Platform/foundation/Bundle.h"
#include "Platform/foundation/Dispatch.h"
#include "Platform/graphics/SystemColors.h"
#include "Platform/graphics/SystemSymbols.h"
#include "Platform/ui/Button.h"

#include "Platform/ui/AlertPresenter.h"

#include <QDesktopServices>
#include <QDir>
#include <QFileInfo>
#include <QGraphicsDropShadowEffect>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QScrollArea>
#include <QVBoxLayout>

using plat::SystemColors;
using plat::SystemSymbols;

namespace {

// Side of the image labels; pixmaps are made twice this size and shrunk into the fixed labels.
constexpr int kImageSide = 22;

// The image of a table name: an asset image for names with "me." (every
// "me." removed), a system symbol otherwise; absent for unknown names.
std::optional<QImage> tableImage(const QString& name)
{
    // Example: "me.pianokeys" becomes the asset "pianokeys".
    if (name.contains(QStringLiteral("me."))) {
        QString asset = name;
        asset.remove(QStringLiteral("me."));
        return UIButton::imageNamed(asset);
    }
    // An unknown symbol gives no image; a known one is tinted 20% white.
    const auto symbol = SystemSymbols::image(name, kImageSide);
    if (!symbol)
        return std::nullopt;
    return SystemSymbols::tinted(*symbol, SystemColors::white(0.2));
}

void showImage(QLabel* label, const std::optional<QImage>& image)
{
    // A null label is ignored; an absent image empties the label.
    if (!label)
        return;
    if (image)
        label->setPixmap(QPixmap::fromImage(*image).scaled(kImageSide * 2, kImageSide * 2, Qt::KeepAspectRatio,
                                                           Qt::SmoothTransformation));
    else
        label->clear();
}

QUrl guidePage(const QString& page)
{
    // An empty URL comes back when the bundle has no guide folder or the page is not a file in it,
    // and openLink ignores an empty URL.
    const auto folder = plat::Bundle::main().pathForResource(QStringLiteral("guide"), QString());
    if (!folder)
        return {};
    const QString file = QDir(*folder).filePath(page);
    return QFileInfo(file).isFile() ? QUrl::fromLocalFile(file) : QUrl();
}

plat::Button* linkButton(const QString& title, QWidget* parent)
{
    auto* button = new plat::Button(parent);
    button->setText(title);
    button->setTitleColor(QColor::fromRgbF(0.0f, 0.4f, 0.85f));
    button->setHorizontalAlignment(plat::Button::Alignment::left);
    button->setContentInsets(QMarginsF(8, 4, 8, 4));
    button->setMinimumHeight(30);
    return button;
}

} // namespace

// A topic's menuID indexes this list, so reordering it changes the images that topics show.
const QStringList& QRVHelpViewController::helpMenuImageNames()
{
    static const QStringList names = {
        QStringLiteral("slider.horizontal.3"),
        QStringLiteral("book"),
        QStringLiteral("map"),
        QStringLiteral("rectangle.grid.1x2.fill"),
        QStringLiteral("square.and.arrow.up"),
        QStringLiteral("hammer"),
        QStringLiteral("music.note.list"),
        QStringLiteral("square.and.pencil"),
        QStringLiteral("person.circle"),
    };
    return names;
}

const QStringList& QRVHelpViewController::helpSubMenuImageNames()
{
    // Indexed by a topic's subMenuID, in the same way.
    static const QStringList names = {
        QStringLiteral("person.circle"),  QStringLiteral("me.pianokeys"),       QStringLiteral("square.and.pencil"),
        QStringLiteral("wand.and.stars"), QStringLiteral("square.split.1x2"),   QStringLiteral("scope"),
        QStringLiteral("wrench"),         QStringLiteral("music.note.list"),    QStringLiteral("gear"),
        QStringLiteral("guitars"),        QStringLiteral("square.stack.3d.up"), QStringLiteral("dial.min"),
        QStringLiteral("house"),          QStringLiteral("paintbrush"),         QStringLiteral("music.note.house"),
        QStringLiteral("dial.min.fill"),  QStringLiteral("metronome"),
    };
    return names;
}

QRVHelpViewController::QRVHelpViewController(QWidget* parent)
    : plat::Screen(parent)
    , helpMaster(QRVHelpMaster::sharedHelpMaster())
{
    buildInterface();
}

void QRVHelpViewController::buildInterface()
{
    setAutoFillBackground(true);
    QPalette palette = this->palette();
    palette.setColor(QPalette::Window, Qt::white);
    palette.setColor(QPalette::WindowText, Qt::black);
    setPalette(palette);

    auto* root = new QVBoxLayout(this);
    root->setContentsMargins(12, 12, 12, 12);
    root->setSpacing(10);

    // Search field in its shadowed frame, then back / close.
    auto* top = new QHBoxLayout;
    searchContainerView = new QWidget(this);
    searchContainerView->setAutoFillBackground(true);
    searchContainerView->setPalette(palette);
    searchContainerView->setMinimumHeight(34);
    // The hint lies over the empty field, in the same place.
    auto* searchLayout = new QGridLayout(searchContainerView);
    searchLayout->setContentsMargins(8, 2, 8, 2);
    searchTextField = new QLineEdit(searchContainerView);
    searchTextField->setObjectName(QStringLiteral("searchTextField"));
    searchTextField->setFrame(false);
    searchTextField->setTextMargins(2, 0, 0, 0);
    searchLayout->addWidget(searchTextField, 0, 0);
    textBackgroundLabel = new QLabel(QStringLiteral("Search help topics"), searchContainerView);
    textBackgroundLabel->setAttribute(Qt::WA_TransparentForMouseEvents);
    textBackgroundLabel->setIndent(4);
    QPalette hint = textBackgroundLabel->palette();
    hint.setColor(QPalette::WindowText, SystemColors::lightGray());
    textBackgroundLabel->setPalette(hint);
    searchLayout->addWidget(textBackgroundLabel, 0, 0);
    // textEdited fires only for the user's edits, so clearing the field in code does not rebuild
    // the list.
    connect(searchTextField, &QLineEdit::textEdited, this, [this] { searchTextChange(searchTextField); });
    top->addWidget(searchContainerView, 1);

    backButton = new plat::Button(this);
    backButton->setObjectName(QStringLiteral("backButton"));
    backButton->setText(QStringLiteral("Back"));
    backButton->setTitleColor(QColor::fromRgbF(0.0f, 0.4f, 0.85f));
    backButton->setContentInsets(QMarginsF(8, 4, 8, 4));
    connect(backButton, &QAbstractButton::clicked, this, [this] { goBackToGlobalHelp(backButton); });
    top->addWidget(backButton);
    closeHelpButton = new plat::Button(this);
    closeHelpButton->setObjectName(QStringLiteral("closeHelpButton"));
    closeHelpButton->setText(QStringLiteral("Close"));
    closeHelpButton->setTitleColor(QColor::fromRgbF(0.0f, 0.4f, 0.85f));
    closeHelpButton->setContentInsets(QMarginsF(8, 4, 8, 4));
    connect(closeHelpButton, &QAbstractButton::clicked, this, [this] { closeHelp(closeHelpButton); });
    top->addWidget(closeHelpButton);
    root->addLayout(top);

    // Everything below scrolls: the open topic, then the list.
    auto* scroll = new QScrollArea(this);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidgetResizable(true);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    auto* body = new QWidget;
    body->setAutoFillBackground(true);
    body->setPalette(palette);
    auto* bodyLayout = new QVBoxLayout(body);
    bodyLayout->setContentsMargins(0, 0, 0, 0);
    bodyLayout->setSpacing(8);

    // Title of the open topic, hidden while no topic is open.
    expandedTopicTitulo = new QLabel(body);
    expandedTopicTitulo->setWordWrap(true);
    QFont titleFont = expandedTopicTitulo->font();
    titleFont.setPointSizeF(17.0);
    titleFont.setBold(true);
    expandedTopicTitulo->setFont(titleFont);
    bodyLayout->addWidget(expandedTopicTitulo);

    auto* images = new QHBoxLayout;
    menuImage = new QLabel(body);
    menuImage->setFixedSize(kImageSide, kImageSide);
    menuImage->setScaledContents(true);
    dashLabel = new QLabel(QStringLiteral("-"), body);
    submenuImage = new QLabel(body);
    submenuImage->setFixedSize(kImageSide, kImageSide);
    submenuImage->setScaledContents(true);
    images->addWidget(menuImage);
    images->addWidget(dashLabel);
    images->addWidget(submenuImage);
    images->addStretch(1);
    bodyLayout->addLayout(images);

    // Rich text, since showTopic sets the body as HTML.
    expandedTopicTexto = new QLabel(body);
    expandedTopicTexto->setWordWrap(true);
    expandedTopicTexto->setTextFormat(Qt::RichText);
    expandedTopicTexto->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    bodyLayout->addWidget(expandedTopicTexto);

    stackButtonsView = new QWidget(body);
    stackLayout = new QVBoxLayout(stackButtonsView);
    stackLayout->setContentsMargins(0, 0, 0, 0);
    stackLayout->setSpacing(2);
    bodyLayout->addWidget(stackButtonsView);
    bodyLayout->addStretch(1);

    // The links block lives in the list's layout; rebuildTopicButtons takes it out and puts it
    // back after the topic buttons, so it always comes last.
    youtubeContainerView = new QWidget(stackButtonsView);
    auto* links = new QVBoxLayout(youtubeContainerView);
    links->setContentsMargins(0, 12, 0, 0);
    auto* video = linkButton(QStringLiteral("Video lessons in the user guide"), youtubeContainerView);
    video->setObjectName(QStringLiteral("videoLink"));
    connect(video, &QAbstractButton::clicked, this, [this] { gotoYoutubeAction(); });
    auto* manual = linkButton(QStringLiteral("User manual"), youtubeContainerView);
    manual->setObjectName(QStringLiteral("manualLink"));
    connect(manual, &QAbstractButton::clicked, this, [this] { gotoManualAction(); });
    links->addWidget(video);
    links->addWidget(manual);
    stackLayout->addWidget(youtubeContainerView);

    scroll->setWidget(body);
    root->addWidget(scroll, 1);
}

void QRVHelpViewController::viewDidLoad()
{
    setupHelpAppearance();
}

void QRVHelpViewController::setupHelpAppearance()
{
    auto* shadow = new QGraphicsDropShadowEffect(searchContainerView);
    QColor shadowColor = SystemColors::lightGray();
    shadowColor.setAlphaF(0.7f);
    shadow->setColor(shadowColor);
    shadow->setOffset(0, 0);
    shadow->setBlurRadius(8.0);
    searchContainerView->setGraphicsEffect(shadow);
    // The screen starts with no topic open and no images.
    isShowingFeatured = false;
    backButton->hide();
    menuImage->hide();
    submenuImage->hide();
    dashLabel->hide();
}

void QRVHelpViewController::viewWillAppear(bool)
{
    // Set to true so that the toggle flips it to false: every appearance starts on a freshly built
    // list with no topic open.
    isShowingFeatured = true;
    toggleTopicView(true);
}

void QRVHelpViewController::viewDidDisappear(bool)
{
    dismissPopOverTips(this);
    if (plat::Screen* presented = presentedScreen())
        presented->dismiss(false);
}

void QRVHelpViewController::toggleTopicView(bool rebuild)
{
    // The parts of an open topic and Back show while it is open, Close only while none is.
    isShowingFeatured = !isShowingFeatured;
    const bool open = isShowingFeatured;
    expandedTopicTitulo->setVisible(open);
    expandedTopicTexto->setVisible(open);
    menuImage->setVisible(open && curTopicHasMenuImage);
    submenuImage->setVisible(open && curTopicHasSubMenuImage);
    dashLabel->setVisible(open && curTopicHasSubMenuImage);
    backButton->setVisible(open);
    closeHelpButton->setVisible(!open);
    if (rebuild)
        rebuildTopicButtons();
    setNeedsLayout();
}

void QRVHelpViewController::rebuildTopicButtons()
{
    stackLayout->removeWidget(youtubeContainerView);
    for (auto& button : buttonsArray) {
        if (button) {
            stackLayout->removeWidget(button);
            button->hide();
            // deleteLater, so that a button whose click started this rebuild is not destroyed
            // while its signal still runs.
            button->deleteLater();
        }
    }
    buttonsArray.clear();

    const QString search = searchTextField->text();
    if (!search.isEmpty()) {
        // An open topic is closed for search results, without a rebuild, since this call is the
        // rebuild.
        if (isShowingFeatured)
            toggleTopicView(false);
        for (const QRVHelpTopic& topic : helpMaster.searchTopics(search))
            addTopicButton(topic);
    } else if (isShowingFeatured) {
        // With a topic open and no search, the list shows its related topics.
        for (const QRVHelpTopic& topic : helpMaster.relatedTopics(featuredID))
            addTopicButton(topic);
    } else {
        for (const QRVHelpTopic& topic : helpMaster.featureTopics)
            addTopicButton(topic);
    }
    stackLayout->addWidget(youtubeContainerView);
    setNeedsLayout();
}

void QRVHelpViewController::addTopicButton(const QRVHelpTopic& topic)
{
    auto* button = new plat::Button(stackButtonsView);
    button->setGeometry(0, 0, 100, 30);
    button->setMinimumHeight(30);
    button->setText(topic.titulo);
    button->setBackgroundColor(Qt::white);
    button->setTitleColor(Qt::black);
    button->setHorizontalAlignment(plat::Button::Alignment::left);
    button->tag = topic.id;
    QFont f = button->font();
    // ID -1 marks a heading: bold 12 points, and topicButtonTapped ignores a tap on it.
    if (topic.id == -1) {
        f.setPointSizeF(12.0);
        f.setBold(true);
    }
    button->setFont(f);
    buttonsArray.emplace_back(button);
    stackLayout->addWidget(button);
    button->show();
    connect(button, &QAbstractButton::clicked, this, [this, button] { buttonAction(button); });
}

void QRVHelpViewController::topicButtonTapped(plat::Button* button)
{
    // The field is empty again: so is its hint shown (the list stays).
    searchTextField->setText(QString());
    textBackgroundLabel->setVisible(true);
    // The field is cleared before the check, so even a tap on a heading empties the search.
    if (!button || button->tag == -1)
        return;
    const int id = button->tag;
    QPointer<QRVHelpViewController> self(this);
    // The topic opens on a later main-loop turn, after the click handler returns; it is skipped if
    // the screen is gone.
    plat::Dispatch::mainAsync([self, id] {
        if (self)
            self->showTopic(id);
    });
}

void QRVHelpViewController::showTopic(int id)
{
    featuredID = id;
    const QRVHelpTopic* topic = helpMaster.topic(id);
    const QRVHelpTopic empty;
    // An unknown ID shows an empty topic.
    if (!topic)
        topic = &empty;

    const QFontMetricsF metrics(expandedTopicTexto->font());
    // Each line gets the font's spacing plus 8: a line spacing of 16 gives 24 pixels.
    const int lineHeight = int(std::lround(metrics.lineSpacing() + 8.0));
    // The text is escaped so markup in it shows as written, and each newline becomes a line break.
    QString body = topic->texto.toHtmlEscaped();
    body.replace(QLatin1Char('\n'), QStringLiteral("<br>"));
    expandedTopicTexto->setText(QStringLiteral("<p style=\"line-height:%1px\">%2</p>").arg(lineHeight).arg(body));
    expandedTopicTitulo->setText(topic->titulo);

    // An index outside its table counts as no image.
    const QStringList& menus = helpMenuImageNames();
    const QStringList& submenus = helpSubMenuImageNames();
    curTopicHasMenuImage = topic->menuID >= 0 && topic->menuID < menus.size();
    curTopicHasSubMenuImage = topic->subMenuID >= 0 && topic->subMenuID < submenus.size();
    if (curTopicHasMenuImage)
        showImage(menuImage, tableImage(menus[topic->menuID]));
    if (curTopicHasSubMenuImage)
        showImage(submenuImage, tableImage(submenus[topic->subMenuID]));
    menuImage->setVisible(curTopicHasMenuImage);
    submenuImage->setVisible(curTopicHasSubMenuImage);
    dashLabel->setVisible(curTopicHasSubMenuImage);

    // With a topic already open only the related list is refreshed; otherwise the toggle opens the
    // topic and rebuilds the list.
    if (isShowingFeatured)
        rebuildTopicButtons();
    else
        toggleTopicView(true);
}

void QRVHelpViewController::closeHelp(plat::Button*)
{
    closeHelpView();
}

void QRVHelpViewController::goBackToGlobalHelp(plat::Button*)
{
    toggleTopicView(true);
}

void QRVHelpViewController::searchTextChange(QLineEdit*)
{
    searchTextChanged();
}

void QRVHelpViewController::buttonAction(plat::Button* sender)
{
    topicButtonTapped(sender);
}

void QRVHelpViewController::searchTextChanged()
{
    textBackgroundLabel->setVisible(searchTextField->text().isEmpty());
    rebuildTopicButtons();
}

void QRVHelpViewController::closeHelpView()
{
    searchTextField->setText(QString());
    // Closing an open topic rebuilds once; the rebuild below then lists the feature topics again
    // before the delegate hears of it.
    if (isShowingFeatured)
        toggleTopicView(true);
    textBackgroundLabel->setVisible(true);
    rebuildTopicButtons();
    if (delegate)
        delegate->helpDidClose();
}

QStringList QRVHelpViewController::listedTitles() const
{
    QStringList titles;
    // Titles in list order, skipping buttons already destroyed.
    for (const auto& button : buttonsArray) {
        if (button)
            titles << button->text();
    }
    return titles;
}

std::function<bool(const QUrl&)>& QRVHelpViewController::urlOpener()
{
    // Replaceable: openLink calls whatever function stands here, and an empty one makes it do
    // nothing.
    static std::function<bool(const QUrl&)> opener = [](const QUrl& url) { return QDesktopServices::openUrl(url); };
    return opener;
}

QUrl QRVHelpViewController::videoLinkAddress()
{
    return guidePage(QStringLiteral("lessons.html"));
}

QUrl QRVHelpViewController::manualLinkAddress()
{
    return guidePage(QStringLiteral("index.html"));
}

void QRVHelpViewController::openLink(const QUrl& address)
{
    // An invalid or empty address, such as a missing guide page, opens nothing and raises no
    // alert.
    if (!address.isValid() || address.isEmpty() || !urlOpener())
        return;
    if (urlOpener()(address))
        return;
    // No program took the page (no browser on this machine): say so and
    // where the page lies, so that the user can open it by hand.
    const QString where = address.isLocalFile() ? address.toLocalFile() : address.toString();
    plat::Alert alert(QStringLiteral("The page could not be opened"),
                      QStringLiteral("No program to show web pages answered. The page is at %1").arg(where));
    alert.addAction(QStringLiteral("OK"), plat::AlertAction::Style::Default);
    plat::AlertPresenter::present(alert);
}

void QRVHelpViewController::gotoYoutubeAction()
{
    // The video lessons are the guide's lessons page.
    openLink(videoLinkAddress());
}

void QRVHelpViewController::gotoManualAction()
{
    // The manual is the guide's index page.
    openLink(manualLinkAddress());
}
