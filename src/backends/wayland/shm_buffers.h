#pragma once

#include "backends/software/pixel_buffer.h"
#include "form/geometry.h"

#include "backends/wayland/client.h"

#include <array>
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

// Two buffers of one size in one shared-memory file: one is shown while the other is painted.
class ShmBuffers {
public:
    // `released` runs when the compositor hands a buffer back.
    ShmBuffers(wl_shm* shm, int width, int height, std::function<void()> released);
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
    void* m_memory = nullptr;
    std::size_t m_bytes = 0;
    std::array<ShmBuffer, 2> m_buffers;
    std::function<void()> m_released;
};

} // namespace form::wayland
