/*
 * Backs QRVMapKeyChooser with the instruments' key keyboard: make builds a QRVMapKeyKeyboard
 * subclass that also implements the chooser interface, so the returned pointer and its view() are
 * one widget, owned by parent.
 */
#include "Brevant/shell/ui/QRVMapKeyChooser.h"

#include "Brevant/instruments/ui/QRVMapKeyKeyboard.h"

namespace {

// The key keyboard of the instruments, answering the chooser's calls.
class MapKeyChooserKeyboard final : public QRVMapKeyKeyboard, public QRVMapKeyChooser {
public:
    explicit MapKeyChooserKeyboard(QWidget* parent)
        : QRVMapKeyKeyboard(parent)
    {
    }
    QWidget* view() override { return this; }
    // Stores the receiver in the keyboard's inherited delegate field.
    void setDelegate(QRVKeyboardViewProtocol* receiver) override { delegate = receiver; }
    void configure(qint64 minMidi, qint64 maxMidi, bool complete8ve) override
    {
        QRVMapKeyKeyboard::configure(minMidi, maxMidi, complete8ve);
    }
    void showKey(qint64 rootMod12) override { QRVMapKeyKeyboard::showKey(rootMod12); }
    qint64 chosenRootMod12() const override { return myCurRootMod12; }
};

} // namespace

QRVMapKeyChooser* QRVMapKeyChooser::make(QWidget* parent)
{
    return new MapKeyChooserKeyboard(parent);
}
