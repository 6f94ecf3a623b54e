#include "platform/large_buffers.h"

#include <malloc.h>

namespace album {

void returnLargeBuffersWhenFreed() {
  // A fixed threshold: glibc would otherwise raise it to the size of each mapped buffer freed
  // (up to 32 MB), and the next buffers of that size would come from the heaps again.
  mallopt(M_MMAP_THRESHOLD, 1 << 20);
}

}  // namespace album
