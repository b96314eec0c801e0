#include "VoicingShape.h"

#include <algorithm>

namespace voicings {

std::vector<int> stackUp(const std::vector<int>& pitchClasses)
{
    std::vector<int> notes;
    for (int pc : pitchClasses) {
        int note = ((pc % 12) + 12) % 12;
        if (!notes.empty()) {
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
    const int shift = lowest >= 0 ? -(lowest / 12) * 12 : ((-lowest + 11) / 12) * 12;
    for (int& n : notes)
        n += shift;
    std::sort(notes.begin(), notes.end());
    return notes;
}

} // namespace voicings
