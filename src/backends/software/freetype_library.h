#pragma once

#include "backends/posix/system_library.h"

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_ADVANCES_H

// FreeType, loaded the first time a glyph has to be measured or rasterised rather than at start,
// so that a start whose glyphs are all known already never maps it. The font engine calls
// FreeType's functions by the names its header gives them: within form::software each of these
// names is the loaded library's function, so no call is linked against the library. The engine
// loads it before its first call: a program whose FreeType cannot be loaded fails at the text it
// could not draw, with the loader's words.
namespace form::software {

// clang-format off
#define PAGEWISE_FREETYPE_SYMBOLS(SYMBOL, OPTIONAL)                                                 \
    SYMBOL(FT_Init_FreeType) SYMBOL(FT_Done_FreeType) SYMBOL(FT_New_Memory_Face)                    \
    SYMBOL(FT_Done_Face) SYMBOL(FT_Set_Char_Size) SYMBOL(FT_Get_Char_Index) SYMBOL(FT_Get_Kerning)  \
    SYMBOL(FT_Get_Advance) SYMBOL(FT_Load_Glyph) SYMBOL(FT_Render_Glyph) SYMBOL(FT_MulFix)
// clang-format on

PAGEWISE_SYSTEM_LIBRARY(FreeType, "libfreetype.so.6", PAGEWISE_FREETYPE_SYMBOLS);

} // namespace form::software
