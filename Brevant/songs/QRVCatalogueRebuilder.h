#pragma once

// Rebuilds the song catalogue for the song list's rebuild button, showing its
// progress while the catalogue is read from the song files. The main screen
// adopts it.
class QRVCatalogueRebuilder {
public:
    virtual ~QRVCatalogueRebuilder() = default;
    virtual void loadProgressionsCatalogue() = 0;
};
