/*
 * Builds voicing shapes as semitone offsets above the root: stackUp turns ordered pitch classes
 * into a rising close voicing, and rotations and dropVoice derive inversions and drop voicings
 * from it. normalised moves any shape by octaves so its lowest note lies from 0 to 11, and
 * openedForRegister spreads notes that would sound too close when placed low.
 */
#include "VoicingShape.h"

#include <algorithm>

namespace voicings {

std::vector<int> stackUp(const std::vector<int>& pitchClasses)
{
    std::vector<int> notes;
    for (int pc : pitchClasses) {
        // Wraps negative pitch classes as well, so -1 becomes 11.
        int note = ((pc % 12) + 12) % 12;
        if (!notes.empty()) {
            // Using "<=" sends a repeated pitch class up an octave instead of doubling it in
            // unison.
            while (note <= notes.back())
                note += 12;
        }
        notes.push_back(note);
    }
    return notes;
}

std::vector<int> dropVoice(const std::vector<int>& closeNotes, int fromTop)
{
    std::vector<int> notes = closeNotes;
    // With four notes and fromTop 2 the index is 2; a fromTop larger than the size leaves the
    // notes unchanged.
    const int index = static_cast<int>(notes.size()) - fromTop;
    if (index < 0)
        return notes;
    notes[static_cast<std::size_t>(index)] -= 12;
    std::sort(notes.begin(), notes.end());
    return normalised(notes);
}

std::vector<std::vector<int>> rotations(const std::vector<int>& pitchClasses)
{
    std::vector<std::vector<int>> result;
    for (std::size_t start = 0; start < pitchClasses.size(); ++start) {
        std::vector<int> order;
        for (std::size_t i = 0; i < pitchClasses.size(); ++i)
            order.push_back(pitchClasses[(start + i) % pitchClasses.size()]);
        result.push_back(stackUp(order));
    }
    return result;
}

std::vector<int> normalised(std::vector<int> notes)
{
    if (notes.empty())
        return notes;
    const int lowest = *std::min_element(notes.begin(), notes.end());
    // Lowest -5 shifts by +12 to give 7; lowest 14 shifts by -12 to give 2.
    const int shift = lowest >= 0 ? -(lowest / 12) * 12 : ((-lowest + 11) / 12) * 12;
    for (int& n : notes)
        n += shift;
    std::sort(notes.begin(), notes.end());
    return notes;
}

bool tooCloseForRegister(int lower, int upper)
{
    const int gap = upper - lower;
    return (gap >= 1 && gap <= 2 && lower < kLowestSecond) || (gap >= 3 && gap <= 4 && lower < kLowestThird);
}

std::vector<int> openedForRegister(std::vector<int> notes, int lowestNote)
{
    std::sort(notes.begin(), notes.end());
    notes.erase(std::unique(notes.begin(), notes.end()), notes.end());
    if (notes.empty())
        return notes;
    // The shift is applied only inside the register test, so the returned notes stay as offsets
    // above the root.
    const int shift = lowestNote - notes.front();
    bool moved = true;
    // The scan restarts after each move, because the sort changes the indices.
    while (moved) {
        moved = false;
        for (std::size_t i = 0; i + 1 < notes.size() && !moved; ++i) {
            for (std::size_t j = i + 1; j < notes.size() && !moved; ++j) {
                if (!tooCloseForRegister(notes[i] + shift, notes[j] + shift))
                    continue;
                const int up = notes[j] + 12;
                notes.erase(notes.begin() + static_cast<std::ptrdiff_t>(j));
                if (std::find(notes.begin(), notes.end(), up) == notes.end())
                    notes.push_back(up);
                std::sort(notes.begin(), notes.end());
                moved = true;
            }
        }
    }
    return notes;
}

} // namespace voicings
