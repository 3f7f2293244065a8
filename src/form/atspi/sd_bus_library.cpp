/*
 * Loads libsystemd at run time and fills a table of its functions, all or none, so that the
 * program also runs where the library is absent.
 */
#include "form/atspi/sd_bus_library.h"

#include <dlfcn.h>

namespace form::atspi {

namespace {

SdBus load()
{
    SdBus bus;
    // RTLD_LOCAL: nothing else in the program resolves against it.
    void* library = dlopen("libsystemd.so.0", RTLD_NOW | RTLD_LOCAL);
    if (!library)
        return bus;
    bool complete = true;
// decltype takes each pointer's type from the header's declaration without linking to the
// function.
#define PAGEWISE_SD_BUS_RESOLVE(name)                                                                                  \
    bus.name = reinterpret_cast<decltype(&::name)>(dlsym(library, #name));                                             \
    complete = complete && bus.name;
    PAGEWISE_SD_BUS_FUNCTIONS(PAGEWISE_SD_BUS_RESOLVE)
#undef PAGEWISE_SD_BUS_RESOLVE
    if (!complete) {
        dlclose(library);
        return {};
    }
    return bus;
}

} // namespace

const SdBus* sd_bus_library()
{
    // Loaded once, on the first call; a failure is remembered, not retried.
    static const SdBus bus = load();
    return bus.sd_bus_process ? &bus : nullptr;
}

} // namespace form::atspi
