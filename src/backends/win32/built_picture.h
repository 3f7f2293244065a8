#pragma once

#include "form/geometry.h"

#include <windows.h>

#include <cstdint>
#include <span>

namespace form::win32 {

// The program's picture as the build decoded it (tools/bake_picture.cpp), built into the program
// beside the JPEG it comes from and drawn straight from the program's read-only data: nothing is
// decoded at start and no picture library is loaded. Throws std::runtime_error for a JPEG that is
// not the program's picture, which the build has no pixels for.
class BuiltPicture {
public:
    explicit BuiltPicture(std::span<const std::uint8_t> jpeg);

    // Draws the whole picture scaled to dst, clipped to clip.
    void draw(HDC dc, PixelRect dst, PixelRect clip) const;

private:
    BITMAPINFO m_info {};
    const void* m_rows = nullptr;
};

} // namespace form::win32
