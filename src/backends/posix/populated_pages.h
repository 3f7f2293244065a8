#pragma once

#include <cstddef>

namespace form::posix {

// Backs fresh memory that is about to be painted whole with writable pages now, in one call,
// rather than one page fault at a time while the first frame is composed into it (at 192 dpi
// about 1200 faults for one window image). Where the kernel cannot (before Linux 5.14, or
// memory it refuses to populate) the pages come by faults as before: nothing is reported.
void populate_for_writing(void* address, std::size_t bytes);

} // namespace form::posix

namespace form::posix {

// Fresh memory for pixels that are about to be written whole: not cleared first, and backed by
// pages at once (as populate_for_writing does) rather than by a fault for each page.
class PopulatedPages {
public:
    PopulatedPages() = default;
    explicit PopulatedPages(std::size_t bytes);
    ~PopulatedPages();
    PopulatedPages(PopulatedPages&& other) noexcept;
    PopulatedPages& operator=(PopulatedPages&& other) noexcept;

    void* data() const { return m_address; }

private:
    void* m_address = nullptr;
    std::size_t m_bytes = 0;
};

} // namespace form::posix
