#include "backends/wayland/shm_buffers.h"

#include "backends/wayland/connection.h"

#include <sys/mman.h>
#include <unistd.h>

#include <fcntl.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <utility>

namespace form::wayland {

namespace {

[[noreturn]] void cannot(const char* what)
{
    throw CompositorError(std::string("cannot ") + what + " a shared-memory buffer: " + std::strerror(errno));
}

constexpr std::size_t step_bytes = 64 * 1024; // a few tens of microseconds

} // namespace

ShmFile::ShmFile(std::size_t bytes)
{
    m_fd = memfd_create("pagewise-buffers", MFD_CLOEXEC | MFD_ALLOW_SEALING);
    if (m_fd < 0)
        cannot("make");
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
    , m_allocated(std::exchange(other.m_allocated, 0))
{
}

ShmFile::~ShmFile()
{
    if (m_memory)
        munmap(m_memory, m_bytes);
    if (m_fd >= 0)
        close(m_fd);
}

void ShmFile::resize(std::size_t bytes)
{
    int status;
    do
        status = ftruncate(m_fd, static_cast<off_t>(bytes));
    while (status < 0 && errno == EINTR);
    if (status < 0)
        cannot("size");
    void* memory = m_memory ? mremap(m_memory, m_bytes, bytes, MREMAP_MAYMOVE)
                            : mmap(nullptr, bytes, PROT_READ | PROT_WRITE, MAP_SHARED, m_fd, 0);
    if (memory == MAP_FAILED)
        cannot("map");
    m_memory = memory;
    m_bytes = bytes;
    m_allocated = std::min(m_allocated, bytes);
}

void ShmFile::seal() { fcntl(m_fd, F_ADD_SEALS, F_SEAL_SHRINK | F_SEAL_GROW | F_SEAL_SEAL); }

void ShmFile::allocate(std::size_t bytes)
{
    static const auto page = static_cast<std::size_t>(sysconf(_SC_PAGESIZE));
    const std::size_t start = m_allocated / page * page;
    const std::size_t end = std::min(bytes, m_bytes);
    if (end <= m_allocated)
        return;
    // The file's pages, then the mapping's entries for them, each in one call: about two thirds
    // of what faulting them in one by one as they are painted costs. A kernel without either
    // faults them in then after all.
    fallocate(m_fd, 0, static_cast<off_t>(start), static_cast<off_t>(end - start));
    madvise(memory() + start, end - start, MADV_POPULATE_WRITE);
    m_allocated = end;
}

bool ShmFile::allocate_step(std::size_t bytes)
{
    allocate(std::min(bytes, m_allocated + step_bytes));
    return m_allocated < std::min(bytes, m_bytes);
}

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
    m_file.allocate(one);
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
