/*
 * Binary searches over the baked tables: a character leads to its glyph number, and a size to its
 * glyphs and kerning. Each span must be sorted ascending by its search key, or entries that are
 * present can be missed.
 */
#include "backends/software/baked_glyphs.h"

#include <algorithm>

namespace form::software::baked {

const Glyph* Size::find(unsigned glyph) const
{
    auto found = std::lower_bound(
        glyphs.begin(), glyphs.end(), glyph, [](const Glyph& g, unsigned wanted) { return g.glyph < wanted; });
    // The search stops at the first glyph not below the wanted one: among 3 and 7, looking for 5
    // lands on 7, which must be refused.
    return found != glyphs.end() && found->glyph == glyph ? &*found : nullptr;
}

long Size::kerning_of(unsigned left, unsigned right) const
{
    // Left decides first, right only on a tie: (4, 9) sorts before (5, 2).
    auto before = [](const Kerning& k, std::pair<unsigned, unsigned> wanted) {
        return k.left != wanted.first ? k.left < wanted.first : k.right < wanted.second;
    };
    auto found = std::lower_bound(kerning.begin(), kerning.end(), std::pair { left, right }, before);
    return found != kerning.end() && found->left == left && found->right == right ? found->x : 0;
}

const Character* Tables::find(char32_t code) const
{
    auto found = std::lower_bound(characters.begin(), characters.end(), code,
        [](const Character& c, char32_t wanted) { return c.code < wanted; });
    return found != characters.end() && found->code == code ? &*found : nullptr;
}

const Size* Tables::find_size(long char_size) const
{
    auto found = std::lower_bound(
        sizes.begin(), sizes.end(), char_size, [](const Size& s, long wanted) { return s.char_size < wanted; });
    // No nearest size is offered: on null, FontEngine::sized opens a FreeType face instead.
    return found != sizes.end() && found->char_size == char_size ? &*found : nullptr;
}

} // namespace form::software::baked
