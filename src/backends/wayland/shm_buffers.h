#pragma once

#include "backends/software/pixel_buffer.h"
#include "form/geometry.h"

#include "backends/wayland/client.h"

#include <array>
#include <cstddef>
#include <functional>
#include <memory>

namespace form::wayland {

// One shared-memory image the compositor reads from: painted only while the compositor does not
// hold it, and repainted where it missed what was shown through the other one meanwhile.
struct ShmBuffer {
    wl_buffer* buffer = nullptr;
    software::PixelView pixels;
    bool held = false; // attached and not yet released by the compositor
    PixelRect missed;  // changed since this buffer was last painted
};

// The shared-memory file buffers are made in, mapped. Each page costs the kernel longer than
// painting it does, about as long at 192 dpi as the rest of the start: the file's pages are
// allocated on a thread of their own, from the start on while the program loads the client
// library, talks to the compositor and paints, instead of on the painting thread. A page the
// painter reaches first it allocates itself, as ever, so nothing waits for that thread.
class ShmFile {
public:
    // Mapped with room for `reserve` bytes, to grow into without moving (the allocating thread
    // goes on through a resize within it).
    explicit ShmFile(std::size_t bytes, std::size_t reserve = 0);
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
    // Has the pages of the file's first `bytes` allocated meanwhile; `last` once no more will be
    // asked for, so that the thread ends when it has them.
    void allocate_meanwhile(std::size_t bytes, bool last = false);

private:
    class Allocator;
    void stop_allocating() noexcept;

    int m_fd = -1;
    void* m_memory = nullptr;
    std::size_t m_bytes = 0;
    std::size_t m_reserved = 0;
    std::unique_ptr<Allocator> m_allocator;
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
