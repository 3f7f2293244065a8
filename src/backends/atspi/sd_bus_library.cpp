/*
 * Fetches the optional D-Bus library through the POSIX services' loader.
 */
#include "backends/atspi/sd_bus_library.h"

namespace form::atspi {

const SdBus* sd_bus_library() { return posix::optional_library<SdBus>("screen readers cannot reach the window"); }

} // namespace form::atspi
