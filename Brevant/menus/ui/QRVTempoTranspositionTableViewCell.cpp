/*
 * Sets the playback transposition and the key's tonic for the play-along menu. The constructor
 * builds a five-segment control and a key chooser made by name through QRVCellFiles, then
 * setupKeyView links the chooser to the cell and shows the stored state. Picking a segment runs
 * applyTransposition, which stores the new transposition and moves the original map key's tonic by
 * the difference. Touching a key runs changeKey on a later main-loop pass. Both hand the key to
 * the modulation master, and the modulation callbacks here only redisplay the key.
 */
#include "Brevant/menus/ui/QRVTempoTranspositionTableViewCell.h"

#include "Brevant/controls/ui/QRVCellFiles.h"
#include "Brevant/controls/ui/QRVMenuCellParts.h"
#include "Brevant/controls/ui/SegmentedControl.h"
#include "Brevant/instruments/QRVKeyChooser.h"
#include "Brevant/map/QRVModulationMaster.h"
#include "Brevant/playback/QRVConductor.h"
#include "Brevant/settings/QRVCondutorGlobalSettings.h"
#include "Brevant/settings/QRVSlashStaffViewSettigs.h"
#include "Chordwell/settings/QRVGlobalMMSettings.h"
#include "Chordwell/settings/QRVGlobalMusicSettings.h"
#include "Platform/foundation/Dispatch.h"

#include <QVBoxLayout>

QRVTempoTranspositionTableViewCell::QRVTempoTranspositionTableViewCell(QWidget* parent)
    : QRVExpandableTableViewCell(parent)
{
    setObjectName(QStringLiteral("QRVTempoTranspositionTableViewCell"));
    QRVMenuCellParts::addHeaderTitle(this, QStringLiteral("Key and Transposition"));
    QWidget* area = QRVMenuCellParts::addContentArea(this);
    auto* column = new QVBoxLayout(area);
    column->setContentsMargins(16, 8, 16, 8);
    column->setSpacing(12);
    column->addWidget(new QLabel(QStringLiteral("Transposition for instruments in"), area));
    // The instrument whose written C sounds the segment's transposition.
    transpositionSegmented = new SegmentedControl({QStringLiteral("C"), QStringLiteral("B\u266D"),
                                                   QStringLiteral("E\u266D"), QStringLiteral("F"), QStringLiteral("A")},
                                                  area);
    column->addWidget(transpositionSegmented);
    column->addWidget(new QLabel(QStringLiteral("Key"), area));
    QWidget* keys = QRVCellFiles::instantiateView(QStringLiteral("QRVMapKeyKeyboard"), area);
    // keyView stays null when the instantiated view is not a QRVKeyChooser, and every use of it
    // checks for that; the widget is still laid out either way.
    keyView = dynamic_cast<QRVKeyChooser*>(keys);
    keys->setMinimumHeight(90);
    column->addWidget(keys);
    column->addStretch(1);
    connect(transpositionSegmented, &SegmentedControl::valueChanged, this, [this] { changeTransposition(); });
    setupKeyView();
}

QRVTempoTranspositionTableViewCell::~QRVTempoTranspositionTableViewCell()
{
    // Leaves the modulation master's delegates so it is not called back after the cell is gone.
    QRVModulationMaster::sharedModulationMaster().removeDelegate(this);
}

int QRVTempoTranspositionTableViewCell::segmentOf(qint64 transposition) const
{
    // Unknown transpositions fall back to segment 0, the C instruments; for example 7 is not in
    // transpositionDict and shows as C.
    return transpositionDict.value(transposition, 0);
}

int QRVTempoTranspositionTableViewCell::transposedTonic(int r, qint64 oldTransposition, qint64 newTransposition)
{
    // Adds the old transposition to the tonic, subtracts the new one and keeps both steps in 0 to
    // 11; the +12 and second % are needed because C++ % keeps a negative dividend's sign. Example:
    // r 2, old -2, new 3 gives base 0, then (0 - 3) % 12 = -3, +12 = 9, so tonic 9.
    const qint64 base = ((r + oldTransposition) % 12 + 12) % 12;
    return int(((base - newTransposition) % 12 + 12) % 12);
}

void QRVTempoTranspositionTableViewCell::setupKeyView()
{
    // The engine loads the playback settings when it is created.
    QRVConductor::shared();
    if (keyView) {
        keyView->setChooserDelegate(this);
        // Keys 60 to 71 make one octave of twelve keys, one per possible tonic.
        keyView->configureKeys(60, 71, false);
    }
    // The segment comes from the stored setting, which the engine call above has loaded.
    transpositionSegmented->setSelectedSegmentIndex(segmentOf(QRVCondutorGlobalSettings::shared().transposition));
    showCurrentKey();
}

void QRVTempoTranspositionTableViewCell::showCurrentKey()
{
    if (keyView)
        keyView->showKey(QRVGlobalMusicSettings::sharedGlobalMusicSettings()->rootMod12());
}

void QRVTempoTranspositionTableViewCell::setOpen(bool open)
{
    QRVExpandableTableViewCell::setOpen(open);
    QRVModulationMaster& modulation = QRVModulationMaster::sharedModulationMaster();
    // While open, the cell is the play-along keyboard delegate. On close it clears that slot only
    // if the slot still holds this cell, so a cell that has taken it over keeps it.
    if (isOpen) {
        modulation.modulationPlayalongKeyboardDelegate = this;
        showCurrentKey();
    } else if (modulation.modulationPlayalongKeyboardDelegate == this) {
        modulation.modulationPlayalongKeyboardDelegate = nullptr;
    }
}

void QRVTempoTranspositionTableViewCell::changeTransposition()
{
    applyTransposition();
}

void QRVTempoTranspositionTableViewCell::applyTransposition()
{
    const int segment = transpositionSegmented->selectedSegmentIndex();
    // With no segment selected (index -1) or an index past the table, settings and key are left
    // untouched.
    if (segment < 0 || segment >= int(segmentedTranspositionID.size()))
        return;
    QRVCondutorGlobalSettings& settings = QRVCondutorGlobalSettings::shared();
    const int r = QRVGlobalMMSettings::sharedGlobalMMSettings()->rootMod12();
    const qint64 old = settings.transposition;
    const qint64 now = segmentedTranspositionID[size_t(segment)];
    // Stored before changeMapKey, so the new transposition is already in the settings when the key
    // change is handed on.
    settings.transposition = now;
    // key is a reference, so the stored original map key is changed in place, keeping its other
    // fields, and then passed on.
    QRVMapKeySharpsMinor& key = QRVSlashStaffViewSettigs::sharedSlashStaffViewSettigs().originalMapKeySM;
    key.rootMod12 = transposedTonic(r, old, now);
    QRVModulationMaster::sharedModulationMaster().changeMapKey(key);
}

void QRVTempoTranspositionTableViewCell::changeKey()
{
    if (!keyView)
        return;
    // Only the tonic comes from the chooser; the accidentals and the minor mode are kept from the
    // current settings.
    const QRVMapKeySharpsMinor key(keyView->chosenRootMod12(),
                                   QRVGlobalMMSettings::sharedGlobalMMSettings()->curKeySM.accID,
                                   QRVGlobalMusicSettings::sharedGlobalMusicSettings()->mapIsInMinor());
    QRVModulationMaster::sharedModulationMaster().changeMapKey(key);
}

void QRVTempoTranspositionTableViewCell::keyboardKeyTouched(qint64)
{
    // The touched key is ignored: changeKey reads the chooser's chosen root on a later main-loop
    // pass, and the QPointer drops the call if the cell was destroyed meanwhile.
    QPointer<QRVTempoTranspositionTableViewCell> self(this);
    plat::Dispatch::mainAsync([self] {
        if (self)
            self->changeKey();
    });
}

// Every modulation callback only redraws the key from the music settings.
void QRVTempoTranspositionTableViewCell::keyDidChange()
{
    showCurrentKey();
}

void QRVTempoTranspositionTableViewCell::keyDidChange(qint64)
{
    showCurrentKey();
}

void QRVTempoTranspositionTableViewCell::pivotModulationInserted(const QString&, const QString&)
{
    showCurrentKey();
}

void QRVTempoTranspositionTableViewCell::keyDidReturn()
{
    showCurrentKey();
}
