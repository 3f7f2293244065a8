// Draws the program icon, a slanted blue "V" on a black rounded square:
//   make_icon OUT.ico             the program's own icon, a single-image .ico:
//                                 48 x 48, 8 bits per pixel with a 256-colour
//                                 palette and a 1-bit transparency mask
//   make_icon --png SIZE OUT.png  the same design at SIZE pixels, true colour
//                                 with smooth edges, for desktops and software
//                                 centres that want larger icons
//   make_icon --svg OUT.svg       the same design as a scalable picture
//
// Nothing random is used, so the output is the same on every run.

#include "artwork_colour.h"
#include "png_writer.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstdint>
#include <fstream>
#include <iostream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

namespace {

constexpr int icon_size = 48;
constexpr int subsamples = 4; // samples per pixel along each axis
constexpr int palette_size = 256;

using artwork::Rgb;

struct Point {
    double x;
    double y;
};

// The letter is designed upright and then sheared, so every test below
// first undoes the shear on the sample point.
constexpr double slant = 0.18;
constexpr double slant_pivot = 24.0;

Point upright(Point p) { return { p.x - slant * (slant_pivot - p.y), p.y }; }

// Upright outline of the "V": both arms have parallel edges and meet in a
// flat foot.
constexpr std::array<Point, 7> letter_outline { {
    { 7.5, 8.0 },
    { 17.5, 8.0 },
    { 24.0, 25.3 },
    { 30.5, 8.0 },
    { 40.5, 8.0 },
    { 28.5, 40.0 },
    { 19.5, 40.0 },
} };
constexpr double letter_top = 8.0;
constexpr double letter_bottom = 40.0;

bool in_letter(Point p)
{
    const Point q = upright(p);
    bool inside = false;
    for (std::size_t i = 0, j = letter_outline.size() - 1; i < letter_outline.size(); j = i++) {
        const Point a = letter_outline[i];
        const Point b = letter_outline[j];
        if ((a.y > q.y) != (b.y > q.y) && q.x < (b.x - a.x) * (q.y - a.y) / (b.y - a.y) + a.x) {
            inside = !inside;
        }
    }
    return inside;
}

// Signed distance to the rounded square that forms the icon's silhouette;
// negative inside.
double plate_distance(Point p)
{
    constexpr double lo = 1.0;
    constexpr double hi = icon_size - 1.0;
    constexpr double radius = 9.0;
    constexpr double c = (lo + hi) / 2.0;
    constexpr double half = (hi - lo) / 2.0 - radius;
    const double dx = std::max(std::abs(p.x - c) - half, 0.0);
    const double dy = std::max(std::abs(p.y - c) - half, 0.0);
    const double outside = std::sqrt(dx * dx + dy * dy);
    const double inside = std::min(std::max(std::abs(p.x - c) - half, std::abs(p.y - c) - half), 0.0);
    return outside + inside - radius;
}

constexpr Rgb colour_black { 0.0, 0.0, 0.0 };
constexpr Rgb colour_top { 110.0, 190.0, 255.0 };
constexpr Rgb colour_bottom { 6.0, 34.0, 150.0 };
constexpr Rgb colour_highlight { 205.0, 238.0, 255.0 };
constexpr Rgb colour_shadow { 0.0, 14.0, 44.0 };
constexpr Rgb colour_rim_lit { 40.0, 72.0, 130.0 };
constexpr Rgb colour_rim_shade { 10.0, 20.0, 48.0 };

Rgb sample(Point p)
{
    const double edge = plate_distance(p);
    if (edge > 0.0) {
        return colour_black;
    }
    if (in_letter(p)) {
        // A thin light line where the stroke faces the light (up and left).
        if (!in_letter({ p.x - 0.9, p.y - 0.9 })) {
            return colour_highlight;
        }
        const double t = (p.y - letter_top) / (letter_bottom - letter_top);
        const Rgb body = mix(colour_top, colour_bottom, std::clamp(t, 0.0, 1.0));
        // The right arm turns away from the light, which makes the letter
        // read as chiselled rather than flat.
        return upright(p).x < slant_pivot ? body : body * 0.72;
    }
    if (in_letter({ p.x - 1.6, p.y - 1.6 })) {
        return colour_shadow;
    }
    if (edge > -1.5) {
        // A faint bevelled rim keeps the silhouette visible on dark desktops.
        const bool lit = (p.x + p.y) < icon_size;
        return lit ? colour_rim_lit : colour_rim_shade;
    }
    return colour_black;
}

using Rgb8 = std::array<std::uint8_t, 3>;

Rgb8 to_rgb8(Rgb c)
{
    auto byte = [](double v) { return static_cast<std::uint8_t>(std::clamp(std::lround(v), 0L, 255L)); };
    return { byte(c.r), byte(c.g), byte(c.b) };
}

struct Picture {
    std::vector<Rgb8> colour; // row-major, top row first
    std::vector<bool> opaque;
};

Picture render()
{
    Picture pic;
    pic.colour.resize(icon_size * icon_size);
    pic.opaque.resize(icon_size * icon_size);
    for (int y = 0; y < icon_size; ++y) {
        for (int x = 0; x < icon_size; ++x) {
            Rgb sum = colour_black;
            for (int sy = 0; sy < subsamples; ++sy) {
                for (int sx = 0; sx < subsamples; ++sx) {
                    const Point p { x + (sx + 0.5) / subsamples, y + (sy + 0.5) / subsamples };
                    sum = sum + sample(p);
                }
            }
            const std::size_t i = static_cast<std::size_t>(y) * icon_size + x;
            pic.colour[i] = to_rgb8(sum * (1.0 / (subsamples * subsamples)));
            pic.opaque[i] = plate_distance({ x + 0.5, y + 0.5 }) <= 0.0;
        }
    }
    return pic;
}

// Median cut over the distinct colours, weighted by how often each occurs.
// Entry 0 is kept black because transparent pixels must carry colour 0 in
// the XOR bitmap.
std::vector<Rgb8> make_palette(const Picture& pic)
{
    std::map<Rgb8, int> counts;
    for (std::size_t i = 0; i < pic.colour.size(); ++i) {
        if (pic.opaque[i] && pic.colour[i] != Rgb8 { 0, 0, 0 }) {
            ++counts[pic.colour[i]];
        }
    }
    struct Entry {
        Rgb8 c;
        int n;
    };
    std::vector<Entry> entries;
    for (const auto& [c, n] : counts) {
        entries.push_back({ c, n });
    }

    struct Range {
        std::size_t begin;
        std::size_t end;
    };
    std::vector<Range> boxes;
    if (!entries.empty()) {
        boxes.push_back({ 0, entries.size() });
    }
    auto spread = [&](const Range& r, int& axis) {
        int best = -1;
        for (int a = 0; a < 3; ++a) {
            int lo = 255;
            int hi = 0;
            for (std::size_t i = r.begin; i < r.end; ++i) {
                lo = std::min<int>(lo, entries[i].c[a]);
                hi = std::max<int>(hi, entries[i].c[a]);
            }
            if (hi - lo > best) {
                best = hi - lo;
                axis = a;
            }
        }
        return best;
    };
    while (boxes.size() < palette_size - 1) {
        std::size_t pick = boxes.size();
        int pick_axis = 0;
        int widest = 0;
        for (std::size_t b = 0; b < boxes.size(); ++b) {
            int axis = 0;
            const int s = spread(boxes[b], axis);
            if (boxes[b].end - boxes[b].begin > 1 && s > widest) {
                widest = s;
                pick = b;
                pick_axis = axis;
            }
        }
        if (pick == boxes.size()) {
            break; // every box holds a single colour
        }
        const Range r = boxes[pick];
        std::sort(entries.begin() + static_cast<std::ptrdiff_t>(r.begin),
            entries.begin() + static_cast<std::ptrdiff_t>(r.end), [&](const Entry& a, const Entry& b) {
                if (a.c[pick_axis] != b.c[pick_axis]) {
                    return a.c[pick_axis] < b.c[pick_axis];
                }
                return a.c < b.c;
            });
        long total = 0;
        for (std::size_t i = r.begin; i < r.end; ++i) {
            total += entries[i].n;
        }
        long run = 0;
        std::size_t cut = r.begin + 1;
        for (std::size_t i = r.begin; i + 1 < r.end; ++i) {
            run += entries[i].n;
            cut = i + 1;
            if (2 * run >= total) {
                break;
            }
        }
        boxes[pick] = { r.begin, cut };
        boxes.push_back({ cut, r.end });
    }

    std::vector<Rgb8> palette(palette_size, Rgb8 { 0, 0, 0 });
    for (std::size_t b = 0; b < boxes.size(); ++b) {
        double sum[3] = { 0.0, 0.0, 0.0 };
        double n = 0.0;
        for (std::size_t i = boxes[b].begin; i < boxes[b].end; ++i) {
            for (int a = 0; a < 3; ++a) {
                sum[a] += static_cast<double>(entries[i].c[a]) * entries[i].n;
            }
            n += entries[i].n;
        }
        palette[b + 1] = to_rgb8({ sum[0] / n, sum[1] / n, sum[2] / n });
    }
    return palette;
}

std::uint8_t nearest(const std::vector<Rgb8>& palette, Rgb8 c)
{
    int best = 0;
    long best_d = -1;
    for (int i = 0; i < palette_size; ++i) {
        long d = 0;
        for (int a = 0; a < 3; ++a) {
            const long e = static_cast<long>(c[a]) - palette[i][a];
            d += e * e;
        }
        if (best_d < 0 || d < best_d) {
            best_d = d;
            best = i;
        }
    }
    return static_cast<std::uint8_t>(best);
}

class Writer {
public:
    void u8(std::uint32_t v) { bytes.push_back(static_cast<std::uint8_t>(v)); }
    void u16(std::uint32_t v)
    {
        u8(v & 0xff);
        u8(v >> 8);
    }
    void u32(std::uint32_t v)
    {
        u16(v & 0xffff);
        u16(v >> 16);
    }
    std::vector<std::uint8_t> bytes;
};

std::vector<std::uint8_t> encode(const Picture& pic)
{
    const std::vector<Rgb8> palette = make_palette(pic);

    constexpr std::uint32_t xor_stride = (icon_size + 3) / 4 * 4;
    constexpr std::uint32_t and_stride = ((icon_size + 7) / 8 + 3) / 4 * 4;
    constexpr std::uint32_t header_size = 40;
    constexpr std::uint32_t image_size = xor_stride * icon_size + and_stride * icon_size;
    constexpr std::uint32_t resource_size = header_size + palette_size * 4 + image_size;
    constexpr std::uint32_t dir_size = 6 + 16;

    Writer w;
    // ICONDIR
    w.u16(0);
    w.u16(1); // resource type: icon
    w.u16(1); // one image
    // ICONDIRENTRY
    w.u8(icon_size);
    w.u8(icon_size);
    w.u8(0); // 0 means 256 colours or more
    w.u8(0);
    w.u16(1); // planes
    w.u16(8); // bits per pixel
    w.u32(resource_size);
    w.u32(dir_size);
    // BITMAPINFOHEADER; the height counts the XOR bitmap and the mask.
    w.u32(header_size);
    w.u32(icon_size);
    w.u32(icon_size * 2);
    w.u16(1);
    w.u16(8);
    w.u32(0); // uncompressed
    w.u32(image_size);
    w.u32(0);
    w.u32(0);
    w.u32(palette_size);
    w.u32(0);
    for (const Rgb8& c : palette) {
        w.u8(c[2]);
        w.u8(c[1]);
        w.u8(c[0]);
        w.u8(0);
    }
    for (int y = icon_size - 1; y >= 0; --y) {
        for (std::uint32_t x = 0; x < xor_stride; ++x) {
            const std::size_t i = static_cast<std::size_t>(y) * icon_size + x;
            const bool shown = x < icon_size && pic.opaque[i];
            w.u8(shown ? nearest(palette, pic.colour[i]) : 0);
        }
    }
    for (int y = icon_size - 1; y >= 0; --y) {
        for (std::uint32_t byte = 0; byte < and_stride; ++byte) {
            std::uint32_t bits = 0;
            for (std::uint32_t bit = 0; bit < 8; ++bit) {
                const std::uint32_t x = byte * 8 + bit;
                const bool clear = x >= icon_size || !pic.opaque[static_cast<std::size_t>(y) * icon_size + x];
                if (clear) {
                    bits |= 0x80U >> bit;
                }
            }
            w.u8(bits);
        }
    }
    return w.bytes;
}

// The design at any size: every pixel is the mean of its samples over the
// design's 48-unit square, and its opacity the share of them on the plate.
std::vector<std::uint32_t> render_argb(int size)
{
    constexpr int sub = 8;
    const double unit = static_cast<double>(icon_size) / size;
    std::vector<std::uint32_t> pixels(static_cast<std::size_t>(size) * size);
    for (int y = 0; y < size; ++y) {
        for (int x = 0; x < size; ++x) {
            Rgb sum = colour_black;
            int covered = 0;
            for (int sy = 0; sy < sub; ++sy) {
                for (int sx = 0; sx < sub; ++sx) {
                    const Point p { (x + (sx + 0.5) / sub) * unit, (y + (sy + 0.5) / sub) * unit };
                    if (plate_distance(p) <= 0.0) {
                        sum = sum + sample(p);
                        ++covered;
                    }
                }
            }
            std::uint32_t argb = 0;
            if (covered > 0) {
                const Rgb8 c = to_rgb8(sum * (1.0 / covered));
                const auto alpha = static_cast<std::uint32_t>(std::lround(255.0 * covered / (sub * sub)));
                argb = alpha << 24 | std::uint32_t { c[0] } << 16 | std::uint32_t { c[1] } << 8 | c[2];
            }
            pixels[static_cast<std::size_t>(y) * size + x] = argb;
        }
    }
    return pixels;
}

std::string svg_colour(Rgb c)
{
    const Rgb8 b = to_rgb8(c);
    char text[8];
    std::snprintf(text, sizeof text, "#%02x%02x%02x", b[0], b[1], b[2]);
    return text;
}

// The letter's outline as drawn (sheared), moved by (dx, dy).
std::string svg_letter(double dx, double dy)
{
    std::ostringstream points;
    for (const Point q : letter_outline) {
        points << (q.x + slant * (slant_pivot - q.y) + dx) << ',' << (q.y + dy) << ' ';
    }
    std::string text = points.str();
    text.pop_back();
    return text;
}

// The same layers as sample(): plate, rim, shadow, the highlight, then the
// letter's body over all of the highlight but a thin edge at the top left,
// its right arm turned away from the light.
std::string render_svg()
{
    std::ostringstream svg;
    // Where the upright letter's centre line runs, sheared: right of it is the shaded arm.
    const double top_x = slant_pivot + slant * slant_pivot;
    const double bottom_x = slant_pivot + slant * (slant_pivot - icon_size);
    svg << "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"" << icon_size << "\" height=\"" << icon_size
        << "\" viewBox=\"0 0 " << icon_size << ' ' << icon_size << "\">\n"
        << "  <defs>\n"
        << "    <linearGradient id=\"body\" gradientUnits=\"userSpaceOnUse\" x1=\"0\" y1=\"" << letter_top
        << "\" x2=\"0\" y2=\"" << letter_bottom << "\">\n"
        << "      <stop offset=\"0\" stop-color=\"" << svg_colour(colour_top) << "\"/>\n"
        << "      <stop offset=\"1\" stop-color=\"" << svg_colour(colour_bottom) << "\"/>\n"
        << "    </linearGradient>\n"
        << "    <linearGradient id=\"rim\" gradientUnits=\"userSpaceOnUse\" x1=\"0\" y1=\"0\" x2=\"" << icon_size
        << "\" y2=\"" << icon_size << "\">\n"
        << "      <stop offset=\"0.5\" stop-color=\"" << svg_colour(colour_rim_lit) << "\"/>\n"
        << "      <stop offset=\"0.5\" stop-color=\"" << svg_colour(colour_rim_shade) << "\"/>\n"
        << "    </linearGradient>\n"
        << "    <clipPath id=\"letter\"><polygon points=\"" << svg_letter(0, 0) << "\"/></clipPath>\n"
        << "    <clipPath id=\"shifted\"><polygon points=\"" << svg_letter(0.9, 0.9) << "\"/></clipPath>\n"
        << "  </defs>\n"
        << "  <rect x=\"1.75\" y=\"1.75\" width=\"" << icon_size - 3.5 << "\" height=\"" << icon_size - 3.5
        << "\" rx=\"8.25\" fill=\"" << svg_colour(colour_black) << "\" stroke=\"url(#rim)\" stroke-width=\"1.5\"/>\n"
        << "  <polygon points=\"" << svg_letter(1.6, 1.6) << "\" fill=\"" << svg_colour(colour_shadow) << "\"/>\n"
        << "  <polygon points=\"" << svg_letter(0, 0) << "\" fill=\"" << svg_colour(colour_highlight) << "\"/>\n"
        << "  <g clip-path=\"url(#letter)\">\n"
        << "    <polygon points=\"" << svg_letter(0.9, 0.9) << "\" fill=\"url(#body)\"/>\n"
        << "    <polygon points=\"" << top_x << ",0 " << icon_size << ",0 " << icon_size << ',' << icon_size << ' '
        << bottom_x << ',' << icon_size << "\" fill=\"#000000\" fill-opacity=\"0.28\" clip-path=\"url(#shifted)\"/>\n"
        << "  </g>\n"
        << "</svg>\n";
    return svg.str();
}

bool write_file(const char* path, const void* data, std::size_t size)
{
    std::ofstream file(path, std::ios::binary);
    file.write(static_cast<const char*>(data), static_cast<std::streamsize>(size));
    if (!file) {
        std::cerr << "make_icon: cannot write " << path << '\n';
        return false;
    }
    return true;
}

} // namespace

int main(int argc, char** argv)
{
    const std::string mode = argc > 1 ? argv[1] : "";
    if (argc == 2 && mode.rfind("--", 0) != 0) {
        const std::vector<std::uint8_t> ico = encode(render());
        return write_file(argv[1], ico.data(), ico.size()) ? 0 : 1;
    }
    if (argc == 3 && mode == "--svg") {
        const std::string svg = render_svg();
        return write_file(argv[2], svg.data(), svg.size()) ? 0 : 1;
    }
    const int size = argc == 4 && mode == "--png" ? std::atoi(argv[2]) : 0;
    if (size < 16 || size > 1024) {
        std::cerr
            << "usage: make_icon OUT.ico | make_icon --png SIZE OUT.png (SIZE 16 to 1024) | make_icon --svg OUT.svg\n";
        return 2;
    }
    if (!tools::write_png(argv[3], size, size, render_argb(size), tools::PngAlpha::Keep)) {
        std::cerr << "make_icon: cannot write " << argv[3] << '\n';
        return 1;
    }
    return 0;
}
