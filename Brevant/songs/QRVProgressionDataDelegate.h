#pragma once
#include <QString>
#include <memory>

class QRVFormLayout;

// Receives a whole song header from the screens that edit it (the header
// cell, the metadata screen, the new-song options) when they close. The
// lead-sheet screen adopts it: it writes the header into the loaded song,
// applies tempo, meter and groove, refreshes the sheet and saves the song.
// With a form layout the sheet is rebuilt from that template.
class QRVProgressionDataDelegate {
public:
    virtual ~QRVProgressionDataDelegate() = default;
    virtual void updateProgressionData(const QString& title, const QString& composer,
                                       const std::shared_ptr<QRVFormLayout>& formLayout, int styleID, int tempo,
                                       int timeSignature, int catID, bool comesWithApp, const QString& notas,
                                       const QString& tags) = 0;
};
