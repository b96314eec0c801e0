#include "AllocationCounter.h"

#include <cstdlib>
#include <new>

namespace {

// Every allocation of this thread, counted whether or not a counter lives.
thread_local size_t allocations = 0;

void* allocate(std::size_t size)
{
    ++allocations;
    void* p = std::malloc(size == 0 ? 1 : size);
    if (!p)
        std::abort();
    return p;
}

} // namespace

// The program's operator new: malloc, counted. The library's operator delete
// frees what malloc gave; the array and nothrow forms call this one.
void* operator new(std::size_t size)
{
    return allocate(size);
}

AllocationCounter::AllocationCounter()
    : start(allocations)
{
}

size_t AllocationCounter::count() const
{
    return allocations - start;
}
