#include "form/software/jpeg_image.h"

#include <turbojpeg.h>

#include <algorithm>
#include <memory>

namespace form::software {

Image decode_jpeg(std::span<const std::uint8_t> encoded)
{
    std::unique_ptr<void, int (*)(tjhandle)> decoder(tjInitDecompress(), tjDestroy);
    if (!decoder)
        throw DecodeError();
    int width = 0;
    int height = 0;
    int subsampling = 0;
    int colorspace = 0;
    auto* data = const_cast<unsigned char*>(encoded.data()); // the API is not const-correct
    auto size = static_cast<unsigned long>(encoded.size());
    if (tjDecompressHeader3(decoder.get(), data, size, &width, &height, &subsampling, &colorspace) != 0
        || width <= 0 || height <= 0)
        throw DecodeError();
    Image image { width, height, std::vector<Pixel>(static_cast<std::size_t>(width) * height) };
    if (tjDecompress2(decoder.get(), data, size, reinterpret_cast<unsigned char*>(image.pixels.data()), width,
            width * 4, height, TJPF_BGRX, TJFLAG_ACCURATEDCT)
        != 0)
        throw DecodeError();
    return image;
}

Image scale_image(const Image& source, int width, int height)
{
    Image out { width, height, std::vector<Pixel>(static_cast<std::size_t>(width) * height) };
    if (source.width <= 0 || source.height <= 0 || width <= 0 || height <= 0)
        return out;
    auto channel = [](Pixel p, int shift) { return static_cast<int>((p >> shift) & 0xff); };
    for (int y = 0; y < height; ++y) {
        // Sample at pixel centres, in 1/256 steps.
        long sy = std::max(0L, (static_cast<long>(y) * 2 + 1) * source.height * 128 / height - 128);
        int y0 = std::min(static_cast<int>(sy >> 8), source.height - 1);
        int y1 = std::min(y0 + 1, source.height - 1);
        int fy = static_cast<int>(sy & 0xff);
        for (int x = 0; x < width; ++x) {
            long sx = std::max(0L, (static_cast<long>(x) * 2 + 1) * source.width * 128 / width - 128);
            int x0 = std::min(static_cast<int>(sx >> 8), source.width - 1);
            int x1 = std::min(x0 + 1, source.width - 1);
            int fx = static_cast<int>(sx & 0xff);
            const Pixel* r0 = source.pixels.data() + static_cast<std::size_t>(y0) * source.width;
            const Pixel* r1 = source.pixels.data() + static_cast<std::size_t>(y1) * source.width;
            Pixel result = 0;
            for (int shift = 0; shift <= 16; shift += 8) {
                int top = channel(r0[x0], shift) * (256 - fx) + channel(r0[x1], shift) * fx;
                int bottom = channel(r1[x0], shift) * (256 - fx) + channel(r1[x1], shift) * fx;
                int value = (top * (256 - fy) + bottom * fy + (1 << 15)) >> 16;
                result |= static_cast<Pixel>(value) << shift;
            }
            out.pixels[static_cast<std::size_t>(y) * width + x] = result;
        }
    }
    return out;
}

} // namespace form::software
