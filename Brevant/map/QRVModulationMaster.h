#pragma once
#include "Brevant/map/QRVModulationDelegate.h"
#include "Chordwell/settings/QRVMapKeySharpsMinor.h"

#include <QString>
#include <functional>
#include <memory>
#include <optional>

class QRVMapaDataMaster;

// The one way the map key changes: keeps the key before the last change,
// writes the new key into the spelling settings and tells up to four
// listeners, each change in its own order. Listeners are not owned: each one
// sets its own field and clears it before it goes.
class QRVModulationMaster {
public:
    QRVModulationDelegate* modulationMapKeyboardDelegate = nullptr;
    QRVModulationDelegate* modulationMapDelegate = nullptr;
    QRVModulationDelegate* modulationStaffDelegate = nullptr;
    QRVModulationDelegate* modulationPlayalongKeyboardDelegate = nullptr;
    std::optional<QRVMapKeySharpsMinor> previousKey;
    std::shared_ptr<QRVMapaDataMaster> mapaDataMaster;
    // Shows (true) or hides the main screen's button that returns to the
    // previous key; installed by the main screen.
    std::function<void(bool shown)> modulationButtonVisibility;

    static QRVModulationMaster& sharedModulationMaster();

    QRVModulationMaster();
    explicit QRVModulationMaster(std::shared_ptr<QRVMapaDataMaster> map);
    virtual ~QRVModulationMaster() = default;

    // How many pairs of the map's functions are the chord of that root name
    // and chord type in the key; 1 for an empty root name.
    virtual qint64 findPivotFunction(const QString& rootName, const QString& chordType,
                                     const QRVMapKeySharpsMinor& key) const;
    virtual void changeMapKey(const QRVMapKeySharpsMinor& to);
    virtual void changeKeyWhilePlaying(const QRVMapKeySharpsMinor& to, qint64 intervalID, bool force);
    virtual void insertPivotModulation(const QRVMapKeySharpsMinor& to, const QString& rootName,
                                       const QString& chordType);
    virtual void returnToPreviousKey();

    bool isDifferentKey(const QRVMapKeySharpsMinor& key) const;
    // Clears every field that holds this listener.
    void removeDelegate(const QRVModulationDelegate* listener);

private:
    static QRVMapKeySharpsMinor currentKey();
    static void setCurrentKey(const QRVMapKeySharpsMinor& key);
    void setModulationButtonShown(bool shown) const;
};
