#pragma once
#include <QString>
#include <vector>

// What the structure catalogue stores for one mode of a structure: up to four
// names (slots filled in order, the default one marked), the favourite and
// hexatonic flags and the triad pairs; applied to the mode with the same n.
class QRVStructureInfo {
public:
    struct HexatonicPairInfo {
        int triadAIndex = 0;
        int triadAShift = 0;
        int triadBIndex = 0;
        int triadBShift = 0;
    };

    QRVStructureInfo() = default;

    std::vector<QString> namesArray{QString(), QString(), QString(), QString()};
    int n = 0;
    int defaultIndex = 0;
    bool isFavorite = false;
    bool isHexatonic = false;
    std::vector<HexatonicPairInfo> hexatonicPairsInfoArray;
};
