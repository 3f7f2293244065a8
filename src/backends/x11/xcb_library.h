#pragma once

#include "backends/posix/system_library.h"

#include <xcb/bigreq.h>
#include <xcb/shm.h>
#include <xcb/xcb.h>

// libxcb and the library of its shared-memory extension, loaded when the program connects to an
// X display rather than linked, so that a start on Wayland maps neither (nor libXau, libXdmcp
// and what they bring). The backend calls xcb's functions by the names its headers give them:
// within form::x11 each of these names is the loaded library's function, and `&xcb_shm_id` the
// loaded library's extension id, so nothing is linked against either library. Connection loads
// both before its first call: where libxcb cannot be loaded the start ends there, with the
// loader's words, through the one failure report, as a display that cannot be opened does;
// without libxcb-shm the window draws as on a server without the extension, and one line says so.
namespace form::x11 {

// clang-format off
#define PAGEWISE_XCB_SYMBOLS(SYMBOL, OPTIONAL)                                                      \
    SYMBOL(xcb_connect) SYMBOL(xcb_connection_has_error) SYMBOL(xcb_disconnect) SYMBOL(xcb_flush)   \
    SYMBOL(xcb_generate_id) SYMBOL(xcb_get_file_descriptor) SYMBOL(xcb_get_setup)                   \
    SYMBOL(xcb_setup_roots_iterator) SYMBOL(xcb_screen_next)                                        \
    SYMBOL(xcb_setup_pixmap_formats_iterator) SYMBOL(xcb_format_next)                               \
    SYMBOL(xcb_screen_allowed_depths_iterator) SYMBOL(xcb_depth_next)                               \
    SYMBOL(xcb_depth_visuals_iterator) SYMBOL(xcb_visualtype_next) SYMBOL(xcb_poll_for_event)       \
    SYMBOL(xcb_request_check) SYMBOL(xcb_discard_reply)                                             \
    SYMBOL(xcb_get_extension_data) SYMBOL(xcb_prefetch_extension_data)                              \
    SYMBOL(xcb_get_maximum_request_length) SYMBOL(xcb_prefetch_maximum_request_length)              \
    SYMBOL(xcb_intern_atom) SYMBOL(xcb_intern_atom_reply) SYMBOL(xcb_get_property)                  \
    SYMBOL(xcb_get_property_reply) SYMBOL(xcb_get_property_value)                                   \
    SYMBOL(xcb_get_property_value_length) SYMBOL(xcb_change_property)                               \
    SYMBOL(xcb_get_keyboard_mapping) SYMBOL(xcb_get_keyboard_mapping_reply)                         \
    SYMBOL(xcb_get_keyboard_mapping_keysyms) SYMBOL(xcb_get_input_focus)                            \
    SYMBOL(xcb_get_input_focus_reply) SYMBOL(xcb_get_geometry) SYMBOL(xcb_get_geometry_reply)       \
    SYMBOL(xcb_translate_coordinates) SYMBOL(xcb_translate_coordinates_reply)                       \
    SYMBOL(xcb_create_window) SYMBOL(xcb_map_window) SYMBOL(xcb_destroy_window)                     \
    SYMBOL(xcb_create_colormap) SYMBOL(xcb_store_colors) SYMBOL(xcb_create_gc) SYMBOL(xcb_free_gc)  \
    SYMBOL(xcb_poly_fill_rectangle) SYMBOL(xcb_put_image) SYMBOL(xcb_big_requests_id)
#define PAGEWISE_XCB_SHM_SYMBOLS(SYMBOL, OPTIONAL)                                                  \
    SYMBOL(xcb_shm_attach_checked) SYMBOL(xcb_shm_detach) SYMBOL(xcb_shm_put_image)                 \
    SYMBOL(xcb_shm_id)
// clang-format on

PAGEWISE_SYSTEM_LIBRARY(Xcb, "libxcb.so.1", PAGEWISE_XCB_SYMBOLS);
PAGEWISE_SYSTEM_LIBRARY(XcbShm, "libxcb-shm.so.0", PAGEWISE_XCB_SHM_SYMBOLS);

} // namespace form::x11
