#pragma once

#include "backends/software/pixel_buffer.h"
#include "form/geometry.h"

#include "backends/wayland/client.h"

#include <array>
#include <cstddef>
#include <functional>

namespace form::wayland {

// One shared-memory image the compositor reads from: painted only while the compositor does not
// hold it, and repainted where it missed what was shown through the other one meanwhile.
struct ShmBuffer {
    wl_buffer* buffer = nullptr;
    software::PixelView pixels;
    bool held = false; // attached and not yet released by the compositor
    PixelRect missed;  // changed since this buffer was last painted
};

// The shared-memory file buffers are made in, mapped. It is made before the compositor has
// answered, so that the start can allocate its first pages while it waits (each page costs the
// kernel longer than painting it does), and the rest in one go once the size is known, instead
// of one by one as the first frame is painted.
class ShmFile {
public:
    explicit ShmFile(std::size_t bytes);
    ~ShmFile();
    ShmFile(ShmFile&& other) noexcept;
    ShmFile& operator=(ShmFile&&) = delete;

    int fd() const { return m_fd; }
    char* memory() const { return static_cast<char*>(m_memory); }
    std::size_t bytes() const { return m_bytes; }
    // To `bytes`, keeping the pages allocated so far.
    void resize(std::size_t bytes);
    // So that the compositor may rely on the file never changing its size under it.
    void seal();
    // Allocates the pages of the file's first `bytes`, or the next few of them: false once
    // there are none left.
    void allocate(std::size_t bytes);
    bool allocate_step(std::size_t bytes);

private:
    int m_fd = -1;
    void* m_memory = nullptr;
    std::size_t m_bytes = 0;
    std::size_t m_allocated = 0;
};

// Two buffers of one size in one shared-memory file: one is shown while the other is painted.
class ShmBuffers {
public:
    // `released` runs when the compositor hands a buffer back. `file` is made to fit: the first
    // buffer starts where it starts, so the pages allocated there already are its.
    ShmBuffers(wl_shm* shm, int width, int height, std::function<void()> released, ShmFile file);
    ~ShmBuffers();
    ShmBuffers(const ShmBuffers&) = delete;
    ShmBuffers& operator=(const ShmBuffers&) = delete;

    int width() const { return m_width; }
    int height() const { return m_height; }
    // A buffer the compositor does not hold, or none while it holds both.
    ShmBuffer* free_buffer();
    // What was painted into `painted` is missed by the other buffer.
    void painted(ShmBuffer& painted, PixelRect area);

private:
    static void release(void* data, wl_buffer* buffer);

    int m_width;
    int m_height;
    ShmFile m_file;
    std::array<ShmBuffer, 2> m_buffers;
    std::function<void()> m_released;
};

} // namespace form::wayland
