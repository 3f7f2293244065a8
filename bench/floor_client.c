/* The least a program can do to show a window of the viewer's size: map it and put one ready
 * image into it on each Expose. Its start-up is the floor that no real program goes below, so
 * the viewer's figures are shown against it. Plain C and libxcb alone, so that nothing but the
 * display's own cost is in it.
 *
 *   floor_client [WIDTH HEIGHT]     (default 639 478, the viewer's window at 96 dpi)
 */
#include "x11_floor_window.h"

#include <stdint.h>
#include <stdlib.h>

int main(int argc, char** argv)
{
    int width = argc > 2 ? atoi(argv[1]) : 639;
    int height = argc > 2 ? atoi(argv[2]) : 478;
    if (width <= 0 || height <= 0 || width > 8192 || height > 8192)
        return 2;

    /* Made before connecting: the floor measures the display's cost, not a drawing's. */
    uint32_t* pixels = malloc((size_t)width * height * 4);
    if (!pixels)
        return 1;
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            pixels[(size_t)y * width + x] = (uint32_t)(((x & 0xff) << 16) | ((y & 0xff) << 8) | 0x40);

    struct floor_window w;
    if (floor_window_open(&w, width, height) != 0)
        return 1;
    floor_window_show(&w, pixels, width, height);
    free(pixels);
    return 0;
}
