#pragma once
#include <QString>

// Receives the song cards' requests, each with a song id: open the song, and
// ask the user whether to delete it. The main screen adopts it.
class QRVProgressionsDelegate {
public:
    virtual ~QRVProgressionsDelegate() = default;
    virtual void loadProgression(const QString& id) = 0;
    virtual void askDeleteProgression(const QString& id) = 0;
};
