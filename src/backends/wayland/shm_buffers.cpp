#include "backends/wayland/shm_buffers.h"

#include "backends/wayland/connection.h"

#include <sys/mman.h>
#include <unistd.h>

#include <fcntl.h>

#include <cerrno>
#include <cstring>

namespace form::wayland {

namespace {

// Closes the file once mapped and shared: the mapping and the compositor's pool keep it alive.
struct FileDescriptor {
    int fd;
    ~FileDescriptor()
    {
        if (fd >= 0)
            close(fd);
    }
};

} // namespace

ShmBuffers::ShmBuffers(wl_shm* shm, int width, int height, std::function<void()> released)
    : m_width(width)
    , m_height(height)
    , m_released(std::move(released))
{
    const std::size_t stride = static_cast<std::size_t>(width) * sizeof(software::Pixel);
    const std::size_t one = stride * static_cast<std::size_t>(height);
    m_bytes = one * m_buffers.size();
    FileDescriptor file { memfd_create("pagewise-buffers", MFD_CLOEXEC | MFD_ALLOW_SEALING) };
    if (file.fd < 0)
        throw CompositorError(std::string("cannot make a shared-memory buffer: ") + std::strerror(errno));
    int status;
    do
        status = ftruncate(file.fd, static_cast<off_t>(m_bytes));
    while (status < 0 && errno == EINTR);
    if (status < 0)
        throw CompositorError(std::string("cannot size a shared-memory buffer: ") + std::strerror(errno));
    // The compositor may rely on the file never shrinking under it.
    fcntl(file.fd, F_ADD_SEALS, F_SEAL_SHRINK | F_SEAL_GROW | F_SEAL_SEAL);
    m_memory = mmap(nullptr, m_bytes, PROT_READ | PROT_WRITE, MAP_SHARED, file.fd, 0);
    if (m_memory == MAP_FAILED) {
        m_memory = nullptr;
        throw CompositorError(std::string("cannot map a shared-memory buffer: ") + std::strerror(errno));
    }
    wl_shm_pool* pool = wl_shm_create_pool(shm, file.fd, static_cast<std::int32_t>(m_bytes));
    static constexpr wl_buffer_listener listener { .release = release };
    for (std::size_t i = 0; i < m_buffers.size(); ++i) {
        ShmBuffer& b = m_buffers[i];
        // XRGB8888 is 0x00RRGGBB in native order: the software painter's pixels as they are.
        b.buffer = wl_shm_pool_create_buffer(pool, static_cast<std::int32_t>(i * one), width, height,
            static_cast<std::int32_t>(stride), WL_SHM_FORMAT_XRGB8888);
        wl_buffer_add_listener(b.buffer, &listener, this);
        auto* first = reinterpret_cast<software::Pixel*>(static_cast<char*>(m_memory) + i * one);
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
    if (m_memory)
        munmap(m_memory, m_bytes);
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
