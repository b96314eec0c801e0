#include "Platform/ui/AlertPresenter.h"

#include "Platform/foundation/Console.h"
#include "Platform/ui/Application.h"
#include "Platform/ui/MainWindow.h"
#include "Platform/ui/PlainTextPolicy.h"

#include <QApplication>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>

namespace plat {

namespace {
// The index of its action, on each button of a message box.
const char* const kActionIndex = "platActionIndex";

struct PresenterState {
    AlertPresenter::Responder responder;
    std::optional<Alert> last;
    int count = 0;
};

PresenterState& presenterState()
{
    static PresenterState state;
    return state;
}

// Runs the handler of the chosen action from the event loop, so that it
// always comes after the alert has closed and after present() has returned.
void answer(const Alert& alert, int index)
{
    if (index < 0 || index >= int(alert.actions.size())) {
        Console::warning(QString("Alert \"%1\" closed without an answer").arg(alert.title));
        return;
    }
    std::function<void()> handler = alert.actions[size_t(index)].handler;
    if (handler)
        QMetaObject::invokeMethod(qApp, std::move(handler), Qt::QueuedConnection);
}

QWidget* defaultParent()
{
    if (Application* app = Application::shared())
        return app->window();
    return QApplication::activeWindow();
}

void showMessageBox(const Alert& alert, QWidget* parent)
{
    QMessageBox* box = AlertPresenter::messageBox(alert, parent);
    QObject::connect(box, &QMessageBox::finished, box, [box, alert] {
        QAbstractButton* clicked = box->clickedButton();
        const QVariant chosen = clicked ? clicked->property(kActionIndex) : QVariant();
        const int index = chosen.isValid() ? chosen.toInt() : -1;
        box->deleteLater();
        // An alert without actions only has the box's own OK button.
        if (!alert.actions.empty())
            answer(alert, index);
    });
    box->open();
}
} // namespace

QMessageBox* AlertPresenter::messageBox(const Alert& alert, QWidget* parent)
{
    auto* box = new QMessageBox(parent ? parent : defaultParent());
    box->setIcon(QMessageBox::NoIcon);
    box->setWindowTitle(QCoreApplication::applicationName());
    box->setTextFormat(Qt::PlainText);
    box->setText(alert.title);
    box->setInformativeText(alert.message);
    // The informative text has a label of its own that would take markup
    // and open links.
    for (QLabel* label : box->findChildren<QLabel*>())
        PlainTextPolicy::applyTo(label);
    bool hasDefault = false;
    std::vector<QAbstractButton*> buttons;
    for (const AlertAction& action : alert.actions) {
        // One role for every button keeps the buttons in the given order.
        QPushButton* button = box->addButton(action.title, QMessageBox::ActionRole);
        if (action.style == AlertAction::Style::Destructive)
            button->setStyleSheet(QStringLiteral("color: #d0021b;"));
        if (action.style == AlertAction::Style::Default && !hasDefault) {
            box->setDefaultButton(button);
            hasDefault = true;
        }
        button->setProperty(kActionIndex, int(buttons.size()));
        buttons.push_back(button);
    }
    const int cancel = alert.cancelActionIndex();
    if (cancel >= 0)
        box->setEscapeButton(buttons[size_t(cancel)]);
    return box;
}

void AlertPresenter::present(const Alert& alert, QWidget* parent)
{
    PresenterState& state = presenterState();
    state.last = alert;
    ++state.count;
    if (state.responder) {
        answer(alert, state.responder(alert));
        return;
    }
    showMessageBox(alert, parent);
}

void AlertPresenter::setTestResponder(Responder responder)
{
    presenterState().responder = std::move(responder);
}

std::optional<Alert> AlertPresenter::lastAlert()
{
    return presenterState().last;
}

int AlertPresenter::presentedCount()
{
    return presenterState().count;
}

} // namespace plat
