/*
 * The song-list card. Closed, it shows only the title label built in the constructor. The detail
 * labels and the open and delete controls are built by details() the first time any of their
 * accessors or setOpen(true) asks for them, and fillDetails and placeDetails leave the details
 * alone until then, so configure may come before or after opening. A tap on open or delete first
 * checks the playback engine, then goes through acknowledge, which uses mainQueueAfter to
 * highlight the control and pass the song's id to progressionsDelegate. Every delay goes through
 * mainQueueAfter, so replacing it replaces the card's clock.
 */
#include "Brevant/songs/ui/QRVProgressionsHeaderTableViewCell.h"
#include "Chordwell/notation/QRVGlobalRhythmSettings.h"

#include "Brevant/controls/ui/QRVAnnounceButton.h"
#include "Brevant/playback/QRVConductor.h"
#include "Brevant/playback/QRVPlayAlongMaster.h"
#include "Brevant/shell/QRVRunOnMainQueue.h"
#include "Brevant/songs/QRVProgressionsDelegate.h"
#include "Brevant/songs/QRVSongCategories.h"
#include "Brevant/songs/QRVStatusMaster.h"
#include "Platform/graphics/SystemColors.h"
#include "Platform/ui/ElidingLabel.h"

#include <QFontMetricsF>
#include <QPointer>

#include <cmath>

using plat::SystemColors;

namespace {

// How long a tapped control stays selected before endAnnouncement deselects it.
constexpr double kHighlightSeconds = 1.5;
// How long the red refusal hint stays before the tap-to-open text comes back.
constexpr double kRefusalSeconds = 1.5;

// The platform's red of warnings.
QColor systemRed()
{
    return QColor(255, 59, 48);
}

// A long title or name is shortened with an ellipsis, never cut.
QLabel* makeLabel(QWidget* parent, double pointSize, const QColor& color, bool bold = false)
{
    auto* label = new plat::ElidingLabel(parent);
    QFont f = label->font();
    f.setPointSizeF(pointSize);
    f.setBold(bold);
    label->setFont(f);
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, color);
    label->setPalette(palette);
    // Taps pass through the label to the open control that lies beneath the detail labels.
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
    // With five names, level 3 gives names[2], and level 9 (8 >= 5) gives the last name.
    if (minMapLevel - 1 >= names.size())
        return names.last();
    // The checks above keep the index between 1 and size - 1, so the cast and at() stay in range.
    return names.at(qsizetype(minMapLevel - 1));
}

} // namespace

// The title label sits on the header view in 14 pt bold at 90% white, and delays default to
// runOnMainQueue.
QRVProgressionsHeaderTableViewCell::QRVProgressionsHeaderTableViewCell(QWidget* parent)
    : QRVExpandableTableViewCell(parent)
    , songNameLabel(makeLabel(headerView, 14.0, SystemColors::white(0.9), true))
    , mainQueueAfter(runOnMainQueue)
{
    setMinimumWidth(240);
    // Only the title is placed here, because no details exist yet.
    placeDetails();
}

// Builds the ten detail widgets once and then returns the same set. The initializer list fills
// Details in field order (completeSongNameLabel, trashButton, five grey labels, taptoopenLabel,
// openSongButton, keyLabel), so reordering the struct's fields silently swaps widgets.
QRVProgressionsHeaderTableViewCell::Details& QRVProgressionsHeaderTableViewCell::details()
{
    if (shown)
        return *shown;
    shown = std::make_unique<Details>(Details{
        makeLabel(this, 14.0, SystemColors::white(1.0), true),
        new QRVAnnounceButton(this),
        makeLabel(this, 12.0, SystemColors::white(0.8)),
        makeLabel(this, 12.0, SystemColors::white(0.8)),
        makeLabel(this, 12.0, SystemColors::white(0.8)),
        makeLabel(this, 12.0, SystemColors::white(0.8)),
        makeLabel(this, 12.0, SystemColors::white(0.8)),
        makeLabel(this, 12.0, SystemColors::darkGray()),
        new QRVAnnounceButton(this),
        makeLabel(this, 12.0, SystemColors::white(0.8)),
    });
    Details& d = *shown;
    d.taptoopenLabel->setText(tapToOpenText());
    d.taptoopenLabel->setAlignment(Qt::AlignCenter);
    d.trashButton->setText(QStringLiteral("Delete"));
    d.trashButton->setTitleColor(SystemColors::lightGray());
    // The open control lies under the detail labels, which let taps through.
    d.openSongButton->lower();
    d.openSongButton->setToolTip(tapToOpenText());
    QRVAnnounceButton* open = d.openSongButton;
    QRVAnnounceButton* trash = d.trashButton;
    connect(open, &QAbstractButton::clicked, this, [this, open] { requestProgressionLoadAction(open); });
    connect(trash, &QAbstractButton::clicked, this, [this, trash] { deleteProgression(trash); });
    // Children added to an already shown widget stay hidden until shown, so each detail widget is
    // shown here.
    for (QWidget* w : std::initializer_list<QWidget*>{d.completeSongNameLabel, d.trashButton, d.tempoLabel,
                                                      d.composerLabel, d.mapLabel, d.levelLabel, d.categoryLabel,
                                                      d.taptoopenLabel, d.openSongButton, d.keyLabel})
        w->show();
    // Now that shown is set, both calls do their detail work, and fillDetails covers a header that
    // was configured before the details existed.
    placeDetails();
    fillDetails();
    return d;
}

// Each accessor builds all the details on first use, even when the card is closed.
QLabel* QRVProgressionsHeaderTableViewCell::completeSongNameLabel()
{
    return details().completeSongNameLabel;
}
QRVAnnounceButton* QRVProgressionsHeaderTableViewCell::trashButton()
{
    return details().trashButton;
}
QLabel* QRVProgressionsHeaderTableViewCell::tempoLabel()
{
    return details().tempoLabel;
}
QLabel* QRVProgressionsHeaderTableViewCell::composerLabel()
{
    return details().composerLabel;
}
QLabel* QRVProgressionsHeaderTableViewCell::keyLabel()
{
    return details().keyLabel;
}

// A space goes before an upper-case letter that follows a lower-case one: "LateClassical" becomes
// "Late Classical", while "NYCStyle" stays as it is because 'S' follows an upper-case 'C'.
QString QRVProgressionsHeaderTableViewCell::displayName(const QString& name)
{
    QString shown;
    for (int i = 0; i < name.size(); ++i) {
        if (i > 0 && name[i].isUpper() && name[i - 1].isLower())
            shown += QLatin1Char(' ');
        shown += name[i];
    }
    return shown;
}

QString QRVProgressionsHeaderTableViewCell::keyText(qint64 rootMod12, qint64 accID, bool minor)
{
    static const char* const sharps[12] = {"C", "C#", "D", "D#", "E", "F", "F#", "G", "G#", "A", "A#", "B"};
    static const char* const flats[12] = {"C", "Db", "D", "Eb", "E", "F", "Gb", "G", "Ab", "A", "Bb", "B"};
    // Negative roots wrap into 0..11: -1 gives ((-1 % 12) + 12) % 12 = 11, which is B.
    const int pc = int(((rootMod12 % 12) + 12) % 12);
    // A positive accID picks sharps; zero or negative picks flats. Root 6 gives "F#" with accID 1
    // and "Gb" with accID 0.
    const QString root = QString::fromLatin1(accID > 0 ? sharps[pc] : flats[pc]);
    return root + (minor ? QStringLiteral(" minor") : QStringLiteral(" major"));
}

QLabel* QRVProgressionsHeaderTableViewCell::mapLabel()
{
    return details().mapLabel;
}
QLabel* QRVProgressionsHeaderTableViewCell::levelLabel()
{
    return details().levelLabel;
}
QLabel* QRVProgressionsHeaderTableViewCell::categoryLabel()
{
    return details().categoryLabel;
}
QLabel* QRVProgressionsHeaderTableViewCell::taptoopenLabel()
{
    return details().taptoopenLabel;
}
QRVAnnounceButton* QRVProgressionsHeaderTableViewCell::openSongButton()
{
    return details().openSongButton;
}

void QRVProgressionsHeaderTableViewCell::setOpen(bool open)
{
    // The details are built before the base class opens the card, so the card never opens empty.
    if (open)
        details();
    QRVExpandableTableViewCell::setOpen(open);
}

void QRVProgressionsHeaderTableViewCell::placeDetails()
{
    // Before the first resize the width may be small, so at least the 240 px minimum is used.
    const int w = std::max(width(), minimumWidth());
    songNameLabel->setGeometry(36, 0, w - 44, 50);
    if (!shown)
        return;
    Details& d = *shown;
    // Wide enough for its word beside the check mark it shows while the
    // delete question is up.
    const int trashWidth = std::max(48, int(std::ceil(QFontMetricsF(d.trashButton->font()).horizontalAdvance(
                                            d.trashButton->text()))) + 16 + 4 + 8);
    // The open control ends where the delete button begins.
    d.openSongButton->setGeometry(0, 50, w - 8 - trashWidth - 2, 170);
    // For example, if the text is 40 px wide, trashWidth = max(48, 40 + 28) = 68. At w = 300 the
    // button starts at 224 and the open control ends at 222, which leaves a 2 px gap.
    d.trashButton->setGeometry(w - 8 - trashWidth, 58, trashWidth, 30);
    // The rows come 20 px apart from y 54: 54, 74, 94 and on down to 174.
    int y = 54;
    for (QLabel* label : {d.completeSongNameLabel, d.composerLabel, d.tempoLabel, d.keyLabel, d.mapLabel, d.levelLabel,
                          d.categoryLabel}) {
        // The first two rows lie beside the delete button.
        label->setGeometry(12, y, (y < 94 ? w - 16 - trashWidth : w - 24) - 12, 20);
        y += 20;
    }
    // The hint sits at y 196, just below the last detail row, which ends at 194.
    d.taptoopenLabel->setGeometry(12, 196, w - 24, 20);
}

void QRVProgressionsHeaderTableViewCell::resizeEvent(QResizeEvent* event)
{
    QRVExpandableTableViewCell::resizeEvent(event);
    // Every geometry depends on the width, so the card is laid out again on each resize.
    placeDetails();
}

void QRVProgressionsHeaderTableViewCell::configure(const std::shared_ptr<QRVProgressionHeader>& with)
{
    ph = with;
    // A null header clears the title, and fillDetails then leaves the details as they were.
    songNameLabel->setText(ph ? ph->songName : QString());
    fillDetails();
}

void QRVProgressionsHeaderTableViewCell::fillDetails()
{
    if (!ph || !shown)
        return;
    Details& d = *shown;
    d.completeSongNameLabel->setText(ph->songName);
    d.composerLabel->setText(ph->composerName);
    d.tempoLabel->setText(QStringLiteral("Tempo: ") + QString::number(ph->tempo));
    // Songs that come with the app cannot be deleted from the card.
    d.trashButton->setHidden(ph->comesWithApp);
    d.keyLabel->setText(
        QStringLiteral("Key: %1   Meter: %2")
            .arg(keyText(ph->originalMapKSM.rootMod12, ph->originalMapKSM.accID, ph->originalMapKSM.mapIsInMinor),
                 QRVGlobalRhythmSettings::meterText(ph->timeSignature)));
    // The stored map name is looked up for its readable name, and displayName spaces it out.
    d.mapLabel->setText(
        QStringLiteral("Map Style: ") +
        displayName(QRVStatusMaster::sharedStatusMaster().mapasXMLNameToNameDict.value(ph->mapXMLName)));
    d.levelLabel->setText(QStringLiteral("(") + levelName(ph->minMapLevel) + QStringLiteral(")"));
    // An id with no category name shows "?".
    d.categoryLabel->setText(QStringLiteral("Category: ") +
                             QRVSongCategories::name(ph->catID).value_or(QStringLiteral("?")));
}

bool QRVProgressionsHeaderTableViewCell::sequenceIsPlaying()
{
    const auto conductor = QRVPlayAlongMaster::shared()->conductor;
    // With no conductor, nothing counts as playing.
    return conductor && conductor->sequenceIsPlaying;
}

void QRVProgressionsHeaderTableViewCell::showHint(const QString& text, const QColor& color)
{
    // Going through the accessor builds the details if they are missing, so a hint can always be
    // shown.
    QLabel* hint = taptoopenLabel();
    hint->setText(text);
    QPalette palette = hint->palette();
    palette.setColor(QPalette::WindowText, color);
    hint->setPalette(palette);
}

void QRVProgressionsHeaderTableViewCell::acknowledge(QRVAnnounceButton* control, Request request)
{
    // Guarded pointers, because the cell or the button may be destroyed before the queued work
    // runs.
    QPointer<QRVProgressionsHeaderTableViewCell> self(this);
    QPointer<QRVAnnounceButton> button(control);
    // With delay 0 the work runs after the click handler has returned, and the guards cover a cell
    // or button that is gone by then.
    mainQueueAfter(0.0, [self, button, request] {
        if (!self)
            return;
        if (button) {
            button->setSelected(true);
            button->update();
            // The deselect captures only the button, so it still happens if the cell has been
            // destroyed.
            self->mainQueueAfter(kHighlightSeconds, [button] { endAnnouncement(button.data()); });
        }
        // Without a delegate or a header, the tap only highlights the control.
        if (self->progressionsDelegate && self->ph)
            request(*self->progressionsDelegate, self->ph->progID);
    });
}

void QRVProgressionsHeaderTableViewCell::requestProgressionLoadAction(QRVAnnounceButton* sender)
{
    // While playing, the hint turns red with the refusal text for 1.5 s and then goes back to
    // dark-grey tap-to-open. Nothing is highlighted and nothing is requested.
    if (sequenceIsPlaying()) {
        showHint(refusalText(), systemRed());
        QPointer<QRVProgressionsHeaderTableViewCell> self(this);
        mainQueueAfter(kRefusalSeconds, [self] {
            if (self)
                self->showHint(tapToOpenText(), SystemColors::darkGray());
        });
        return;
    }
    acknowledge(sender, [](QRVProgressionsDelegate& delegate, const QString& id) { delegate.loadProgression(id); });
}

void QRVProgressionsHeaderTableViewCell::deleteProgression(QRVAnnounceButton* sender)
{
    // Delete is refused silently, with no hint, unlike open.
    if (sequenceIsPlaying())
        return;
    acknowledge(sender,
                [](QRVProgressionsDelegate& delegate, const QString& id) { delegate.askDeleteProgression(id); });
}
