#include "backends/software/jpeg_image.h"

#include "backends/posix/system_library.h"
#include "backends/software/picture_scaler.h"

#include <turbojpeg.h>

#include <memory>

namespace form::software {

namespace {

// clang-format off
#define PAGEWISE_TURBOJPEG_SYMBOLS(SYMBOL, OPTIONAL)                                                \
    SYMBOL(tjInitDecompress) SYMBOL(tjDestroy) SYMBOL(tjDecompressHeader3) SYMBOL(tjDecompress2)
// clang-format on

// Loaded on the first decode: a start whose picture the build has decoded already never maps it.
PAGEWISE_SYSTEM_LIBRARY(TurboJpeg, "libturbojpeg.so.0", PAGEWISE_TURBOJPEG_SYMBOLS);

tjhandle new_decompressor()
{
    posix::load_required<TurboJpeg>();
    return tjInitDecompress();
}

struct Decoder {
    std::unique_ptr<void, int (*)(tjhandle)> handle { new_decompressor(), &tjDestroy };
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

// The smallest n/8 size that covers the target: the picture itself when enlarging.
int eighths_to_cover(int width, int height, PixelView target)
{
    int n = 1;
    while (n < 8 && (eighths_of(width, n) < target.width || eighths_of(height, n) < target.height))
        ++n;
    return n;
}

} // namespace

bool jpeg_decoder_available()
{
    return posix::load_optional<TurboJpeg>("the picture is reduced from the pixels decoded at build time");
}

bool decodes_at_full_size(int width, int height, PixelView target)
{
    return eighths_to_cover(width, height, target) == 8;
}

void decode_jpeg(std::span<const std::uint8_t> encoded, PixelView target)
{
    if (target.width <= 0 || target.height <= 0)
        return;
    Decoder decoder(encoded);
    int n = eighths_to_cover(decoder.width, decoder.height, target);
    int width = eighths_of(decoder.width, n);
    int height = eighths_of(decoder.height, n);
    if (width == target.width && height == target.height) {
        decoder.decode(target);
        return;
    }
    // The decoder writes every pixel: the buffer needs no clearing first.
    std::unique_ptr<Pixel[]> pixels(new Pixel[static_cast<std::size_t>(width) * height]);
    PixelView decoded { pixels.get(), width, height, width };
    decoder.decode(decoded);
    scale_picture(decoded, target);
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
