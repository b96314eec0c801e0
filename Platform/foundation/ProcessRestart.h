#pragma once

namespace plat {

// Some libraries read their settings from the environment once, when they are
// loaded, before main runs (the OpenMP runtime reads OMP_THREAD_LIMIT so).
// A process that needs such a setting sets it and starts itself again.
class ProcessRestart {
public:
    // When the variable is not set, sets it to the value and replaces the
    // process with the same executable and arguments. Returns when the
    // variable was already set (a choice of the user's is kept) or the
    // restart was impossible (the process then goes on without it).
    static void withVariable(const char* name, const char* value, char** argv);
};

} // namespace plat
