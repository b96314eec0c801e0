#pragma once

// Told which chord of a staff with functions the user tapped (by any of its
// three texts).
class QRVStaffViewWithFunctionsDelegate {
public:
    virtual ~QRVStaffViewWithFunctionsDelegate() = default;
    // `index` is the staff note of the tapped chord (always one of the
    // staff's notes).
    virtual void playAndShowChord(int index) = 0;
};
