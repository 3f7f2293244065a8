#include "backends/software/jpeg_image.h"

#include "backends/posix/system_library.h"
#include "backends/software/picture_scaler.h"

#include <turbojpeg.h>

#include <bit>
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

    // At the picture's own size. The decoder writes the channels as bytes in the order it is told,
    // which read as words are the painter's 0xXXRRGGBB only in the machine's own byte order: blue
    // first on a little-endian machine, last on a big-endian one.
    void decode(PixelView into)
    {
        constexpr int words = std::endian::native == std::endian::little ? TJPF_BGRX : TJPF_XRGB;
        if (tjDecompress2(handle.get(), data, size, reinterpret_cast<unsigned char*>(into.data), into.width,
                into.stride * 4, into.height, words, TJFLAG_ACCURATEDCT)
            != 0)
            throw DecodeError();
    }
};

} // namespace

void decode_jpeg(std::span<const std::uint8_t> encoded, PixelView target)
{
    if (target.width <= 0 || target.height <= 0)
        return;
    Decoder decoder(encoded);
    if (decoder.width == target.width && decoder.height == target.height) {
        decoder.decode(target);
        return;
    }
    // The decoder writes every pixel: the buffer needs no clearing first.
    std::unique_ptr<Pixel[]> pixels(new Pixel[static_cast<std::size_t>(decoder.width) * decoder.height]);
    PixelView decoded { pixels.get(), decoder.width, decoder.height, decoder.width };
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
