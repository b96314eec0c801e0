#pragma once
#include "Brevant/instruments/QRVGuitarChordData.h"
#include "Brevant/songs/QRVEnhanceVoicingInfo.h"

#include <QHash>
#include <QString>
#include <QStringList>
#include <memory>

class QRVFunctionsList;
class QRVSimpleFunction;
class QRVTextStaff;

// The application's shared status: the state several screens pass to each
// other and none owns. The current map style and three voicing preferences
// persist in the user-defaults store.
class QRVStatusMaster {
public:
    qint64 lastSimpleFunctionIndexRightClickedOnMap = -1;
    qint64 lastFunctionIndexPlayed = 0;
    std::shared_ptr<QRVFunctionsList> curFunctionList;
    bool prioritizeSameVoicing = false;
    bool bassUsesChromaticeApproaches = true;
    bool playerUsesChromaticeApproaches = true;
    const QStringList mapas;
    const QStringList levelNamesArray;
    const QHash<QString, QString> mapasXMLNameToNameDict;
    const QHash<QString, qint64> mapasMapInt1Dict;
    QRVEnhanceVoicingInfo lastChordPlayed;
    QRVGuitarChordData lastGuitarChordCDataPlayed;
    qint64 curMapaInt = 1;
    qint64 curAnalyzerMapaInt = 1;
    QString finalDecodedText;
    std::shared_ptr<QRVTextStaff> ts;
    qint64 nonTransposedVoicingsMaxMidi = 84;
    qint64 nonTransposedVoicingsMinMidi = 40;

    static QRVStatusMaster& sharedStatusMaster();

    // The values at creation, then the stored preferences.
    QRVStatusMaster();
    virtual ~QRVStatusMaster() = default;

    // Index of the map file name in mapas; 0 when it is not there.
    virtual qint64 indexOfMapa(const QString& name) const;
    // The map function last long-pressed on the map; none for an index
    // outside the map.
    virtual std::shared_ptr<QRVSimpleFunction> lastSimpleFunctionRightClickedOnMap() const;
    // The voicing range less the playback transposition.
    virtual qint64 transposedVoicingsMaxMidi() const;
    virtual qint64 transposedVoicingsMinMidi() const;
    virtual void loadPreferences();
    virtual void savePreferences() const;

    // The file name of the current map style.
    QString curMapaName() const;
};
