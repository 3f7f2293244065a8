#include "backends/software/picture_scaler.h"

#include "backends/software/pixman_scaler.h"

namespace form::software {

namespace {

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

void scale_picture(PixelView source, PixelView target)
{
    if (!scale_with_pixman(source, target))
        scale_nearest(source, target);
}

} // namespace form::software
