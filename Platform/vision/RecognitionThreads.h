#pragma once

namespace plat {

// The threads text recognition may use. Tesseract works through OpenMP,
// whose runtime reads OMP_THREAD_LIMIT once, when the library is loaded
// (before main runs); left alone it starts a thread per core for every page,
// which costs more than it gains and starves the window and the sound. Even
// two threads lose: Tesseract's parallel regions are so small that a page is
// read faster on one, and on a busy machine each region waits for the second
// thread to be scheduled, which made a page a hundred times slower. So the
// program sets the limit to one and starts itself again before doing
// anything else, unless the user has set the variable.
class RecognitionThreads {
public:
    static constexpr int kLimit = 1;
    static constexpr const char* kVariable = "OMP_THREAD_LIMIT";

    // Called first in main with its argv. Returns when the limit holds (the
    // user's own or ours, after the restart) or the restart is impossible;
    // otherwise the process is replaced by the program started again with
    // the same arguments.
    static void limitBeforeStart(char** argv);
    // The limit the OpenMP runtime of this process works with.
    static int currentLimit();
};

} // namespace plat
