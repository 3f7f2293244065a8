// Decodes the window's artwork with the program's own decoder and writes its pixels, for the
// program to show instead of decoding the JPEG at start (backends/software/decoded_pixels.h).
//   bake_picture IN.jpg OUT.pixels little-endian|big-endian
// The byte order is that of the machine the program is for: a cross-build runs this on another.

#include "backends/software/jpeg_image.h"
#include "backends/software/decoded_pixels.h"

#include <fstream>
#include <iostream>
#include <iterator>
#include <string_view>
#include <vector>

int main(int argc, char** argv)
{
    const std::string_view order = argc == 4 ? argv[3] : "";
    if (order != "little-endian" && order != "big-endian") {
        std::cerr << "usage: bake_picture IN.jpg OUT.pixels little-endian|big-endian\n";
        return 2;
    }
    std::ifstream in(argv[1], std::ios::binary);
    std::vector<std::uint8_t> jpeg;
    if (in)
        jpeg.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    if (!in || jpeg.empty()) {
        std::cerr << "bake_picture: cannot read " << argv[1] << '\n';
        return 1;
    }
    try {
        form::software::Image image = form::software::decode_jpeg(jpeg);
        std::vector<std::uint8_t> bytes = form::software::write_decoded(
            image.view(), order == "big-endian" ? std::endian::big : std::endian::little);
        std::ofstream out(argv[2], std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
        if (!out.flush()) {
            std::cerr << "bake_picture: cannot write " << argv[2] << '\n';
            return 1;
        }
    } catch (const std::exception& error) {
        std::cerr << "bake_picture: " << argv[1] << ": " << error.what() << '\n';
        return 1;
    }
    return 0;
}
