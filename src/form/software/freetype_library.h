#pragma once

#include "form/posix/system_library.h"

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_ADVANCES_H

#include <utility>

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

namespace freetype {

// One of the loaded library's functions, called as the function itself would be. As a variable
// rather than a function, its name also keeps argument-dependent lookup from finding the
// header's declaration of the same name.
template<auto function> struct Call {
    template<class... Arguments> auto operator()(Arguments&&... arguments) const
    {
        return (posix::required_library<FreeType>().*function)(std::forward<Arguments>(arguments)...);
    }
};

} // namespace freetype

#define PAGEWISE_FREETYPE_CALL(name) inline constexpr freetype::Call<&FreeType::name> name {};
PAGEWISE_FREETYPE_FUNCTIONS(PAGEWISE_FREETYPE_CALL)
#undef PAGEWISE_FREETYPE_CALL

} // namespace form::software
