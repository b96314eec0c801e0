#pragma once
#include "Platform/ui/AlertAction.h"

#include <QString>
#include <vector>

namespace plat {

// An alert: a title, a message and its answers in the order they are shown.
struct Alert {
    QString title;
    QString message;
    std::vector<AlertAction> actions;

    Alert() = default;
    Alert(const QString& title, const QString& message);

    void addAction(AlertAction action);
    void addAction(const QString& title, AlertAction::Style style, std::function<void()> handler = {});
    // Index of the first action with this title, or -1.
    int indexOfAction(const QString& title) const;
    // Index of the first cancel-style action, or -1.
    int cancelActionIndex() const;
};

} // namespace plat
