// Counts the allocations of operator new made on this thread while it lives:
// a test of how much memory a step takes from the heap. The count is of this
// program's operator new, which this counter's source file replaces.
#pragma once
#include <cstddef>

class AllocationCounter {
public:
    AllocationCounter();
    AllocationCounter(const AllocationCounter&) = delete;
    AllocationCounter& operator=(const AllocationCounter&) = delete;

    // Allocations on this thread since the counter was made.
    size_t count() const;

private:
    size_t start = 0;
};
