#pragma once

#include "form/geometry.h"

#include <windows.h>
#include <ocidl.h>

#include <cstdint>
#include <span>

namespace form::win32 {

// An encoded picture decoded once by the system's OLE picture loader, which every Windows has
// (the imaging component does not exist on old ones). Throws std::runtime_error when the bytes
// cannot be decoded.
class OlePicture {
public:
    explicit OlePicture(std::span<const std::uint8_t> encoded);
    ~OlePicture();
    OlePicture(const OlePicture&) = delete;
    OlePicture& operator=(const OlePicture&) = delete;

    // Draws the whole picture scaled to dst; the DC's clipping keeps it inside clip.
    void render(HDC dc, PixelRect dst, PixelRect clip) const;

private:
    IPicture* m_picture = nullptr;
    OLE_XSIZE_HIMETRIC m_width = 0;
    OLE_YSIZE_HIMETRIC m_height = 0;
};

} // namespace form::win32
