/*
 * Owns a memory DC with a top-down bitmap selected into it for the object's whole life, and copies
 * areas of it to a target DC.
 */
#include "backends/win32/back_buffer.h"

#include "backends/win32/top_down_bitmap.h"

#include <stdexcept>

namespace form::win32 {

BackBuffer::BackBuffer(int width, int height)
{
    BITMAPINFO info = top_down_bitmap(width, height);
    void* bits = nullptr;
    m_dc = CreateCompatibleDC(nullptr);
    m_bitmap = CreateDIBSection(m_dc, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
    // A throwing constructor gets no destructor call, so whichever handle was made is freed here.
    if (!m_dc || !m_bitmap) {
        if (m_bitmap)
            DeleteObject(m_bitmap);
        if (m_dc)
            DeleteDC(m_dc);
        throw std::runtime_error("out of memory for the window's back buffer");
    }
    m_previous = SelectObject(m_dc, m_bitmap);
}

BackBuffer::~BackBuffer()
{
    // GDI does not delete a bitmap while it is selected into a DC, so the previous one goes back
    // first.
    SelectObject(m_dc, m_previous);
    DeleteObject(m_bitmap);
    DeleteDC(m_dc);
}

void BackBuffer::copy_to(HDC target, const RECT& area) const
{
    // Source and target share coordinates; left 10 and right 30 copy 20 columns, 10 to 29.
    BitBlt(target, area.left, area.top, area.right - area.left, area.bottom - area.top, m_dc, area.left, area.top,
        SRCCOPY);
}

} // namespace form::win32
