#pragma once

#include "backends/posix/system_library.h"

#include <xcb/bigreq.h>
#include <xcb/shm.h>
#include <xcb/xcb.h>

// libxcb and the library of its shared-memory extension, loaded when the program connects to an
// X display rather than linked, so that a start on Wayland maps neither (nor libXau, libXdmcp
// and what they bring). The backend calls xcb's functions by the names its headers give them:
// within form::x11 each of these names is the loaded library's function, and `&xcb_shm_id` the
// loaded library's extension id, so nothing is linked against either library. The first call is
// xcb_connect(): a library that cannot be loaded ends the start there, with the loader's words,
// through the one failure report, as a display that cannot be opened does.
namespace form::x11 {

// clang-format off
#define PAGEWISE_XCB_FUNCTIONS(X)                                                                     \
    X(xcb_connect) X(xcb_connection_has_error) X(xcb_disconnect) X(xcb_flush) X(xcb_generate_id)      \
    X(xcb_get_file_descriptor) X(xcb_get_setup) X(xcb_setup_roots_iterator) X(xcb_screen_next)        \
    X(xcb_setup_pixmap_formats_iterator) X(xcb_format_next) X(xcb_screen_allowed_depths_iterator)     \
    X(xcb_depth_next) X(xcb_depth_visuals_iterator) X(xcb_visualtype_next) X(xcb_poll_for_event)      \
    X(xcb_wait_for_event) X(xcb_request_check) X(xcb_discard_reply) X(xcb_get_extension_data)         \
    X(xcb_prefetch_extension_data) X(xcb_get_maximum_request_length)                                  \
    X(xcb_prefetch_maximum_request_length) X(xcb_intern_atom) X(xcb_intern_atom_reply)                \
    X(xcb_get_property) X(xcb_get_property_reply) X(xcb_get_property_value)                           \
    X(xcb_get_property_value_length) X(xcb_change_property) X(xcb_get_keyboard_mapping)               \
    X(xcb_get_keyboard_mapping_reply) X(xcb_get_keyboard_mapping_keysyms) X(xcb_get_input_focus)      \
    X(xcb_get_input_focus_reply) X(xcb_get_geometry) X(xcb_get_geometry_reply)                        \
    X(xcb_translate_coordinates) X(xcb_translate_coordinates_reply) X(xcb_create_window)              \
    X(xcb_map_window) X(xcb_destroy_window) X(xcb_create_colormap) X(xcb_store_colors)                \
    X(xcb_create_gc) X(xcb_free_gc) X(xcb_poly_fill_rectangle) X(xcb_put_image)
#define PAGEWISE_XCB_VARIABLES(X) X(xcb_big_requests_id)
#define PAGEWISE_XCB_SHM_FUNCTIONS(X) X(xcb_shm_attach_checked) X(xcb_shm_detach) X(xcb_shm_put_image)
#define PAGEWISE_XCB_SHM_VARIABLES(X) X(xcb_shm_id)
// clang-format on

#define PAGEWISE_XCB_SYMBOLS(X) PAGEWISE_XCB_FUNCTIONS(X) PAGEWISE_XCB_VARIABLES(X)
#define PAGEWISE_XCB_SHM_SYMBOLS(X) PAGEWISE_XCB_SHM_FUNCTIONS(X) PAGEWISE_XCB_SHM_VARIABLES(X)
PAGEWISE_SYSTEM_LIBRARY(Xcb, "libxcb.so.1", PAGEWISE_XCB_SYMBOLS);
PAGEWISE_SYSTEM_LIBRARY(XcbShm, "libxcb-shm.so.0", PAGEWISE_XCB_SHM_SYMBOLS);

#define PAGEWISE_XCB_CALL(name) inline constexpr posix::RequiredFunction<&Xcb::name> name {};
#define PAGEWISE_XCB_VARIABLE(name) inline constexpr posix::RequiredVariable<&Xcb::name> name {};
#define PAGEWISE_XCB_SHM_CALL(name) inline constexpr posix::RequiredFunction<&XcbShm::name> name {};
#define PAGEWISE_XCB_SHM_VARIABLE(name) inline constexpr posix::RequiredVariable<&XcbShm::name> name {};
PAGEWISE_XCB_FUNCTIONS(PAGEWISE_XCB_CALL)
PAGEWISE_XCB_VARIABLES(PAGEWISE_XCB_VARIABLE)
PAGEWISE_XCB_SHM_FUNCTIONS(PAGEWISE_XCB_SHM_CALL)
PAGEWISE_XCB_SHM_VARIABLES(PAGEWISE_XCB_SHM_VARIABLE)
#undef PAGEWISE_XCB_CALL
#undef PAGEWISE_XCB_VARIABLE
#undef PAGEWISE_XCB_SHM_CALL
#undef PAGEWISE_XCB_SHM_VARIABLE

} // namespace form::x11
