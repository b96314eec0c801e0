#pragma once
#include <functional>

// Runs `work` on the main queue `seconds` from now; returns at once. Even a
// delay of 0 runs the work after the current event, never inside the call.
void runOnMainQueue(double seconds, std::function<void()> work);
