#pragma once

namespace plat {

// Memory for whole pages. Reading a page of ten megapixels allocates a few
// dozen images of 10 to 40 MB one after another; the C library maps each
// from the system and unmaps it when freed, so every one starts as fresh
// pages the kernel must fault in and clear: on a virtual machine that cost
// as much as the reading itself. Kept, a freed page image is reused by the
// next.
class PageMemory {
public:
    // Blocks up to this size come from the heap and go back to it.
    static constexpr long kLargestHeapBlock = 64L << 20;
    // Free memory the heap keeps at its top before it gives any back.
    static constexpr long kKeptAtTop = 128L << 20;

    // Called once at start, before pages are read (the main thread's and
    // the workers' heaps alike follow it).
    static void keepFreedPagesForReuse();
};

} // namespace plat
