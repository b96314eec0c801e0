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

// The program's operator new and delete, every plain, array and nothrow
// form: malloc, counted, and free. Each form is replaced: a sanitizer's own
// operator delete must never free what this malloc gave (nor this free what
// the sanitizer's new gave).
void* operator new(std::size_t size)
{
    return allocate(size);
}

void* operator new[](std::size_t size)
{
    return allocate(size);
}

void* operator new(std::size_t size, const std::nothrow_t&) noexcept
{
    return allocate(size);
}

void* operator new[](std::size_t size, const std::nothrow_t&) noexcept
{
    return allocate(size);
}

void operator delete(void* p) noexcept
{
    std::free(p);
}

void operator delete[](void* p) noexcept
{
    std::free(p);
}

void operator delete(void* p, std::size_t) noexcept
{
    std::free(p);
}

void operator delete[](void* p, std::size_t) noexcept
{
    std::free(p);
}

void operator delete(void* p, const std::nothrow_t&) noexcept
{
    std::free(p);
}

void operator delete[](void* p, const std::nothrow_t&) noexcept
{
    std::free(p);
}

AllocationCounter::AllocationCounter()
    : start(allocations)
{
}

size_t AllocationCounter::count() const
{
    return allocations - start;
}
