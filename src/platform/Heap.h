#pragma once

namespace Heap {

// Takes the heap the start-up will fill in huge pages, so that first touching it costs a
// fault per 2 MB and not one per 4 KB page. Call before anything large is allocated.
void reserveInHugePages();

} // namespace Heap
