#include "backends/wayland/shm_buffers.h"

#include "backends/wayland/connection.h"

#include <sched.h>
#include <sys/mman.h>
#include <unistd.h>

#include <fcntl.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstring>
#include <system_error>
#include <thread>
#include <utility>

namespace form::wayland {

namespace {

[[noreturn]] void cannot(const char* what)
{
    throw CompositorError(std::string("cannot ") + what + " a shared-memory buffer: " + std::strerror(errno));
}

} // namespace

// Allocates the file's pages a few at a time, up to what it is asked for: the pages themselves,
// then the mapping's entries for them, about two thirds of what faulting them one by one as they
// are painted costs. It works from the end of what it is asked for towards the start, while the
// painter, once it begins, faults its pages in from the top: the two meet instead of one
// catching up with the other and waiting on the same pages. A kernel without either call leaves
// them to the painter's faults. It shares only the descriptor, the mapping and one word with the
// painting thread, and ends once it has what it was last asked for.
class ShmFile::Allocator {
public:
    Allocator(int fd, char* memory)
        : m_thread([this, fd, memory] { run(fd, memory); })
    {
    }
    ~Allocator()
    {
        m_wanted.store(stop, std::memory_order_release);
        m_wanted.notify_one();
        m_thread.join();
    }
    void want(std::size_t bytes, bool last)
    {
        m_wanted.store(bytes | (last ? last_bit : 0), std::memory_order_release);
        m_wanted.notify_one();
    }

private:
    static constexpr std::size_t step_bytes = 64 * 1024; // a few tens of microseconds
    static constexpr std::size_t last_bit = std::size_t(1) << (sizeof(std::size_t) * 8 - 2);
    static constexpr std::size_t stop = std::size_t(1) << (sizeof(std::size_t) * 8 - 1);

    struct Range {
        std::size_t low = 0, high = 0; // still to allocate, from high down
        bool empty() const { return high == low; }
    };

    void run(int fd, char* memory)
    {
        // A larger request than the last adds the part above it, which is done before the rest
        // below: the painter's faults are then furthest from it. (A third while the second's part
        // is unfinished takes that part up again from its new end, over the pages done already,
        // which is cheap.)
        Range below, above;
        std::size_t asked = 0;
        // Steps begin on a page, as the second call wants; the page that holds the end is the
        // file's too.
        const auto page = static_cast<std::size_t>(sysconf(_SC_PAGESIZE));
        for (;;) {
            const std::size_t wanted = m_wanted.load(std::memory_order_acquire);
            if (wanted & stop)
                return;
            if (const std::size_t bytes = ((wanted & ~last_bit) + page - 1) / page * page; bytes > asked) {
                if (above.empty())
                    above = { asked, bytes };
                else if (below.empty())
                    std::swap(below, above), above = { asked, bytes };
                else
                    above.high = bytes;
                asked = bytes;
            }
            Range& range = above.empty() ? below : above;
            if (range.empty()) {
                if (wanted & last_bit)
                    return;
                m_wanted.wait(wanted, std::memory_order_acquire);
                continue;
            }
            const std::size_t from = range.high - std::min(step_bytes, range.high - range.low);
            fallocate(fd, FALLOC_FL_KEEP_SIZE, static_cast<off_t>(from), static_cast<off_t>(range.high - from));
            madvise(memory + from, range.high - from, MADV_POPULATE_WRITE);
            range.high = from;
            // The program's own thread, woken by the compositor's answer, may be queued behind
            // this one on its processor: without the turn given here it waited for the rest of
            // the work, and the first round trip took four times as long.
            sched_yield();
        }
    }

    std::atomic<std::size_t> m_wanted { 0 };
    std::thread m_thread; // last: it starts once the word is there
};

ShmFile::ShmFile(std::size_t bytes, std::size_t reserve)
{
    m_fd = memfd_create("pagewise-buffers", MFD_CLOEXEC | MFD_ALLOW_SEALING);
    if (m_fd < 0)
        cannot("make");
    m_reserved = reserve;
    try {
        resize(bytes);
    } catch (...) {
        close(m_fd);
        throw;
    }
}

ShmFile::ShmFile(ShmFile&& other) noexcept
    : m_fd(std::exchange(other.m_fd, -1))
    , m_memory(std::exchange(other.m_memory, nullptr))
    , m_bytes(std::exchange(other.m_bytes, 0))
    , m_reserved(std::exchange(other.m_reserved, 0))
    , m_allocator(std::move(other.m_allocator))
{
}

ShmFile::~ShmFile()
{
    stop_allocating();
    if (m_memory)
        munmap(m_memory, m_reserved);
    if (m_fd >= 0)
        close(m_fd);
}

void ShmFile::resize(std::size_t bytes)
{
    if (bytes < m_bytes)
        stop_allocating(); // nothing of it is wanted beyond the new end
    int status;
    do
        status = ftruncate(m_fd, static_cast<off_t>(bytes));
    while (status < 0 && errno == EINTR);
    if (status < 0)
        cannot("size");
    m_bytes = bytes;
    if (m_memory && bytes <= m_reserved)
        return;
    // The mapping moves: the allocating thread must not go on in the old one.
    stop_allocating();
    const std::size_t reserve = std::max(bytes, m_reserved);
    void* memory = m_memory ? mremap(m_memory, m_reserved, reserve, MREMAP_MAYMOVE)
                            : mmap(nullptr, reserve, PROT_READ | PROT_WRITE, MAP_SHARED, m_fd, 0);
    if (memory == MAP_FAILED)
        cannot("map");
    m_memory = memory;
    m_reserved = reserve;
}

void ShmFile::seal() { fcntl(m_fd, F_ADD_SEALS, F_SEAL_SHRINK | F_SEAL_GROW | F_SEAL_SEAL); }

void ShmFile::allocate_meanwhile(std::size_t bytes, bool last)
{
    if (!m_allocator) {
        try {
            m_allocator = std::make_unique<Allocator>(m_fd, memory());
        } catch (const std::system_error&) {
            return; // no thread to be had: the painter's faults allocate the pages
        }
    }
    m_allocator->want(std::min(bytes, m_bytes), last);
}

void ShmFile::stop_allocating() noexcept { m_allocator.reset(); }

ShmBuffers::ShmBuffers(wl_shm* shm, int width, int height, std::function<void()> released, ShmFile file)
    : m_width(width)
    , m_height(height)
    , m_file(std::move(file))
    , m_released(std::move(released))
{
    const std::size_t stride = static_cast<std::size_t>(width) * sizeof(software::Pixel);
    const std::size_t one = stride * static_cast<std::size_t>(height);
    m_file.resize(one * m_buffers.size());
    m_file.seal();
    // The first buffer is painted at once, the second only once the first is shown: only the
    // first's pages are allocated now.
    m_file.allocate_meanwhile(one, true);
    wl_shm_pool* pool = wl_shm_create_pool(shm, m_file.fd(), static_cast<std::int32_t>(m_file.bytes()));
    static constexpr wl_buffer_listener listener { .release = release };
    for (std::size_t i = 0; i < m_buffers.size(); ++i) {
        ShmBuffer& b = m_buffers[i];
        // XRGB8888 is 0x00RRGGBB in native order: the software painter's pixels as they are.
        b.buffer = wl_shm_pool_create_buffer(pool, static_cast<std::int32_t>(i * one), width, height,
            static_cast<std::int32_t>(stride), WL_SHM_FORMAT_XRGB8888);
        wl_buffer_add_listener(b.buffer, &listener, this);
        auto* first = reinterpret_cast<software::Pixel*>(m_file.memory() + i * one);
        b.pixels = { first, width, height, width };
        // A new buffer holds nothing yet: the first paint fills it whole.
        b.missed = { 0, 0, width, height };
    }
    wl_shm_pool_destroy(pool);
}

ShmBuffers::~ShmBuffers()
{
    for (ShmBuffer& b : m_buffers) {
        if (b.buffer)
            wl_buffer_destroy(b.buffer);
    }
}

void ShmBuffers::release(void* data, wl_buffer* buffer)
{
    auto* self = static_cast<ShmBuffers*>(data);
    for (ShmBuffer& b : self->m_buffers) {
        if (b.buffer == buffer)
            b.held = false;
    }
    if (self->m_released)
        self->m_released();
}

ShmBuffer* ShmBuffers::free_buffer()
{
    for (ShmBuffer& b : m_buffers) {
        if (!b.held)
            return &b;
    }
    return nullptr;
}

void ShmBuffers::painted(ShmBuffer& painted, PixelRect area)
{
    for (ShmBuffer& b : m_buffers) {
        if (&b == &painted)
            b.missed = {};
        else
            b.missed = unite(b.missed, area);
    }
}

} // namespace form::wayland
