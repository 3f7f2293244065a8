// The glyph baker's own font engine takes nothing from tables: it rasterises everything with
// FreeType, which is what it bakes.
#include "backends/software/baked_glyphs.h"

namespace form::software::baked {

const Tables& tables()
{
    static constexpr Tables none {};
    return none;
}

} // namespace form::software::baked
