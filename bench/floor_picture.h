/* The viewer's picture as the picture floors make it: the same decoder call the program makes,
 * and above the picture's own size the same filter it enlarges with. Shared by the X11 and the
 * Wayland picture floor, so that both pay exactly the program's picture and nothing else. */
#ifndef FLOOR_PICTURE_H
#define FLOOR_PICTURE_H

#include <stdint.h>

/* The picture's own size, from its header; 0 on success. */
int floor_picture_size(int* width, int* height);

/* The picture floors' arguments, [WIDTH HEIGHT [PICTURE_WIDTH PICTURE_HEIGHT]]: the window's size
 * (default 639 x 478, the viewer's window at 96 dpi) and the picture's (default its own size),
 * each side from 1 to 8192. 0 on success, 1 where the picture's own size cannot be read, 2 for a
 * side out of that range. */
int floor_picture_arguments(int argc, char** argv, int* width, int* height, int* picture_width, int* picture_height);

/* Fills width x height pixels (rows of stride pixels, 0x00RRGGBB) with the picture: decoded
 * straight into them at its own size, or decoded at its own size and enlarged with the bilinear
 * filter, edges padded, by pixman. Reduced sizes are not needed by the benchmarks. 0 on success. */
int floor_picture_decode(uint32_t* pixels, int width, int height, int stride);

#endif
