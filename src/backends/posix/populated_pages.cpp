/*
 * Asks the kernel for writable pages up front, either for memory the caller already has or for a
 * mapping that PopulatedPages owns and unmaps.
 */
#include "backends/posix/populated_pages.h"

#include <sys/mman.h>

#include <new>
#include <utility>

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

namespace form::posix {

PopulatedPages::PopulatedPages(std::size_t bytes)
    : m_bytes(bytes)
{
    // mmap refuses a length of zero, so an empty request keeps the null address, which the
    // destructor skips.
    if (bytes == 0)
        return;
    void* address = mmap(nullptr, bytes, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS | MAP_POPULATE, -1, 0);
    if (address == MAP_FAILED)
        throw std::bad_alloc();
    m_address = address;
}

PopulatedPages::~PopulatedPages()
{
    if (m_address)
        munmap(m_address, m_bytes);
}

// Emptying the source leaves one owner, so the pages are unmapped once.
PopulatedPages::PopulatedPages(PopulatedPages&& other) noexcept
    : m_address(std::exchange(other.m_address, nullptr))
    , m_bytes(std::exchange(other.m_bytes, 0))
{
}

PopulatedPages& PopulatedPages::operator=(PopulatedPages&& other) noexcept
{
    // Moving an object onto itself would otherwise unmap the pages it goes on holding.
    if (this != &other) {
        if (m_address)
            munmap(m_address, m_bytes);
        m_address = std::exchange(other.m_address, nullptr);
        m_bytes = std::exchange(other.m_bytes, 0);
    }
    return *this;
}

} // namespace form::posix
