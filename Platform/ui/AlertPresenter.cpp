#include "Platform/ui/AlertPresenter.h"

#include "Platform/foundation/Console.h"
#include "Platform/ui/Application.h"
#include "Platform/ui/MainWindow.h"

#include <QApplication>
#include <QMessageBox>
#include <QPushButton>

namespace plat {

namespace {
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
    auto* box = new QMessageBox(parent ? parent : defaultParent());
    box->setIcon(QMessageBox::NoIcon);
    box->setWindowTitle(QCoreApplication::applicationName());
    box->setText(alert.title);
    box->setInformativeText(alert.message);
    std::vector<QAbstractButton*> buttons;
    bool hasDefault = false;
    for (const AlertAction& action : alert.actions) {
        // One role for every button keeps the buttons in the given order.
        QPushButton* button = box->addButton(action.title, QMessageBox::ActionRole);
        if (action.style == AlertAction::Style::Destructive)
            button->setStyleSheet(QStringLiteral("color: #d0021b;"));
        if (action.style == AlertAction::Style::Default && !hasDefault) {
            box->setDefaultButton(button);
            hasDefault = true;
        }
        buttons.push_back(button);
    }
    const int cancel = alert.cancelActionIndex();
    if (cancel >= 0)
        box->setEscapeButton(buttons[size_t(cancel)]);
    QObject::connect(box, &QMessageBox::finished, box, [box, alert, buttons] {
        QAbstractButton* clicked = box->clickedButton();
        int index = -1;
        for (size_t i = 0; i < buttons.size(); ++i) {
            if (buttons[i] == clicked)
                index = int(i);
        }
        box->deleteLater();
        // An alert without actions only has the box's own OK button.
        if (!alert.actions.empty())
            answer(alert, index);
    });
    box->open();
}
} // namespace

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
