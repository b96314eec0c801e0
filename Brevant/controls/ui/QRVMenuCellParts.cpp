/*
 * Builds the shared parts of a menu cell: a title over the header, a content area kept below a
 * 50-pixel header, and an instrument picture found by name. The area's filter object is the area's
 * child, so it is deleted with the area.
 */
#include "Brevant/controls/ui/QRVMenuCellParts.h"

#include "Brevant/controls/ui/QRVExpandableTableViewCell.h"
#include "Chordwell/ui/UIButton.h"
#include "Platform/graphics/SystemSymbols.h"

#include <QEvent>
#include <QLabel>
#include <QPixmap>

namespace {

// Keeps a widget under the header and across the whole width of its cell.
class BelowHeader : public QObject {
public:
    BelowHeader(QWidget* cell, QWidget* area, int top)
        : QObject(area)
        , cell(cell)
        , area(area)
        , top(top)
    {
        // Each resize of the cell moves the area. Placing it once now covers the size the cell
        // already has.
        cell->installEventFilter(this);
        place();
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Resize)
            place();
        return QObject::eventFilter(watched, event);
    }

private:
    // A cell 80 high with top 50 gives an area 30 high. A cell shorter than 50 gives height 0,
    // never a negative one.
    void place() { area->setGeometry(0, top, cell->width(), std::max(0, cell->height() - top)); }
    QWidget* cell;
    QWidget* area;
    int top;
};

} // namespace

QLabel* QRVMenuCellParts::addHeaderTitle(QRVExpandableTableViewCell* cell, const QString& title)
{
    auto* label = new QLabel(title, cell->headerView);
    label->setStyleSheet(QStringLiteral("color: #dddddd; font-weight: 600;"));
    // Clicks pass through the title to the header.
    label->setAttribute(Qt::WA_TransparentForMouseEvents);
    label->setGeometry(36, 0, 400, 50);
    return label;
}

QWidget* QRVMenuCellParts::addContentArea(QRVExpandableTableViewCell* cell)
{
    auto* area = new QWidget(cell);
    area->setStyleSheet(QStringLiteral("QLabel { color: #aaaaaa; }"));
    new BelowHeader(cell, area, 50);
    return area;
}

QString QRVMenuCellParts::showInstrument(QLabel& view, bool isGuitar, int side)
{
    const QString name = isGuitar ? QStringLiteral("guitars") : QStringLiteral("pianokeys");
    const auto image = isGuitar ? plat::SystemSymbols::image(name, side) : UIButton::imageNamed(name);
    // With no image, the label keeps its old picture, and the name is answered anyway.
    if (image)
        view.setPixmap(QPixmap::fromImage(image->scaled(side, side, Qt::KeepAspectRatio, Qt::SmoothTransformation)));
    return name;
}
