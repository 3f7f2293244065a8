#pragma once

#include <windows.h>

namespace form::win32 {

// The header of a 32-bit bitmap of width x height whose first row is its top, as the screen's
// and the build's pixels are laid out.
inline BITMAPINFO top_down_bitmap(int width, int height)
{
    BITMAPINFO info {};
    info.bmiHeader.biSize = sizeof info.bmiHeader;
    info.bmiHeader.biWidth = width;
    info.bmiHeader.biHeight = -height;
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    info.bmiHeader.biCompression = BI_RGB;
    return info;
}

} // namespace form::win32
