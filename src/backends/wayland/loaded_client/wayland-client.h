#pragma once

// Found by the generated protocol headers and libdecor's header in place of the system's header
// of this name: the Wayland client library is loaded, not linked (backends/wayland/client.h).
#include "backends/wayland/client.h"
