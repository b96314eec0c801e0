#pragma once
#include "Brevant/map/QRVSongFunctionsSource.h"
#include "Brevant/songs/QRVProgression.h"

#include <QString>

#include <memory>

class QRVData;
class QRVProgressionsCatalogue;

// The song manager: holds the current song and makes new songs and save-as
// copies. It tells the map's cadence arrows which functions the current song
// plays.
class QRVProgressions : public QRVSongFunctionsSource {
public:
    QRVProgressions();
    ~QRVProgressions() override = default;
    static QRVProgressions& sharedProgressions();

    QRVProgressionsCatalogue* catalogue;
    std::shared_ptr<QRVProgression> loadedProgression;
    QRVData* datix;

    // A new empty song becomes the current song; its file is written at once,
    // its header joins the catalogue's list (saved with the next catalogue
    // save).
    virtual void newProgression();
    // Saves a copy of the current song under a new id and makes it the
    // current song; the new id, or "vacia" without a current song.
    virtual QString duplicateLoadedProgression();
    // Deletes a song: its file and its catalogue entry. An id that cannot
    // name a song file (10 to 64 letters and digits) is refused (false).
    bool deleteProgression(const QString& progID);

    // The current song walked once through (its form's played order is
    // computed anew for that, bar numbers from 1).
    std::optional<std::vector<qint64>> playedFunctionIDs() override;
};
