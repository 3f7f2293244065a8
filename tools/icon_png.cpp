// Turns the program icon into the PNG that a Linux desktop looks up by name, with the same
// decoder the window uses for its own icon, so both show the same pixels.
// Usage: icon_png IN.ico OUT.png

#include "backends/software/icon_image.h"
#include "png_writer.h"

#include <cstdint>
#include <fstream>
#include <iostream>
#include <iterator>
#include <vector>

int main(int argc, char** argv)
{
    if (argc != 3) {
        std::cerr << "usage: icon_png IN.ico OUT.png\n";
        return 2;
    }
    std::ifstream in(argv[1], std::ios::binary);
    std::vector<std::uint8_t> ico((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (!in.eof() && in.fail()) {
        std::cerr << "icon_png: cannot read " << argv[1] << '\n';
        return 1;
    }
    auto image = form::software::decode_icon(ico);
    if (!image) {
        std::cerr << "icon_png: " << argv[1] << " is not an icon this program can read\n";
        return 1;
    }
    if (!tools::write_png(argv[2], image->width, image->height, image->pixels, tools::PngAlpha::Keep)) {
        std::cerr << "icon_png: cannot write " << argv[2] << '\n';
        return 1;
    }
    return 0;
}
