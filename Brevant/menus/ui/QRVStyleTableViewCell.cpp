/*
 * Shows one drums groove from the grooves master's meter list. setStyle picks the groove by index
 * and fills in its name and tempo-range text. The button calls loadStyle, which tells the delegate
 * and then makes that index the master's current groove, keeping the button's pressed look for 1.5
 * seconds.
 */
#include "Brevant/menus/ui/QRVStyleTableViewCell.h"

#include "Brevant/controls/ui/QRVMenuCellParts.h"
#include "Brevant/playback/QRVGroove.h"
#include "Brevant/playback/QRVGrooves.h"
#include "Brevant/playback/QRVGroovesMaster.h"
#include "Brevant/shell/QRVRunOnMainQueue.h"
#include "Platform/ui/Button.h"

#include <QVBoxLayout>

QRVStyleTableViewCell::QRVStyleTableViewCell(QWidget* parent)
    : QRVExpandableTableViewCell(parent)
    , groovesMaster(QRVGroovesMaster::sharedGroovesMaster())
{
    styleName = QRVMenuCellParts::addHeaderTitle(this, QString());
    QWidget* area = QRVMenuCellParts::addContentArea(this);
    auto* column = new QVBoxLayout(area);
    column->setContentsMargins(16, 8, 16, 8);
    groovesIntervalsLabel = new QLabel(area);
    auto* button = new plat::Button(area);
    button->setText(QStringLiteral("Use this groove"));
    loadButton = button;
    column->addWidget(groovesIntervalsLabel);
    column->addWidget(button);
    column->addStretch(1);
    connect(button, &QAbstractButton::clicked, this, [this, button] { loadStyle(button); });
}

void QRVStyleTableViewCell::setStyle(qint64 index)
{
    const auto& list = groovesMaster.drumsGrooves->meterList();
    // An out-of-range index falls back to 0: with three grooves, index 5 or -1 shows the first
    // one.
    styleIndex = index >= 0 && index < qint64(list.size()) ? index : 0;
    // An empty list shows no groove.
    styleProfile = list.empty() ? nullptr : list[size_t(styleIndex)];
    styleName->setText(styleProfile ? styleProfile->name : QString());
    groovesIntervalsLabel->setText(groovesMaster.tempoBoundariesDescription(styleIndex));
}

void QRVStyleTableViewCell::loadStyle(QAbstractButton* sender)
{
    if (auto* button = qobject_cast<plat::Button*>(sender)) {
        button->setSelected(true);
        // A QPointer guards the delayed reset, so a button destroyed within the 1.5 seconds is
        // left alone.
        QPointer<plat::Button> held(button);
        runOnMainQueue(1.5, [held] {
            if (held)
                held->setSelected(false);
        });
    }
    // The delegate hears of the choice before curGrooveIndex is updated; without a delegate the
    // groove is still made current.
    if (styleDelegate)
        styleDelegate->styleChanged(styleIndex);
    groovesMaster.curGrooveIndex = styleIndex;
}
