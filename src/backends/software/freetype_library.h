#pragma once

#include "backends/posix/system_library.h"

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_ADVANCES_H

// FreeType, loaded the first time a glyph has to be measured or rasterised rather than at start,
// so that a start whose glyphs are all known already never maps it. The font engine calls
// FreeType's functions by the names its header gives them: within form::software each of these
// names is the loaded library's function, so no call is linked against the library. A program
// whose FreeType cannot be loaded fails at the text it could not draw, with the loader's words.
namespace form::software {

// clang-format off
#define PAGEWISE_FREETYPE_FUNCTIONS(X)                                                                \
    X(FT_Init_FreeType) X(FT_Done_FreeType) X(FT_New_Memory_Face) X(FT_Done_Face) X(FT_Set_Char_Size) \
    X(FT_Get_Char_Index) X(FT_Get_Kerning) X(FT_Get_Advance) X(FT_Load_Glyph) X(FT_Render_Glyph)      \
    X(FT_MulFix)
// clang-format on

PAGEWISE_SYSTEM_LIBRARY(FreeType, "libfreetype.so.6", PAGEWISE_FREETYPE_FUNCTIONS);

#define PAGEWISE_FREETYPE_CALL(name) inline constexpr posix::RequiredFunction<&FreeType::name> name {};
PAGEWISE_FREETYPE_FUNCTIONS(PAGEWISE_FREETYPE_CALL)
#undef PAGEWISE_FREETYPE_CALL

} // namespace form::software
