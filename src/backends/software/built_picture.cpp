#include "backends/software/built_picture.h"

#include <algorithm>

// Both built in by the software painter's target (src/backends/CMakeLists.txt); the JPEG is the
// one the viewer shows, linked once.
extern "C" const std::uint8_t pagewise_picture[];
extern "C" const std::uint8_t pagewise_picture_end[];
extern "C" const std::uint8_t pagewise_picture_pixels[];
extern "C" const std::uint8_t pagewise_picture_pixels_end[];

namespace form::software {

std::span<const std::uint8_t> built_decoded(std::span<const std::uint8_t> jpeg)
{
    std::span<const std::uint8_t> built { pagewise_picture, pagewise_picture_end };
    // The program hands over the picture where it is built in, which is known without reading
    // a byte of it (a start that shows the build's pixels never touches the JPEG); a copy is
    // compared.
    bool same = jpeg.size() == built.size()
        && (jpeg.data() == built.data() || std::equal(jpeg.begin(), jpeg.end(), built.begin()));
    if (!same)
        return {};
    return { pagewise_picture_pixels, pagewise_picture_pixels_end };
}

} // namespace form::software
