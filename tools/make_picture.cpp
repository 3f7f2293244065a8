// Draws the window's background artwork (640 x 480) and writes it as a
// baseline JFIF 1.02 JPEG at 72 dpi.  Usage: make_picture OUT.jpg
//
// Everything is computed from integer lattice hashes and plain IEEE
// arithmetic, so the same build always produces the same bytes.

#include "artwork_colour.h"

#include <turbojpeg.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <fstream>
#include <iostream>
#include <vector>

namespace {

constexpr int picture_width = 640;
constexpr int picture_height = 480;
// High enough that the one-pixel bevel lines keep their edges, low enough
// that the noise texture does not dominate the file size.
constexpr int jpeg_quality = 88;

using artwork::Rgb;

std::uint32_t hash2(std::int32_t x, std::int32_t y, std::uint32_t seed)
{
    std::uint32_t h = seed;
    h ^= static_cast<std::uint32_t>(x) * 0x27d4eb2dU;
    h = (h ^ (h >> 15)) * 0x85ebca6bU;
    h ^= static_cast<std::uint32_t>(y) * 0x165667b1U;
    h = (h ^ (h >> 13)) * 0xc2b2ae35U;
    return h ^ (h >> 16);
}

double lattice(std::int32_t x, std::int32_t y, std::uint32_t seed)
{
    return static_cast<double>(hash2(x, y, seed) & 0xffffU) / 65535.0;
}

double smooth(double t) { return t * t * (3.0 - 2.0 * t); }

// Value noise in [0, 1] with separate cell sizes along x and y, so that the
// finest octave can be stretched into a faint horizontal grain.
double value_noise(double x, double y, double cell_x, double cell_y, std::uint32_t seed)
{
    const double fx = x / cell_x;
    const double fy = y / cell_y;
    const double x0 = std::floor(fx);
    const double y0 = std::floor(fy);
    const auto ix = static_cast<std::int32_t>(x0);
    const auto iy = static_cast<std::int32_t>(y0);
    const double tx = smooth(fx - x0);
    const double ty = smooth(fy - y0);
    const double top = lattice(ix, iy, seed) * (1.0 - tx) + lattice(ix + 1, iy, seed) * tx;
    const double bottom = lattice(ix, iy + 1, seed) * (1.0 - tx) + lattice(ix + 1, iy + 1, seed) * tx;
    return top * (1.0 - ty) + bottom * ty;
}

// Mean is close to 0.5; the weights sum to 1.
double texture(int x, int y)
{
    const double px = x + 0.5;
    const double py = y + 0.5;
    return 0.50 * value_noise(px, py, 72.0, 56.0, 0x5eed0001U) + 0.30 * value_noise(px, py, 20.0, 16.0, 0x5eed0002U)
        + 0.20 * value_noise(px, py, 9.0, 2.5, 0x5eed0003U);
}

// Chosen so that the texture averages about (32, 15, 15).
constexpr Rgb colour_background { 32.0, 15.0, 15.0 };
constexpr Rgb colour_frame { 118.0, 100.0, 90.0 };
constexpr Rgb colour_frame_light { 186.0, 168.0, 152.0 };
constexpr Rgb colour_frame_dark { 50.0, 38.0, 34.0 };

struct Box {
    int x0;
    int y0;
    int x1; // inclusive
    int y1; // inclusive
    bool contains(int x, int y) const { return x >= x0 && x <= x1 && y >= y0 && y <= y1; }
};

enum class Side { top, left, bottom, right };

struct RingHit {
    int depth; // 0 at the outer edge
    Side side;
};

// Which edge a ring pixel belongs to and how deep it lies; ties resolve so
// that the corners are mitred along the diagonal.
RingHit ring_hit(const Box& b, int x, int y)
{
    const int dl = x - b.x0;
    const int dt = y - b.y0;
    const int dr = b.x1 - x;
    const int db = b.y1 - y;
    const int d = std::min({ dl, dt, dr, db });
    Side side = Side::top;
    if (dt == d && dt <= dr) {
        side = Side::top;
    } else if (dl == d && dl <= db) {
        side = Side::left;
    } else if (db == d) {
        side = Side::bottom;
    } else {
        side = Side::right;
    }
    return { d, side };
}

bool lit(Side s) { return s == Side::top || s == Side::left; }

// A three-pixel ridge: raised on its outside, sunken towards the area it
// encloses, which gives the pressed-in panel look.
Rgb ridge(RingHit h, double grain)
{
    const double shade = 0.94 + 0.12 * grain;
    switch (h.depth) {
    case 0: return (lit(h.side) ? colour_frame_light : colour_frame_dark) * shade;
    case 1: return mix(colour_frame, lit(h.side) ? colour_frame_light : colour_frame, 0.18) * shade;
    default: return (lit(h.side) ? colour_frame_dark : colour_frame_light) * shade;
    }
}

struct Panel {
    Box outer;
    Box inner;
};

// The band of topic captions, the page panel and the footer band.  Each
// inner area is the outer box less a three-pixel ridge.
constexpr std::array<Panel, 3> panel_frames { {
    { { 7, 7, 632, 40 }, { 10, 10, 629, 37 } },
    { { 7, 44, 632, 431 }, { 10, 47, 629, 428 } },
    { { 7, 435, 632, 471 }, { 10, 438, 629, 468 } },
} };

// The outer border follows the part of the picture that the window shows:
// the last column and the last two rows are cut off, so the border's dark
// outer line sits just inside them and they simply continue it.
constexpr Box visible_area { 0, 0, picture_width - 2, picture_height - 3 };
constexpr Box border_inner_area { 3, 3, visible_area.x1 - 3, visible_area.y1 - 3 };

Rgb border(int x, int y, double grain)
{
    if (!visible_area.contains(x, y)) {
        return colour_frame_dark;
    }
    return ridge(ring_hit(visible_area, x, y), grain);
}

// Inside a panel the texture is dimmed a little more and falls off into a
// soft shadow under the top and left rims, as if the area were recessed.
Rgb panel_inside(const Box& in, int x, int y, Rgb base)
{
    const int dt = y - in.y0;
    const int dl = x - in.x0;
    double k = 0.86;
    if (dt < 4) {
        k *= 0.70 + 0.075 * dt;
    }
    if (dl < 4) {
        k *= 0.70 + 0.075 * dl;
    }
    return base * k;
}

// The panels cast a short shadow down and to the right onto the
// background, which lifts them off it.
double drop_shadow(int x, int y)
{
    double k = 1.0;
    for (const Panel& p : panel_frames) {
        const Box& b = p.outer;
        for (int d = 1; d <= 2; ++d) {
            const Box cast { b.x0 + d, b.y0 + d, b.x1 + d, b.y1 + d };
            if (cast.contains(x, y)) {
                k = std::min(k, d == 1 ? 0.55 : 0.75);
            }
        }
    }
    return k;
}

Rgb pixel(int x, int y)
{
    const double t = texture(x, y);
    const Rgb base = colour_background * (0.55 + 0.90 * t);
    const double grain = value_noise(x + 0.5, y + 0.5, 11.0, 3.0, 0x5eed0004U);

    if (!border_inner_area.contains(x, y)) {
        return border(x, y, grain);
    }
    for (const Panel& p : panel_frames) {
        if (!p.outer.contains(x, y)) {
            continue;
        }
        if (p.inner.contains(x, y)) {
            return panel_inside(p.inner, x, y, base);
        }
        return ridge(ring_hit(p.outer, x, y), grain);
    }
    return base * drop_shadow(x, y);
}

std::uint8_t to_byte(double v) { return static_cast<std::uint8_t>(std::clamp(std::lround(v), 0L, 255L)); }

std::vector<std::uint8_t> render()
{
    std::vector<std::uint8_t> rgb(static_cast<std::size_t>(picture_width) * picture_height * 3);
    std::size_t i = 0;
    for (int y = 0; y < picture_height; ++y) {
        for (int x = 0; x < picture_width; ++x) {
            const Rgb c = pixel(x, y);
            rgb[i++] = to_byte(c.r);
            rgb[i++] = to_byte(c.g);
            rgb[i++] = to_byte(c.b);
        }
    }
    return rgb;
}

// The encoder always writes JFIF 1.01 with a 1:1 aspect ratio and no units;
// the artwork is meant to carry version 1.02 and 72 dots per inch.
bool patch_jfif(std::vector<std::uint8_t>& jpeg)
{
    static constexpr std::array<std::uint8_t, 11> head { 0xFF, 0xD8, 0xFF, 0xE0, 0x00, 0x10, 'J', 'F', 'I', 'F', 0x00 };
    if (jpeg.size() < 20 || !std::equal(head.begin(), head.end(), jpeg.begin())) {
        return false;
    }
    jpeg[11] = 1; // major version
    jpeg[12] = 2; // minor version
    jpeg[13] = 1; // density in dots per inch
    jpeg[14] = 0; // Xdensity, big-endian
    jpeg[15] = 72;
    jpeg[16] = 0; // Ydensity
    jpeg[17] = 72;
    return true;
}

std::vector<std::uint8_t> compress(const std::vector<std::uint8_t>& rgb)
{
    tjhandle tj = tjInitCompress();
    if (tj == nullptr) {
        std::cerr << "make_picture: cannot start the JPEG encoder\n";
        return {};
    }
    unsigned char* out = nullptr;
    unsigned long size = 0;
    // Full-resolution chroma keeps the reddish texture from bleeding into
    // the one-pixel grey bevel lines.
    const int rc = tjCompress2(tj, rgb.data(), picture_width, 0, picture_height, TJPF_RGB, &out, &size, TJSAMP_444,
        jpeg_quality, TJFLAG_ACCURATEDCT);
    std::vector<std::uint8_t> jpeg;
    if (rc == 0) {
        jpeg.assign(out, out + size);
    } else {
        std::cerr << "make_picture: " << tjGetErrorStr2(tj) << '\n';
    }
    tjFree(out);
    tjDestroy(tj);
    return jpeg;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::cerr << "usage: make_picture OUT.jpg\n";
        return 2;
    }
    std::vector<std::uint8_t> jpeg = compress(render());
    if (jpeg.empty()) {
        return 1;
    }
    if (!patch_jfif(jpeg)) {
        std::cerr << "make_picture: encoder output does not start with a JFIF header\n";
        return 1;
    }
    std::ofstream file(argv[1], std::ios::binary);
    file.write(reinterpret_cast<const char*>(jpeg.data()), static_cast<std::streamsize>(jpeg.size()));
    if (!file) {
        std::cerr << "make_picture: cannot write " << argv[1] << '\n';
        return 1;
    }
    return 0;
}
