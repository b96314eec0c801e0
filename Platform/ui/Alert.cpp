/*
 * Builds an alert's list of actions and finds actions in it by title or by style.
 */
#include "Platform/ui/Alert.h"

namespace plat {

Alert::Alert(const QString& title, const QString& message)
    : title(title)
    , message(message)
{
}

void Alert::addAction(AlertAction action)
{
    actions.push_back(std::move(action));
}

void Alert::addAction(const QString& title, AlertAction::Style style, std::function<void()> handler)
{
    actions.push_back(AlertAction{title, style, std::move(handler)});
}

int Alert::indexOfAction(const QString& title) const
{
    // Searches from the front, so with duplicate titles the first one wins and its index follows
    // the order the actions were added.
    for (size_t i = 0; i < actions.size(); ++i) {
        if (actions[i].title == title)
            return int(i);
    }
    return -1;
}

int Alert::cancelActionIndex() const
{
    for (size_t i = 0; i < actions.size(); ++i) {
        if (actions[i].style == AlertAction::Style::Cancel)
            return int(i);
    }
    return -1;
}

} // namespace plat
