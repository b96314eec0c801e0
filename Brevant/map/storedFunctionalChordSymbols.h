#pragma once
#include <QString>
#include <vector>

// The roman texts of one pair of a map function, five per list (index 0 root
// position, 1 to 3 the inversions, 4 the pedal), for staffs and for the map,
// classical and jazz. A function makes them the first time they are asked for.
struct storedFunctionalChordSymbols {
    std::vector<QString> displayedRomanClassicals;
    std::vector<QString> displayedRomanJazzs;
    std::vector<QString> mapDisplayedRomanClassicals;
    std::vector<QString> mapDisplayedRomanJazzs;
};
