#include "form/software/jpeg_image.h"

#include "form/software/double_scaler.h"
#include "form/software/pixman_scaler.h"

#include <turbojpeg.h>

#include <memory>

namespace form::software {

namespace {

struct Decoder {
    std::unique_ptr<void, int (*)(tjhandle)> handle { tjInitDecompress(), tjDestroy };
    unsigned char* data;
    unsigned long size;
    int width = 0;
    int height = 0;

    explicit Decoder(std::span<const std::uint8_t> encoded)
        : data(const_cast<unsigned char*>(encoded.data())) // the API is not const-correct
        , size(static_cast<unsigned long>(encoded.size()))
    {
        int subsampling = 0;
        int colorspace = 0;
        if (!handle || tjDecompressHeader3(handle.get(), data, size, &width, &height, &subsampling, &colorspace) != 0
            || width <= 0 || height <= 0)
            throw DecodeError();
    }

    // The decoder picks the largest n/8 of the picture that fits the buffer's size.
    void decode(PixelView into)
    {
        if (tjDecompress2(handle.get(), data, size, reinterpret_cast<unsigned char*>(into.data), into.width,
                into.stride * 4, into.height, TJPF_BGRX, TJFLAG_ACCURATEDCT)
            != 0)
            throw DecodeError();
    }
};

// The size of the picture scaled by n/8, as the decoder rounds it.
int eighths_of(int size, int n) { return (size * n + 7) / 8; }

// Only where pixman is missing: the nearest pixel.
void scale_nearest(PixelView source, PixelView target)
{
    for (int y = 0; y < target.height; ++y) {
        const Pixel* row = source.row(static_cast<int>(static_cast<long>(y) * source.height / target.height));
        Pixel* out = target.row(y);
        for (int x = 0; x < target.width; ++x)
            out[x] = row[static_cast<long>(x) * source.width / target.width];
    }
}

} // namespace

void decode_jpeg(std::span<const std::uint8_t> encoded, PixelView target)
{
    if (target.width <= 0 || target.height <= 0)
        return;
    Decoder decoder(encoded);
    // The smallest n/8 size that covers the target: the picture itself when enlarging.
    int n = 1;
    while (n < 8 && (eighths_of(decoder.width, n) < target.width || eighths_of(decoder.height, n) < target.height))
        ++n;
    int width = eighths_of(decoder.width, n);
    int height = eighths_of(decoder.height, n);
    if (width == target.width && height == target.height) {
        decoder.decode(target);
        return;
    }
    // Between the decoder's sizes pixman filters from the next larger one; twice the size has a
    // scaler of its own. The decoder writes every pixel: the buffer needs no clearing first.
    std::unique_ptr<Pixel[]> pixels(new Pixel[static_cast<std::size_t>(width) * height]);
    PixelView decoded { pixels.get(), width, height, width };
    decoder.decode(decoded);
    if (target.width == 2 * width && target.height == 2 * height)
        scale_twice(decoded, target);
    else if (!scale_with_pixman(decoded, target))
        scale_nearest(decoded, target);
}

Image decode_jpeg(std::span<const std::uint8_t> encoded)
{
    Decoder decoder(encoded);
    Image image { decoder.width, decoder.height,
        std::vector<Pixel>(static_cast<std::size_t>(decoder.width) * decoder.height) };
    decoder.decode(image.view());
    return image;
}

} // namespace form::software
