#pragma once

// Display and collection codes of structures: what a structure's notes are
// labelled with (the setting tensionDegreeWholeHalf) and which collection of
// structures the catalogue lists (the setting structureCollectionSelection).
struct StructuresK {
    static constexpr int tensionsOn = 0;
    static constexpr int degreesOn = 1;
    static constexpr int wholeHafOn = 2;
    static constexpr int notenamesOn = 3;
    static constexpr int functionalOn = 4;

    static constexpr int stCollectionAll = 0;
    static constexpr int stCollectionSources = 1;
    static constexpr int stCollectionSevenths = 2;
    static constexpr int stCollectionTriads = 3;
    static constexpr int stCollectionModesOfSource = 4;
    static constexpr int stCollectionSixths = 5;
    static constexpr int stCollectionSuperStructures = 6;
};
