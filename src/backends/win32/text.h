#pragma once

#include <string_view>

namespace form::win32 {

// The runtime's texts are UTF-16 code units, which is what wchar_t holds on Windows: they go to
// the wide API calls as they are, without a copy. The view must end in a null character, as
// those of std::u16string do.
static_assert(sizeof(wchar_t) == sizeof(char16_t));
inline const wchar_t* wide(std::u16string_view text) { return reinterpret_cast<const wchar_t*>(text.data()); }

} // namespace form::win32
