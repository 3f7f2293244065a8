/*
 * Faults pages in for writing ahead of use; if madvise fails, first touch still does.
 */
#include "form/posix/populated_pages.h"

#include <sys/mman.h>

namespace form::posix {

void populate_for_writing(void* address, std::size_t bytes)
{
#ifdef MADV_POPULATE_WRITE
    if (address && bytes)
        madvise(address, bytes, MADV_POPULATE_WRITE);
#else
    (void)address;
    (void)bytes;
#endif
}

} // namespace form::posix
