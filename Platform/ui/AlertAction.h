#pragma once
#include <QString>
#include <functional>

namespace plat {

// One answer of an alert: its button title, its style and what it does.
struct AlertAction {
    enum class Style {
        Default,     // an ordinary answer; the first one is chosen by Return
        Cancel,      // leaves things as they are; chosen by Escape
        Destructive, // destroys data; shown in red
    };

    QString title;
    Style style = Style::Default;
    std::function<void()> handler; // may be empty
};

} // namespace plat
