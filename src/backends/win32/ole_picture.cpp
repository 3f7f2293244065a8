#include "backends/win32/ole_picture.h"

#include <olectl.h>

#include <cstring>
#include <stdexcept>

namespace form::win32 {

namespace {

// The loader reads from a stream; the stream owns a moveable copy of the bytes and frees it.
IStream* stream_over_copy(std::span<const std::uint8_t> bytes)
{
    HGLOBAL memory = GlobalAlloc(GMEM_MOVEABLE, bytes.size());
    if (!memory)
        return nullptr;
    void* address = GlobalLock(memory);
    std::memcpy(address, bytes.data(), bytes.size());
    GlobalUnlock(memory);
    IStream* stream = nullptr;
    if (FAILED(CreateStreamOnHGlobal(memory, TRUE, &stream))) {
        GlobalFree(memory);
        return nullptr;
    }
    return stream;
}

} // namespace

OlePicture::OlePicture(std::span<const std::uint8_t> encoded)
{
    IStream* stream = stream_over_copy(encoded);
    if (!stream)
        throw std::runtime_error("out of memory for the picture");
    HRESULT result = OleLoadPicture(
        stream, static_cast<LONG>(encoded.size()), FALSE, IID_IPicture, reinterpret_cast<void**>(&m_picture));
    stream->Release();
    if (FAILED(result) || !m_picture)
        throw std::runtime_error("the picture could not be decoded");
    m_picture->get_Width(&m_width);
    m_picture->get_Height(&m_height);
}

OlePicture::~OlePicture()
{
    if (m_picture)
        m_picture->Release();
}

void OlePicture::render(HDC dc, PixelRect dst, PixelRect clip) const
{
    int saved = SaveDC(dc);
    IntersectClipRect(dc, clip.left, clip.top, clip.right, clip.bottom);
    // The source rectangle is in HIMETRIC with y growing upwards: start at the top and go down.
    m_picture->Render(dc, dst.left, dst.top, dst.width(), dst.height(), 0, m_height, m_width, -m_height, nullptr);
    RestoreDC(dc, saved);
}

} // namespace form::win32
