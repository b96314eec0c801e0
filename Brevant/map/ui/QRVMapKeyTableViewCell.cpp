/*
 * Edits the map key from an expandable menu cell: a key chooser for the root, a sharps/flats
 * toggle and a major/minor toggle, with a header showing the key and a matching house icon. Every
 * control change reads all three controls into one key and hands it to the modulation service's
 * changeMapKey on a later main-queue turn. While open, the cell is the service's keyboard delegate
 * and reloads its controls from the stored key.
 */
#include "Brevant/map/ui/QRVMapKeyTableViewCell.h"

#include "Brevant/controls/ui/QRVCellFiles.h"
#include "Brevant/instruments/QRVKeyChooser.h"
#include "Brevant/map/QRVModulationMaster.h"
#include "Chordwell/settings/QRVGlobalMMSettings.h"
#include "Chordwell/settings/QRVGlobalMusicSettings.h"
#include "Platform/foundation/Dispatch.h"
#include "Platform/graphics/SystemColors.h"
#include "Platform/graphics/SystemSymbols.h"

#include <QPixmap>
#include <QPointer>

QRVMapKeyTableViewCell::QRVMapKeyTableViewCell(QWidget* parent)
    : QRVExpandableTableViewCell(parent)
    , headerLabel(new QLabel(headerView))
    , mapIsInMinorButton(new QRVOnOffButtonTwoImages(this))
    , enharmonicButton(new QRVOnOffButtonTwoImages(this))
    , headerIconImageView(new QLabel(headerView))
{
    setObjectName(QStringLiteral("QRVMapKeyTableViewCell"));
    // The chooser comes from a named view file; if it is not a QRVKeyChooser, keyboardView stays
    // null and every use of it is guarded.
    QWidget* keys = QRVCellFiles::instantiateView(QStringLiteral("QRVMapKeyKeyboard"), this);
    keyboardView = dynamic_cast<QRVKeyChooser*>(keys);
    headerIconImageView->setGeometry(36, 13, 24, 24);
    // The header label and icon let clicks through to the header view beneath them.
    headerIconImageView->setAttribute(Qt::WA_TransparentForMouseEvents);
    headerLabel->setGeometry(66, 0, 300, 50);
    headerLabel->setStyleSheet(QStringLiteral("color: white;"));
    headerLabel->setAttribute(Qt::WA_TransparentForMouseEvents);
    keys->setGeometry(20, 60, 280, 90);
    enharmonicButton->setGeometry(20, 158, 30, 30);
    mapIsInMinorButton->setGeometry(60, 158, 30, 30);
    connect(enharmonicButton, &QAbstractButton::clicked, this, [this] { toggleSharpFlats(); });
    connect(mapIsInMinorButton, &QAbstractButton::clicked, this, [this] { toggleMajorMinor(); });
    setupKeyControls();
}

QRVMapKeyTableViewCell::~QRVMapKeyTableViewCell()
{
    QRVModulationMaster::sharedModulationMaster().removeDelegate(this);
}

void QRVMapKeyTableViewCell::setupKeyControls()
{
    if (keyboardView) {
        keyboardView->setChooserDelegate(this);
        keyboardView->configureKeys(60, 71, false);
    }
    const auto gms = QRVGlobalMusicSettings::sharedGlobalMusicSettings();
    const QColor light = plat::SystemColors::lightGray();
    // The sharps button is selected when the key is spelt with sharps.
    enharmonicButton->setup(QStringLiteral("sharpson"), QStringLiteral("flatson"), true, gms->isSharps(), false,
                            Qt::white, light);
    mapIsInMinorButton->setupOnSymbol(QStringLiteral("house.circle.fill"), QStringLiteral("house"), true,
                                      gms->mapIsInMinor(), true, Qt::white, light);
    refreshFromMapKey();
}

void QRVMapKeyTableViewCell::refreshFromMapKey()
{
    const QRVMapKeySharpsMinor key = QRVGlobalMMSettings::sharedGlobalMMSettings()->curKeySM;
    // Only accID 1 selects the button, so any other value reads back as −1 on the next apply.
    enharmonicButton->setSelected(key.accID == 1);
    enharmonicButton->updateTint();
    mapIsInMinorButton->setSelected(key.mapIsInMinor);
    mapIsInMinorButton->updateTint();
    if (keyboardView)
        keyboardView->showKey(QRVGlobalMusicSettings::sharedGlobalMusicSettings()->rootMod12());
    updateHeader();
}

void QRVMapKeyTableViewCell::updateHeader()
{
    const auto gms = QRVGlobalMusicSettings::sharedGlobalMusicSettings();
    const bool minor = gms->mapIsInMinor();
    headerLabel->setText(QStringLiteral("Key: ") + gms->mapKeyLSAccRegularFont() + QLatin1Char(' ') +
                         (minor ? QStringLiteral("minor") : QStringLiteral("Major")));
    iconName = minor ? QStringLiteral("house.circle.fill") : QStringLiteral("house");
    // If the symbol is missing, the previous icon stays.
    if (const auto icon = plat::SystemSymbols::image(iconName, 24, plat::SystemSymbols::Weight::semibold))
        headerIconImageView->setPixmap(QPixmap::fromImage(plat::SystemSymbols::tinted(*icon, Qt::white))
                                           .scaled(24, 24, Qt::KeepAspectRatio, Qt::SmoothTransformation));
}

QRVMapKeySharpsMinor QRVMapKeyTableViewCell::keyFromControls() const
{
    // Built field by field: a natural root also carries the spelling the
    // sharps button asks for.
    QRVMapKeySharpsMinor key;
    if (keyboardView)
        key.rootMod12 = keyboardView->chosenRootMod12();
    key.accID = enharmonicButton->isSelected() ? 1 : -1;
    key.mapIsInMinor = mapIsInMinorButton->isSelected();
    return key;
}

void QRVMapKeyTableViewCell::applyKeyFromControls()
{
    QRVModulationMaster::sharedModulationMaster().changeMapKey(keyFromControls());
}

void QRVMapKeyTableViewCell::applyKeyFromControlsLater()
{
    // After the touch handling returns, from the main queue.
    QPointer<QRVMapKeyTableViewCell> self(this);
    plat::Dispatch::mainAsync([self] {
        if (self)
            self->applyKeyFromControls();
    });
}

void QRVMapKeyTableViewCell::toggle(QRVOnOffButtonTwoImages& button)
{
    // The button is flipped first, so the deferred key read sees its new state.
    button.setSelected(!button.isSelected());
    button.updateTint();
    applyKeyFromControlsLater();
}

void QRVMapKeyTableViewCell::toggleSharpFlats()
{
    toggle(*enharmonicButton);
}

void QRVMapKeyTableViewCell::toggleMajorMinor()
{
    toggle(*mapIsInMinorButton);
}

void QRVMapKeyTableViewCell::keyboardKeyTouched(qint64)
{
    // The touched value is unused; the root is read from the chooser when the deferred apply runs.
    applyKeyFromControlsLater();
}

void QRVMapKeyTableViewCell::setOpen(bool open)
{
    QRVExpandableTableViewCell::setOpen(open);
    QRVModulationMaster& modulation = QRVModulationMaster::sharedModulationMaster();
    // isOpen is read after the base class has handled the change. On close, the registration is
    // cleared only when it is still this cell's, so another cell's registration is not removed.
    if (isOpen) {
        modulation.modulationMapKeyboardDelegate = this;
        refreshFromMapKey();
    } else if (modulation.modulationMapKeyboardDelegate == this) {
        modulation.modulationMapKeyboardDelegate = nullptr;
    }
}
