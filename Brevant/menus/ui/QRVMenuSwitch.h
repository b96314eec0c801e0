#pragma once
#include <QString>

class QWidget;
namespace plat {
class Switch;
}

// The switches of the tools menu's cells: light text on the cells' dark
// background.
struct QRVMenuSwitch {
    static plat::Switch* make(const QString& title, QWidget* parent);
};
