#pragma once

#include "form/geometry.h"

#include <windows.h>

namespace form::win32 {

// The window's contents in memory: a 32-bit DIB section selected into its own DC. Painting goes
// here; the screen only ever gets copies, so no half-drawn frame is seen.
class BackBuffer {
public:
    BackBuffer(int width, int height);
    ~BackBuffer();
    BackBuffer(const BackBuffer&) = delete;
    BackBuffer& operator=(const BackBuffer&) = delete;

    HDC dc() const { return m_dc; }
    void copy_to(HDC target, const RECT& area) const;

private:
    HDC m_dc = nullptr;
    HBITMAP m_bitmap = nullptr;
    HGDIOBJ m_previous = nullptr;
};

} // namespace form::win32
