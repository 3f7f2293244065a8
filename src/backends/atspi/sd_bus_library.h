#pragma once

#include "backends/posix/system_library.h"

#include <systemd/sd-bus.h>

// The D-Bus library that serves the accessibility bus, loaded only once the session's
// accessibility status is on, so that a program run without assistive technology never loads it. The header gives the
// types; every call goes through these pointers.
namespace form::atspi {

// clang-format off
#define PAGEWISE_SD_BUS_FUNCTIONS(X)                                                                  \
    X(sd_bus_new) X(sd_bus_set_address) X(sd_bus_set_bus_client) X(sd_bus_start)                      \
    X(sd_bus_flush_close_unref) X(sd_bus_get_fd) X(sd_bus_get_events) X(sd_bus_get_timeout)           \
    X(sd_bus_process) X(sd_bus_get_unique_name) X(sd_bus_add_fallback) X(sd_bus_call_method_async)    \
    X(sd_bus_message_unref) X(sd_bus_message_read) X(sd_bus_message_get_path)                         \
    X(sd_bus_message_get_interface) X(sd_bus_message_get_member) X(sd_bus_message_get_signature)      \
    X(sd_bus_message_get_type) X(sd_bus_message_new_method_return) X(sd_bus_message_append)           \
    X(sd_bus_message_append_basic) X(sd_bus_message_open_container) X(sd_bus_message_close_container) \
    X(sd_bus_send) X(sd_bus_reply_method_errorf) X(sd_bus_reply_method_return)                        \
    X(sd_bus_message_new_signal) X(sd_bus_slot_unref)
// clang-format on

PAGEWISE_SYSTEM_LIBRARY(SdBus, "libsystemd.so.0", PAGEWISE_SD_BUS_FUNCTIONS);

// The library's functions, or null when it cannot be loaded; loaded on the first call only.
const SdBus* sd_bus_library();

} // namespace form::atspi
