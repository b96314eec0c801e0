/*
 * Raises the C library's mmap and trim thresholds so freed page images stay in the heap.
 */
#include "Platform/vision/PageMemory.h"

#include <malloc.h>

namespace plat {

void PageMemory::keepFreedPagesForReuse()
{
    mallopt(M_MMAP_THRESHOLD, int(kLargestHeapBlock));
    mallopt(M_TRIM_THRESHOLD, int(kKeptAtTop));
}

} // namespace plat
