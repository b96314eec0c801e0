/*
 * Shows one song's header as an expandable row of the song list: the title in the closed header
 * and, below it, the full title, composer, tempo, map style, level and category, with delete and
 * open controls. configure fills the labels from a header and keeps it in ph. The open and delete
 * buttons first check whether a sequence is playing. They then go through acknowledge, which on a
 * later main-queue turn highlights the pressed button and hands the song's progID to the
 * progressions delegate. While a sequence plays, opening shows a red refusal hint for a moment and
 * deleting does nothing.
 */
#include "Brevant/songs/QRVProgressionsHeaderTableViewCell.h"

#include "Brevant/playback/QRVConductor.h"
#include "Brevant/playback/QRVPlayAlongMaster.h"
#include "Brevant/shell/QRVAnnounceButton.h"
#include "Brevant/shell/QRVRunOnMainQueue.h"
#include "Brevant/songs/QRVProgressionsDelegate.h"
#include "Brevant/songs/QRVSongCategories.h"
#include "Brevant/songs/QRVStatusMaster.h"
#include "Platform/graphics/SystemColors.h"

#include <QPointer>

using plat::SystemColors;

namespace {

// How long a pressed button stays selected before endAnnouncement is queued for it.
constexpr double kHighlightSeconds = 1.5;
// How long the refusal text replaces the tap-to-open hint before the hint comes back in dark gray.
constexpr double kRefusalSeconds = 1.5;

// The platform's red of warnings.
QColor systemRed()
{
    return QColor(255, 59, 48);
}

QLabel* makeLabel(QWidget* parent, double pointSize, const QColor& color, bool bold = false)
{
    auto* label = new QLabel(parent);
    QFont f = label->font();
    f.setPointSizeF(pointSize);
    f.setBold(bold);
    label->setFont(f);
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, color);
    label->setPalette(palette);
    // Every label lets mouse events through, so taps on the detail area reach the open button
    // lying beneath.
    label->setAttribute(Qt::WA_TransparentForMouseEvents);
    return label;
}

// The level name for a lowest map level: levels count from 1; 1 or less shows
// the first name and a level beyond the table the last one.
QString levelName(qint64 minMapLevel)
{
    const QStringList& names = QRVStatusMaster::sharedStatusMaster().levelNamesArray;
    if (names.isEmpty())
        return QString();
    // Compared before subtracting: the lowest integer has no predecessor.
    if (minMapLevel <= 1)
        return names.first();
    if (minMapLevel - 1 >= names.size())
        return names.last();
    return names.at(qsizetype(minMapLevel - 1));
}

} // namespace

// songNameLabel is placed in headerView, the closed row; every other control is a child of the
// cell itself. Every delayed step of the cell goes through mainQueueAfter, which starts as
// runOnMainQueue.
QRVProgressionsHeaderTableViewCell::QRVProgressionsHeaderTableViewCell(QWidget* parent)
    : QRVExpandableTableViewCell(parent)
    , songNameLabel(makeLabel(headerView, 14.0, SystemColors::white(0.9), true))
    , completeSongNameLabel(makeLabel(this, 14.0, SystemColors::white(1.0), true))
    , trashButton(new QRVAnnounceButton(this))
    , tempoLabel(makeLabel(this, 12.0, SystemColors::white(0.8)))
    , composerLabel(makeLabel(this, 12.0, SystemColors::white(0.8)))
    , mapLabel(makeLabel(this, 12.0, SystemColors::white(0.8)))
    , levelLabel(makeLabel(this, 12.0, SystemColors::white(0.8)))
    , categoryLabel(makeLabel(this, 12.0, SystemColors::white(0.8)))
    , taptoopenLabel(makeLabel(this, 12.0, SystemColors::darkGray()))
    , openSongButton(new QRVAnnounceButton(this))
    , mainQueueAfter(runOnMainQueue)
{
    buildLayout();
}

void QRVProgressionsHeaderTableViewCell::buildLayout()
{
    setMinimumWidth(240);
    taptoopenLabel->setText(tapToOpenText());
    taptoopenLabel->setAlignment(Qt::AlignCenter);
    trashButton->setText(QStringLiteral("Delete"));
    trashButton->setTitleColor(SystemColors::lightGray());
    // The open control lies under the detail labels, which let taps through.
    openSongButton->lower();
    openSongButton->setToolTip(tapToOpenText());
    connect(openSongButton, &QAbstractButton::clicked, this, [this] { requestProgressionLoadAction(openSongButton); });
    connect(trashButton, &QAbstractButton::clicked, this, [this] { deleteProgression(trashButton); });
    placeDetails();
}

void QRVProgressionsHeaderTableViewCell::placeDetails()
{
    // A cell narrower than its minimum is laid out as if 240 wide; at width 0 the trash button
    // still sits at x 194 (240 - 46).
    const int w = std::max(width(), minimumWidth());
    songNameLabel->setGeometry(36, 0, w - 44, 50);
    openSongButton->setGeometry(0, 50, w - 50, 170);
    trashButton->setGeometry(w - 46, 58, 36, 36);
    // The six detail labels stack 24 apart from y 54 (54, 78, 102, 126, 150, 174), and the hint
    // line follows at 196.
    int y = 54;
    for (QLabel* label : {completeSongNameLabel, composerLabel, tempoLabel, mapLabel, levelLabel, categoryLabel}) {
        label->setGeometry(12, y, w - 64, 22);
        y += 24;
    }
    taptoopenLabel->setGeometry(12, 196, w - 24, 20);
}

void QRVProgressionsHeaderTableViewCell::resizeEvent(QResizeEvent* event)
{
    QRVExpandableTableViewCell::resizeEvent(event);
    // Positions depend on the width, so they are computed again after the base class has handled
    // the resize.
    placeDetails();
}

void QRVProgressionsHeaderTableViewCell::configure(const std::shared_ptr<QRVProgressionHeader>& with)
{
    ph = with;
    // A null header is stored, but the labels keep the texts of the previous header.
    if (!ph)
        return;
    songNameLabel->setText(ph->songName);
    completeSongNameLabel->setText(ph->songName);
    composerLabel->setText(ph->composerName);
    tempoLabel->setText(QStringLiteral("Tempo: ") + QString::number(ph->tempo));
    // Songs that come with the app get no delete button.
    trashButton->setHidden(ph->comesWithApp);
    mapLabel->setText(QStringLiteral("Map Style: ") +
                      QRVStatusMaster::sharedStatusMaster().mapasXMLNameToNameDict.value(ph->mapXMLName));
    levelLabel->setText(QStringLiteral("(") + levelName(ph->minMapLevel) + QStringLiteral(")"));
    // A category id outside the table shows as "Category: ?".
    categoryLabel->setText(QStringLiteral("Category: ") +
                           QRVSongCategories::name(ph->catID).value_or(QStringLiteral("?")));
}

bool QRVProgressionsHeaderTableViewCell::sequenceIsPlaying()
{
    // Having no conductor counts as not playing.
    const auto conductor = QRVPlayAlongMaster::shared()->conductor;
    return conductor && conductor->sequenceIsPlaying;
}

void QRVProgressionsHeaderTableViewCell::showHint(const QString& text, const QColor& color)
{
    taptoopenLabel->setText(text);
    QPalette palette = taptoopenLabel->palette();
    palette.setColor(QPalette::WindowText, color);
    taptoopenLabel->setPalette(palette);
}

void QRVProgressionsHeaderTableViewCell::acknowledge(QRVAnnounceButton* control, Request request)
{
    // Both the cell and the button are held by QPointer because the work runs on a later
    // main-queue turn, and either may be destroyed by then.
    QPointer<QRVProgressionsHeaderTableViewCell> self(this);
    QPointer<QRVAnnounceButton> button(control);
    mainQueueAfter(0.0, [self, button, request] {
        if (!self)
            return;
        if (button) {
            button->setSelected(true);
            button->update();
            // The delayed call passes button.data(), which is null if the button has been
            // destroyed by that time.
            self->mainQueueAfter(kHighlightSeconds, [button] { endAnnouncement(button.data()); });
        }
        // The request is skipped when there is no delegate or no header. The progID is read when
        // the step runs, so a configure between the press and the run sends the new header's id.
        if (self->progressionsDelegate && self->ph)
            request(*self->progressionsDelegate, self->ph->progID);
    });
}

void QRVProgressionsHeaderTableViewCell::requestProgressionLoadAction(QRVAnnounceButton* sender)
{
    // Opening a song while a sequence plays is refused and only shown in the hint line.
    if (sequenceIsPlaying()) {
        showHint(refusalText(), systemRed());
        QPointer<QRVProgressionsHeaderTableViewCell> self(this);
        // Restores the tap-to-open hint after the refusal time, unless the cell is gone.
        mainQueueAfter(kRefusalSeconds, [self] {
            if (self)
                self->showHint(tapToOpenText(), SystemColors::darkGray());
        });
        return;
    }
    // The delegate is asked to open the song with this row's progID.
    acknowledge(sender, [](QRVProgressionsDelegate& delegate, const QString& id) { delegate.loadProgression(id); });
}

void QRVProgressionsHeaderTableViewCell::deleteProgression(QRVAnnounceButton* sender)
{
    // Deleting while a sequence plays is ignored silently, with no hint.
    if (sequenceIsPlaying())
        return;
    acknowledge(sender,
                [](QRVProgressionsDelegate& delegate, const QString& id) { delegate.askDeleteProgression(id); });
}
