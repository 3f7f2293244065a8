// Compares ways of bringing the built-in picture to the size it is shown at other than 96 dpi:
// from the pixels the build decoded (pixman's filters) and from the JPEG (the decoder's own DCT
// scaling). For each density it prints the time (median of many runs; a start has the build's
// pixels, so the rows that start from them do not decode) and the PSNR against a reference the
// caller made with a high-quality resampler (ImageMagick's Lanczos, in scripts/scaler-quality).
// The reference exists only for this measurement.
//
//   scaler_quality PICTURE.jpg DPI:REFERENCE.ppm ...

#include "backends/software/decoded_pixels.h"
#include "backends/software/jpeg_image.h"
#include "backends/software/picture_pixels.h"
#include "form/geometry.h"

#include <pixman.h>
#include <turbojpeg.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <iterator>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace {

using form::software::Image;
using form::software::Pixel;

// A path that cannot be opened gives an empty vector, the same result as an empty file; the caller
// gets no other sign of it.
std::vector<std::uint8_t> read_file(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return { std::istreambuf_iterator<char>(in), {} };
}

// A binary PPM (P6, maxval 255) as 0x00RRGGBB pixels.
std::optional<Image> read_ppm(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::string magic;
    int width = 0, height = 0, maxval = 0;
    in >> magic >> width >> height >> maxval;
    // Exactly one whitespace byte separates the maxval from the raster. Left unread, it would
    // become the first sample and shift every colour by one byte.
    in.get();
    // A number that fails to parse is stored as 0, so a header with a # comment between its fields
    // is turned down here too.
    if (magic != "P6" || width <= 0 || height <= 0 || maxval != 255)
        return std::nullopt;
    Image image { width, height, std::vector<Pixel>(static_cast<std::size_t>(width) * height) };
    std::vector<unsigned char> rgb(image.pixels.size() * 3);
    in.read(reinterpret_cast<char*>(rgb.data()), static_cast<std::streamsize>(rgb.size()));
    // A raster shorter than the header promises sets the fail state and is rejected; bytes after
    // it are ignored.
    if (!in)
        return std::nullopt;
    // Bytes 0x12 0x34 0x56 become 0x00123456.
    for (std::size_t i = 0; i < image.pixels.size(); ++i)
        image.pixels[i] = (Pixel { rgb[i * 3] } << 16) | (Pixel { rgb[i * 3 + 1] } << 8) | rgb[i * 3 + 2];
    return image;
}

// Higher means closer to the reference. Two results are markers and not decibels: -1 for images of
// different size, which cannot be compared pixel by pixel, and 99 for identical ones, whose true
// ratio is infinite.
double psnr(const Image& a, const Image& b)
{
    if (a.width != b.width || a.height != b.height)
        return -1;
    double sum = 0;
    for (std::size_t i = 0; i < a.pixels.size(); ++i) {
        // Blue, green, then red; the top byte holds no colour and must not count as a difference.
        for (int shift = 0; shift <= 16; shift += 8) {
            double d = static_cast<double>((a.pixels[i] >> shift) & 0xff)
                - static_cast<double>((b.pixels[i] >> shift) & 0xff);
            sum += d * d;
        }
    }
    // The mean is over channel samples, three to a pixel. If every sample is off by 1, the mean is
    // 1 and the result about 48.13 dB.
    double mse = sum / (static_cast<double>(a.pixels.size()) * 3);
    return mse == 0 ? 99 : 10 * std::log10(255.0 * 255.0 / mse);
}

// The decoder's sizes: n/8 of the picture for n = 1..16 (its IDCT scales by those factors).
std::optional<Image> decode_scaled(const std::vector<std::uint8_t>& jpeg, int width, int height)
{
    std::unique_ptr<void, int (*)(tjhandle)> decoder(tjInitDecompress(), tjDestroy);
    Image image { width, height, std::vector<Pixel>(static_cast<std::size_t>(width) * height) };
    auto* data = const_cast<unsigned char*>(jpeg.data());
    // TurboJPEG writes the largest n/8 size that fits the box it is given, so width and height
    // must be exactly such a size, or part of the buffer stays unwritten. BGRX bytes read as
    // 0x00RRGGBB words on a little-endian machine.
    if (tjDecompress2(decoder.get(), data, jpeg.size(), reinterpret_cast<unsigned char*>(image.pixels.data()), width,
            width * 4, height, TJPF_BGRX, TJFLAG_ACCURATEDCT)
        != 0)
        return std::nullopt;
    return image;
}

// With separable_lanczos set, the filter argument is ignored.
Image pixman_scale(const Image& source, int width, int height, pixman_filter_t filter, bool separable_lanczos)
{
    Image out { width, height, std::vector<Pixel>(static_cast<std::size_t>(width) * height) };
    // Both pixman images wrap the vectors' memory without copying it, so source and out must
    // outlive them; strides are in bytes.
    pixman_image_t* src = pixman_image_create_bits(PIXMAN_x8r8g8b8, source.width, source.height,
        const_cast<std::uint32_t*>(source.pixels.data()), source.width * 4);
    pixman_image_t* dst = pixman_image_create_bits(PIXMAN_x8r8g8b8, width, height, out.pixels.data(), width * 4);
    pixman_transform_t transform;
    // The transform maps destination to source, hence source over target: 640 to 1280 pixels gives
    // 0.5.
    pixman_transform_init_scale(&transform, pixman_double_to_fixed(static_cast<double>(source.width) / width),
        pixman_double_to_fixed(static_cast<double>(source.height) / height));
    pixman_image_set_transform(src, &transform);
    // Filters reach past the border; repeating the edge pixels keeps transparent black from being
    // mixed into the outermost rows and columns.
    pixman_image_set_repeat(src, PIXMAN_REPEAT_PAD);
    if (separable_lanczos) {
        // Enlarging: the kernel spans source pixels (scale 1), reconstructing with Lanczos3.
        int n = 0;
        // Held at 1 when enlarging (640 to 1280 would give 0.5); when reducing, the ratio widens
        // the kernel so that all source pixels contribute.
        double sx = std::max(1.0, static_cast<double>(source.width) / width);
        double sy = std::max(1.0, static_cast<double>(source.height) / height);
        pixman_fixed_t* params
            = pixman_filter_create_separable_convolution(&n, pixman_double_to_fixed(sx), pixman_double_to_fixed(sy),
                PIXMAN_KERNEL_LANCZOS3, PIXMAN_KERNEL_LANCZOS3, PIXMAN_KERNEL_IMPULSE, PIXMAN_KERNEL_IMPULSE, 4, 4);
        pixman_image_set_filter(src, PIXMAN_FILTER_SEPARABLE_CONVOLUTION, params, n);
        // pixman keeps its own copy of the parameters, so they can be freed before compositing.
        std::free(params);
    } else {
        pixman_image_set_filter(src, filter, nullptr, 0);
    }
    pixman_image_composite32(PIXMAN_OP_SRC, src, nullptr, dst, 0, 0, 0, 0, 0, 0, width, height);
    pixman_image_unref(src);
    pixman_image_unref(dst);
    return out;
}

// The median keeps a few runs disturbed by the system from moving the figure. It needs at least
// one run; 41 runs pick index 20, with 20 times on either side.
double median_ms(const std::function<void()>& work, int runs)
{
    std::vector<double> times;
    for (int i = 0; i < runs; ++i) {
        auto start = std::chrono::steady_clock::now();
        work();
        times.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
    }
    std::sort(times.begin(), times.end());
    return times[times.size() / 2];
}

} // namespace

int main(int argc, char** argv)
{
    if (argc < 3) {
        std::fprintf(stderr, "usage: scaler_quality PICTURE.jpg DPI:REFERENCE.ppm ...\n");
        return 2;
    }
    std::vector<std::uint8_t> jpeg = read_file(argv[1]);
    // The build's pixels are the decoder's at 1:1 (a test holds them to that), in the form the
    // program has them.
    const Image original = form::software::decode_jpeg(jpeg);
    Image source = original;
    const std::vector<std::uint8_t> built = form::software::write_decoded(source.view());
    const form::software::PictureSource picture { jpeg, built };
    constexpr int runs = 41;
    std::printf("| dpi | size | method | time (ms) | PSNR (dB) |\n|---:|---|---|---:|---:|\n");
    for (int i = 2; i < argc; ++i) {
        std::string arg = argv[i];
        auto colon = arg.find(':');
        int dpi = std::atoi(arg.substr(0, colon).c_str());
        auto reference = read_ppm(arg.substr(colon + 1));
        if (!reference) {
            std::fprintf(stderr, "scaler_quality: cannot read %s\n", arg.c_str());
            return 1;
        }
        form::Density density(dpi);
        int width = density.to_pixels(9600);
        int height = density.to_pixels(7200);
        auto blank = [&] {
            return Image { width, height, std::vector<Pixel>(static_cast<std::size_t>(width) * height) };
        };
        auto row = [&](const char* method, const std::function<Image()>& make) {
            Image result = make();
            double ms = median_ms([&] { (void)make(); }, runs);
            std::printf(
                "| %d | %dx%d | %s | %.2f | %.2f |\n", dpi, width, height, method, ms, psnr(result, *reference));
        };
        row("decode at 1:1 only (what the build's pixels save a start)",
            [&] { return form::software::decode_jpeg(jpeg); });
        row("the program's choice, with the build's pixels", [&] {
            Image out = blank();
            form::software::decode_picture(picture, out.view());
            return out;
        });
        row("the build's pixels, pixman bilinear",
            [&] { return pixman_scale(original, width, height, PIXMAN_FILTER_BILINEAR, false); });
        row("the build's pixels, pixman separable Lanczos3",
            [&] { return pixman_scale(original, width, height, PIXMAN_FILTER_NEAREST, true); });
        // The decoder scales by n/8 only: where that hits the size exactly it is one step, else
        // the next larger n/8 is decoded and pixman brings it down. Decoding included.
        int eighths = (width * 8 + original.width - 1) / original.width;
        if (eighths <= 16 && eighths != 8) {
            int w = (original.width * eighths + 7) / 8;
            int h = (original.height * eighths + 7) / 8;
            if (w == width && h == height) {
                row("the JPEG, DCT scaling", [&] { return decode_scaled(jpeg, width, height).value(); });
            } else {
                row("the JPEG, DCT scaling to the next n/8 up, pixman bilinear down", [&] {
                    return pixman_scale(
                        decode_scaled(jpeg, w, h).value(), width, height, PIXMAN_FILTER_BILINEAR, false);
                });
            }
        }
    }
    return 0;
}
