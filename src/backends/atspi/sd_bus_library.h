#pragma once

#include "backends/posix/system_library.h"

#include <systemd/sd-bus.h>

// The D-Bus library that serves the accessibility bus, loaded only once the session's
// accessibility status is on (Bridge::join), so that a program run without assistive technology
// never loads it. Within form::atspi each of these names is the loaded library's function, and
// sd_bus_object_vtable_format its variable, to which every vtable's start refers: the vtables
// (accessible_tree.cpp) are made once the library is loaded.
namespace form::atspi {

// clang-format off
#define PAGEWISE_SD_BUS_SYMBOLS(SYMBOL, OPTIONAL)                                                   \
    SYMBOL(sd_bus_new) SYMBOL(sd_bus_set_address) SYMBOL(sd_bus_set_bus_client)                     \
    SYMBOL(sd_bus_start) SYMBOL(sd_bus_close_unref) SYMBOL(sd_bus_get_fd)                           \
    SYMBOL(sd_bus_get_n_queued_write)                                                               \
    SYMBOL(sd_bus_get_events) SYMBOL(sd_bus_get_timeout) SYMBOL(sd_bus_process)                     \
    SYMBOL(sd_bus_is_ready) SYMBOL(sd_bus_get_unique_name) SYMBOL(sd_bus_add_fallback)              \
    SYMBOL(sd_bus_object_vtable_format) SYMBOL(sd_bus_add_fallback_vtable)                          \
    SYMBOL(sd_bus_call_method_async) SYMBOL(sd_bus_emit_signal) SYMBOL(sd_bus_reply_method_return)  \
    SYMBOL(sd_bus_error_set) SYMBOL(sd_bus_message_new_method_return) SYMBOL(sd_bus_send)           \
    SYMBOL(sd_bus_message_unref) SYMBOL(sd_bus_message_is_method_call)                              \
    SYMBOL(sd_bus_message_get_path) SYMBOL(sd_bus_message_get_member) SYMBOL(sd_bus_message_read)   \
    SYMBOL(sd_bus_message_append) SYMBOL(sd_bus_message_open_container)                             \
    SYMBOL(sd_bus_message_close_container)
// clang-format on

PAGEWISE_SYSTEM_LIBRARY(SdBus, "libsystemd.so.0", PAGEWISE_SD_BUS_SYMBOLS);

} // namespace form::atspi
