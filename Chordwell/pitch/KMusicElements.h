#pragma once

// Element types of the ear-training vocabulary: a simple interval, a triad or
// a seventh chord.
struct KMusicElements {
    static constexpr int kInterval = 0;
    static constexpr int kTriad = 1;
    static constexpr int kSeventh = 2;
};
