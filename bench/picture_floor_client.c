/* The least client that shows the viewer's picture decoding it at run time: the floor client's
 * window and put, with the program's own JPEG decoded (and above 96 dpi enlarged) by the
 * program's decoder call and scaler. It maps the window first and decodes while the server maps
 * it, as the least such client would. The viewer itself shows the pixels its build decoded, so
 * against it the viewer's figures show what that saves.
 *
 *   picture_floor_client [WIDTH HEIGHT [PICTURE_WIDTH PICTURE_HEIGHT]]
 *       (default 639 478, the viewer's window at 96 dpi, and the picture at its own size; the
 *       picture is put whole at the top left and the window clips it, as the viewer's is)
 */
#include "floor_picture.h"
#include "x11_floor_window.h"

#include <stdint.h>
#include <stdlib.h>

int main(int argc, char** argv)
{
    int width, height, picture_width, picture_height;
    int refused = floor_picture_arguments(argc, argv, &width, &height, &picture_width, &picture_height);
    if (refused)
        return refused;

    struct floor_window w;
    if (floor_window_open(&w, width, height) != 0)
        return 1;

    /* Decoded while the server maps the window. */
    uint32_t* pixels = malloc((size_t)picture_width * picture_height * 4);
    if (!pixels || floor_picture_decode(pixels, picture_width, picture_height, picture_width) != 0)
        return 1;

    floor_window_show(&w, pixels, picture_width, picture_height);
    free(pixels);
    return 0;
}
